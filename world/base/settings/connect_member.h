#pragma once
// The accounts that may log in while the server is closed to members ("\\Other\\ConnectMember.xml"),
// read at every full data load and again every five minutes.
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>

class CConMember
{
public:
    static constexpr uint32_t kReloadIntervalMs = 300000;

    CConMember() = default;
    virtual ~CConMember() = default;
    CConMember(const CConMember&) = delete;
    CConMember& operator=(const CConMember&) = delete;

    // Replaces the list with the file's accounts; a file that does not parse leaves the list empty.
    void Load(const std::string& path);
    // Case-sensitive; never true for an empty name.
    bool IsMember(const std::string& account) const;
    // Once a second from the game timer: reloads when five minutes have passed since the last reload.
    void PeriodicReload();
    size_t Count() const;

private:
    using Members = std::set<std::string>;
    // The timer's reload reports a failure in the log only: a box there would hold the whole timer queue.
    void LoadFile(const std::string& path, bool fromTimer);

    mutable std::mutex lock_; // the swap and every lookup
    std::shared_ptr<const Members> members_ = std::make_shared<Members>();
    uint32_t reloadTick_ = 0;
};

extern CConMember gConMember;
