// The devil square tournament's results: the result message, the ranking of the teams and the save of the best
// teams' points, the winners' records and reward items, and the storage messages of head FD that carry them.
#include "world/events/instanced/devil_square_final.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/local_time.h"
#include "world/economy/vuziruv_case.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr int kServersPerGroup = 20;
constexpr int kRewardDays = 30;
constexpr uint8_t kRewardSource = 6;
constexpr int kPickedUpItems[] = {ItemCode(14, 258), ItemCode(14, 259), ItemCode(14, 260)};
// By stage 1-3: the reward items of kind 0 and kind 1.
constexpr int kStageRewards[3][2] = {
    {ItemCode(14, 258), ItemCode(14, 259)},
    {ItemCode(14, 259), ItemCode(14, 260)},
    {ItemCode(14, 260), ItemCode(13, 277)},
};
// By day type 1-3, the winners' item off the battlefield world.
constexpr int kWinnerItems[3] = {ItemCode(14, 259), ItemCode(14, 260), ItemCode(13, 277)};
constexpr const char* kResultNames[3] = {"League", "SemiFinal", "Final"};
// By day type 1-3, how many of the best teams are saved.
constexpr int kSavedTeams[3] = {4, 2, 1};

struct Today
{
    int32_t year;
    uint8_t month;
    uint8_t day;
};

Today LocalToday()
{
    const std::tm now = platform::LocalNow();
    return {now.tm_year + 1900, static_cast<uint8_t>(now.tm_mon + 1), static_cast<uint8_t>(now.tm_mday)};
}

bool OnBattlefield()
{
    return gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD;
}

void AddRewardItem(int index, int code)
{
    VUZIRUV_CASE_ITEM item;
    item.StorageType = 2;
    item.RewardSource = kRewardSource;
    item.ItemID = static_cast<uint16_t>(code);
    g_VuziruvCase.GDReqAddItemToStorage(index, item, kRewardDays);
}

#pragma pack(push, 1)
struct SavePartyPoint // FD 02
{
    PBMSG_HEAD2 h;
    char account1[11];
    char name1[11];
    uint8_t pad26[2];
    int32_t level1;
    char account2[11];
    char name2[11];
    uint8_t pad54[2];
    int32_t level2;
    int32_t stage;
    int32_t points;
    uint8_t one;
    uint8_t pad69[3];
    int32_t year;
    uint8_t month;
    uint8_t day;
    uint8_t pad78[2];
};
static_assert(sizeof(SavePartyPoint) == 80);

struct SetReward // FD 06
{
    PBMSG_HEAD2 h;
    char account[11];
    char name[11];
    uint8_t pad26[2];
    int32_t characterClass;
    uint8_t stage;
    uint8_t pad33[3];
    int32_t year;
    uint8_t month;
    uint8_t from;
    uint8_t to;
    uint8_t pad43;
};
static_assert(sizeof(SetReward) == 44);

struct GetReward // FD 07
{
    PBMSG_HEAD2 h;
    char account[11];
    char name[11];
    uint8_t pad26[2];
    int32_t serverGroup;
    int32_t index;
    int32_t year;
    uint8_t month;
    uint8_t day;
    uint8_t pad42[2];
};
static_assert(sizeof(GetReward) == 44);

struct WinnerInformation // FD 08
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t stage;
    uint8_t rewardType;
};
static_assert(sizeof(WinnerInformation) == 17);
#pragma pack(pop)
}

void CDevilSquareFinal::SendDSFResult(int index)
{
    for (DSF_PARTY_TEAM& t : Teams)
    {
        if (t.TeamIndex < DSF_TEAMS)
            t.ResultPoints = TeamPoints[t.TeamIndex];
        if (gParty.IsParty(t.PartyNumber))
            ClearPartyAuthDSF(t.PartyNumber);
    }
    uint8_t frame[84] = {0xC1, 84, 0xDB, 0x06};
    std::memcpy(frame + 4, TeamPoints.data(), sizeof(int32_t) * DSF_TEAMS);
    for (const DSF_USER_SLOT& s : Users)
    {
        if (!gObjIndexInRange(s.Index) || gObj[s.Index].Connected <= PLAYER_LOGGED ||
            std::strncmp(gObj[s.Index].Name, s.Name, 10) != 0)
            continue;
        if (index == -1 || s.Index == index)
            ClientPacketSend(s.Index, frame, sizeof(frame));
    }
    for (size_t i = 0; i < Teams.size(); ++i)
    {
        const DSF_PARTY_TEAM& t = Teams[i];
        if (t.PartyNumber < 0)
            continue;
        gLog.LogAdd("[DSF][SendDSFResult] - [%s][%s][%s][%d] / [%s][%s][%s][%d] DSF Result - Point : %d",
                    t.Account[0], t.HomeName[0], t.Name[0], t.Server[0], t.Account[1], t.HomeName[1], t.Name[1],
                    t.Server[1], TeamPoints[i]);
    }
}

void CDevilSquareFinal::SaveWinnerPartyPoint()
{
    std::vector<const DSF_PARTY_TEAM*> ranked;
    for (const DSF_PARTY_TEAM& t : Teams)
        if (t.PartyNumber >= 0)
            ranked.push_back(&t);
    std::stable_sort(ranked.begin(), ranked.end(), [](const DSF_PARTY_TEAM* a, const DSF_PARTY_TEAM* b) {
        if (a->ResultPoints != b->ResultPoints)
            return a->ResultPoints > b->ResultPoints;
        return a->Level[0] + a->Level[1] < b->Level[0] + b->Level[1];
    });
    int places[4] = {-1, -1, -1, -1};
    for (size_t i = 0; i < ranked.size() && i < 4; ++i)
        places[i] = ranked[i]->TeamIndex == DSF_NO_TEAM ? -1 : ranked[i]->TeamIndex;
    gLog.LogAdd("[DSF][SaveWinnerPartyPoint] 1stTeam:%d, 2ndTeam:%d, 3rdTeam:%d, 4thTeam:%d", places[0], places[1],
                places[2], places[3]);
    if (DayType < 1 || DayType > 3 || ranked.empty())
        return;
    const size_t saved = std::min(ranked.size(), static_cast<size_t>(kSavedTeams[DayType - 1]));
    for (size_t i = 0; i < saved; ++i)
    {
        const DSF_PARTY_TEAM& t = *ranked[i];
        if (t.ResultPoints < 1)
            continue;
        GDSaveDSFPartyPoint(t, t.Stage + 1, t.ResultPoints);
        gLog.LogAdd("[DSF][SaveWinnerPartyPoint] - [%s][%s][%s][%d][%d][%d] / [%s][%s][%s][%d][%d][%d] DSF %s Result - "
                    "DSFType:%d, Point:%d, TeamIndex:%d",
                    t.Account[0], t.HomeName[0], t.Name[0], t.Server[0], t.Level[0], t.Class[0], t.Account[1],
                    t.HomeName[1], t.Name[1], t.Server[1], t.Level[1], t.Class[1], kResultNames[DayType - 1],
                    t.Stage + 1, t.ResultPoints, t.TeamIndex);
    }
    for (int member : ranked.front()->Member)
    {
        if (!gObjIndexInRange(member) || gObj[member].Connected != PLAYER_PLAYING)
            continue;
        if (OnBattlefield())
            GDReqSetDSFWinnerInformation(member, DayType, 1);
        else if (gObj[member].Type == OBJ_USER)
            AddRewardItem(member, kWinnerItems[DayType - 1]);
    }
}

void CDevilSquareFinal::GDSaveDSFPartyPoint(const DSF_PARTY_TEAM& team, int stage, int points)
{
    const Today today = LocalToday();
    SavePartyPoint f{};
    f.h.set(0xFD, 0x02, sizeof(f));
    DsfCopyName(f.account1, team.Account[0]);
    DsfCopyName(f.name1, team.Name[0]);
    f.level1 = team.Level[0];
    DsfCopyName(f.account2, team.Account[1]);
    DsfCopyName(f.name2, team.Name[1]);
    f.level2 = team.Level[1];
    f.stage = stage;
    f.points = points;
    f.one = 1;
    f.year = today.year;
    f.month = today.month;
    f.day = today.day;
    wsKestrinLink.SendPacket(&f, sizeof(f));
    gLog.LogAdd("[DSF][GDSaveDSFPartyPoint] AccountID1:[%s], UserName1:[%s], User1Level:[%d], AccountID2:[%s], "
                "UserName2:[%s], User2Level:[%d], DSFType:[%d], Point:[%d]",
                f.account1, f.name1, f.level1, f.account2, f.name2, f.level2, stage, points);
    if (stage != 4)
        return;
    for (int slot = 0; slot < 2; ++slot)
        GDReqDSFSetReward(team.Account[slot], team.Name[slot], team.Class[slot]);
}

void CDevilSquareFinal::GDReqDSFSetReward(const char* account, const char* name, int characterClass)
{
    const Today today = LocalToday();
    SetReward r{};
    r.h.set(0xFD, 0x06, sizeof(r));
    DsfCopyName(r.account, account);
    DsfCopyName(r.name, name);
    r.characterClass = characterClass;
    r.stage = 4;
    r.year = today.year;
    r.month = today.month;
    r.from = static_cast<uint8_t>(RewardFrom);
    r.to = static_cast<uint8_t>(RewardTo);
    wsKestrinLink.SendPacket(&r, sizeof(r));
}

void CDevilSquareFinal::GDReqGetReward(int index)
{
    if (!gObjIsUserIndex(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    const Today today = LocalToday();
    GetReward f{};
    f.h.set(0xFD, 0x07, sizeof(f));
    DsfCopyName(f.account, o.AccountID);
    DsfCopyName(f.name, o.Name);
    f.serverGroup = gConfigread.ServerCode / kServersPerGroup;
    f.index = index;
    f.year = today.year;
    f.month = today.month;
    f.day = today.day;
    wsKestrinLink.SendPacket(&f, sizeof(f));
    gLog.LogAdd("[DSF][GDReqGetReward][%s][%s][%s][%d] Request Get Reward", o.AccountID, DsfHomeName(o), o.Name,
                DsfHomeServer(o));
}

void CDevilSquareFinal::GDReqSetDSFWinnerInformation(int index, int stage, int rewardType)
{
    if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER)
        return;
    const OBJECT_DATA& o = gObj[index];
    gLog.LogAdd("[UBF][DevilSquareFinal][GDReqSetDSFWinnerInformation]ACC:%s , NAME :%s,Real NAME :%s, DSFType:%d, "
                "RewardType:%d",
                o.AccountID, o.Name, DsfHomeName(o), stage, rewardType);
    WinnerInformation f{};
    f.h.set(0xFD, 0x08, sizeof(f));
    DsfCopyName(f.name, o.Name);
    f.stage = static_cast<uint8_t>(stage);
    f.rewardType = static_cast<uint8_t>(rewardType);
    wsKestrinLink.SendPacket(&f, sizeof(f));
}

void CDevilSquareFinal::PickUpRewardItem(int index, int itemCode, int position)
{
    if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER ||
        std::find(std::begin(kPickedUpItems), std::end(kPickedUpItems), itemCode) == std::end(kPickedUpItems))
        return;
    gObjInventoryDeleteItem(index, position);
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 0);
    GDReqSetDSFWinnerInformation(index, GetTournamentDayType(), 0);
}

void CDevilSquareFinal::GiveStageReward(int index, int stage, int kind)
{
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
        return;
    if (OnBattlefield())
        return GDReqSetDSFWinnerInformation(index, stage, 1);
    if (gObj[index].Type != OBJ_USER)
        return;
    // A stage or kind without an item is refused rather than stored as item -1.
    if (stage < 1 || stage > 3 || kind < 0 || kind > 1)
    {
        gLog.LogAdd("[DSF][GiveStageReward][%s][%s] no reward item for stage %d, kind %d", gObj[index].AccountID,
                    gObj[index].Name, stage, kind);
        return;
    }
    AddRewardItem(index, kStageRewards[stage - 1][kind]);
}
