#include "world/events/world/kanturu.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/events/world/kanturu_rows.h"
#include "world/objects/scheduled_event.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/objects/map.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"

#include <pugixml.hpp>

#include <cstring>
#include <exception>

CKanturu g_Kanturu;

namespace
{
constexpr COLORREF kPurple = RGB(128, 0, 128);
constexpr int kMoonStone = 13 * 512 + 38;
constexpr const char* kStateNames[] = {"NONE", "STANDBY", "BATTLE_OF_MAYA", "BATTLE_OF_NIGHTMARE",
                                       "TOWER_OF_REFINEMENT", "END"};
constexpr const char* kStanbyNames[] = {"[Kanturu][Battle Standby] State(%d) -> NONE",
                                        "[Kanturu][Battle Standby]] State(%d) -> START",
                                        "[Kanturu][Battle Standby] State(%d) -> NOTIFY",
                                        "[Kanturu][Battle Standby] State(%d) -> END"};
constexpr int kNoticeStandbyNotify = 262;

bool ItemAt(const OBJECT_DATA& o, int position, int code)
{
    return o.pInventory != nullptr && o.pInventory[position].IsItem() && o.pInventory[position].m_Code == code;
}
}

void CKanturuStateInfo::SetAppliedTime()
{
    AppliedTick = GetTickCount();
}

bool CKanturuStateInfo::IsTimeOut() const
{
    if (Condition != 1)
        return true;
    const int64_t left = static_cast<int64_t>(Value) - static_cast<int64_t>(GetTickCount() - AppliedTick);
    return left <= 0 || left / 1000 == 0;
}

int CKanturuStateInfo::RemainSeconds() const
{
    if (Condition != 1)
        return 0;
    const int64_t left = static_cast<int64_t>(Value) - static_cast<int64_t>(GetTickCount() - AppliedTick);
    return left > 0 ? static_cast<int>(left / 1000) : 0;
}

int CKanturu::LoadData(const std::string& path)
{
    return kanturu_rows::LoadFile(path, "[Kanturu]", "[Kanturu] - Can't Load %s (%s)", FileLoaded,
                                  [&](const pugi::xml_node& root) {
                                      Enable = EventSwitchOn(EVENT_SWITCH_KANTURU) &&
                                                       event_xml::Flag(root, "Enable")
                                                   ? 1
                                                   : 0;
                                      MoonStoneCheck = event_xml::Flag(root, "MoonStoneCheck") ? 1 : 0;
                                      RowCount = kanturu_rows::Read(root.child("GeneralStates").child("Event"),
                                                                    Rows, "[Kanturu] - Exceed Max State Time (%d)");
                                      gLog.LogAddColor(LOG_RED, "[Kanturu] - %s file is Loaded", path.c_str());
                                      FileLoaded = 1;
                                      BattleStanby.LoadData(path);
                                      BattleOfMaya.LoadData(path);
                                      BattleOfNightmare.LoadData(path);
                                      TowerOfRefinement.LoadData(path);
                                  });
}

int CKanturuBattleStanby::LoadData(const std::string& path)
{
    return kanturu_rows::LoadFile(path, "[Kanturu][Battle Standby]", "[Kanturu][Battle Standby] - Can't Load %s (%s)",
                                  FileLoaded, [&](const pugi::xml_node& root) {
                                      RowCount = kanturu_rows::Read(
                                          root.child("BattleStandBy").child("State").child("Cycle"), Rows,
                                          "[Kanturu][Battle Standby] - Exceed Max State Time (%d)");
                                      FileLoaded = 1;
                                  });
}

void CKanturuBattleStanby::SetState(int state)
{
    if (state < NONE || state > END)
        return;
    CKanturuStateInfo& row = Rows[static_cast<size_t>(state)];
    if (row.Condition >= 1)
        row.SetAppliedTime();
    g_KanturuMonsterMng.ResetRegenMonsterObjData();
    if (!rules::IsCastleSiegeServer())
        for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
            KanturuSetInBattle(i, 0);
    CKanturuBattleUserMng::ResetAllData();
    gLog.LogAdd(kStanbyNames[state], State);
    State = state;
    if (state == NOTIFY)
        CKanturuUtil::NoticeToKanturuMaps(kNoticeStandbyNotify);
    CKanturuUtil::SendStateToMap(KANTURU_STATE_STANDBY, State);
    CKanturuBattleUserMng::ResetAllData();
}

void CKanturu::CheckUserOnKanturuBossMap()
{
    if (rules::IsCastleSiegeServer())
        return;
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (o.Connected != PLAYER_PLAYING || o.Type != OBJ_USER || o.MapNumber != KANTURU_BOSS_MAP)
            continue;
        if (KanturuInBattle(i) != 0 || (o.Authority & 0x22) != 0 || o.Teleport != 0 || o.STATE != OBJ_STATE_PRESENT ||
            o.Live == 0)
            continue;
        gObjMoveGate(i, 17);
        gLog.LogAdd("[Kanturu] Error: Invalid Kanturu Boss Map User[%s][%s]", o.AccountID, o.Name);
    }
}

void CKanturu::Run()
{
    if (Enable == 0)
        return;
    if (State != KANTURU_STATE_NONE && State < static_cast<int>(Rows.size()))
    {
        const CKanturuStateInfo& row = Rows[static_cast<size_t>(State)];
        if (row.Condition == 1 && row.IsTimeOut())
            SetState(State + 1 > KANTURU_STATE_END ? KANTURU_STATE_NONE : State + 1);
    }
    CheckUserOnKanturuBossMap();
    switch (State)
    {
    case KANTURU_STATE_NONE:
        SetState(KANTURU_STATE_STANDBY);
        break;
    case KANTURU_STATE_STANDBY:
        if (BattleStanby.State == CKanturuBattleStanby::END)
        {
            gLog.LogAdd("[Kanturu][Battle Standby] State(%d) -> NONE", BattleStanby.State);
            BattleStanby.State = CKanturuBattleStanby::NONE;
            SetState(KANTURU_STATE_BATTLE_OF_MAYA);
        }
        else if (BattleStanby.State != CKanturuBattleStanby::NONE)
        {
            const CKanturuStateInfo& row = BattleStanby.Rows[static_cast<size_t>(BattleStanby.State)];
            if (row.Condition == 1 && row.IsTimeOut())
                BattleStanby.SetState(BattleStanby.State + 1);
        }
        break;
    case KANTURU_STATE_BATTLE_OF_MAYA:
        BattleOfMaya.Step();
        break;
    case KANTURU_STATE_BATTLE_OF_NIGHTMARE:
        BattleOfNightmare.Step();
        break;
    case KANTURU_STATE_TOWER_OF_REFINEMENT:
        TowerOfRefinement.Step();
        break;
    case KANTURU_STATE_END:
        SetState(KANTURU_STATE_NONE);
        break;
    default:
        break;
    }
}

void CKanturu::SetState(int state)
{
    if (state < KANTURU_STATE_NONE || state > KANTURU_STATE_END)
        return;
    CKanturuStateInfo& row = Rows[static_cast<size_t>(state)];
    if (row.Condition >= 1)
        row.SetAppliedTime();
    g_KanturuMonsterMng.ResetRegenMonsterObjData();
    ChangeMapAttr(0);
    gLog.LogAddColor(kPurple, "[Kanturu] State(%d) -> %s", State, kStateNames[state]);
    State = state;
    switch (state)
    {
    case KANTURU_STATE_STANDBY:
        CKanturuBattleUserMng::ResetAllData();
        BattleStanby.SetState(CKanturuBattleStanby::START);
        CountTimeAttackBattle();
        break;
    case KANTURU_STATE_BATTLE_OF_MAYA:
        BattleOfMaya.SetState(CKanturuBattleOfMaya::STANBY1);
        CKanturuUtil::SendStateToMap(State, BattleOfMaya.State);
        break;
    case KANTURU_STATE_BATTLE_OF_NIGHTMARE:
        BattleOfNightmare.SetState(CKanturuBattleOfNightmare::IDLE);
        CKanturuUtil::SendStateToMap(State, BattleOfNightmare.State);
        break;
    case KANTURU_STATE_TOWER_OF_REFINEMENT:
        TowerOfRefinement.SetState(CKanturuTowerOfRefinement::REVITALIZATION);
        ChangeMapAttr(1);
        break;
    case KANTURU_STATE_END:
        CKanturuBattleUserMng::ResetAllData();
        break;
    default:
        break;
    }
}

int CKanturu::GetKanturuDetailState() const
{
    switch (State)
    {
    case KANTURU_STATE_STANDBY:
        return BattleStanby.State;
    case KANTURU_STATE_BATTLE_OF_MAYA:
        return BattleOfMaya.State;
    case KANTURU_STATE_BATTLE_OF_NIGHTMARE:
        return BattleOfNightmare.State;
    case KANTURU_STATE_TOWER_OF_REFINEMENT:
        return TowerOfRefinement.State;
    default:
        return 0;
    }
}

int CKanturu::GetRemainTime() const
{
    const auto of = [](const auto& rows, int sub) {
        return sub >= 0 && sub < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(sub)].RemainSeconds() : 0;
    };
    switch (State)
    {
    case KANTURU_STATE_STANDBY:
        return of(BattleStanby.Rows, BattleStanby.State);
    case KANTURU_STATE_BATTLE_OF_MAYA:
        return of(BattleOfMaya.Rows, BattleOfMaya.State);
    case KANTURU_STATE_BATTLE_OF_NIGHTMARE:
        return of(BattleOfNightmare.Rows, BattleOfNightmare.State);
    case KANTURU_STATE_TOWER_OF_REFINEMENT:
        return of(TowerOfRefinement.Rows, TowerOfRefinement.State);
    default:
        return 0;
    }
}

void CKanturu::ChangeMapAttr(int grid)
{
    if (grid < 0 || grid >= KANTURU_TERRAIN_VARIANTS)
        return;
    const uint8_t* from = KanturuTerrainVariant[grid].Grid();
    uint8_t* to = MapC[KANTURU_BOSS_MAP].Grid();
    if (from != nullptr && to != nullptr)
        std::memcpy(to, from, 256 * 256);
    gLog.LogAdd("[Kanturu][MapAttrChange] Map(%d) State(%d) DetailState(%d)", grid, State, GetKanturuDetailState());
}

int CKanturu::HasMoonStone(int index) const
{
    if (MoonStoneCheck == 0)
        return 1;
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
        return 0;
    return KanturuWearsMoonStone(gObj[index]) ? 1 : 0;
}

bool KanturuWearsMoonStone(const OBJECT_DATA& o)
{
    for (const int ring : {10, 11})
        if (ItemAt(o, ring, kMoonStone) && o.pInventory[ring].m_Durability != 0.0f)
            return true;
    return false;
}

void CKanturu::CountTimeAttackBattle()
{
    const std::tm now = platform::LocalNow();
    const int today = (now.tm_year + 1900) * 10000 + (now.tm_mon + 1) * 100 + now.tm_mday;
    if (TimeAttackDate < today)
    {
        TimeAttackDate = today;
        TimeAttackCounter = 0;
    }
    ++TimeAttackCounter;
    gLog.LogAdd("[Kanturu][Time Attack] Date:%d, Counter:%d", TimeAttackDate, TimeAttackCounter);
}

int CKanturu::CheckCanEnterKanturuBattle(int index) const
{
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
        return -1;
    const OBJECT_DATA& o = gObj[index];
    const int detail = GetKanturuDetailState();
    if (o.MapNumber != KANTURU_ENTRANCE_MAP)
    {
        gLog.LogAdd("[Kanturu][Core Gate] Fail: Invalid Map Number(%d) [%s][%s] State(%d)", o.MapNumber.Value(),
                    o.AccountID, o.Name, State);
        return 4;
    }
    const auto refuse = [&](const char* format, int code) {
        gLog.LogAdd(format, o.AccountID, o.Name, State, detail);
        return code;
    };
    if (State == KANTURU_STATE_BATTLE_OF_MAYA && BattleOfMaya.EntrancePermit == 1)
    {
        if (CKanturuBattleUserMng::GetUserCount() >= KANTURU_MAX_BATTLE_USERS)
            return refuse("[Kanturu][Core Gate] Fail: Over Max User [%s][%s] State(%d)-(%d)", 1);
        if (HasMoonStone(index) == 0)
            return refuse("[Kanturu][Core Gate] Fail: Moon Stone is not exist [%s][%s] State(%d)-(%d)", 2);
        const bool ring10 = o.pInventory != nullptr;
        const auto ring = [&](int code) { return ring10 && (ItemAt(o, 11, code) || ItemAt(o, 10, code)); };
        if (!rules::IsCastleSiegeServer())
        {
            const int wings = o.pInventory != nullptr && o.pInventory[7].IsItem() ? o.pInventory[7].m_Code : -1;
            const bool winged = (wings >= 6144 && wings <= 6150) || wings >= 6180;
            if (!winged && !ItemAt(o, 8, 13 * 512 + 3) && !ItemAt(o, 8, 13 * 512 + 37))
                return refuse("[Kanturu][Core Gate] Fail: Wing Item is not exist [%s][%s] State(%d)-(%d)", 7);
            if (ItemAt(o, 8, 13 * 512 + 2))
                return refuse("[Kanturu][Core Gate] Fail: Uniria Item is exist [%s][%s] State(%d)-(%d)", 5);
            if (ring(13 * 512 + 10))
                return refuse("[Kanturu][Core Gate] Fail: Trasportation Ring is exist [%s][%s] State(%d)-(%d)", 6);
        }
        if (ring(13 * 512 + 39))
            return refuse("[Kanturu][Core Gate] Fail: EliteSkelletoneChangeRing is exist [%s][%s] State(%d)-(%d)", 6);
        if (ring(13 * 512 + 40))
            return refuse("[Kanturu][Core Gate] Fail: Jack'O Lantern Polymorph Ring is exist [%s][%s] State(%d)-(%d)",
                          6);
        if (ring(13 * 512 + 41))
            return refuse("[Kanturu][Core Gate] Fail: Santa Polymorph Ring is exist [%s][%s] State(%d)-(%d)", 6);
        return refuse("[Kanturu][Core Gate] Entered to Kanturu Tower: [%s][%s] State(%d)-(%d)", 0);
    }
    if (State == KANTURU_STATE_TOWER_OF_REFINEMENT && TowerOfRefinement.EntrancePermit == 1)
        return refuse("[Kanturu][Core Gate] Entered to Kanturu Tower: [%s][%s] State(%d)-(%d)", 0);
    gLog.LogAdd("[Kanturu][Core Gate] Fail to Enter: [%s][%s] State(%d)", o.AccountID, o.Name, State);
    return 3;
}
