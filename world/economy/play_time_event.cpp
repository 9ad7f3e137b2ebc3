#include "world/economy/play_time_event.h"

#include "common/log.h"
#include "platform/ini_file.h"
#include "platform/ticks.h"
#include "world/drops/event_item_bags.h"
#include "world/economy/economy_storage_answers.h"
#include "world/economy/vuziruv_case.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/object_table.h"

#include <cstring>

CPlayTimeEvent g_PlayTimeEvent;

namespace
{
constexpr int kSaveAfterSeconds = 600;
constexpr int kRewardSource = 17;
// The boxes keep three days in the reward storage (the call passes 259200, the seconds of three days, where
// days are taken).
constexpr int kRewardDays = 3;
constexpr int kSmallBoxBag = 116;
constexpr int kBigBoxBag = 117;

#pragma pack(push, 1)
struct PlayTimeSave // 79 04
{
    uint8_t c = 0xC1;
    uint8_t size = 28;
    uint8_t head = 0x79;
    uint8_t sub = 0x04;
    int32_t Index = 0;
    char Account[11] = {};
    uint8_t Pad19 = 0;
    uint32_t PlayTime = 0;
    uint8_t Grade = 0;
    uint8_t Pad25[3] = {};
};
static_assert(sizeof(PlayTimeSave) == 28);

struct PlayTimeLoadAnswer // 79 03
{
    uint8_t c, size, head, sub;
    int32_t Index;
    char Account[11];
    uint8_t Pad19;
    uint32_t PlayTime;
    uint8_t Grade;
};
static_assert(sizeof(PlayTimeLoadAnswer) == 25);
#pragma pack(pop)
} // namespace

void CPlayTimeEvent::LoadPlayTimeEvent()
{
    const std::string path = gConfigread.BuildDataPath("PlayTimeEvent.ini");
    const char* file = path.c_str();
    PLAY_TIME_EVENT_SETTINGS s;
    s.Enable = GetPrivateProfileInt("PlayTimeEvent", "Enable", 0, file);
    s.RewardCycle = GetPrivateProfileInt("PlayTimeEvent", "RewardCycle", 14, file);
    s.RewardMaxGrade = GetPrivateProfileInt("PlayTimeEvent", "RewardMaxGrade", 10, file);
    s.TimeReward = GetPrivateProfileInt("PlayTimeEvent", "TimeReward", 3600, file);
    settings_ = s;
}

void CPlayTimeEvent::Tick(int index)
{
    if (!IsEnabled() || !gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.PlayTimeLoaded == 0)
        return;
    const uint32_t now = GetTickCount();
    const uint32_t elapsed = (now - o.PlayTimeTick) / 1000;
    o.PlayTime += elapsed;
    o.PlayTimeUnsaved += static_cast<int32_t>(elapsed);
    o.PlayTimeTick = now;
    const int64_t step = static_cast<int64_t>(settings_.TimeReward) * settings_.RewardCycle;
    // The reward goes to the storage service at once, not kept: a grade is reached only while its link is ready, so
    // that the kept save of the grade never stands for a box the link lost. The time still counts and is saved.
    if (static_cast<int64_t>(o.PlayTime) > (o.PlayTimeGrade + 1) * step && KestrinLinkReady())
    {
        ++o.PlayTimeGrade;
        if (o.PlayTimeGrade < settings_.RewardMaxGrade)
        {
            gLog.LogAdd("PlaytTimeEvent 1 Reward %s, Grad: %d", o.AccountID, o.PlayTimeGrade);
            GiveReward(index, 1);
        }
        else
        {
            gLog.LogAdd("PlaytTimeEvent 2 Reward %s, Grad: %d", o.AccountID, o.PlayTimeGrade);
            GiveReward(index, 2);
            o.PlayTime = 0;
            o.PlayTimeUnsaved = 0;
            o.PlayTimeGrade = 0;
        }
        GDReqSavePlayTime(index);
    }
    else if (o.PlayTimeUnsaved > kSaveAfterSeconds)
    {
        GDReqSavePlayTime(index);
        o.PlayTimeUnsaved = 0;
    }
}

void CPlayTimeEvent::GiveReward(int index, int type)
{
    OBJECT_DATA& o = gObj[index];
    if (type != 1 && type != 2)
    {
        gLog.LogAdd("[PlaytTimeEventReward] ItemNumber Error %s, RewardType:%d", o.AccountID, type);
        return;
    }
    const int code = type == 1 ? PLAY_TIME_REWARD_BOX : PLAY_TIME_BIG_BOX;
    const int timeReward = settings_.TimeReward > 0 ? settings_.TimeReward : 1;
    const int cycle = settings_.RewardCycle * (type == 2 ? settings_.RewardMaxGrade : 1);
    const auto hours = static_cast<uint8_t>(o.PlayTime / timeReward);
    const auto minutes = static_cast<uint8_t>((o.PlayTime % timeReward) / 60);
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "[PlaytTimeEventReward] Rewarded in Vuziruv Case. TotalTime [%d:%d:%d]",
                     static_cast<uint8_t>(cycle), hours, minutes);
    if (o.Type == OBJ_USER)
    {
        VUZIRUV_CASE_ITEM item;
        item.StorageType = 1;
        item.RewardSource = kRewardSource;
        item.ItemID = static_cast<uint16_t>(code);
        g_VuziruvCase.GDReqAddItemToStorage(index, item, kRewardDays);
    }
    gLog.LogAdd("[PlaytTimeEventReward] [%s][%s] (ItemType:%d, RewardType:%d) rewarded in vuziruv case. TotalTime "
                "[%d:%d]",
                o.AccountID, o.Name, code, type, hours, minutes);
}

void CPlayTimeEvent::GDReqSavePlayTime(int index)
{
    if (!IsEnabled() || !gObjIndexInRange(index) || gObj[index].PlayTimeLoaded == 0)
        return;
    const OBJECT_DATA& o = gObj[index];
    gLog.LogAdd("[PlayTimeEvent] PlayTime SAVE %s, Time : %u, Grade: %d ", o.AccountID, o.PlayTime, o.PlayTimeGrade);
    PlayTimeSave m;
    m.Index = index;
    std::memcpy(m.Account, o.AccountID, std::min(sizeof(m.Account) - 1, sizeof(o.AccountID)));
    m.PlayTime = o.PlayTime;
    m.Grade = o.PlayTimeGrade;
    // Kept until the storage service confirms it: a lost one would let the grade be reached and rewarded again. It
    // sets the account's time and grade, so one stored twice changes nothing.
    KestrinSaveSend(&m, sizeof(m), o.AccountID);
}

bool CPlayTimeEvent::OpenRewardBox(int index, int code)
{
    if (!gObjIsUserIndex(index) || (code != PLAY_TIME_REWARD_BOX && code != PLAY_TIME_BIG_BOX))
        return false;
    const OBJECT_DATA& o = gObj[index];
    const int bag = code == PLAY_TIME_REWARD_BOX ? kSmallBoxBag : kBigBoxBag;
    const bool gave = g_EventItemsBagManager.DropItemsNearUser(bag, index) != 0;
    gLog.LogAdd("[PlayTimeEventRewardBoxOpen] [%s][%s] - TradeCoin [%d]", o.AccountID, o.Name, bag);
    return gave;
}

void DGResLoadPlayTimeEventInfo(const uint8_t* frame, int size)
{
    if (size < static_cast<int>(sizeof(PlayTimeLoadAnswer)))
        return;
    PlayTimeLoadAnswer a{};
    std::memcpy(&a, frame, sizeof(a));
    if (!gObjIsUserIndex(a.Index))
        return;
    OBJECT_DATA& o = gObj[a.Index];
    char account[12] = {};
    std::memcpy(account, a.Account, sizeof(a.Account));
    if (std::strncmp(account, o.AccountID, sizeof(a.Account)) != 0)
    {
        gLog.LogAdd("[PlayTimeEvent][DGResLoadPlayTimeEventInfo] AccountID is MisMatch");
        return;
    }
    if (o.Connected < PLAYER_LOGGED)
        return;
    o.PlayTimeTick = GetTickCount();
    o.PlayTimeGrade = a.Grade;
    o.PlayTime = a.PlayTime;
    o.PlayTimeUnsaved = 0;
    o.PlayTimeLoaded = 1;
    gLog.LogAdd("[PlayTimeEvent] PlayTime Load %s, Time : %u, Grade: %d ", account, o.PlayTime, o.PlayTimeGrade);
}
