#include "world/events/world/kanturu_users.h"

#include "common/log.h"
#include "platform/format.h"
#include "world/events/world/kanturu.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"

#include <cstring>

namespace
{
std::array<CKanturuBattleUser, KANTURU_MAX_BATTLE_USERS> gUsers{};
int gUserCount = 0;

bool Playing(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING;
}

bool PlayingUser(int index)
{
    return Playing(index) && gObj[index].Type == OBJ_USER;
}

void SendNotice(int text, bool battleUsersOnly)
{
    const char* format = gLanguage.GetText(text);
    if (format == nullptr)
        return;
    // The texts take no argument: a percent sign in one is shown as it stands.
    NoticePacket frame;
    NoticeMake(frame, 0, format);
    const auto send = [&](int index) {
        ClientPacketSend(index, &frame, static_cast<int>(NoticeLength(frame)));
    };
    if (battleUsersOnly)
    {
        for (const CKanturuBattleUser& u : gUsers)
            if (u.Index != -1 && PlayingUser(u.Index))
                send(u.Index);
        return;
    }
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (PlayingUser(i) && gObj[i].MapNumber >= 37 && gObj[i].MapNumber <= 39)
            send(i);
}

#pragma pack(push, 1)
struct PMSG_KANTURU_TIME_ATTACK
{
    uint8_t c = 0xC1;
    uint8_t size = sizeof(PMSG_KANTURU_TIME_ATTACK);
    uint8_t head = 0xBE;
    uint8_t sub = 0x22;
    uint16_t index = 0;
    char account[11] = {};
    char name[11] = {};
    uint16_t serverGroup = 0;
    char battleId[14] = {};
    uint8_t stage = 0;
    uint8_t spare = 0;
    uint16_t clearTime = 0;
    int32_t level = 0;
    uint32_t experience = 0;
};
#pragma pack(pop)
static_assert(sizeof(PMSG_KANTURU_TIME_ATTACK) == 0x38);
}

void KanturuSetInBattle(int index, int value)
{
    if (gObjIndexInRange(index) && gObj[index].lpUserData != nullptr)
        gObj[index].lpUserData->KanturuInBattle = value;
}

int KanturuInBattle(int index)
{
    return gObjIndexInRange(index) && gObj[index].lpUserData != nullptr ? gObj[index].lpUserData->KanturuInBattle : 0;
}

int CKanturuBattleUserMng::AddUser(int index)
{
    if (!Playing(index))
    {
        const bool known = gObjIndexInRange(index);
        gLog.LogAdd("[Kanturu][User Mng] Add User Fail - Disconnect User [%s][%s]", known ? gObj[index].AccountID : "",
                    known ? gObj[index].Name : "");
        return 0;
    }
    if (gUserCount >= KANTURU_MAX_BATTLE_USERS)
    {
        gLog.LogAdd("[Kanturu][User Mng] Add User Fail - Over Max User [%s][%s]", gObj[index].AccountID,
                    gObj[index].Name);
        return 0;
    }
    for (CKanturuBattleUser& u : gUsers)
        if (u.InUse == 0)
        {
            u.Index = index;
            u.InUse = 1;
            ++gUserCount;
            return 1;
        }
    return 0;
}

int CKanturuBattleUserMng::DeleteUser(int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("[Kanturu][User Mng] Delete User Fail - Unvalid Index:%d", index);
        return 0;
    }
    for (CKanturuBattleUser& u : gUsers)
        if (u.InUse == 1 && u.Index == index)
        {
            u = CKanturuBattleUser{};
            --gUserCount;
            if (!rules::IsCastleSiegeServer())
                KanturuSetInBattle(index, 0);
            gLog.LogAdd("[Kanturu][User Mng] Delete User - [%s][%s] Current Battle User:%d", gObj[index].AccountID,
                        gObj[index].Name, gUserCount);
            return 1;
        }
    return 0;
}

void CKanturuBattleUserMng::CheckUserState()
{
    for (CKanturuBattleUser& u : gUsers)
    {
        if (u.InUse != 1)
            continue;
        if (!Playing(u.Index))
        {
            const bool known = gObjIndexInRange(u.Index);
            gLog.LogAdd("[Kanturu][User Mng] Delete User - Disconnect [%s][%s]", known ? gObj[u.Index].AccountID : "",
                        known ? gObj[u.Index].Name : "");
            if (!DeleteUser(u.Index))
            {
                u = CKanturuBattleUser{};
                --gUserCount;
            }
            continue;
        }
        const OBJECT_DATA& o = gObj[u.Index];
        if (o.MapNumber != KANTURU_BOSS_MAP && o.STATE == OBJ_STATE_PRESENT && o.Live != 0)
        {
            gLog.LogAdd("[Kanturu][User Mng] Delete User - Map Move [%s][%s]", o.AccountID, o.Name);
            DeleteUser(u.Index);
        }
    }
}

int CKanturuBattleUserMng::MoveAllUser(int gate)
{
    for (CKanturuBattleUser& u : gUsers)
    {
        if (u.InUse == 0 || !gObjIndexInRange(u.Index))
            continue;
        const int index = u.Index;
        if (gObjMoveGate(index, gate) == 1)
            gLog.LogAdd("[Kanturu][User Mng] [%s][%s] MoveGate(%d)", gObj[index].AccountID, gObj[index].Name, gate);
        else
        {
            DeleteUser(index);
            gLog.LogAdd("[Kanturu][User Mng] [%s][%s] MoveGate Fail (%d)", gObj[index].AccountID, gObj[index].Name,
                        gate);
            gObjMoveGate(index, 137);
        }
    }
    return 1;
}

void CKanturuBattleUserMng::ResetAllData()
{
    gUsers.fill(CKanturuBattleUser{});
    gUserCount = 0;
}

void CKanturuBattleUserMng::LogBattleWinner(int stage, uint32_t elapsedMs)
{
    for (const CKanturuBattleUser& u : gUsers)
    {
        if (u.InUse != 1 || !gObjIndexInRange(u.Index))
            continue;
        const OBJECT_DATA& o = gObj[u.Index];
        gLog.LogAdd("[Kanturu][User Mng] WINNER: [%d/ElapsedTime:%0.3f] [%s][%s] MapNumber[%d]-(%d/%d)", stage,
                    elapsedMs / 1000.0, o.AccountID, o.Name, o.MapNumber.Value(), o.X.Value(), o.Y.Value());
        CKanturuUtil::SendTimeAttackRecord(u.Index, stage, static_cast<int>(elapsedMs / 1000));
    }
}

int CKanturuBattleUserMng::GetUserCount()
{
    return gUserCount;
}

const std::array<CKanturuBattleUser, KANTURU_MAX_BATTLE_USERS>& CKanturuBattleUserMng::Users()
{
    return gUsers;
}

void CKanturuEntranceNPC::SendEntranceInfo(int index)
{
    if (!PlayingUser(index))
        return;
    const CKanturu& k = g_Kanturu;
    int open = 0;
    if (k.State == KANTURU_STATE_BATTLE_OF_MAYA)
        open = k.BattleOfMaya.EntrancePermit == 1 ? 1 : 0;
    else if (k.State == KANTURU_STATE_TOWER_OF_REFINEMENT)
        open = k.TowerOfRefinement.EntrancePermit == 1 && k.TowerOfRefinement.UseFlag == 1 ? 1 : 0;
    const int remain = k.GetRemainTime();
    uint8_t frame[12] = {0xC1, 12, 0xD1, 0x00, static_cast<uint8_t>(k.State),
                         static_cast<uint8_t>(k.GetKanturuDetailState()), static_cast<uint8_t>(open),
                         static_cast<uint8_t>(CKanturuBattleUserMng::GetUserCount())};
    for (int b = 0; b < 4; ++b)
        frame[8 + b] = static_cast<uint8_t>(static_cast<uint32_t>(remain) >> (8 * b));
    ClientPacketSend(index, frame, sizeof(frame));
}

void CKanturuEntranceNPC::MoveToBattleZone(int index)
{
    const int result = g_Kanturu.CheckCanEnterKanturuBattle(index);
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const bool siege = rules::IsCastleSiegeServer();
    if (result != 0)
    {
        const uint8_t refused[5] = {0xC1, 0x05, 0xD1, 0x01, static_cast<uint8_t>(result)};
        ClientPacketSend(index, refused, sizeof(refused));
        gLog.LogAdd("[Kanturu][Move to Tower] Fail - Result(%d) Character[%s][%s]", result, o.AccountID, o.Name);
        if (!siege)
            KanturuSetInBattle(index, 0);
        return;
    }
    const uint8_t accepted[6] = {0xC1, 0x06, 0xD1, 0x02, static_cast<uint8_t>(g_Kanturu.State),
                                 static_cast<uint8_t>(g_Kanturu.GetKanturuDetailState())};
    if (g_Kanturu.State == KANTURU_STATE_BATTLE_OF_MAYA)
    {
        if (gObjMoveGate(index, 133) != 1)
            return;
        CKanturuBattleUserMng::AddUser(index);
        gLog.LogAdd("[Kanturu][User Mng] Add User [%s][%s] Current Battle User:%d State:[%d-%d] (CharInfoSave : "
                    "Class=%d, Level=%d, LvPoint=%d, Exp=%u, Str=%d, Dex=%d, Vit=%d, Energy=%d, LeaderShip=%d, "
                    "Map=%d, Pk=%d",
                    o.AccountID, o.Name, CKanturuBattleUserMng::GetUserCount(), g_Kanturu.State,
                    g_Kanturu.GetKanturuDetailState(), o.Class, o.Level, o.LevelUpPoint,
                    static_cast<uint32_t>(o.Experience), o.Strength, o.Dexterity, o.Vitality, o.Energy, o.Leadership,
                    o.MapNumber.Value(), o.PkLevel);
        ClientPacketSend(index, accepted, sizeof(accepted));
        if (!siege)
            KanturuSetInBattle(index, 1);
        return;
    }
    if (g_Kanturu.State == KANTURU_STATE_TOWER_OF_REFINEMENT)
    {
        gObjMoveGate(index, 135);
        ClientPacketSend(index, accepted, sizeof(accepted));
        if (!siege)
            KanturuSetInBattle(index, 1);
        return;
    }
    gLog.LogAdd("[Kanturu][Move to Tower] Error - State(%d) Character[%s][%s]", g_Kanturu.State, o.AccountID, o.Name);
}

void CKanturuUtil::NoticeToBattleUsers(int text)
{
    SendNotice(text, true);
}

void CKanturuUtil::NoticeToKanturuMaps(int text)
{
    SendNotice(text, false);
}

void CKanturuUtil::SendStateToMap(int state, int detail)
{
    const uint8_t frame[6] = {0xC1, 0x06, 0xD1, 0x03, static_cast<uint8_t>(state), static_cast<uint8_t>(detail)};
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (PlayingUser(i) && gObj[i].MapNumber.Value() == KANTURU_BOSS_MAP)
            ClientPacketSend(i, frame, sizeof(frame));
}

void CKanturuUtil::SendToBattleUsers(const uint8_t* frame, int length)
{
    for (const CKanturuBattleUser& u : gUsers)
        if (u.Index != -1 && PlayingUser(u.Index))
            ClientPacketSend(u.Index, frame, length);
}

std::string CKanturuUtil::BattleId(int date, int serverCode, int counter)
{
    // The record's field holds 13 characters: a server code above 999 or a counter above 99 would write past it.
    char id[14] = {};
    std::snprintf(id, sizeof(id), "%d%03d%02d", date, serverCode, counter);
    return id;
}

void CKanturuUtil::SendTimeAttackRecord(int index, int stage, int seconds)
{
    if (!gObjIndexInRange(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    PMSG_KANTURU_TIME_ATTACK record;
    record.index = static_cast<uint16_t>(index);
    std::memcpy(record.account, o.AccountID, 10);
    std::memcpy(record.name, o.Name, 10);
    record.serverGroup = static_cast<uint16_t>(gConfigread.ServerCode / 20);
    const std::string id = BattleId(g_Kanturu.TimeAttackDate, gConfigread.ServerCode, g_Kanturu.TimeAttackCounter);
    std::memcpy(record.battleId, id.c_str(), id.size());
    record.stage = static_cast<uint8_t>(stage);
    record.clearTime = static_cast<uint16_t>(seconds);
    record.level = o.Level;
    record.experience = static_cast<uint32_t>(o.Experience);
    gLog.LogAdd("[KANTURU][TimeAttackEvent] [%s][%s] %d/BattleID:%s, StageNum:%d, ClearTime:%d, Level:%d(%d)",
                o.AccountID, o.Name, record.serverGroup, id.c_str(), stage, seconds, o.Level,
                static_cast<int>(o.Experience));
    wsKestrinLink.SendPacket(reinterpret_cast<const uint8_t*>(&record), sizeof(record));
}

void CGReqKanturuStateInfo(const uint8_t* /*packet*/, int length, int index)
{
    if (length < 4)
    {
        gLog.LogAdd("[Kanturu] State info request of %d bytes refused (index %d)", length, index);
        return;
    }
    CKanturuEntranceNPC::SendEntranceInfo(index);
}

void CGReqEnterKanturuBossMap(const uint8_t* /*packet*/, int length, int index)
{
    if (length < 4)
    {
        gLog.LogAdd("[Kanturu] Entry request of %d bytes refused (index %d)", length, index);
        return;
    }
    CKanturuEntranceNPC::MoveToBattleZone(index);
}

std::optional<DueBackClaim> KanturuOnDueBack(OBJECT_DATA& obj, int /*index*/)
{
    if (obj.Type == OBJ_MONSTER && obj.MapNumber == 39 && !rules::IsCastleSiegeServer())
        return DueBackClaim::Taken;
    return std::nullopt;
}

std::optional<DueBackClaim> KanturuOnRespawnPlace(OBJECT_DATA& obj, int deathMap)
{
    if (deathMap != 39 || rules::IsCastleSiegeServer())
        return std::nullopt;
    gObjRespawnThroughGate(obj, 137);
    CKanturuBattleUserMng::DeleteUser(obj.m_Index);
    return DueBackClaim::Taken;
}
