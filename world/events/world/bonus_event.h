#pragma once
// The bonus-rate windows (\\Events\\BonusEvent.xml): weekly hour windows that raise the experience and
// master experience of every kill. A thread of its own looks at the local clock once a second, takes the
// first window in force and announces each newly taken one.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct BONUS_EVENT_DATA
{
    int16_t DayOfWeek = 0; // 0 Sunday .. 6 Saturday, -1 every day
    int16_t StartHour = 0;
    int16_t EndHour = 0;   // not included
    float ExpMultiplier = 0.0f;
    float MasterExpMultiplier = 0.0f;
    int16_t ItemDropBonus = 0;
    int16_t ExcDropBonus = 0;
};

class CBonusEvent
{
public:
    CBonusEvent() = default;
    CBonusEvent(const CBonusEvent&) = delete;
    CBonusEvent& operator=(const CBonusEvent&) = delete;
    virtual ~CBonusEvent();

    // "\\Events\\BonusEvent.xml": Load, and the thread started by the first load that succeeds
    void LoadData(const std::string& path);
    // The file alone; false (nothing changed) when it cannot be read.
    bool Load(const std::string& path);
    // Ends the thread (at shutdown, before the world goes); never called holding the world lock.
    void StopThread();
    // One pass of the thread: the window in force taken and, when it is a new one, announced.
    void Tick();
    // the experience multipliers of the window in force, 0 when none
    float GetExpMultiplier() const;
    float GetMasterExpMultiplier() const;

    uint8_t Enable = 0;
    uint8_t DisplayNotice = 0;

private:
    void ThreadLoop(const std::stop_token& stop);

    mutable std::mutex lock_;
    std::vector<std::shared_ptr<const BONUS_EVENT_DATA>> windows_;
    std::shared_ptr<const BONUS_EVENT_DATA> current_;
    std::jthread thread_;
};

extern CBonusEvent g_BonusEvent;

// The multiplier the window in force adds to the kill experience rate (master: the master experience's).
std::optional<float> BonusEventKillExpRate(bool master);
