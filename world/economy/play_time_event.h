#pragma once
// The play-time event (PlayTimeEvent.ini): every TimeReward x RewardCycle seconds of play raise the account's
// grade and put a reward box into the reward storage; the storage service keeps play time and grade (head 79).
#include <cstdint>

struct PLAY_TIME_EVENT_SETTINGS
{
    int32_t Enable = 0;
    int32_t RewardCycle = 14;
    int32_t RewardMaxGrade = 10;
    int32_t TimeReward = 3600;
};

constexpr int PLAY_TIME_REWARD_BOX = 14 * 512 + 354;
constexpr int PLAY_TIME_BIG_BOX = 14 * 512 + 355;

class CPlayTimeEvent
{
public:
    virtual ~CPlayTimeEvent() = default;

    // Data folder + "PlayTimeEvent.ini".
    void LoadPlayTimeEvent();
    void SetSettings(const PLAY_TIME_EVENT_SETTINGS& settings) { settings_ = settings; }
    const PLAY_TIME_EVENT_SETTINGS& Settings() const { return settings_; }
    // The event runs; its storage answers are taken only then.
    bool IsEnabled() const { return settings_.Enable != 0; }

    // Once a second for every object with Connected 2 or more.
    void Tick(int index);
    // On log-out, after each reward and after 600 unsaved seconds.
    void GDReqSavePlayTime(int index);
    // Opens a thrown play-time reward box (14,354 or 14,355); true when its bag gave something.
    bool OpenRewardBox(int index, int code);

private:
    void GiveReward(int index, int type);

    PLAY_TIME_EVENT_SETTINGS settings_;
};

extern CPlayTimeEvent g_PlayTimeEvent;
