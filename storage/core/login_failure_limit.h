#pragma once
// Online password guessing. A try counts the moment it is taken, before its password is hashed, and ends as a wrong
// password, a right one or neither. LoginFailuresPerMinute wrong passwords of one account from one address lock
// that pair for LoginLockSeconds, and as many from one address, whatever the accounts, lock the address (the
// launcher proxy's LauncherProxyWhiteListIP aside): a locked try is refused without a look at its password. Tries
// that, with the pair's or the address's wrong passwords, would pass the limit wait until one under way ends, so
// that no more are checked at once than the limit lets through. An account that many wrong passwords reach from
// anywhere is slowed down, never shut: each of its tries waits a moment more before it is checked, and the owner
// still gets in from his own address.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct KsSettings;
class LoginFailureLimit;

// One taken try; as long as it lives it counts. Ended by neither a wrong nor a right password when dropped.
class LoginTry
{
public:
    LoginTry() = default;
    LoginTry(LoginTry&& other) noexcept;
    LoginTry& operator=(LoginTry&& other) noexcept;
    LoginTry(const LoginTry&) = delete;
    LoginTry& operator=(const LoginTry&) = delete;
    ~LoginTry();

    // Refused unchecked: its pair or its address is locked.
    bool Locked() const { return locked_; }
    // Not taken yet: it is taken again when the limit calls its resume.
    bool Waiting() const { return waiting_; }
    // How long it waits before its password is checked (its account is slowed down).
    uint32_t DelayMs() const { return delayMs_; }
    // A wrong password: the try counts on as a failure, taken when the try was.
    void Failed(uint64_t now);
    // The right password: the pair's failures are forgiven.
    void Succeeded();

private:
    friend class LoginFailureLimit;
    struct Tables;
    void End(int how, uint64_t now);

    std::weak_ptr<Tables> tables_; // empty: not counted (no limit, locked, waiting, or ended)
    const KsSettings* settings_ = nullptr;
    std::string account_;
    std::string address_;
    uint64_t takenAt_ = 0;
    bool locked_ = false;
    bool waiting_ = false;
    uint32_t delayMs_ = 0;
};

class LoginFailureLimit
{
public:
    static constexpr uint64_t kWindowMs = 60000;
    // A slowed account's tries wait one step for each wrong password at and above the limit, at most the bound: far
    // below what a world server waits for its answer.
    static constexpr uint32_t kSlowStepMs = 1000;
    static constexpr uint32_t kSlowMaxMs = 5000;

    LoginFailureLimit();

    // Takes a try of the account from the player's address (empty: not known). A try that has to wait keeps resume,
    // which is called (on the thread that ends another try, without a lock held) when it may be taken again.
    LoginTry Take(const KsSettings& settings, const std::string& account, const std::string& address, uint64_t now,
                  std::function<void()> resume = nullptr);

private:
    std::shared_ptr<LoginTry::Tables> tables_;
};
