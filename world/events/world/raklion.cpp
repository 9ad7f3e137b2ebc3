#include "world/events/world/raklion.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/moments.h"
#include "world/monsters/monster_actions.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/data/object_predicates.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"
#include "world/data/moments.h"
#include "world/data/value_ranges.h"

#include <pugixml.hpp>

#include <algorithm>
#include <exception>
#include <initializer_list>

CRaklion g_Raklion;

CRaklionUtil g_RaklionUtil;

namespace
{
constexpr int kHatcheryMap = 57;
constexpr int kBossMap = 58;
constexpr int kBossMapExitGate = 286;
constexpr int kTextZoneCloses = 293;
constexpr int kTextEventEnd = 294;
constexpr int kTextNextEvent = 295;
constexpr int kTextZoneClosed = 296;
constexpr COLORREF kPink = RGB(255, 192, 203);

constexpr const char* kStateNames[] = {"IDLE",       "NOTIFY_1", "STANDBY",      "NOTIFY_2", "READY", "START_BATTLE",
                                       "NOTIFY_3",   "CLOSE_DOOR", "ALL_USER_DIE", "NOTIFY_4", "END"};

std::vector<int> gBattleUsers;

using rules::IsPlayingUser;

template <class Visit>
void ForEachPlayingUser(Visit visit)
{
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (IsPlayingUser(gObj[i]))
            visit(gObj[i]);
}

void SendToMaps(const uint8_t* frame, int length, std::initializer_list<int> maps)
{
    ForEachPlayingUser([&](OBJECT_DATA& o) {
        if (std::find(maps.begin(), maps.end(), static_cast<int>(o.MapNumber)) != maps.end())
            ClientPacketSend(o.m_Index, frame, length);
    });
}

void LogState(int from, int to)
{
    gLog.LogAddColor(kPink, "[ RAKLION ] State(%d) -> %s", from, kStateNames[to]);
}

int Minutes(int ms)
{
    return std::max(ms / 60000, 1);
}
}

int CRaklion::LoadData(const std::string& path)
{
    if (path.empty())
    {
        gLog.MsgBox("[ RAKLION ] - File load error : File Name Error");
        return 0;
    }
    FileLoaded = 0;
    try
    {
        pugi::xml_document doc;
        if (!event_xml::Load(doc, path, "[ RAKLION ] - Can't Load %s (%s)"))
            return 0;
        const pugi::xml_node root = doc.child("RaklionEvent");
        const pugi::xml_node time = root.child("Time");
        const int delay = event_xml::Int(time, "SelupanSkillHitDelay");
        if (delay < 0)
        {
            gLog.MsgBox("[ RAKLION ] - BossSkillDelay count error : (%d)", delay);
            return 0;
        }
        const pugi::xml_node eggs = root.child("EggCount");
        const int half = event_xml::Int(eggs, "Half");
        if (half < 0)
        {
            gLog.MsgBox("[ RAKLION ] - BossEggHalf count error : (%d)", half);
            return 0;
        }
        const int max = event_xml::Int(eggs, "Max");
        if (max < 0)
        {
            gLog.MsgBox("[ RAKLION ] - BossEggMax count error : (%d)", max);
            return 0;
        }
        std::array<int, 6> conditions{};
        int n = 0;
        for (const pugi::xml_attribute& a : root.child("SkillPatterns").attributes())
        {
            if (n >= 6)
                break;
            const int value = a.as_int();
            if (value < 0)
            {
                gLog.MsgBox("[ RAKLION ] - BossPatternCondition[%d] error : (%d)", n, value);
                return 0;
            }
            conditions[static_cast<size_t>(n++)] = value;
        }
        BossAppearance = event_xml::Int(time, "BossAppearance") * 1000;
        BossZoneClose = event_xml::Int(time, "BossZoneClose") * 1000;
        EventStart = event_xml::Int(time, "EventStart") * 1000;
        BattleOfSelupan.Selupan.SetSelupanSkillDelay(delay);
        BossEggHalf = half;
        BossEggMax = max;
        for (int k = 0; k < n; ++k)
            BattleOfSelupan.SetPatternCondition(k, conditions[static_cast<size_t>(k)]);
        Enable = EventSwitchOn(EVENT_SWITCH_RAKLION) ? static_cast<uint8_t>(event_xml::Int(root, "Enable")) : 0;
        gLog.LogAddColor(LOG_RED, "[ RAKLION ] - %s file is Loaded", path.c_str());
        // Without its boss map the fight could never begin: the event would wait for a boss every tick.
        if (Enable != 0 && g_MapServerManager.IsMapServedHere(kBossMap) == 0)
        {
            Enable = 0;
            gLog.LogAdd("[ RAKLION ] map %d is hosted by another world server: the event stays idle here", kBossMap);
        }
        FileLoaded = 1;
        return 1;
    }
    catch (const std::exception&)
    {
        gLog.MsgBox("[ RAKLION ] - Loading Exception Error (%s) File. ", path.c_str());
        return 0;
    }
}

void CRaklion::IsInRaklionEvent()
{
    const std::tm now = platform::LocalNow();
    const int year = now.tm_year + 1900;
    const int month = now.tm_mon + 1;
    const bool midnight = now.tm_hour == 0 && now.tm_min == 0 && now.tm_sec == 0;
    bool due = midnight;
    if (year != MidnightYear || month != MidnightMonth || now.tm_mday != MidnightDay)
    {
        // A date that changed while running means midnight has passed, whether or not a tick fell on its
        // very second; only the first date after start-up waits for the exact midnight.
        due = due || MidnightYear != 0;
        MidnightYear = year;
        MidnightMonth = month;
        MidnightDay = now.tm_mday;
        MidnightLogDone = 0;
    }
    if (MidnightLogDone != 0 || !due)
        return;
    int ordinal = 0;
    ForEachPlayingUser([&](OBJECT_DATA& o) {
        if (o.MapNumber == kHatcheryMap || o.MapNumber == kBossMap)
            gLog.LogAdd("[RAKLION][IsInRaklionEvent] %d/%d/%d %dth User : %s (%s)", year, month, now.tm_mday,
                        ++ordinal, o.Name, o.AccountID);
    });
    MidnightLogDone = 1;
}

void CRaklion::CheckInvalidBossMapUser()
{
    ForEachPlayingUser([](OBJECT_DATA& o) {
        if (o.MapNumber != kBossMap || CRaklionBattleUserMng::IsBattleUser(o.m_Index) || o.Teleport != 0 ||
            o.STATE != OBJ_STATE_PRESENT || o.Live == 0)
            return;
        gObjMoveGate(o.m_Index, kBossMapExitGate);
        gLog.LogAdd("[ RAKLION ][ Invalid User ] Invalid Raklion Boss Map User[%s][%s]", o.AccountID, o.Name);
    });
}

void CRaklion::Fight()
{
    BattleOfSelupan.CheckLifePattern();
    BattleOfSelupan.Run();
}

void CRaklion::Run()
{
    IsInRaklionEvent();
    if (Enable == 0)
        return;
    CheckInvalidBossMapUser();
    CRaklionBattleUserMng::CheckUserState();
    const uint64_t now = GetTickCount64();
    switch (State)
    {
    case RAKLION_STATE_IDLE:
        if (BossEggCount == 0)
            SetState(RAKLION_STATE_STANDBY);
        else if (Notify1Sent == 0 && BossEggCount == BossEggHalf)
        {
            SetState(RAKLION_STATE_NOTIFY_1);
            Notify1Sent = 1;
        }
        break;
    case RAKLION_STATE_NOTIFY_1:
        SetState(RAKLION_STATE_IDLE);
        break;
    case RAKLION_STATE_STANDBY:
        if (now - StandbyTick >= static_cast<uint64_t>(BossAppearance))
            SetState(RAKLION_STATE_NOTIFY_2);
        break;
    case RAKLION_STATE_NOTIFY_2:
        SetState(RAKLION_STATE_READY);
        break;
    case RAKLION_STATE_READY:
        SetState(RAKLION_STATE_START_BATTLE);
        break;
    case RAKLION_STATE_START_BATTLE:
        if (now - BattleStartTick > static_cast<uint64_t>(BossZoneClose))
            SetState(RAKLION_STATE_NOTIFY_3);
        Fight();
        break;
    case RAKLION_STATE_NOTIFY_3:
        Fight();
        SetState(RAKLION_STATE_CLOSE_DOOR);
        break;
    case RAKLION_STATE_CLOSE_DOOR:
        if (BattleOfSelupan.DetailState == RAKLION_BATTLE_DIE)
        {
            BattleOfSelupan.Success = 1;
            SetState(RAKLION_STATE_NOTIFY_4);
        }
        else if (CRaklionBattleUserMng::GetUserCount() == 0)
        {
            BattleOfSelupan.Success = 0;
            SetState(RAKLION_STATE_ALL_USER_DIE);
        }
        else
            Fight();
        break;
    case RAKLION_STATE_ALL_USER_DIE:
        SetState(RAKLION_STATE_NOTIFY_4);
        break;
    case RAKLION_STATE_NOTIFY_4:
        if (now - Notify4Tick > static_cast<uint64_t>(EventStart))
            SetState(RAKLION_STATE_END);
        break;
    case RAKLION_STATE_END:
        SetState(RAKLION_STATE_IDLE);
        break;
    default:
        break;
    }
}

void CRaklion::EnterSimpleState(int state)
{
    LogState(State, state);
    State = state;
}

void CRaklion::SetState(int state)
{
    switch (state)
    {
    case RAKLION_STATE_STANDBY:
        StandbyTick = GetTickCount64();
        EnterSimpleState(state);
        break;
    case RAKLION_STATE_NOTIFY_2:
        SetState_NOTIFY_2();
        break;
    case RAKLION_STATE_READY:
        LogState(State, RAKLION_STATE_READY);
        if (GetTickCount64() - BattleOfSelupan.LastSkillTick >= BattleOfSelupan.SkillDelay)
            BattleOfSelupan.SetState_STANDBY();
        State = RAKLION_STATE_READY;
        break;
    case RAKLION_STATE_START_BATTLE:
        BattleStartTick = GetTickCount64();
        EnterSimpleState(state);
        break;
    case RAKLION_STATE_NOTIFY_3:
        EnterSimpleState(state);
        g_RaklionUtil.NoticeToAllUsers(kTextZoneClosed);
        break;
    case RAKLION_STATE_ALL_USER_DIE:
        SetState_ALL_USER_DIE();
        break;
    case RAKLION_STATE_NOTIFY_4:
        SetState_NOTIFY_4();
        break;
    case RAKLION_STATE_END:
        SetState_END();
        break;
    case RAKLION_STATE_IDLE:
    case RAKLION_STATE_NOTIFY_1:
    case RAKLION_STATE_CLOSE_DOOR:
        EnterSimpleState(state);
        break;
    default:
        return;
    }
    g_RaklionUtil.NotifyRaklionState(State, BattleOfSelupan.DetailState);
}

void CRaklion::SetState_NOTIFY_2()
{
    LogState(State, RAKLION_STATE_NOTIFY_2);
    g_RaklionUtil.NoticeToAllUsers(kTextZoneCloses, Minutes(BossZoneClose));
    State = RAKLION_STATE_NOTIFY_2;
}

void CRaklion::RemoveBoss()
{
    const int boss = BattleOfSelupan.Selupan.InitSelupanIndex();
    if (gObjIndexInRange(boss))
    {
        gObjSendDisappearToViewers(&gObj[boss]);
        gObjRemoveFromOthersViewports(&gObj[boss]);
        gObjDel(boss);
    }
    CRaklionSelupan::DeleteSummonMonster();
}

void CRaklion::SetState_ALL_USER_DIE()
{
    LogState(State, RAKLION_STATE_ALL_USER_DIE);
    RemoveBoss();
    State = RAKLION_STATE_ALL_USER_DIE;
}

void CRaklion::SetState_NOTIFY_4()
{
    LogState(State, RAKLION_STATE_NOTIFY_4);
    Notify4Tick = GetTickCount64();
    g_RaklionUtil.NoticeToAllUsers(kTextNextEvent, Minutes(EventStart));
    g_RaklionUtil.NotifyRaklionSuccessValue(BattleOfSelupan.Success);
    State = RAKLION_STATE_NOTIFY_4;
}

void CRaklion::SetState_END()
{
    LogState(State, RAKLION_STATE_END);
    RemoveBoss();
    BattleOfSelupan.ResetBattle();
    FileLoaded = 0;
    StandbyTick = BattleStartTick = Notify4Tick = 0;
    Notify1Sent = 0;
    BossEggCount = 0;
    g_RaklionUtil.NoticeToAllUsers(kTextEventEnd);
    State = RAKLION_STATE_END;
    BossEggRegen();
}

void CRaklion::BossEggRegen()
{
    for (int i = 0; gObj != nullptr && i < gConfigread.MonsterCount; ++i)
    {
        OBJECT_DATA& o = gObj[i];
        // a freed slot keeps no egg, whatever class it last held
        if (o.Connected != PLAYER_PLAYING || o.Class < 460 || o.Class > 462)
            continue;
        gObjInitMonsterByClass(i, o.Class);
        if (gObjMonsterRespawn(i) != 1)
            continue;
        o.Live = 1;
        o.DieRegen = 0;
        if (BossEggCount < BossEggMax)
            ++BossEggCount;
        else
            gLog.LogAdd("[RAKLION] BossEggDieCount Error : (%d)", BossEggCount);
    }
    gLog.LogAdd("[ RAKLION ] [ BossEggRegen ] : BossEgg(%d ea)", BossEggCount);
}

void CRaklion::BossEggDieStep(int count)
{
    g_RaklionUtil.NotifyLeftBossEggCount(count);
}

void CRaklionUtil::NotifyRaklionState(int state, int detailState)
{
    const uint8_t frame[6] = {0xC1, 0x06, 0xD1, 0x12, static_cast<uint8_t>(state), static_cast<uint8_t>(detailState)};
    if (state == RAKLION_STATE_NOTIFY_1)
        SendToMaps(frame, sizeof(frame), {kHatcheryMap, kBossMap});
    else
        SendToMaps(frame, sizeof(frame), {kBossMap});
}

void CRaklionUtil::NotifyRaklionSuccessValue(int value)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0xD1, 0x13, static_cast<uint8_t>(value)};
    SendToMaps(frame, sizeof(frame), {kBossMap});
}

void CRaklionUtil::NotifyLeftBossEggCount(int count)
{
    const uint8_t frame[6] = {0xC1, 0x06, 0xD1, 0x15, static_cast<uint8_t>(count), 0};
    SendToMaps(frame, sizeof(frame), {kBossMap});
}

void CRaklionUtil::NoticeToAllUsers(int text)
{
    EventNoticeTextToAll(gLanguage.GetText(text));
}

void CRaklionUtil::NoticeToAllUsers(int text, int value)
{
    EventNoticeTextToAll(FormatLanguageText(text, value));
}

void CRaklionUtil::NoticeToAllUsers(int text, const char* value)
{
    EventNoticeTextToAll(FormatLanguageText(text, value));
}

int CRaklionBattleUserMng::AddUser(int index)
{
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
    {
        const bool known = gObjIndexInRange(index);
        gLog.LogAdd("[ RAKLION ][ BattleUser ] Add User Fail - Disconnect User [%s][%s]",
                    known ? gObj[index].AccountID : "", known ? gObj[index].Name : "");
        return 0;
    }
    gBattleUsers.push_back(index);
    const uint8_t frame[6] = {0xC1, 0x06, 0xD1, 0x11, static_cast<uint8_t>(g_Raklion.GetRaklionState()),
                              static_cast<uint8_t>(g_Raklion.GetRaklionDetailState())};
    ClientPacketSend(index, frame, sizeof(frame));
    gLog.LogAdd("[ RAKLION ][ Battle User ] Add User [%s][%s] Current Battle User:%d", gObj[index].AccountID,
                gObj[index].Name, GetUserCount());
    return 1;
}

int CRaklionBattleUserMng::DeleteUser(int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("[ RAKLION ][ BattleUser ] Delete User Fail - Unvalid Index:%d", index);
        return 0;
    }
    const auto found = std::find(gBattleUsers.begin(), gBattleUsers.end(), index);
    if (found == gBattleUsers.end())
        return 0;
    gBattleUsers.erase(found);
    gLog.LogAdd("[ RAKLION ][ BattleUser ] Delete User - [%s][%s] Current Battle User:%d", gObj[index].AccountID,
                gObj[index].Name, GetUserCount());
    return 1;
}

void CRaklionBattleUserMng::CheckUserState()
{
    for (size_t position = 0; position < gBattleUsers.size();)
    {
        const int index = gBattleUsers[position];
        if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
        {
            const bool known = gObjIndexInRange(index);
            gLog.LogAdd("[ RAKLION ][ BattleUser ] Delete User - Disconnect [%s][%s]",
                        known ? gObj[index].AccountID : "", known ? gObj[index].Name : "");
            gBattleUsers.erase(gBattleUsers.begin() + static_cast<std::ptrdiff_t>(position));
            continue;
        }
        const OBJECT_DATA& o = gObj[index];
        if (o.MapNumber != kBossMap && o.STATE == OBJ_STATE_PRESENT && o.Live != 0 && o.DelayedMoveMap != kBossMap)
        {
            gLog.LogAdd("[ RAKLION ][ BattleUser ] Delete User - Map Move [%s][%s]", o.AccountID, o.Name);
            gBattleUsers.erase(gBattleUsers.begin() + static_cast<std::ptrdiff_t>(position));
            continue;
        }
        ++position;
    }
}

bool CRaklionBattleUserMng::IsBattleUser(int index)
{
    return std::find(gBattleUsers.begin(), gBattleUsers.end(), index) != gBattleUsers.end();
}

int CRaklionBattleUserMng::GetUserCount()
{
    return static_cast<int>(gBattleUsers.size());
}

void CRaklionBattleUserMng::ResetAllData()
{
    gBattleUsers.clear();
}

const std::vector<int>& CRaklionBattleUserMng::Users()
{
    return gBattleUsers;
}

void RaklionOnMonsterDies(Death& death)
{
    const OBJECT_DATA& v = death.victim;
    if (!IsInRange(v.Class, 460, 462) || v.MapNumber != 58 || v.Type == OBJ_USER)
        return;
    if (g_Raklion.BossEggCount > 0)
        --g_Raklion.BossEggCount;
    else
        gLog.LogAdd("[RAKLION] BossEggDieCount Error : (%d)", g_Raklion.BossEggCount);
    g_Raklion.BossEggDieStep(g_Raklion.BossEggCount);
}

std::optional<DueBackClaim> RaklionOnRespawnPlace(OBJECT_DATA& obj, int deathMap)
{
    if (deathMap != 58)
        return std::nullopt;
    gObjRespawnThroughGate(obj, 287);
    CRaklionBattleUserMng::DeleteUser(obj.m_Index);
    return DueBackClaim::Taken;
}

void RaklionOnWarped(OBJECT_DATA& obj, int fromMap)
{
    if (fromMap == kBossMap)
        CRaklionBattleUserMng::DeleteUser(obj.m_Index);
}

std::optional<MoveRefusal> RaklionMayMoveThere(OBJECT_DATA& obj, int gate, int /*resolved*/, int destination)
{
    const int index = obj.m_Index;
    if (destination == 58)
    {
        if (g_Raklion.GetRaklionState() > 6)
            return MoveRefusal{297, true};
        if (gate == 290)
            CRaklionBattleUserMng::AddUser(index);
    }
    if (destination == 57)
    {
        if (gate == 292)
        {
            if (g_Raklion.GetRaklionState() > 6)
                return MoveRefusal{298, true};
            CRaklionBattleUserMng::DeleteUser(index);
        }
        else
        {
            const uint8_t frame[6] = {0xC1, 0x06, 0xD1, 0x11, static_cast<uint8_t>(g_Raklion.GetRaklionState()),
                                      static_cast<uint8_t>(g_Raklion.GetRaklionDetailState())};
            ClientPacketSend(index, frame, sizeof(frame));
        }
    }
    return std::nullopt;
}
