#pragma once
// Online password guessing: wrong passwords are counted per account and per player address. An account or an
// address with LoginFailuresPerMinute of them within a minute is locked for LoginLockSeconds; while locked, its
// log-ins are refused as wrong passwords without a look at the password. A lock is logged once, when it begins.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct KsSettings;

class LoginFailureLimit
{
public:
    static constexpr uint64_t kWindowMs = 60000;

    // True while the account or the address is locked.
    bool Locked(const KsSettings& settings, const std::string& account, const std::string& address, uint64_t now);
    // A wrong password for the account, from the address (empty: not known).
    void Failed(const KsSettings& settings, const std::string& account, const std::string& address, uint64_t now);
    // The account's right password: its count starts again. The address's does not: a guesser's own account would
    // clear it.
    void Succeeded(const std::string& account);

private:
    struct Record
    {
        std::vector<uint64_t> failures; // within the last minute, oldest first
        uint64_t lockedUntil = 0;
    };
    using Table = std::unordered_map<std::string, Record>;

    // Counts a failure of the key; true when it locks the key.
    static bool Count(Table& table, const std::string& key, size_t limit, uint64_t lockMs, uint64_t now);
    static bool IsLocked(const Table& table, const std::string& key, uint64_t now);
    // Keeps a table that guessers fill from growing without end: records with nothing left to count go.
    static void Forget(Table& table, uint64_t now);

    std::mutex lock_;
    Table accounts_;
    Table addresses_;
};
