#include "storage/core/login_failure_limit.h"

#include "common/log.h"
#include "storage/core/ks_settings.h"
#include "storage/core/login_messages.h"

#include <algorithm>
#include <cctype>

namespace
{
// Accounts are found without regard to case: so are their counts.
using PellamLoginMsg::AccountKey;

constexpr size_t kForgetAbove = 4096;
constexpr const char* kLockLine =
    "[MeVyrOnline] Log-ins locked for %d s after %d wrong passwords in a minute - %s : %s";
}

bool LoginFailureLimit::IsLocked(const Table& table, const std::string& key, uint64_t now)
{
    auto found = table.find(key);
    return found != table.end() && now < found->second.lockedUntil;
}

bool LoginFailureLimit::Count(Table& table, const std::string& key, size_t limit, uint64_t lockMs, uint64_t now)
{
    Record& r = table[key];
    std::erase_if(r.failures, [now](uint64_t at) { return now - at >= kWindowMs; });
    r.failures.push_back(now);
    if (r.failures.size() < limit)
        return false;
    r.failures.clear();
    r.lockedUntil = now + lockMs;
    return true;
}

void LoginFailureLimit::Forget(Table& table, uint64_t now)
{
    if (table.size() <= kForgetAbove)
        return;
    std::erase_if(table, [now](const auto& entry) {
        const Record& r = entry.second;
        return now >= r.lockedUntil && (r.failures.empty() || now - r.failures.back() >= kWindowMs);
    });
}

bool LoginFailureLimit::Locked(const KsSettings& settings, const std::string& account, const std::string& address,
                               uint64_t now)
{
    if (settings.LoginFailuresPerMinute.load() <= 0)
        return false;
    std::lock_guard guard(lock_);
    return IsLocked(accounts_, AccountKey(account), now) || (!address.empty() && IsLocked(addresses_, address, now));
}

void LoginFailureLimit::Failed(const KsSettings& settings, const std::string& account, const std::string& address,
                               uint64_t now)
{
    const int limit = settings.LoginFailuresPerMinute.load();
    if (limit <= 0)
        return;
    const int lockSeconds = std::max(settings.LoginLockSeconds.load(), 0);
    const uint64_t lockMs = static_cast<uint64_t>(lockSeconds) * 1000;
    std::lock_guard guard(lock_);
    if (Count(accounts_, AccountKey(account), static_cast<size_t>(limit), lockMs, now))
        gLog.LogAddColor(LOG_RED, kLockLine, lockSeconds, limit, "ID", account.c_str());
    if (!address.empty() && Count(addresses_, address, static_cast<size_t>(limit), lockMs, now))
        gLog.LogAddColor(LOG_RED, kLockLine, lockSeconds, limit, "IP", address.c_str());
    Forget(accounts_, now);
    Forget(addresses_, now);
}

void LoginFailureLimit::Succeeded(const std::string& account)
{
    std::lock_guard guard(lock_);
    auto found = accounts_.find(AccountKey(account));
    if (found != accounts_.end())
        found->second.failures.clear();
}
