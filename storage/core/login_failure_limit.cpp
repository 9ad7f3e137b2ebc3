#include "storage/core/login_failure_limit.h"

#include "common/log.h"
#include "storage/core/ks_settings.h"
#include "storage/core/login_messages.h"

#include <strings.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
// Accounts are found without regard to case: so are their counts.
using PellamLoginMsg::AccountKey;

constexpr size_t kForgetAbove = 4096;
constexpr uint64_t kForgetEveryMs = 1000;
constexpr const char* kLockLine = "[MeVyrOnline] Log-ins locked for %d s after %d wrong passwords in a minute - %s";

enum TryEnd
{
    kNeither,
    kWrong,
    kRight,
};

struct Record
{
    std::vector<uint64_t> failures;           // within the last minute, in the order of their tries
    int pending = 0;                          // taken and not ended
    uint64_t lockedUntil = 0;
    std::deque<std::function<void()>> waiting; // tries held back until one under way ends
};
using Table = std::unordered_map<std::string, Record>;

std::string PairKey(const std::string& account, const std::string& address)
{
    // An account text ends at its first zero byte: the key cannot be read as another pair's.
    return AccountKey(account) + '\0' + address;
}

void Prune(Record& r, uint64_t now)
{
    std::erase_if(r.failures, [now](uint64_t at) { return now - at >= LoginFailureLimit::kWindowMs; });
}

void AddFailure(Record& r, uint64_t takenAt, uint64_t now)
{
    Prune(r, now);
    r.failures.insert(std::upper_bound(r.failures.begin(), r.failures.end(), takenAt), takenAt);
    Prune(r, now);
}

// A failure of a key that locks: true when it locks it now.
bool CountLocking(Record& r, size_t limit, uint64_t lockMs, uint64_t takenAt, uint64_t now)
{
    AddFailure(r, takenAt, now);
    if (r.failures.size() < limit)
        return false;
    r.failures.clear();
    r.lockedUntil = now + lockMs;
    return true;
}

// Records with nothing left to count go, so that a table guessers fill does not grow without end.
void Forget(Table& table, uint64_t now)
{
    if (table.size() <= kForgetAbove)
        return;
    std::erase_if(table, [now](const auto& entry) {
        const Record& r = entry.second;
        return r.pending == 0 && r.waiting.empty() && now >= r.lockedUntil &&
               (r.failures.empty() || now - r.failures.back() >= LoginFailureLimit::kWindowMs);
    });
}
}

struct LoginTry::Tables
{
    std::mutex lock;
    Table pairs;     // account and address
    Table addresses; // address, over every account
    Table accounts;  // account, over every address: the slow-down
    uint64_t forgotAt = 0;
};

LoginTry::LoginTry(LoginTry&& other) noexcept
{
    *this = std::move(other);
}

LoginTry& LoginTry::operator=(LoginTry&& other) noexcept
{
    if (this != &other)
    {
        End(kNeither, 0);
        tables_ = std::exchange(other.tables_, {});
        settings_ = other.settings_;
        account_ = std::move(other.account_);
        address_ = std::move(other.address_);
        takenAt_ = other.takenAt_;
        locked_ = other.locked_;
        waiting_ = other.waiting_;
        delayMs_ = other.delayMs_;
    }
    return *this;
}

LoginTry::~LoginTry()
{
    End(kNeither, 0);
}

void LoginTry::Failed(uint64_t now)
{
    End(kWrong, now);
}

void LoginTry::Succeeded()
{
    End(kRight, 0);
}

namespace
{
bool Exempt(const KsSettings& settings, const std::string& address)
{
    return address.empty() || ::strcasecmp(address.c_str(), settings.LauncherProxyWhiteListIP.c_str()) == 0;
}

uint64_t LockMs(const KsSettings& settings)
{
    return static_cast<uint64_t>(std::max(settings.LoginLockSeconds.load(), 0)) * 1000;
}

enum class Verdict
{
    Go,
    Locked,
    Wait,
};

Verdict Judge(Table& table, const std::string& key, size_t limit, uint64_t now)
{
    auto found = table.find(key);
    if (found == table.end())
        return Verdict::Go;
    Record& r = found->second;
    if (now < r.lockedUntil)
        return Verdict::Locked;
    Prune(r, now);
    // Below the limit without a lock: only tries under way can fill it, and one of them ends soon.
    return r.failures.size() + static_cast<size_t>(r.pending) >= limit ? Verdict::Wait : Verdict::Go;
}

// The waiting tries that the end of one of the key's tries lets go: all when it locked the key (they are refused
// now), the first when it made room.
void Release(Record& r, bool locked, bool madeRoom, std::vector<std::function<void()>>& resume)
{
    while (!r.waiting.empty() && (locked || madeRoom))
    {
        resume.push_back(std::move(r.waiting.front()));
        r.waiting.pop_front();
        madeRoom = false;
    }
}
}

void LoginTry::End(int how, uint64_t now)
{
    std::shared_ptr<Tables> tables = std::exchange(tables_, {}).lock();
    if (!tables)
        return;
    const KsSettings& settings = *settings_;
    const size_t limit = static_cast<size_t>(std::max(settings.LoginFailuresPerMinute.load(), 1));
    const uint64_t lockMs = LockMs(settings);
    const bool wrong = how == kWrong;
    std::vector<std::function<void()>> resume;
    // The end on a key that locks (the pair, the address): a wrong password counts and may lock it, told with who
    // it names; the waiting tries it lets go join resume.
    auto endOn = [&](Record& r, const auto& who) {
        const bool locked = wrong && CountLocking(r, limit, lockMs, takenAt_, now);
        if (locked)
            gLog.LogAddColor(LOG_RED, kLockLine, static_cast<int>(lockMs / 1000), static_cast<int>(limit),
                             who().c_str());
        Release(r, locked, !wrong, resume);
    };
    {
        std::lock_guard guard(tables->lock);
        auto found = [](Table& table, const std::string& key) -> Record* {
            auto it = table.find(key);
            if (it == table.end())
                return nullptr;
            it->second.pending = std::max(it->second.pending - 1, 0);
            return &it->second;
        };
        Record* pair = found(tables->pairs, PairKey(account_, address_));
        Record* address = Exempt(settings, address_) ? nullptr : found(tables->addresses, address_);
        Record* account = found(tables->accounts, AccountKey(account_));
        if (how == kRight && pair)
            pair->failures.clear();
        if (pair)
            endOn(*pair, [this] { return "ID : " + account_ + " IP : " + address_; });
        if (address)
            endOn(*address, [this] { return "IP : " + address_; });
        // The account is never locked: its failures stay for the minute and slow its tries down.
        if (account && wrong)
        {
            AddFailure(*account, takenAt_, now);
            if (account->failures.size() == limit)
                gLog.LogAddColor(LOG_ORANGE,
                                 "[MeVyrOnline] Log-ins slowed down after %d wrong passwords in a minute - ID : %s",
                                 static_cast<int>(limit), account_.c_str());
        }
    }
    for (auto& r : resume)
        r();
}

LoginFailureLimit::LoginFailureLimit() : tables_(std::make_shared<LoginTry::Tables>())
{
}

LoginTry LoginFailureLimit::Take(const KsSettings& settings, const std::string& account, const std::string& address,
                                 uint64_t now, std::function<void()> resume)
{
    LoginTry t;
    const int limit = settings.LoginFailuresPerMinute.load();
    if (limit <= 0)
        return t;
    const size_t n = static_cast<size_t>(limit);
    const bool exempt = Exempt(settings, address);
    const std::string pair = PairKey(account, address);
    LoginTry::Tables& tables = *tables_;
    std::lock_guard guard(tables.lock);
    if (now - tables.forgotAt >= kForgetEveryMs)
    {
        tables.forgotAt = now;
        Forget(tables.pairs, now);
        Forget(tables.addresses, now);
        Forget(tables.accounts, now);
    }
    const Verdict byPair = Judge(tables.pairs, pair, n, now);
    const Verdict byAddress = exempt ? Verdict::Go : Judge(tables.addresses, address, n, now);
    if (byPair == Verdict::Locked || byAddress == Verdict::Locked)
    {
        t.locked_ = true;
        return t;
    }
    if (byPair == Verdict::Wait || byAddress == Verdict::Wait)
    {
        // Without a way back the try cannot wait: it is refused as one over the limit.
        if (!resume)
            t.locked_ = true;
        else
        {
            Record& holder = byPair == Verdict::Wait ? tables.pairs[pair] : tables.addresses[address];
            holder.waiting.push_back(std::move(resume));
            t.waiting_ = true;
        }
        return t;
    }
    ++tables.pairs[pair].pending;
    if (!exempt)
        ++tables.addresses[address].pending;
    Record& a = tables.accounts[AccountKey(account)];
    Prune(a, now);
    // The wrong passwords and the tries under way before this one.
    const size_t before = a.failures.size() + static_cast<size_t>(a.pending);
    ++a.pending;
    if (before >= n)
        t.delayMs_ = static_cast<uint32_t>(std::min<uint64_t>((before - n + 1) * kSlowStepMs, kSlowMaxMs));
    t.tables_ = tables_;
    t.settings_ = &settings;
    t.account_ = account;
    t.address_ = address;
    t.takenAt_ = now;
    return t;
}
