#include "world/events/instanced/event_map_integration.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "common/packet_frame.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/experience.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/party.h"
#include "world/data/moments.h"
#include "world/objects/monster_hit_damage.h"
#include "world/data/value_ranges.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

EventMapPointIntegration g_EventMapPointIntegration;

namespace
{
constexpr const char* kTag = "[EventMap Integration]";

#pragma pack(push, 1)
// The reset of every character's entry counts (EF 0A) with its moment, which the storage service keys it by: a
// reset the link sends again runs once.
struct GDCountReset
{
    PBMSG_HEAD2 h;
    uint8_t pad[4];
    int64_t moment; // seconds since 1970
};
static_assert(sizeof(GDCountReset) == 16);

struct GDCountGet // EF FB
{
    PBMSG_HEAD2 h;
    int32_t index;
    char name[11];
    uint8_t reserved;
};
static_assert(sizeof(GDCountGet) == 20);

struct Counts // EF FB answer, EF FC save
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t reserved15;
    int32_t index;
    uint8_t bloodCastle;
    uint8_t chaosCastle;
    uint8_t devilSquare;
    uint8_t doppelganger;
    uint8_t imperialGuardian;
    uint8_t illusionTemple;
    uint8_t reserved26[2];
};
static_assert(sizeof(Counts) == 28);

struct BattleState // EF FE
{
    PBMSG_HEAD2 h;
    uint8_t type;
    uint8_t state;
    uint16_t serverGroup;
};
static_assert(sizeof(BattleState) == 8);

struct ClientCounts // C1 F1 FD
{
    PBMSG_HEAD2 h;
    uint8_t mode;
    uint8_t bloodCastle;
    uint8_t chaosCastle;
    uint8_t devilSquare;
    uint8_t doppelganger;
    uint8_t imperialGuardian;
    uint8_t illusionTemple;
};
static_assert(sizeof(ClientCounts) == 11);
#pragma pack(pop)

// The storage answer copied out; a frame shorter than its layout is refused with a log line.
template <class Message>
bool ReadAnswer(Message& m, const uint8_t* frame, int size, const char* name)
{
    if (size < static_cast<int>(sizeof(m)))
    {
        gLog.LogAdd("%s %s of %d bytes refused (%d expected)", kTag, name, size, static_cast<int>(sizeof(m)));
        return false;
    }
    std::memcpy(&m, frame, sizeof(m));
    return true;
}

bool PlayingUser(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING && gObj[index].Type == OBJ_USER;
}

// A master of level 400 or more: only those earn event-map points.
bool EarnsPoints(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && o.Level >= 400 && o.ChangeUp >= 2;
}

// The event's element: its limit switch and limit, then its Reward rows over the point values.
void ReadEvent(const pugi::xml_node& root, const char* element, const char* limitName, EventMapLimit& limit,
               std::initializer_list<std::pair<const char*, int32_t*>> points)
{
    const pugi::xml_node node = root.child(element);
    limit.Switch = event_xml::Flag(node, "EnableDailyEntranceLimit") ? 1 : 0;
    limit.Limit = event_xml::Int(node, limitName, 4);
    for (const pugi::xml_node& row : event_xml::Rows(node, "Reward"))
        for (const auto& [name, value] : points)
            *value = event_xml::Int(row, name);
}

// Slots the reset and the relay walk: from the first user on, whatever sits below them.
template <class Fn>
void ForEachUserSlot(Fn&& fn)
{
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        fn(gObj[i]);
}
}

void EventMapPointIntegration::LoadSettings(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[EventMap Integration] Info file Load Fail [%s]"))
        return;
    const pugi::xml_node root = doc.child("EventMapIntegration");
    EventMapLimit* limits[] = {&ChaosCastle, &BloodCastle, &DevilSquare, &ImperialGuardian, &IllusionTemple,
                               &Doppelganger};
    Reset.Schedule.clear();
    if (!root)
    {
        Enable = 0;
        for (EventMapLimit* l : limits)
            *l = EventMapLimit{0, 4};
        return;
    }
    Enable = event_xml::Flag(root, "Enable") ? 1 : 0;
    for (const pugi::xml_node& row : event_xml::Rows(root.child("EventMapRewardItem"), "Reward"))
        for (int i = 0; i < 6; ++i)
            RewardThreshold[i] = event_xml::Int(row, ("ItemLevel" + std::to_string(i + 1)).c_str());
    ReadEvent(root, "ChaosChastle", "ChaosCastleLimit", ChaosCastle,
              {{"MonsterKillPoint", &ChaosCastleMonsterKillPoint},
               {"PlayerKillPoint", &ChaosCastlePlayerKillPoint},
               {"WinnerPoint", &ChaosCastleWinnerPoint}});
    ChaosCastleWinnerPoint = std::min(ChaosCastleWinnerPoint, 99);
    ReadEvent(root, "BloodCastle", "BloodCastleLimit", BloodCastle,
              {{"MonsterKillPoint", &BloodCastleMonsterKillPoint},
               {"BossMonsterKillPoint", &BloodCastleBossKillPoint},
               {"DoorPoint", &BloodCastleDoorPoint},
               {"SaintStatuePoint", &BloodCastleSaintStatuePoint}});
    ReadEvent(root, "DevilSquare", "DevilSquareLimit", DevilSquare,
              {{"KillPoint", &DevilSquareKillPoint},
               {"Top1st_Point", &DevilSquareTopPoint[0]},
               {"Top2nd_Point", &DevilSquareTopPoint[1]},
               {"Top3rd_Point", &DevilSquareTopPoint[2]}});
    ReadEvent(root, "ImperialGuardian", "ImperialGuardianLimit", ImperialGuardian,
              {{"KillPoint", &ImperialGuardianKillPoint}, {"BossKillPoint", &ImperialGuardianBossKillPoint}});
    for (const pugi::xml_node& row : event_xml::Rows(root.child("ImperialGuardianSunday"), "Reward"))
    {
        ImperialGuardianSundayKillPoint = event_xml::Int(row, "Sunday_KillPoint");
        ImperialGuardianSundayBossKillPoint = event_xml::Int(row, "Sunday_BossKillPoint");
    }
    ReadEvent(root, "IllusionTemple", "IllusionTempleRenewalLimit", IllusionTemple,
              {{"StatueKillPoint", &IllusionTempleStatueKillPoint},
               {"StatueDefeatPoint", &IllusionTempleStatueDefeatPoint},
               {"KillPoint", &IllusionTempleKillPoint},
               {"Winner", &IllusionTempleWinnerPoint}});
    ReadEvent(root, "DoppelGanger", "DoppelGangerRenewalLimit", Doppelganger,
              {{"MonsterKill", &DoppelgangerMonsterKillPoint},
               {"PlayerKill", &DoppelgangerPlayerKillPoint},
               {"IceWalkerKill", &DoppelgangerIceWalkerKillPoint},
               {"Winner", &DoppelgangerWinnerPoint}});
    // The schedule's rows take every field as read (-1 any, absent 0); a row out of range is left out.
    Reset.Schedule = event_xml::Schedule(root.child("Schedule"), "Time", "[EventMapIntegration]");
}

void EventMapPointIntegration::Run()
{
    switch (Reset.TickState())
    {
    case 1:
        if (Reset.SecondsLeft > 0)
            return;
        Reset.State = 2;
        ResetAllEnterCount();
        Reset.Arm(2);
        break;
    case 2:
        NotifyLimitReset();
        break;
    default:
        break;
    }
}

void EventMapPointIntegration::ResetAllEnterCount()
{
    GDCountReset reset{};
    reset.h.set(0xEF, 0x0A, sizeof(reset));
    reset.moment = platform::Now();
    // Behind the counts' saves still waiting, as they are kept: one stored after it would undo it for its character.
    KestrinSaveSend(&reset, sizeof(reset), "");
    ForEachUserSlot([this](OBJECT_DATA& o) {
        if (o.Connected < PLAYER_LOGGED)
            return;
        const uint8_t loaded = o.EnterCount.Loaded;
        o.EnterCount = {};
        o.EnterCount.Loaded = loaded;
        Send_EventMapEnterCount(o.m_Index, 1);
    });
}

void EventMapPointIntegration::NotifyLimitReset()
{
    if (Reset.SecondsLeft > 0)
        return;
    NoticePacket notice;
    NoticeMake(notice, 0, "[Event Map] Entrance Limit reseted to 0/3 ");
    ForEachUserSlot([&](OBJECT_DATA& o) {
        if (o.Connected == PLAYER_PLAYING && o.Type == OBJ_USER)
            ClientPacketSend(o.m_Index, &notice, notice.size);
    });
    Reset.State = 1;
    CalcNextLimitReset();
}

void EventMapPointIntegration::CalcNextLimitReset()
{
    if (!Reset.NextStart())
        Reset.State = 0;
}

void EventMapPointIntegration::Get_EventMapEnterCount(int index)
{
    if (!gObjIndexInRange(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    GDCountGet frame{};
    frame.h.set(0xEF, 0xFB, sizeof(frame));
    frame.index = index;
    std::memcpy(frame.name, o.Name, 10);
    // Behind his counts' saves still waiting: the answer takes the place of the counts in play.
    KestrinRequestSend(&frame, sizeof(frame), index);
    gLog.LogAdd("[Get_EventMapEnterCount] [EnterCountLimit] Acc:[%s],Name:[%s],Index:[%d]", o.AccountID, o.Name,
                index);
}

void EventMapPointIntegration::DGAnsEventMapEnterCount(const uint8_t* frame, int size)
{
    Counts m{};
    if (!ReadAnswer(m, frame, size, "EF FB"))
        return;
    if (!PlayingUser(m.index))
        return;
    OBJECT_DATA& o = gObj[m.index];
    if (std::strncmp(m.name, o.Name, 10) != 0)
        return;
    o.EnterCount.Loaded = 1;
    Send_EventMapEnterCount(m.index, 0);
    o.EnterCount.BloodCastle = m.bloodCastle;
    o.EnterCount.ChaosCastle = m.chaosCastle;
    o.EnterCount.DevilSquare = m.devilSquare;
    o.EnterCount.Doppelganger = m.doppelganger;
    o.EnterCount.ImperialGuardian = m.imperialGuardian;
    o.EnterCount.IllusionTemple = m.illusionTemple;
    gLog.LogAdd("[DG_Get_EventMapEnterCount] Name :%s, IT_R:%d, IG:%d, CC:%d, DS:%d, BC:%d, DG:%d", o.Name,
                m.illusionTemple, m.imperialGuardian, m.chaosCastle, m.devilSquare, m.bloodCastle, m.doppelganger);
    Send_EventMapEnterCount(m.index, 1);
}

int EventMapPointIntegration::Set_EventMapEnterCount(OBJECT_DATA* obj)
{
    if (obj == nullptr)
        return 1;
    const OBJECT_DATA::EventMapEnterCount& c = obj->EnterCount;
    if (c.Loaded == 0)
    {
        gLog.LogAdd("Set_EventMapEnterCount [EnterCountLimit] Error Acc:%s, Name:%s", obj->AccountID, obj->Name);
        return 1;
    }
    Counts frame{};
    frame.h.set(0xEF, 0xFC, sizeof(frame));
    std::memcpy(frame.name, obj->Name, 10);
    frame.index = obj->m_Index;
    frame.bloodCastle = c.BloodCastle;
    frame.chaosCastle = c.ChaosCastle;
    frame.devilSquare = c.DevilSquare;
    frame.doppelganger = c.Doppelganger;
    frame.imperialGuardian = c.ImperialGuardian;
    frame.illusionTemple = c.IllusionTemple;
    KestrinSaveSend(&frame, sizeof(frame), "");
    gLog.LogAdd("Set_EventMapEnterCount [EnterCountLimit] Acc:%s, Name:%s, index:%d, BC:%d, CC:%d, DS:%d, DG:%d, "
                "IG:%d, ITR:%d",
                obj->AccountID, obj->Name, obj->m_Index, c.BloodCastle, c.ChaosCastle, c.DevilSquare, c.Doppelganger,
                c.ImperialGuardian, c.IllusionTemple);
    return 0;
}

void EventMapPointIntegration::Send_EventMapEnterCount(int index, int mode)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("return %s %d", __FILE__, __LINE__);
        return;
    }
    const OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING)
        return;
    const OBJECT_DATA::EventMapEnterCount& c = o.EnterCount;
    ClientCounts frame{};
    frame.h.set(0xF1, 0xFD, sizeof(frame));
    frame.mode = static_cast<uint8_t>(mode);
    if (mode == 0)
    {
        frame.bloodCastle = static_cast<uint8_t>(BloodCastle.Limit);
        frame.chaosCastle = static_cast<uint8_t>(ChaosCastle.Limit);
        frame.devilSquare = static_cast<uint8_t>(DevilSquare.Limit);
        frame.doppelganger = static_cast<uint8_t>(Doppelganger.Limit);
        frame.imperialGuardian = static_cast<uint8_t>(ImperialGuardian.Limit);
        frame.illusionTemple = static_cast<uint8_t>(IllusionTemple.Limit);
    }
    else
    {
        frame.bloodCastle = c.BloodCastle;
        frame.chaosCastle = c.ChaosCastle;
        frame.devilSquare = c.DevilSquare;
        frame.doppelganger = c.Doppelganger;
        frame.imperialGuardian = c.ImperialGuardian;
        frame.illusionTemple = c.IllusionTemple;
    }
    ClientPacketSend(index, &frame, sizeof(frame));
    gLog.LogAdd("[Send_EventMapEnterCount] ACC:%s, NAME:%s, BC:[%d], CC:[%d], DS:[%d], IG:[%d], ITR:[%d], DG:[%d]",
                o.AccountID, o.Name, c.BloodCastle, c.ChaosCastle, c.DevilSquare, c.ImperialGuardian,
                c.IllusionTemple, c.Doppelganger);
}

EventMapLimit* EventMapPointIntegration::LimitOf(int eventType)
{
    return const_cast<EventMapLimit*>(std::as_const(*this).LimitOf(eventType));
}

const EventMapLimit* EventMapPointIntegration::LimitOf(int eventType) const
{
    switch (eventType)
    {
    case EVENT_MAP_CHAOS_CASTLE:
        return &ChaosCastle;
    case EVENT_MAP_BLOOD_CASTLE:
        return &BloodCastle;
    case EVENT_MAP_DEVIL_SQUARE:
        return &DevilSquare;
    case EVENT_MAP_IMPERIAL_GUARDIAN:
        return &ImperialGuardian;
    case EVENT_MAP_ILLUSION_TEMPLE:
        return &IllusionTemple;
    case EVENT_MAP_DOPPELGANGER:
        return &Doppelganger;
    default:
        return nullptr;
    }
}

uint8_t* EventMapPointIntegration::CountOf(OBJECT_DATA& obj, int eventType) const
{
    OBJECT_DATA::EventMapEnterCount& c = obj.EnterCount;
    switch (eventType)
    {
    case EVENT_MAP_CHAOS_CASTLE:
        return &c.ChaosCastle;
    case EVENT_MAP_BLOOD_CASTLE:
        return &c.BloodCastle;
    case EVENT_MAP_DEVIL_SQUARE:
        return &c.DevilSquare;
    case EVENT_MAP_IMPERIAL_GUARDIAN:
        return &c.ImperialGuardian;
    case EVENT_MAP_ILLUSION_TEMPLE:
        return &c.IllusionTemple;
    case EVENT_MAP_DOPPELGANGER:
        return &c.Doppelganger;
    default:
        return nullptr;
    }
}

bool EventMapPointIntegration::LimitApplies(int eventType) const
{
    const EventMapLimit* limit = LimitOf(eventType);
    return Enable == 1 && limit != nullptr && limit->Switch == 1;
}

int EventMapPointIntegration::CheckEnterLimit(int index, int eventType, const char* tag)
{
    if (!LimitApplies(eventType) || !gObjIndexInRange(index))
        return 0;
    OBJECT_DATA& o = gObj[index];
    if (o.EventMapPoints > 0)
        o.EventMapPoints = 0;
    const uint8_t count = *CountOf(o, eventType);
    if (count >= LimitOf(eventType)->Limit)
    {
        gLog.LogAdd("%s [%s][%s]  EnterLimit Over [%d][%d], Count:[%d]", tag, o.AccountID, o.Name, o.Class, o.Level,
                    count);
        return 11;
    }
    if (o.EnterCount.Loaded == 0)
    {
        gLog.LogAdd("%s [%s][%s]  EnterLimit Info Not recieved [%d][%d]", tag, o.AccountID, o.Name, o.Class, o.Level);
        Get_EventMapEnterCount(index);
        return 10;
    }
    return 0;
}

void EventMapPointIntegration::CountEntry(int index, int eventType)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    uint8_t* count = CountOf(o, eventType);
    if (count == nullptr)
        return;
    // A count at 255 stays there: wrapping to 0 would give a day's entries back.
    if (*count < 255)
        ++*count;
    Set_EventMapEnterCount(&o);
    Send_EventMapEnterCount(index, 1);
}

bool EventMapPointIntegration::AddDoppelgangerMobKill(int userIndex, int& totalPoints, int& addedPoints)
{
    if (Enable == 0 || !gObjIndexInRange(userIndex) || !EarnsPoints(gObj[userIndex]))
        return false;
    OBJECT_DATA& o = gObj[userIndex];
    o.EventMapPoints += DoppelgangerMonsterKillPoint;
    totalPoints = o.EventMapPoints;
    addedPoints = DoppelgangerMonsterKillPoint;
    return true;
}

void EventMapPointIntegration::AddPoint(int index, int eventType, int kind)
{
    int32_t value = 0;
    bool gives = true;
    switch (eventType)
    {
    case EVENT_MAP_BLOOD_CASTLE:
        gives = kind == 1 || kind == 2;
        value = kind == 1 ? BloodCastleMonsterKillPoint : BloodCastleBossKillPoint;
        break;
    case EVENT_MAP_DEVIL_SQUARE:
        gives = kind == 1;
        value = DevilSquareKillPoint;
        break;
    case EVENT_MAP_IMPERIAL_GUARDIAN:
        value = kind == 1 ? ImperialGuardianKillPoint : 0;
        break;
    case EVENT_MAP_IMPERIAL_GUARDIAN_SUNDAY:
        value = kind == 1 ? ImperialGuardianSundayKillPoint : 0;
        break;
    case EVENT_MAP_ILLUSION_TEMPLE:
        gives = kind == 1;
        value = IllusionTempleWinnerPoint;
        break;
    case EVENT_MAP_DOPPELGANGER:
        gives = kind == 1 || kind == 2;
        value = kind == 1 ? DoppelgangerIceWalkerKillPoint : DoppelgangerWinnerPoint;
        break;
    default:
        gives = false;
        break;
    }
    if (!gives || !gObjIndexInRange(index) || !EarnsPoints(gObj[index]))
        return;
    OBJECT_DATA& user = gObj[index];
    auto earn = [&](OBJECT_DATA& o, const char* format) {
        o.EventMapPoints += value;
        if (eventType == EVENT_MAP_DEVIL_SQUARE && kind == 1 && o.EventMapPoints >= 700)
            o.EventMapPoints = 700;
        gLog.LogAdd(format, eventType, kind, o.AccountID, o.Name, o.EventMapPoints, value);
    };
    const int partyNumber = user.PartyNumber;
    const PARTY_DATA* party = gParty.IsParty(partyNumber) ? gParty.Get(partyNumber) : nullptr;
    if (party != nullptr && party->Count >= 2)
    {
        for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
        {
            const int member = party->Number[slot];
            if (!PlayingUser(member) || !EarnsPoints(gObj[member]) || gObj[member].MapNumber != user.MapNumber)
                continue;
            earn(gObj[member], "[EventMap_INTGRTN][AddPartyPoint] byEventType :[%d], FLAG:[%d] ACC:%s, NAME:%s, "
                               "Point:%d, dwAddPoint:%d");
        }
        return;
    }
    earn(user, "[EventMap_INTGRTN][AddSoloPoint] byEventType :[%d], FLAG:[%d] ACC:%s, NAME:%s, Point:%d, "
               "dwAddPoint:%d");
}

void EventMapPointIntegration::VD_SendEventMapInfo(int eventType, int state)
{
    const int group = g_MapServerManager.GetMapSvrGroup();
    BattleState frame{};
    frame.h.set(0xEF, 0xFE, sizeof(frame));
    frame.type = static_cast<uint8_t>(eventType);
    frame.state = static_cast<uint8_t>(state);
    frame.serverGroup = group < 0 ? 0xFFFF : static_cast<uint16_t>(group);
    wsKestrinLink.SendPacket(&frame, sizeof(frame));
    gLog.LogAdd("[EventMap Integration][VD_SendEventMapInfo] BattleType:%d, ServerGroup:%d, BattleStatus:%d",
                eventType, frame.serverGroup, state);
}

void EventMapPointIntegration::DG_Ans_EventMapInfo(const uint8_t* frame, int size)
{
    BattleState m{};
    if (!ReadAnswer(m, frame, size, "EF FE"))
        return;
    EventMapLimit* limit = m.type == EVENT_MAP_IMPERIAL_GUARDIAN ? nullptr : LimitOf(m.type);
    if (limit != nullptr)
        limit->Switch = m.state;
    else
        gLog.LogAdd("[EventMap Integration][DG_Ans_EventMapInfo] [ERROR] BattleType:%d,BattleStatus:%d", m.type,
                    m.state);
    PBMSG_HEAD2 head{};
    head.set(0xF1, 0xFE, 6);
    const uint8_t state[6] = {head.c, head.size, head.headcode, head.subcode, m.type, m.state};
    ForEachUserSlot([&](OBJECT_DATA& o) {
        if (o.Connected == PLAYER_PLAYING && o.Type == OBJ_USER && IsEventMapInfoTargetMap(o.MapNumber))
            ClientPacketSend(o.m_Index, state, sizeof(state));
    });
    gLog.LogAdd("[EventMap Integration][DG_Ans_EventMapInfo][CHANGE] BattleType:%d,BattleStatus:%d", m.type,
                m.state);
}

bool IsEventMapInfoTargetMap(int map)
{
    if (gConfigread.ServerType != 0)
        return false;
    static constexpr std::pair<int, int> kExcluded[] = {{9, 9},   {11, 23}, {32, 32}, {45, 50}, {52, 53},
                                                        {69, 72}, {82, 90}, {92, 92}, {96, 96}, {101, 101},
                                                        {111, 111}};
    return std::none_of(std::begin(kExcluded), std::end(kExcluded),
                        [map](const auto& r) { return map >= r.first && map <= r.second; });
}

namespace
{
// Points added straight to a master's event-map total, with their log line.
void EarnEventMapPoints(OBJECT_DATA& o, int32_t points, const char* format)
{
    o.EventMapPoints += points;
    gLog.LogAdd(format, o.AccountID, o.Name, o.EventMapPoints, points);
}
} // namespace

void EventMapIntegrationOnKill(Death& death)
{
    OBJECT_DATA& a = death.attacker;
    if (IsInRange(a.MapNumber, 82, 90) && a.Type == OBJ_USER && gObjIsMasterLevel(a))
        EarnEventMapPoints(a, g_EventMapPointIntegration.DoppelgangerPlayerKillPoint,
                           "[EventMap_INTGRTN][Dopple][PCKill] ACC:%s, NAME:%s, AllPnt:%d, AddPnt:%d");
}

void EventMapIntegrationOnMonsterDies(Death& death)
{
    OBJECT_DATA& v = death.victim;
    if (g_EventMapPointIntegration.Enable == 0 || v.Type == OBJ_USER)
        return;
    const int top = gObjMonsterGetTopHitDamageUser(&v);
    if (!gObjIndexInRange(top))
        return;
    OBJECT_DATA& dealer = gObj[top];
    if (dealer.Type != OBJ_USER || !gObjIsMasterLevel(dealer))
        return;
    EventMapPointIntegration& points = g_EventMapPointIntegration;
    const int cls = v.Class;
    if (cls == 131)
        EarnEventMapPoints(dealer, points.BloodCastleDoorPoint,
                           "[EventMap_INTGRTN][BC][DoorKill] ACC:%s, NAME:%s, AllPnt:%d, AddPnt:%d");
    else if (IsAnyOf(cls, {124, 130, 143}))
        points.AddPoint(dealer.m_Index, EVENT_MAP_BLOOD_CASTLE, EVENT_MAP_POINT_BOSS);
    else if (IsInRange(cls, 119, 123) || IsInRange(cls, 125, 129) || IsInRange(cls, 138, 142))
        points.AddPoint(dealer.m_Index, EVENT_MAP_BLOOD_CASTLE, EVENT_MAP_POINT_KILL);
    else if (IsInRange(cls, 132, 134))
        EarnEventMapPoints(dealer, points.BloodCastleSaintStatuePoint,
                           "[EventMap_INTGRTN][BC][SaintStatueKill] ACC:%s, NAME:%s, AllPnt:%d, AddPnt:%d");

    if (!IsInRange(v.MapNumber, 69, 72) || !IsInRange(dealer.MapNumber, 69, 72))
        return;
    if (v.MapNumber == 72)
    {
        if (IsInRange(cls, 504, 507))
            EarnEventMapPoints(dealer, points.ImperialGuardianSundayBossKillPoint,
                               "[EventMap_INTGRTN][IG][SunBoosKill] ACC:%s, NAME:%s, AllPnt:%d, AddPoint:%d ");
        else if (IsAnyOf(cls, {518, 519, 521}))
            points.AddPoint(dealer.m_Index, EVENT_MAP_IMPERIAL_GUARDIAN_SUNDAY, EVENT_MAP_POINT_KILL);
    }
    else
    {
        if (IsInRange(cls, 508, 511))
            EarnEventMapPoints(dealer, points.ImperialGuardianBossKillPoint,
                               "[EventMap_INTGRTN][IG][NormalBoosKill] ACC:%s, NAME:%s, AllPnt:%d, Addpoint:%d ");
        else if (IsInRange(cls, 512, 521))
            points.AddPoint(dealer.m_Index, EVENT_MAP_IMPERIAL_GUARDIAN, EVENT_MAP_POINT_KILL);
    }
}

void EventMapIntegrationOnLevelExpShared(OBJECT_DATA& monster, OBJECT_DATA& killer)
{
    if (monster.MapNumber == 9 && g_EventMapPointIntegration.Enable != 0)
        g_EventMapPointIntegration.AddPoint(killer.m_Index, EVENT_MAP_DEVIL_SQUARE, EVENT_MAP_POINT_KILL);
}
