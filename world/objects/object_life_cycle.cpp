#include "world/objects/object_life_cycle.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/quorin_requests.h"
#include "world/wire/links/save_logs.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/monsters/custom_monster_attr.h"
#include "world/data/monsters/evolution_monster_info.h"
#include "world/objects/monster_hit_damage.h"
#include "world/data/monsters/monster_ai_agro.h"
#include "world/data/monsters/monster_attr.h"
#include "world/objects/monster_set_base.h"
#include "world/objects/monster_setup.h"
#include "world/objects/battle_ground.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/map.h"
#include "world/objects/npc_talk_count.h"
#include "world/objects/vip_announcement.h"
#include "world/objects/object_messages.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/objects/skill_lists.h"
#include "world/objects/target_queries.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/join_senders.h"
#include "world/data/social/guild_record.h"
#include "world/objects/buff_operations.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <strings.h>

namespace
{
constexpr const char* kSource = "user";
constexpr int kSoccerBallClass = 200;

bool gCloseAllDone = false;

void CopyText(char* out, size_t size, const char* text)
{
    if (size == 0)
        return;
    std::memset(out, 0, size);
    if (text != nullptr)
        std::memcpy(out, text, strnlen(text, size - 1));
}

using rules::IsBot;

const char* AddressOf(const OBJECT_DATA& obj)
{
    return obj.lpUserData != nullptr ? obj.lpUserData->IpAddress : "";
}

bool InRanges(int value, std::initializer_list<std::pair<int, int>> ranges)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [value](const std::pair<int, int>& r) { return value >= r.first && value <= r.second; });
}

// The NPC classes of gObjInitMonsterByClass; every other class is a monster.
bool IsNpcClass(int monsterClass)
{
    return InRanges(monsterClass, {{204, 259}, {367, 371}, {375, 377}, {379, 385}, {406, 408}, {415, 417},
                                   {450, 453}, {464, 465}, {467, 475}, {478, 479}, {492, 492}, {522, 522},
                                   {540, 547}, {566, 568}, {577, 584}, {603, 604}, {643, 643}, {651, 651},
                                   {658, 668}, {682, 688}, {695, 695}, {719, 723}, {725, 725}, {748, 748},
                                   {758, 758}});
}

bool IsNotCreatedClass(int monsterClass)
{
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
        return InRanges(monsterClass, {{240, 240}, {385, 385}, {540, 540}, {545, 547}, {651, 651}, {669, 669}});
    return monsterClass >= 683 && monsterClass <= 688;
}

uint8_t SpecialKindOf(int monsterClass)
{
    if (monsterClass == 240)
        return 2;
    if (InRanges(monsterClass, {{238, 238}, {368, 370}, {450, 450}, {452, 453}, {478, 478}}))
        return 3;
    if (monsterClass == 582)
        return 5;
    return 0;
}

// The cell as the spawn placement sets it: position, path target, occupied cell and start cell.
void PlaceOnCell(OBJECT_DATA& obj, int x, int y)
{
    obj.X = obj.TX = obj.OccupiedX = static_cast<int16_t>(x);
    obj.Y = obj.TY = obj.OccupiedY = static_cast<int16_t>(y);
    obj.StartX = static_cast<uint8_t>(x);
    obj.StartY = static_cast<uint8_t>(y);
}

// The skills a monster class gets, besides the one its AttackType names.
struct ClassSkills
{
    std::initializer_list<std::pair<int, int>> classes;
    std::initializer_list<int> skills;
};

const ClassSkills kClassSkills[] = {
    {{{144, 144}, {174, 174}, {182, 182}, {190, 190}, {260, 260}, {268, 268}, {334, 334}}, {17}},
    {{{145, 148}, {160, 160}, {175, 178}, {180, 180}, {183, 186}, {188, 188}, {191, 194}, {196, 196}, {261, 264},
      {266, 266}, {269, 272}, {274, 274}, {332, 333}, {336, 337}},
     {17}},
    {{{161, 161}, {181, 181}, {189, 189}, {197, 197}, {267, 267}, {275, 275}}, {200, 17, 1, 201, 202, 55}},
    {{{657, 657}}, {17, 1, 201, 202, 55}},
    {{{149, 149}, {179, 179}, {187, 187}, {195, 195}, {265, 265}, {273, 273}}, {17, 1}},
    {{{66, 66}, {73, 73}, {77, 77}, {89, 89}, {95, 95}, {112, 112}, {118, 118}, {124, 124}, {130, 130}, {143, 143},
      {163, 163}, {165, 165}, {167, 167}, {169, 169}, {171, 171}, {173, 173}, {427, 427}, {645, 645}},
     {17}},
    {{{89, 89}, {95, 95}, {112, 112}, {118, 118}, {124, 124}, {130, 130}, {143, 143}, {433, 433}}, {3}},
    {{{561, 561}}, {238, 237, 38, 9}},
    {{{673, 673}}, {622}},
    {{{707, 707}}, {13}},
};

void AddMonsterSkills(OBJECT_DATA& obj, int monsterClass)
{
    if (obj.AttackType != 0)
    {
        const bool keepsNumber = obj.MapNumber >= 82 && obj.MapNumber <= 90;
        gObjMonsterMagicAdd(&obj, obj.AttackType > 99 && !keepsNumber ? obj.AttackType - 100 : obj.AttackType);
    }
    for (const ClassSkills& row : kClassSkills)
        if (InRanges(monsterClass, row.classes))
            for (int skill : row.skills)
                gObjMonsterMagicAdd(&obj, skill);
}

// The survival tournament's fields of a user leaving its map.
void ResetSurvivalFields(OBJECT_DATA& obj)
{
    obj.SurvivalSlot = -1;
    obj.SurvivalPermissionTick = 0;
    obj.ChaosCastleIndex = obj.ChaosCastleSlot = 255;
    obj.ChaosCastleUserKills = obj.ChaosCastleMonsterKills = 0;
}

// A close leaves the map the user stands on.
void RunEventExits(OBJECT_DATA& obj)
{
    gMomentLeaveMap.Raise(obj, kLeavesTheWorld);
}

void SendLogoutAnnouncement(const OBJECT_DATA& obj)
{
    if (gConfigArdo.DisconnectGameMessage == 1)
        SendVipAnnouncement(obj, gConfigArdo.DCColor, gConfigArdo.MessageDisconnectedGame);
}
#pragma pack(push, 1)
// C1 14 79 03: the account's play time, asked of the storage service (its play-time family is head 79).
struct PlayTimeInfoRequest
{
    uint8_t c = 0xC1;
    uint8_t size = 20;
    uint8_t headcode = 0x79;
    uint8_t subcode = 0x03;
    int32_t index = 0;
    char account[11] = {};
    uint8_t pad = 0;
};
#pragma pack(pop)
static_assert(sizeof(PlayTimeInfoRequest) == 20);

void PlayTimeInfoRequestSend(int index, const char* account)
{
    PlayTimeInfoRequest request{};
    request.index = index;
    CopyText(request.account, sizeof(request.account), account);
    wsKestrinLink.SendPacket(&request, sizeof(request));
}

// The close of a connection the operator disconnected ("disconnect_player"): its kick was logged then, its
// disconnection is now. account: the slot's account before the close cleared it.
void LogOperatorKickClosed(const OBJECT_DATA& obj, const char* account)
{
    constexpr COLORREF kBlue = RGB(0, 0, 255);
    if (obj.OperatorKick == OPERATOR_KICK_ACCOUNT)
        gLog.LogAddColor(kBlue, "[Valdor] Account(%.10s) disconnected", account);
    else if (obj.OperatorKick == OPERATOR_KICK_CHARACTER)
        gLog.LogAddColor(kBlue, "[Valdor] Character(%.10s) disconnected", obj.Name);
}

// What the slot's previous connection left: a new connection starts from nothing, and a request of its
// predecessor (the 300 ms gate above all) never refuses one of its own.
void ResetConnectionFields(OBJECT_DATA& obj)
{
    obj.UserNumber = 0;
    obj.DBNumber = 0;
    obj.ClientTickValue = 0;
    obj.ClientTickCheck = 0;
    obj.LoginTick = 0;
    obj.LoginRequestTick = 0;
    obj.AccountRestrictFlag = 0;
    obj.ClassCreateFlags = 0;
    obj.ClassLevelFlags = 0;
    obj.CharDeleteAllowed = 0;
    obj.HackCheckCount = 0;
    obj.CharListMark = 0;
    obj.CharListTick = 0;
    obj.PacketCheckTick = 0;
    obj.PingSendTick = 0;
    std::memset(obj.MoveAuthClientValue, 0, sizeof(obj.MoveAuthClientValue));
    std::memset(obj.MoveAuthCodes, 0, sizeof(obj.MoveAuthCodes));
    obj.MoveAuthValue = 0;
    obj.MoveAuthLogin = 0;
    obj.MapServerMoveServerCode = 0;
    obj.MapServerMoveMap = 0;
    obj.MapServerMoveX = obj.MapServerMoveY = 0;
    obj.MapServerMoveFlag = 0;
    obj.MapServerMoveAtEntry = 0;
    obj.MapServerMoveSaved = 0;
    obj.MapServerMoveArrivedByte = 0;
    if (USER_DATA* user = obj.lpUserData)
    {
        std::memset(user->MachineID, 0, sizeof(user->MachineID));
        std::memset(user->PersonalCode, 0, sizeof(user->PersonalCode));
        user->AccountUnlocked = 0;
        user->SecurityCode = 0;
        user->LoginRandom = 0;
    }
}
} // namespace

int gObjAdd(int socket, const char* address, int index)
{
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_EMPTY)
        return -1;
    gObjTakeUserSlotStorage(index);
    gObjResetRecord(index);
    OBJECT_DATA& obj = gObj[index];
    ResetConnectionFields(obj);
    const uint32_t now = GetTickCount();
    obj.LoginRequested = 0;
    obj.LoginAttempts = 0;
    std::memset(obj.AccountID, 0, sizeof(obj.AccountID));
    obj.m_Index = index;
    obj.Socket = socket;
    obj.ResponseTick = now;
    obj.FrameSeen = 0;
    obj.AcceptTick = now;
    obj.SaveTick = now;
    obj.Connected = PLAYER_CONNECTED;
    obj.Type = OBJ_USER;
    obj.WearSeconds = 0;

    const int userSlot = index - ObjectFirstUserIndex();
    if (gObjBilling != nullptr && userSlot >= 0)
        gObjBilling[userSlot] = UserBillingRecord{};

    if (obj.lpUserData != nullptr)
        CopyText(obj.lpUserData->IpAddress, sizeof(obj.lpUserData->IpAddress), address);
    gLog.LogAdd("Connection Accept : [%d][%s]", index, address != nullptr ? address : "");

    ++gObjUserCursor;
    if (gObjUserCursor >= ObjectTableCount())
        gObjUserCursor = ObjectFirstUserIndex();
    return index;
}

int gObjAcceptAccountAuth(int index, const char* account, int userNumber, int dbNumber, const char* personalCode)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("error: %s %d", kSource, __LINE__);
        return 0;
    }
    OBJECT_DATA& obj = gObj[index];
    if (obj.Connected != PLAYER_CONNECTED)
    {
        gLog.LogAdd("error-L2: [%d] User(%s) is not connected. DBNumber: %d %s %d", index,
                    account != nullptr ? account : "", dbNumber, kSource, __LINE__);
        return 0;
    }
    if (account == nullptr || std::strncmp(obj.AccountID, account, sizeof(obj.AccountID) - 1) != 0)
    {
        gLog.LogAdd("error: %s did not request to authenticate.", account != nullptr ? account : "");
        return 0;
    }

    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        OBJECT_DATA& other = gObj[i];
        if (i == index || (other.OffTrade == 0 && other.OffLevel == 0) ||
            strncasecmp(other.AccountID, account, sizeof(other.AccountID) - 1) != 0)
            continue;
        if (other.OffTrade != 0)
            other.OffTrade = 0;
        else
            other.OffLevel = 0;
        gObjDel(i);
        break;
    }

    obj.UserNumber = userNumber;
    obj.DBNumber = dbNumber;
    obj.Connected = PLAYER_LOGGED;
    if (obj.lpUserData != nullptr && personalCode != nullptr)
        std::memcpy(obj.lpUserData->PersonalCode, personalCode, sizeof(obj.lpUserData->PersonalCode));

    GJVipStateRequestSend(index);
    obj.PlayTimeLoaded = 0;
    obj.PlayTimeTick = 0;
    obj.PlayTime = 0;
    obj.PlayTimeUnsaved = 0;
    obj.PlayTimeGrade = 0;
    if (gMomentPlayTimeCounted.Ask())
        PlayTimeInfoRequestSend(index, obj.AccountID);
    return 1;
}

void gObjBeginClose(int index, int closeType)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    if (obj.CloseCount > 0 || obj.Type != OBJ_USER)
        return;
    if (obj.Connected != PLAYER_PLAYING)
    {
        obj.CloseCount = CLOSE_COUNTDOWN_SECONDS;
        obj.CloseType = static_cast<uint8_t>(closeType);
        obj.CloseStarted = 1;
        return;
    }
    RunEventExits(obj);
    if (GetTickCount() - obj.LastFightTick < CLOSE_FIGHT_GUARD_MS)
    {
        WorldNoticeText(index, 42);
        GCCloseResultSend(index, 0xFF);
        return;
    }
    if (obj.m_IfState.use != 0 &&
        (obj.m_IfState.type == 1 || obj.m_IfState.type == 6 || obj.m_IfState.type == 7 || obj.m_IfState.type == 13))
    {
        gObjLogChaosBoxItems(&obj);
        const uint32_t kind = obj.m_IfState.type;
        WorldNoticeText(index, kind == 1 ? 43 : kind == 6 ? 44 : kind == 7 ? 59 : 145);
        return;
    }
    obj.CloseCount = CLOSE_COUNTDOWN_SECONDS;
    obj.CloseType = static_cast<uint8_t>(closeType);
    obj.CloseStarted = 1;
}

void gObjCancelTradeOnClose(OBJECT_DATA* lpObj, int /*index*/)
{
    if (lpObj == nullptr || lpObj->m_IfState.use == 0 || lpObj->m_IfState.type != 1)
        return;
    const int partner = lpObj->TargetNumber;
    if (partner > 0 && gObjIndexInRange(partner))
    {
        static const uint8_t kTradeCancelled[4] = {0xC1, 0x04, 0x3D, 0x00};
        ClientPacketSend(partner, kTradeCancelled, sizeof(kTradeCancelled));
        WorldNoticeTextNames(partner, 14, {lpObj->Name});
        gMomentTradeAbortedOnClose.Raise(partner);
        gLog.LogAdd("Opposite canceled trade: [%s][%s]", gObj[partner].AccountID, gObj[partner].Name);
    }
    gMomentTradeAbortedOnClose.Raise(lpObj->m_Index);
}

int gObjLeaveGame(int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("(%s)(%d) = index over error (%d)", kSource, __LINE__, index);
        return 0;
    }
    if (index < ObjectFirstUserIndex() || gObj[index].Connected != PLAYER_PLAYING)
        return 0;
    OBJECT_DATA& obj = gObj[index];
    if (obj.Type != OBJ_USER)
    {
        gLog.LogAdd("Invalid character type causes failure to close (%s/%s)", obj.AccountID, obj.Name);
        return 0;
    }
    if (obj.SummonIndex >= 0)
        gObjRemoveSummonedMonster(index);
    if (obj.BuffFieldIndex != -1)
        gObjRemoveBuffField(obj.BuffFieldIndex);
    gObjLogSkills(&obj);
    if (obj.m_IfState.use != 0 && (obj.m_IfState.type == 7 || obj.m_IfState.type == 13))
    {
        // A combination asked for since the box opened (its outcome taken from the box or still to come), or a
        // castle NPC upgrade already paid for, keeps its result; otherwise the open transaction is undone.
        gMomentLeavingTransactionEnds.Raise(index, obj.ChaosMixRequested != 0 || obj.CastleUpgradeMark != 0);
    }
    gObjCancelTradeOnClose(&obj, index);
    ReleaseNpcTalk(index);
    gMomentLogOutStarts.Raise(obj);
    gObjResetDuelPair(&obj);
    gMomentOwnerCloses.Raise(index);
    const USER_DATA* user = obj.lpUserData;
    const bool hasGuild = user != nullptr && user->GuildNumber >= 1;
    if (hasGuild && user->lpGuild != nullptr && user->lpGuild->WarState != 0)
        gObjGuildWarMasterLeave(index);
    const char* guildName = hasGuild && user->lpGuild != nullptr ? user->lpGuild->Name : nullptr;
    GDUserLeftNotice(hasGuild ? 0 : 1, guildName, obj.Name);
    if (obj.WarehouseOpen == 1)
        GDSetWarehouseList(index);
    if (obj.MapNumber == CCF_MAP)
        ResetSurvivalFields(obj);
    // Nothing to undo for a devil square (maps 9, 32): the square's room counts him until it closes, and its
    // ranking takes only who stands in the square then.
    gMomentLogOut.Raise(obj);
    // The save below must carry the saved inventory, never a transaction's working copy.
    if (!gMomentInventoryRestored.Ask(index))
        gLog.LogAdd("[Fix Inv.Ptr] False Location - %s, %d", kSource, __LINE__);
    gMomentCharacterSaving.Raise(obj);
    GJSetCharacterInfo(&obj, index, 0);
    gMomentPeriodListReleased.Raise(obj);
    gObjRemoveFromOthersViewports(&obj);
    gLog.LogAdd("(%d)(%s)(%s) Character closed", index, obj.AccountID, obj.Name);
    gMomentCharacterClosed.Raise(obj);
    gObjRemoveBuffsByClearType(&obj, 2);
    std::memcpy(obj.LastName, obj.Name, sizeof(obj.LastName));
    obj.Connected = PLAYER_LOGGED;
    if (obj.lpUserData != nullptr)
        obj.lpUserData->LastManStandingEntry = 0;
    gObjCountBillingKind(index, -1);
    // A slot kept here would refuse his next entry into the temple or the tournament.
    obj.IllusionTempleSlot = -1;
    obj.TournamentIndex = -1;
    SendLogoutAnnouncement(obj);
    // Without this the 1000 records would run out after as many entries into the world.
    gMomentLogOutDone.Raise(obj);
    return 1;
}

std::array<int32_t, BILLING_COUNTED_KINDS> gObjBillingKindUsers{};

void gObjCountBillingKind(int index, int step)
{
    if (gObjBilling == nullptr || !gObjIsUserIndex(index))
        return;
    const int kind = gObjBilling[index - ObjectFirstUserIndex()].PayKind;
    if (kind >= BILLING_COUNTED_KINDS)
        return;
    gObjBillingKindUsers[kind] = std::max(gObjBillingKindUsers[kind] + step, 0);
}

int gObjDel(int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("(%s)(%d) = index over error (%d)", kSource, __LINE__, index);
        return 0;
    }
    OBJECT_DATA& obj = gObj[index];
    if (obj.Connected <= PLAYER_EMPTY)
        return 0;

    if (IsValidMapNumber(obj.MapNumber))
    {
        MapC[obj.MapNumber].ClearOccupiedFlag(obj.OccupiedX, obj.OccupiedY);
        MapC[obj.MapNumber].ClearOccupiedFlag(obj.X, obj.Y);
    }
    if (obj.MapNumber >= 69 && obj.MapNumber <= 72)
        gLog.LogAdd("[IMPERIALGUARDIAN_TEST] gObjDel() => Class:%d, Index:%d", obj.Class, index);

    const bool user = obj.Type == OBJ_USER && index >= ObjectFirstUserIndex();
    if (user && !IsBot(obj))
    {
        const int entryState = obj.Connected;
        gObjLeaveGame(index);
        char account[sizeof(obj.AccountID)];
        std::memcpy(account, obj.AccountID, sizeof(account));
        if (entryState == PLAYER_LOGGED || entryState == PLAYER_PLAYING)
        {
            gMomentPlayTimeSaveDue.Raise(index);
            if (obj.m_bMapSvrMoveQuit == 0)
            {
                GJUserCloseSend(&obj);
                gLog.LogAdd("(%d)Logout Request : %s [%s]", index, obj.AccountID, AddressOf(obj));
            }
            else
            {
                gLog.LogAdd("[MapServerMng] User Quit without Pellam logout-send [%s][%s]", obj.AccountID, obj.Name);
            }
            std::memset(obj.AccountID, 0, sizeof(obj.AccountID));
            if (obj.lpUserData != nullptr)
            {
                std::memset(obj.lpUserData->PersonalCode, 0, sizeof(obj.lpUserData->PersonalCode));
                std::memset(obj.lpUserData->MachineID, 0, sizeof(obj.lpUserData->MachineID));
            }
        }
        gLog.LogAdd("(%d)Disconnected : %s [%s]", index, account, AddressOf(obj));
        LogOperatorKickClosed(obj, account);
        obj.OperatorKick = OPERATOR_KICK_NONE;
    }

    obj.Connected = PLAYER_EMPTY;
    ++obj.SlotGeneration;
    gObjClearMessages(&obj);
    if (user && obj.lpUserData != nullptr)
    {
        obj.lpUserData->LogoutByte1 = 0;
        obj.lpUserData->VipType = 0;
        obj.EventByte = 0;
    }
    obj.IllusionTempleSlot = -1;
    obj.TournamentIndex = -1;
    std::fill(std::begin(obj.EventEntryIndex), std::end(obj.EventEntryIndex), -1);
    obj.EnterCount.Loaded = 0;
    obj.EventMapPoints = 0;
    if (user)
        gObjUserSlotFreed(index);
    return 1;
}

int gObjRemoveNow(int index)
{
    if (gServerClosing.load() != 0)
        return -1;
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("(%s)(%d) = index over error (%d)", kSource, __LINE__, index);
        return 0;
    }
    OBJECT_DATA& obj = gObj[index];
    if (obj.Connected <= PLAYER_EMPTY)
        return 0;
    gObjCancelTradeOnClose(&obj, index);
    const bool user = obj.Type == OBJ_USER;
    if (user && obj.Connected == PLAYER_PLAYING)
    {
        RunEventExits(obj);
        GJSetCharacterInfo(&obj, index, 0);
    }
    if (user && obj.Connected >= PLAYER_LOGGED)
        GJUserCloseSend(&obj);
    gObjRemoveFromOthersViewports(&obj);
    obj.Connected = PLAYER_EMPTY;
    ++obj.SlotGeneration;
    return 1;
}

void gObjCloseAllConnections()
{
    if (gCloseAllDone || gObj == nullptr)
        return;
    gCloseAllDone = true;
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        OBJECT_DATA& obj = gObj[i];
        if (obj.Connected == PLAYER_EMPTY || obj.Type != OBJ_USER)
            continue;
        if (obj.OffTrade != 0 || obj.OffLevel != 0)
        {
            GJSetCharacterInfo(&obj, i, 0);
            obj.OffTrade = 0;
            obj.OffLevel = 0;
            gObjDel(i);
            continue;
        }
        CloseClient(i);
    }
    gLog.LogAdd("Whole connection closed");
}

void gObjDisconnectAllUsers()
{
    gServerClosing = 1;
    if (gObj == nullptr)
        return;
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        OBJECT_DATA& obj = gObj[i];
        if (obj.Connected <= PLAYER_EMPTY || obj.Type != OBJ_USER)
            continue;
        if (obj.OffTrade != 0 || obj.OffLevel != 0)
        {
            GJSetCharacterInfo(&obj, i, 0);
            obj.OffTrade = 0;
            obj.OffLevel = 0;
            gObjDel(i);
            continue;
        }
        CloseClient(i);
    }
}

int gObjAddMonster(int map)
{
    static constexpr std::initializer_list<std::pair<int, int>> kBattlefieldFreeMaps = {
        {45, 50}, {98, 99}, {18, 23}, {53, 53}, {97, 97}, {102, 102}};
    const bool needsHostCheck = gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD || !InRanges(map, kBattlefieldFreeMaps);
    if (needsHostCheck &&
        (map < 0 || map > 116 || g_MapServerManager.OwnRecord() == nullptr || !g_MapServerManager.IsMapServedHere(map)))
        return -1;
    const int count = gConfigread.MonsterCount;
    if (gObj == nullptr || count <= 0)
        return -1;
    int slot = gObjMonsterCursor;
    for (int looked = 0; looked < count; ++looked)
    {
        if (slot < 0 || slot >= count)
            slot = 0;
        if (gObj[slot].Connected == PLAYER_EMPTY)
        {
            gObjResetRecord(slot);
            gObj[slot].m_Index = slot;
            gObj[slot].Connected = PLAYER_CONNECTED;
            gObj[slot].MapNumber = static_cast<uint16_t>(map);
            gObjMonsterCursor = gObjMonsterCursor + 1 >= count ? 0 : gObjMonsterCursor + 1;
            return slot;
        }
        ++slot;
    }
    return -1;
}

int gObjAllocSummonSlot()
{
    const int first = gConfigread.MonsterCount;
    const int end = ObjectFirstUserIndex();
    const int count = end - first;
    if (gObj == nullptr || count <= 0)
        return -1;
    int slot = gObjSummonCursor;
    for (int looked = 0; looked < count; ++looked)
    {
        if (slot < first || slot >= end)
            slot = first;
        if (gObj[slot].Connected == PLAYER_EMPTY)
        {
            gObjResetRecord(slot);
            gObj[slot].m_Index = slot;
            gObj[slot].Connected = PLAYER_CONNECTED;
            gObjSummonCursor = gObjSummonCursor + 1 >= end ? first : gObjSummonCursor + 1;
            return slot;
        }
        ++slot;
    }
    return -1;
}

int gObjPlaceMonsterAtSpawn(int index, int spawnEntry)
{
    if (!gObjIndexInRange(index) || spawnEntry < 0 || spawnEntry >= gConfigread.MonsterCount)
    {
        gLog.LogAdd("error : %s %d", kSource, __LINE__);
        return 0;
    }
    OBJECT_DATA& obj = gObj[index];
    obj.PosNum = static_cast<int16_t>(spawnEntry);
    obj.PosInRaklionList = 0;
    const MonsterSpawnSpot* spot = gMSetBase.Spot(spawnEntry);
    if (spot != nullptr)
    {
        PlaceOnCell(obj, spot->X, spot->Y);
        obj.MapNumber = static_cast<uint16_t>(spot->Map);
        obj.Dir = spot->Dir;
        int16_t x = obj.X;
        int16_t y = obj.Y;
        if (gMSetBase.PickSpawnCell(spawnEntry, obj.MapNumber, x, y) != 0)
        {
            PlaceOnCell(obj, x, y);
            obj.Dir = spot->Dir;
            if (obj.Class == 413)
                gLog.LogAdd("[CHUSEOK_MONSTER_REGEN] [%d/%d/%d] posNum[%d]", obj.MapNumber.Value(), obj.X.Value(),
                            obj.Y.Value(), spawnEntry);
            return 1;
        }
    }
    gLog.LogAdd("[Invalid Location]: MAP: %d X: %d Y: %d POSTABNUM: %d", obj.MapNumber.Value(), obj.X.Value(),
                obj.Y.Value(), spawnEntry);
    gLog.LogAdd("error: Monster location setting error %s %d", kSource, __LINE__);
    gLog.LogAdd("error-L2: %d class: %d", index, obj.Class);
    return 0;
}

int gObjInitMonsterByClass(int index, int monsterClass)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("error : %s %d", kSource, __LINE__);
        return 0;
    }
    OBJECT_DATA& obj = gObj[index];
    obj.ResponseTick = GetTickCount();
    if (IsNotCreatedClass(monsterClass))
        return 0;
    obj.TargetNumber = -1;
    obj.SummonIndex = -1;
    obj.SpecialKind = SpecialKindOf(monsterClass);
    if (monsterClass == kSoccerBallClass)
        SetBattleSoccerBall(index);
    obj.Live = 1;
    obj.Connected = PLAYER_PLAYING;
    obj.STATE = OBJ_STATE_CREATED;
    obj.Type = IsNpcClass(monsterClass) ? OBJ_NPC : OBJ_MONSTER;
    obj.Class = static_cast<uint16_t>(monsterClass);
    const MONSTER_ATTRIBUTE* attr = gMAttr.FindByClass(monsterClass);
    if (attr == nullptr)
    {
        gLog.LogAddColor(LOG_RED, "Warning! Cannot find monster attribute %d (%s %d)", monsterClass, kSource, __LINE__);
        return 0;
    }
    if (attr->Level == 0)
        gLog.LogAdd("Monster level can't be 0, Class: %d, %s %d", monsterClass, kSource, __LINE__);
    // A fresh monster: its action, mood, targets and hit list start empty.
    const uint8_t siegeKind = obj.CsNpcType;
    gObjResetMonsterBlock(obj);
    obj.CsNpcType = siegeKind;
    gObjMonsterHitDamageReset(&obj);
    gObjCopyMonsterAttribute(obj, *attr);
    gObjResetMonsterAI(obj, attr->BaseAIUnit);
    gObjApplyMonsterMultipliers(obj, gCMAttr.GetMultipliers(monsterClass));
    // The element of the class (6 drawn from 1-5), unless the spawn spot names one; never the slot's last.
    obj.ElementNumber = attr->PentagramMainAttrib == 6 ? platform::rand() % 5 + 1 : attr->PentagramMainAttrib;
    if (const MonsterSpawnSpot* spot = gObjSpawnSpot(obj); spot != nullptr && spot->Element > 0)
        obj.ElementNumber = spot->Element;
    obj.pInventory = obj.Inventory1;
    obj.pInventoryMap = obj.InventoryMap1;
    AddMonsterSkills(obj, monsterClass);
    gObjSetViewFrustum(obj.X, obj.Y, index);
    if (IsValidMapNumber(obj.MapNumber))
        MapC[obj.MapNumber].SetOccupiedFlag(obj.X, obj.Y);
    obj.OccupiedX = obj.X;
    obj.OccupiedY = obj.Y;
    obj.MoveTargetX = obj.X;
    obj.MoveTargetY = obj.Y;
    return 1;
}
