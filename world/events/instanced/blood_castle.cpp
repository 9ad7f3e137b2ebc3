#include "world/events/instanced/blood_castle.h"

#include "common/log.h"
#include "world/data/moments.h"
#include "common/map_server_table.h"
#include "common/packet_frame.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/drops/event_item_bags.h"
#include "world/economy/cash_shop.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/wire/client/extended_character_messages.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/base/random.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_create.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/monster_hit_damage.h"
#include "world/objects/monster_set_base.h"
#include "world/data/experience.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/map.h"
#include "world/objects/map_item.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"
#include "world/wire/client/party.h"
#include "world/data/value_ranges.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

CBloodCastle g_BloodCastle;

namespace
{
constexpr const char* kFailFormat = "[Blood Castle] Info file Load Fail [%s] [%s]";
constexpr int kExitGate = 22;
constexpr int kGateClass = 131;
constexpr int kStatueClass = 132;
constexpr int kWeaponCode = ItemCode(13, 19);
constexpr int kTicketCode = ItemCode(13, 18);
constexpr int kTicketWithUsesCode = ItemCode(13, 47);
constexpr int kShieldBuffs[] = {63, 64};
constexpr int kNoExpBuffs[] = {31, 42};

struct CastleTable
{
    int map;
    int entryGate;
    int stage1[5];
    int stage2;
    int bag;
};
constexpr CastleTable kCastles[BLOODCASTLE_COUNT] = {
    {11, 66, {84, 85, 86, 87, 88}, 89, 13},        {12, 67, {90, 91, 92, 93, 94}, 95, 14},
    {13, 68, {96, 97, 98, 99, 111}, 112, 15},      {14, 69, {113, 114, 115, 116, 117}, 118, 16},
    {15, 70, {119, 120, 121, 122, 123}, 124, 17},  {16, 71, {125, 126, 127, 128, 129}, 130, 18},
    {17, 80, {138, 139, 140, 141, 142}, 143, 19},  {52, 271, {428, 429, 430, 431, 432}, 433, 19},
};
constexpr int kSecondWaveClass = 754;

struct Rect
{
    uint8_t x1, y1, x2, y2;
};
enum Wall
{
    WALL_ENTRANCE,
    WALL_BRIDGE,
    WALL_INNER_DOORS,
};
const std::vector<Rect> kWalls[] = {
    {{13, 15, 15, 23}},
    {{12, 64, 17, 75}},
    {{13, 75, 15, 79}, {11, 80, 25, 89}, {7, 77, 24, 81}},
};

// The castle level by level plus master level: the lowest total of castles 0 to 6.
constexpr int kCastleLevelFloor[] = {50, 180, 270, 350, 400, 501, 651};

#pragma pack(push, 1)
struct PlayState // C1 0E 9B
{
    PBMSG_HEAD h;
    uint8_t status;
    uint16_t seconds;
    uint16_t killsNeeded;
    uint16_t kills;
    uint16_t weaponHolder;
    uint8_t weaponLevel;
    uint8_t reserved;
};
static_assert(sizeof(PlayState) == 14);

struct Result // C1 1D 93
{
    PBMSG_HEAD h;
    uint8_t winner;
    uint8_t marker;
    char name[10];
    uint8_t zero[2];
    int32_t score;
    int32_t experience;
    int32_t zen;
};
static_assert(sizeof(Result) == 29);

struct RankingScore // C1 20 0F 3D
{
    PBMSG_HEAD2 h;
    uint16_t index;
    char account[11];
    char name[11];
    int32_t score;
};
static_assert(sizeof(RankingScore) == 32);
#pragma pack(pop)

bool ValidObject(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected > PLAYER_EMPTY;
}

void SendAnswer(int index, std::initializer_list<uint8_t> bytes)
{
    const std::vector<uint8_t> frame(bytes);
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

void SendEnterResult(int index, int result)
{
    SendAnswer(index, {0xC1, 0x04, 0x9A, static_cast<uint8_t>(result)});
}

// C1 07 F3 40: the NPC's answer code.
void SendNpcCode(int index, uint8_t code)
{
    SendAnswer(index, {0xC1, 0x07, 0xF3, 0x40, 0x01, code, 0x00});
}

std::string Text(int number, std::initializer_list<std::string_view> values = {})
{
    return FillTextFields(gLanguage.GetText(number), values);
}

void NoticeToAll(int number, std::initializer_list<std::string_view> values = {})
{
    NoticeSendToAll(0, 0, 0, 0, 0, 0, "%s", Text(number, values).c_str());
}

void RemoveShieldBuffs(int index)
{
    if (!ValidObject(index))
        return;
    for (int buff : kShieldBuffs)
        gObjRemoveBuffEffect(&gObj[index], buff);
}

int64_t Now()
{
    return static_cast<int64_t>(platform::Now());
}
}

CBloodCastle::CBloodCastle()
{
    for (int i = 0; i < BLOODCASTLE_COUNT; ++i)
    {
        BLOODCASTLE_DATA& c = castles_[i];
        c.Index = i;
        c.Map = kCastles[i].map;
        c.LastTick = GetTickCount();
        c.Monsters.fill(-1);
    }
}

int CBloodCastle::CastleOfMap(int map)
{
    if (map >= 11 && map <= 17)
        return map - 11;
    return map == 52 ? 7 : -1;
}

int CBloodCastle::GetUserCastleLevel(const OBJECT_DATA& user)
{
    const int total = user.Level + user.mLevel;
    int castle = -1;
    for (int i = 0; i < static_cast<int>(std::size(kCastleLevelFloor)); ++i)
        if (total >= kCastleLevelFloor[i])
            castle = i;
    return castle;
}

void CBloodCastle::LoadEventSettings(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, kFailFormat))
        return;
    const pugi::xml_node root = doc.child("BloodCastle");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_BLOOD_CASTLE);
    MaxUser = event_xml::Int(root, "MaxUser");
    OpenMinutes = event_xml::Int(root, "ToOpen");
    PlayMinutes = event_xml::Int(root, "PlayDuration");
    StandMinutes = event_xml::Int(root, "ToClose");
    CleanMinutes = event_xml::Int(root, "AfterCloseTime");
    Schedule = event_xml::Schedule(root.child("Schedule"), "Start", "[Blood Castle]");
    std::memset(ExpBonus, 0, sizeof(ExpBonus));
    std::memset(ZenBonus, 0, sizeof(ZenBonus));
    std::memset(StatueHP, 0, sizeof(StatueHP));
    std::memset(GateHP, 0, sizeof(GateHP));
    auto castleOf = [](const pugi::xml_node& row, const char* group) {
        const int level = event_xml::Int(row, "Level");
        if (level < 0 || level >= BLOODCASTLE_COUNT)
        {
            gLog.LogAdd("[Blood Castle] %s row with castle %d refused: castles are 0 to 7", group, level);
            return -1;
        }
        return level;
    };
    for (const pugi::xml_node& row : event_xml::Rows(root.child("EventSettings"), "Castle"))
        if (const int c = castleOf(row, "EventSettings"); c >= 0)
        {
            StatueHP[c] = event_xml::Int(row, "StatueHP");
            GateHP[c] = event_xml::Int(row, "GateHP");
        }
    for (const pugi::xml_node& row : event_xml::Rows(root.child("RankingBonusSettings"), "Castle"))
    {
        const int c = castleOf(row, "RankingBonusSettings");
        const int ranking = event_xml::Int(row, "Ranking");
        if (c < 0)
            continue;
        if (ranking != 1 && ranking != 2)
        {
            gLog.LogAdd("[Blood Castle] RankingBonusSettings row with ranking %d refused: rankings are 1 and 2",
                        ranking);
            continue;
        }
        ExpBonus[c][ranking - 1] = event_xml::Int(row, "ExpBonus");
        ZenBonus[c][ranking - 1] = event_xml::Int(row, "ZenBonus");
    }
    for (const pugi::xml_node& row : event_xml::Rows(root.child("EntryLevel"), "Castle"))
    {
        const int c = event_xml::Int(row, "Level");
        if (c < 0 || c >= BLOODCASTLE_COUNT)
            continue;
        EntryLevel[c][0] = event_xml::Int(row, "MinLevel");
        const pugi::xml_attribute max = row.attribute("MaxLevel");
        EntryLevel[c][1] = !max || std::strcmp(max.value(), "MAX") == 0 ? 820 : max.as_int();
    }
    BloodCastleMinLevel = EntryLevel[0][0];
}

void CBloodCastle::LoadMonsterList(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, kFailFormat))
        return;
    monsterList_.clear();
    for (const pugi::xml_node& castle : event_xml::Rows(doc.child("MonsterList"), "Castle"))
    {
        const int level = event_xml::Int(castle, "Level");
        for (const pugi::xml_node& row : event_xml::Rows(castle, "Monster"))
            monsterList_.push_back({level, event_xml::Int(row, "Index"), event_xml::Int(row, "Distance"),
                                    event_xml::Int(row, "StartX"), event_xml::Int(row, "StartY"),
                                    event_xml::Int(row, "Dir")});
    }
}

void CBloodCastle::Init()
{
    if (!EventSwitchOn(EVENT_SWITCH_BLOOD_CASTLE))
        Enable = 0;
    for (BLOODCASTLE_DATA& c : castles_)
        SetState(c.Index, Enable != 0 ? BC_STATE_EMPTY : BC_STATE_BLANK);
}

void CBloodCastle::Run()
{
    if (Enable == 0)
        return;
    const uint32_t now = GetTickCount();
    for (BLOODCASTLE_DATA& c : castles_)
    {
        if (now - c.LastTick <= 999)
            continue;
        c.LastTick = now;
        c.Seconds = static_cast<int32_t>(c.TargetTime - Now());
        switch (c.State)
        {
        case BC_STATE_EMPTY:
            ProcState_Empty(c);
            break;
        case BC_STATE_STAND:
            ProcState_Stand(c);
            break;
        case BC_STATE_START:
            ProcState_Start(c);
            break;
        case BC_STATE_CLEAN:
            ProcState_Clean(c);
            break;
        default:
            break;
        }
        FlushDelayedMessages(c);
    }
}

void CBloodCastle::SetState(int castle, int state)
{
    if (castle < 0 || castle >= BLOODCASTLE_COUNT)
        return;
    BLOODCASTLE_DATA& c = castles_[castle];
    c.State = state;
    switch (state)
    {
    case BC_STATE_BLANK:
        gLog.LogAdd("[Blood Castle] (%d) SetState BLANK", c.Index + 1);
        break;
    case BC_STATE_EMPTY:
        SetState_Empty(c);
        break;
    case BC_STATE_STAND:
        SetState_Stand(c);
        break;
    case BC_STATE_START:
        SetState_Start(c);
        break;
    case BC_STATE_CLEAN:
        SetState_Clean(c);
        break;
    default:
        break;
    }
}

int CBloodCastle::GetBridgeState(int bridge) const
{
    return bridge >= 0 && bridge < BLOODCASTLE_COUNT ? castles_[bridge].State : BC_STATE_BLANK;
}

int CBloodCastle::GetMinutesToNextStart(int castle) const
{
    if (castle < 0 || castle >= BLOODCASTLE_COUNT || Schedule.empty())
        return 0;
    const int64_t now = Now();
    CScheduleManager calculator(now);
    for (const EventScheduleEntry& entry : Schedule)
        calculator.AddSchedule(entry);
    const std::optional<int64_t> next = calculator.GetNextTime();
    if (!next)
        return 0;
    return static_cast<int>((*next - now + 59) / 60);
}

bool CBloodCastle::SyncStartTime(BLOODCASTLE_DATA& c)
{
    if (!Schedule.empty())
    {
        const int64_t now = Now();
        CScheduleManager calculator(now);
        for (const EventScheduleEntry& entry : Schedule)
            calculator.AddSchedule(entry);
        if (const std::optional<int64_t> next = calculator.GetNextTime())
        {
            c.Seconds = static_cast<int32_t>(*next - now);
            c.TargetTime = *next;
            gLog.LogAdd("[Blood Castle] (%d) Sync Start Time. [%d] min remain", c.Index + 1, c.Seconds / 60);
            return true;
        }
    }
    SetState(c.Index, BC_STATE_BLANK);
    return false;
}

void CBloodCastle::SetState_Empty(BLOODCASTLE_DATA& c)
{
    c.LastMinute = -1;
    c.EntryOpen = c.NoticeSent = c.Stage = c.Kills = c.KillsNeeded = 0;
    c.StageTick = 0;
    c.WeaponSerial = c.WeaponMapItem = c.WeaponHolder = c.WeaponLevel = c.Winner = -1;
    SendPlayState(c, 2, -1);
    for (BLOODCASTLE_USER& slot : c.Users)
    {
        if (gObjIndexInRange(slot.Index))
            gObjMoveGate(slot.Index, kExitGate);
        slot = BLOODCASTLE_USER{};
    }
    DeleteCastleObjects(c);
    Walls(c, WALL_ENTRANCE, true);
    Walls(c, WALL_BRIDGE, true);
    Walls(c, WALL_INNER_DOORS, true);
    if (!SyncStartTime(c))
        return;
    gLog.LogAdd("[Blood Castle] (%d) SetState EMPTY", c.Index + 1);
}

void CBloodCastle::ProcState_Empty(BLOODCASTLE_DATA& c)
{
    if (c.Seconds > 0 && c.Seconds <= OpenMinutes * 60)
    {
        CheckUsersOnMap(c);
        int minute = c.Seconds / 60;
        if (c.Seconds % 60 == 0)
            --minute;
        if (minute != c.LastMinute)
        {
            c.LastMinute = minute;
            if (c.Index == 0)
                NoticeToAll(65, {std::to_string(minute + 1)});
        }
        GCEventStateSendAll(EVENT_MAP_BLOOD_CASTLE, c.EntryOpen != 0 ? 1 : 0);
        c.EntryOpen = 1;
    }
    if (c.Seconds >= 1 && c.Seconds <= 30 && c.NoticeSent == 0)
    {
        const uint8_t countdown[4] = {0xC1, 0x04, 0x92, 0x03};
        for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
            if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER)
                ClientPacketSend(i, countdown, sizeof(countdown));
        c.NoticeSent = 1;
    }
    if (c.Seconds > 0)
        return;
    GCEventStateSendAll(EVENT_MAP_BLOOD_CASTLE, 0);
    if (c.Index == 0)
        NoticeToAll(66);
    NoticeToCastle(c, 1, Text(67, {std::to_string(c.Index + 1), std::to_string(StandMinutes)}));
    c.State = BC_STATE_STAND;
    SetState_Stand(c);
}

void CBloodCastle::SetState_Stand(BLOODCASTLE_DATA& c)
{
    c.EntryOpen = 0;
    c.LastMinute = -1;
    c.NoticeSent = 0;
    Arm(c, StandMinutes);
    gLog.LogAdd("[Blood Castle] (%d) SetState STAND", c.Index + 1);
}

void CBloodCastle::ProcState_Stand(BLOODCASTLE_DATA& c)
{
    if (LostAllUsers(c))
        return;
    CountdownToCastle(c, 0x04);
    if (c.Seconds > 0)
        return;
    NoticeToCastle(c, 0, Text(68));
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (o.Connected < PLAYER_PLAYING || o.MapNumber != c.Map)
            continue;
        g_EventMapPointIntegration.CountEntry(i, EVENT_MAP_BLOOD_CASTLE);
        gLog.LogAdd("[BloodCastle][EnterCountLimit] Acc:%s, Name:%s, Class:%d, BloodLevel:%d, Cnt:%d", o.AccountID,
                    o.Name, o.Class, c.Index + 1, o.EnterCount.BloodCastle);
    }
    SetState(c.Index, BC_STATE_START);
}

void CBloodCastle::SetState_Start(BLOODCASTLE_DATA& c)
{
    c.LastMinute = -1;
    c.EntryOpen = c.NoticeSent = c.Kills = 0;
    c.KillsNeeded = 40 * UserCount(c.Index);
    Walls(c, WALL_ENTRANCE, false);
    CreateGate(c);
    for (int monsterClass : kCastles[c.Index].stage1)
        SpawnMonsters(c, monsterClass);
    SendPlayState(c, 0, -1);
    Arm(c, PlayMinutes);
    gLog.LogAdd("[Blood Castle] (%d) SetState START", c.Index + 1);
}

void CBloodCastle::ProcState_Start(BLOODCASTLE_DATA& c)
{
    if (LostAllUsers(c))
        return;
    switch (c.Stage)
    {
    case 0:
        if (c.Kills >= c.KillsNeeded)
        {
            c.Stage = 1;
            c.StageTick = GetTickCount();
            SendPlayState(c, 3, -1);
            Walls(c, WALL_BRIDGE, false);
            NoticeToCastle(c, 0, Text(69));
        }
        break;
    case 1:
        if (GetTickCount() - c.StageTick >= 3000)
        {
            c.Stage = 2;
            c.StageTick = 0;
            Walls(c, WALL_BRIDGE, false);
            RemoveShieldBuffs(c.Gate);
        }
        break;
    case 2:
        if (!ValidObject(c.Gate))
        {
            c.Stage = 3;
            c.Kills = 0;
            c.KillsNeeded = 5 * UserCount(c.Index);
            Walls(c, WALL_INNER_DOORS, false);
            SpawnMonsters(c, kCastles[c.Index].stage2);
            SpawnMonsters(c, kSecondWaveClass);
        }
        break;
    case 3:
        if (c.Kills >= c.KillsNeeded)
        {
            c.Stage = 4;
            CreateStatue(c);
            NoticeToCastle(c, 0, Text(70));
            RemoveShieldBuffs(c.Statue);
        }
        break;
    default:
        break;
    }
    SendPlayInfo(c, c.Stage > 2 ? 4 : 1);
    const bool won = c.Stage == 4 && gObjIndexInRange(c.Winner);
    if (!won)
    {
        CountdownToCastle(c, 0x05);
        if (c.Seconds > 0)
            return;
        NoticeToCastle(c, 0, Text(71));
    }
    SetState(c.Index, BC_STATE_CLEAN);
}

void CBloodCastle::SetState_Clean(BLOODCASTLE_DATA& c)
{
    c.EntryOpen = 0;
    c.LastMinute = -1;
    c.NoticeSent = 0;
    if (gObjIndexInRange(c.WeaponHolder))
        DeleteWeaponItem(c.WeaponHolder);
    DeleteCastleObjects(c);
    for (BLOODCASTLE_USER& slot : c.Users)
    {
        if (!gObjIndexInRange(slot.Index))
            continue;
        const int ranking = Ranking(c, slot.Index);
        GiveRewardExp(c, slot, ranking);
        GiveRewardZen(c, slot, ranking);
        if (ranking == 1)
            GiveRewardItem(c, slot.Index);
        const std::vector<uint8_t> result = ResultFrame(slot, ranking == 1 ? 1 : 0);
        ClientPacketSend(slot.Index, result.data(), static_cast<int>(result.size()));
        GDSaveRankingScore(slot);
    }
    SendPlayState(c, 2, -1);
    Arm(c, CleanMinutes);
    gLog.LogAdd("[Blood Castle] (%d) SetState CLEAN", c.Index + 1);
}

void CBloodCastle::ProcState_Clean(BLOODCASTLE_DATA& c)
{
    CheckUsersOnMap(c);
    CountdownToCastle(c, 0x06);
    if (c.Seconds < 1)
        SetState(c.Index, BC_STATE_EMPTY);
}

bool CBloodCastle::LostAllUsers(BLOODCASTLE_DATA& c)
{
    CheckUsersOnMap(c);
    if (UserCount(c.Index) != 0)
        return false;
    gLog.LogAdd("[Blood Castle] (%d) Not enough users", c.Index + 1);
    SetState(c.Index, BC_STATE_EMPTY);
    return true;
}

void CBloodCastle::CountdownToCastle(BLOODCASTLE_DATA& c, uint8_t kind)
{
    if (c.Seconds < 1 || c.Seconds > 30 || c.NoticeSent != 0)
        return;
    const uint8_t countdown[4] = {0xC1, 0x04, 0x92, kind};
    SendToCastle(c, countdown, sizeof(countdown));
    c.NoticeSent = 1;
}

void CBloodCastle::Arm(BLOODCASTLE_DATA& c, int32_t minutes)
{
    c.Seconds = minutes * 60;
    c.TargetTime = Now() + c.Seconds;
}

void CBloodCastle::CheckUsersOnMap(BLOODCASTLE_DATA& c)
{
    for (const BLOODCASTLE_USER& slot : c.Users)
    {
        if (!gObjIndexInRange(slot.Index))
            continue;
        const OBJECT_DATA& o = gObj[slot.Index];
        if (o.Connected != PLAYER_PLAYING || o.MapNumber != c.Map)
            RemoveUser(c.Index, slot.Index);
    }
}

void CBloodCastle::FlushDelayedMessages(BLOODCASTLE_DATA& c)
{
    const uint32_t now = GetTickCount();
    std::erase_if(c.Delayed, [now](const BloodCastleDelayedMessage& m) {
        if (now - m.Tick < 8000)
            return false;
        if (gObjIndexInRange(m.Index) && gObj[m.Index].Connected == PLAYER_PLAYING)
            ClientPacketSend(m.Index, m.Frame.data(), static_cast<int>(m.Frame.size()));
        return true;
    });
}

void CBloodCastle::DeleteCastleObjects(BLOODCASTLE_DATA& c)
{
    DeleteEventObject(c.Gate);
    DeleteEventObject(c.Statue);
    for (HeldObject& monster : c.Monsters)
        DeleteEventObject(monster);
}

void CBloodCastle::CreateGate(BLOODCASTLE_DATA& c)
{
    if (ValidObject(c.Gate))
        return;
    const int index = PutUpEventObject({c.Map, 14, 75, 14, 75, 1, kGateClass});
    if (index < 0)
        return;
    // The gate takes StatueHP and the statue GateHP: files of this format are written so.
    OBJECT_DATA& o = gObj[index];
    o.Life = o.MaxLife = static_cast<float>(StatueHP[c.Index]);
    for (int buff : kShieldBuffs)
        gObjAddBuffEffect(&o, buff, 0, 0, 0, 0, -10, 0, -1);
    c.Gate = index;
}

void CBloodCastle::CreateStatue(BLOODCASTLE_DATA& c)
{
    if (ValidObject(c.Statue))
        return;
    const int statueClass = kStatueClass + static_cast<int>(LargeRandomNext() % 3);
    const int index = PutUpEventObject({c.Map, 79, 65, 79, 65, 1, statueClass});
    if (index < 0)
        return;
    OBJECT_DATA& o = gObj[index];
    o.Life = o.MaxLife = static_cast<float>(GateHP[c.Index]);
    for (int buff : kShieldBuffs)
        gObjAddBuffEffect(&o, buff, 0, 0, 0, 0, -10, 0, -1);
    c.Statue = index;
}

void CBloodCastle::SpawnMonsters(BLOODCASTLE_DATA& c, int monsterClass)
{
    for (int spot = 0; spot < gMSetBase.m_Count; ++spot)
    {
        const MonsterSpawnSpot* s = gMSetBase.Spot(spot);
        if (s == nullptr || s->SpotType != SPOT_FIXED_EVENT || s->Class != monsterClass || s->Map != c.Map)
            continue;
        const int index = PutUpEventObject({c.Map, s->X, s->Y, s->X, s->Y, s->Dir, monsterClass});
        if (index < 0)
            continue;
        gObj[index].MoveRange = s->Distance;
        const auto free = std::find_if(c.Monsters.begin(), c.Monsters.end(),
                                       [](int32_t m) { return !gObjIndexInRange(m); });
        if (FindMonster(c.Index, index) >= 0 || free == c.Monsters.end())
        {
            gObjDel(index);
            continue;
        }
        *free = index;
    }
}

void CBloodCastle::SendToCastle(const BLOODCASTLE_DATA& c, const void* frame, int size)
{
    for (const BLOODCASTLE_USER& slot : c.Users)
        if (gObjIndexInRange(slot.Index))
            ClientPacketSend(slot.Index, frame, size);
}

void CBloodCastle::NoticeToCastle(const BLOODCASTLE_DATA& c, int type, const std::string& text)
{
    for (const BLOODCASTLE_USER& slot : c.Users)
        if (gObjIndexInRange(slot.Index))
            NoticeSendToUser(slot.Index, static_cast<uint8_t>(type), 0, 0, 0, 0, 0, "%.255s", text.c_str());
}

void CBloodCastle::SendPlayState(const BLOODCASTLE_DATA& c, int status, int index)
{
    PlayState frame{};
    frame.h.set(0x9B, sizeof(frame));
    frame.status = static_cast<uint8_t>(status);
    frame.weaponLevel = 0xFF;
    if (index >= 0)
        ClientPacketSend(index, &frame, sizeof(frame));
    else
        SendToCastle(c, &frame, sizeof(frame));
}

void CBloodCastle::SendPlayInfo(const BLOODCASTLE_DATA& c, int status)
{
    PlayState frame{};
    frame.h.set(0x9B, sizeof(frame));
    frame.status = static_cast<uint8_t>(status);
    frame.seconds = static_cast<uint16_t>(c.Seconds);
    frame.killsNeeded = static_cast<uint16_t>(c.KillsNeeded);
    frame.kills = static_cast<uint16_t>(c.Kills);
    frame.weaponHolder = gObjIndexInRange(c.WeaponHolder) ? static_cast<uint16_t>(c.WeaponHolder) : 0xFFFF;
    frame.weaponLevel = static_cast<uint8_t>(c.WeaponLevel + 1);
    SendToCastle(c, &frame, sizeof(frame));
}

void CBloodCastle::Walls(const BLOODCASTLE_DATA& c, int wall, bool block)
{
    const std::vector<Rect>& rects = kWalls[wall];
    uint8_t* grid = MapC[c.Map].Grid();
    if (grid != nullptr)
        for (const Rect& r : rects)
            for (int y = r.y1; y <= r.y2; ++y)
                for (int x = r.x1; x <= r.x2; ++x)
                {
                    uint8_t& cell = grid[y * MAP_GRID_SIDE + x];
                    cell = block ? static_cast<uint8_t>(cell | MAP_ATTR_WALL)
                                 : static_cast<uint8_t>(cell & ~MAP_ATTR_WALL);
                }
    std::vector<uint8_t> frame = {0xC1, 0, 0x46, 0x00, 0x04, static_cast<uint8_t>(block ? 0 : 1),
                                  static_cast<uint8_t>(rects.size())};
    for (const Rect& r : rects)
        frame.insert(frame.end(), {r.x1, r.y1, r.x2, r.y2});
    frame[1] = static_cast<uint8_t>(frame.size());
    SendToCastle(c, frame.data(), static_cast<int>(frame.size()));
}

int CBloodCastle::UserCount(int castle) const
{
    const auto& users = castles_[castle].Users;
    return static_cast<int>(std::count_if(users.begin(), users.end(),
                                          [](const BLOODCASTLE_USER& s) { return gObjIndexInRange(s.Index); }));
}

bool CBloodCastle::AddUser(int castle, int index)
{
    if (castle < 0 || castle >= BLOODCASTLE_COUNT || !gObjIndexInRange(index) || FindUser(castle, index) >= 0)
        return false;
    for (BLOODCASTLE_USER& slot : castles_[castle].Users)
        if (!gObjIndexInRange(slot.Index))
        {
            slot = BLOODCASTLE_USER{index, 0, 0, 0};
            return true;
        }
    return false;
}

int CBloodCastle::FindUser(int castle, int index) const
{
    if (castle < 0 || castle >= BLOODCASTLE_COUNT || !gObjIndexInRange(index))
        return -1;
    const auto& users = castles_[castle].Users;
    for (int i = 0; i < BLOODCASTLE_USERS; ++i)
        if (users[i].Index == index)
            return i;
    return -1;
}

int CBloodCastle::FindMonster(int castle, int index) const
{
    if (castle < 0 || castle >= BLOODCASTLE_COUNT || !gObjIndexInRange(index))
        return -1;
    const auto& monsters = castles_[castle].Monsters;
    const auto it = std::find(monsters.begin(), monsters.end(), index);
    return it == monsters.end() ? -1 : static_cast<int>(it - monsters.begin());
}

bool CBloodCastle::RemoveUser(int castle, int index)
{
    const int slot = FindUser(castle, index);
    if (slot < 0)
        return false;
    BLOODCASTLE_DATA& c = castles_[castle];
    if (c.State == BC_STATE_START)
    {
        DropWeaponItem(index);
        SendPlayState(c, 2, index);
    }
    else
    {
        DeleteWeaponItem(index);
    }
    c.Users[slot] = BLOODCASTLE_USER{};
    return true;
}

void CBloodCastle::CGBloodCastleEnterRecv(const uint8_t* frame, int size, int index)
{
    if (Enable == 0)
        return;
    if (size < 5)
    {
        gLog.LogAdd("[Blood Castle] entry request of %d bytes refused (5 expected)", size);
        return;
    }
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.Connected != PLAYER_PLAYING || o.CloseCount >= 0)
        return;
    const int castle = frame[3];
    const int position = frame[4];
    if (castle >= BLOODCASTLE_COUNT)
        return SendEnterResult(index, 1);
    if (const int limit = g_EventMapPointIntegration.CheckEnterLimit(index, EVENT_MAP_BLOOD_CASTLE, "[BloodCastle]"))
        return SendEnterResult(index, limit);
    if ((position >= 204 && position != 236) || o.pInventory == nullptr)
        return SendEnterResult(index, 1);
    CItem& ticket = o.pInventory[position];
    const bool plainTicket = ticket.m_Code == kTicketCode && ticket.m_Level == castle + 1;
    const bool ticketWithUses = ticket.m_Code == kTicketWithUsesCode;
    if (!plainTicket && !ticketWithUses)
        return SendEnterResult(index, 1);
    BLOODCASTLE_DATA& c = castles_[castle];
    if (c.EntryOpen == 0 || !g_MapServerManager.IsMapServedHere(c.Map))
        return SendEnterResult(index, 2);
    const int level = GetUserCastleLevel(o);
    if (level > castle)
        return SendEnterResult(index, 3);
    if (level < castle)
        return SendEnterResult(index, 4);
    if (UserCount(castle) >= MaxUser)
        return SendEnterResult(index, 5);
    if (o.PkLevel >= 4)
        return SendEnterResult(index, 7);
    // A ticket with uses whose durability is spent lets nobody in.
    if (ticketWithUses && ticket.m_Durability < 1.0f)
    {
        gLog.LogAdd("[Blood Castle] [%s][%s] entry refused: the ticket at %d has no use left", o.AccountID, o.Name,
                    position);
        return;
    }
    if (!AddUser(castle, index))
        return SendEnterResult(index, 5);
    if (plainTicket || ticket.m_Durability == 1.0f)
    {
        gObjInventoryDeleteItem(index, position);
        GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
        SendEnterResult(index, 0);
    }
    else
    {
        ticket.m_Durability -= 1.0f;
        GCItemDurabilitySend(index, static_cast<uint8_t>(position), static_cast<uint8_t>(ticket.m_Durability));
    }
    o.m_IfState.use = 0;
    o.m_IfState.state = 0;
    o.m_IfState.type = 0;
    gObjMoveGate(index, kCastles[castle].entryGate);
}

void CBloodCastle::MessengerTalk(int index)
{
    if (Enable == 0 || !gObjIndexInRange(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    const int castle = GetUserCastleLevel(o);
    if (castle < 0)
    {
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", Text(72).c_str());
        return;
    }
    if (gObjInventoryCountItem(index, kTicketCode, castle + 1) > 0 ||
        gObjInventoryCountItem(index, kTicketWithUsesCode, 0) > 0)
    {
        if (castles_[castle].EntryOpen != 0)
            SendAnswer(index, {0xC3, 0x0B, 0x30, 0x06, 0, 0, 0, 0, 0, 0, 0});
        else
            SendNpcCode(index, 0x14);
        return;
    }
    SendNpcCode(index, 0x15);
}

int CBloodCastle::FindWeapon(const BLOODCASTLE_DATA& c, int index) const
{
    const int position = gObjInventoryFindItem(index, kWeaponCode, c.WeaponLevel);
    if (position < 0 || gObj[index].pInventory == nullptr)
        return -1;
    const uint32_t serial = static_cast<uint32_t>(gObj[index].pInventory[position].m_Serial);
    return static_cast<int32_t>(serial) == c.WeaponSerial ? position : -1;
}

void CBloodCastle::ArchangelTalk(int index)
{
    if (Enable == 0 || !gObjIndexInRange(index))
        return;
    const int castle = CastleOfMap(gObj[index].MapNumber);
    if (castle < 0)
        return;
    BLOODCASTLE_DATA& c = castles_[castle];
    if (gObjIndexInRange(c.Winner))
        return SendNpcCode(index, 0x2E);
    if (c.State != BC_STATE_START || FindUser(castle, index) < 0 || c.WeaponHolder != index)
        return SendNpcCode(index, 0x18);
    const int position = FindWeapon(c, index);
    if (position < 0)
        return SendNpcCode(index, 0x18);
    gObjInventoryDeleteItem(index, position);
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
    c.WeaponSerial = c.WeaponMapItem = c.WeaponHolder = c.WeaponLevel = -1;
    c.Winner = index;
    SendNpcCode(index, 0x17);
}

void CBloodCastle::MonsterDied(OBJECT_DATA* monster, OBJECT_DATA* killer)
{
    if (monster == nullptr)
        return;
    const int top = gObjMonsterGetTopHitDamageUser(monster);
    if (gObjIndexInRange(top))
        killer = &gObj[top];
    const int castle = CastleOfMap(monster->MapNumber);
    if (castle < 0 || castles_[castle].State != BC_STATE_START)
        return;
    BLOODCASTLE_DATA& c = castles_[castle];
    const char* killerName = killer != nullptr ? killer->Name : "";
    if (monster->Class == kGateClass && monster->m_Index == c.Gate && c.Stage == 2)
    {
        c.Gate = -1;
        NoticeToCastle(c, 0, Text(75, {killerName}));
        return;
    }
    if (monster->Class >= 132 && monster->Class <= 134 && monster->m_Index == c.Statue && c.Stage == 4)
    {
        ItemCreate(killer != nullptr ? killer->m_Index : monster->m_Index, static_cast<uint16_t>(c.Map),
                   static_cast<uint8_t>(monster->X), static_cast<uint8_t>(monster->Y), kWeaponCode,
                   static_cast<uint8_t>(monster->Class - kStatueClass), 0, 0, 0, 0,
                   static_cast<int16_t>(killer != nullptr ? killer->m_Index : -1), 0, 0, 0, nullptr, 0);
        c.Statue = -1;
        NoticeToCastle(c, 0, Text(76, {killerName}));
        return;
    }
    if (FindMonster(castle, monster->m_Index) < 0 || killer == nullptr || killer->Type != OBJ_USER ||
        FindUser(castle, killer->m_Index) < 0)
        return;
    const bool secondWave = monster->Class == kCastles[castle].stage2;
    if (monster->Class == kSecondWaveClass)
        return;
    if ((secondWave && c.Stage == 3) || (!secondWave && c.Stage == 0))
        if (c.Kills < c.KillsNeeded)
            ++c.Kills;
}

void CBloodCastle::UserDied(OBJECT_DATA* obj)
{
    if (obj == nullptr)
        return;
    const int castle = CastleOfMap(obj->MapNumber);
    if (castle < 0 || castles_[castle].State != BC_STATE_START)
        return;
    BLOODCASTLE_DATA& c = castles_[castle];
    const int slotIndex = FindUser(castle, obj->m_Index);
    if (slotIndex < 0)
        return;
    BLOODCASTLE_USER& slot = c.Users[slotIndex];
    const int ranking = Ranking(c, obj->m_Index);
    GiveRewardExp(c, slot, ranking);
    GiveRewardZen(c, slot, ranking);
    c.Delayed.push_back({GetTickCount(), obj->m_Index, ResultFrame(slot, 0)});
    RemoveUser(castle, obj->m_Index);
}

void CBloodCastle::UserLeaves(int index)
{
    if (!gObjIndexInRange(index))
        return;
    const int castle = CastleOfMap(gObj[index].MapNumber);
    if (castle < 0)
        return;
    if (castles_[castle].State == BC_STATE_START)
        DropWeaponItem(index);
    else
        DeleteWeaponItem(index);
}

void CBloodCastle::DropWeaponItem(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const int castle = CastleOfMap(o.MapNumber);
    if (castle < 0 || FindUser(castle, index) < 0 || castles_[castle].WeaponHolder != index)
        return;
    const int position = FindWeapon(castles_[castle], index);
    if (position < 0)
        return;
    const CItem item = o.pInventory[position];
    const bool placed =
        MapC[o.MapNumber].PlaceCarriedItem(item.m_Code, item.m_Level, item.m_Durability, o.X, o.Y, item.m_SkillFlag,
                                           item.m_LuckFlag, item.m_OptionLevel, item.m_Excellent, item.m_SetOption,
                                           index, item.m_Serial, item.m_Socket, item.m_Harmony, 0, item.m_Option380,
                                           item.m_PetLevel, item.m_PetExp) != 0;
    if (placed)
        gObjInventoryDeleteItem(index, position);
    SendAnswer(index, {0xC1, 0x05, 0x23, static_cast<uint8_t>(placed ? 1 : 0), static_cast<uint8_t>(position)});
}

void CBloodCastle::DeleteWeaponItem(int index)
{
    if (!gObjIndexInRange(index))
        return;
    const int castle = CastleOfMap(gObj[index].MapNumber);
    if (castle < 0)
        return;
    BLOODCASTLE_DATA& c = castles_[castle];
    const int position = FindWeapon(c, index);
    if (position < 0)
        return;
    gObjInventoryDeleteItem(index, position);
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
    c.WeaponSerial = c.WeaponMapItem = c.WeaponHolder = c.WeaponLevel = -1;
}

void CBloodCastle::SetWeaponSerial(int map, int code, uint64_t serial)
{
    const int castle = CastleOfMap(map);
    if (castle < 0 || code != kWeaponCode || castles_[castle].WeaponSerial != -1)
        return;
    castles_[castle].WeaponSerial = static_cast<int32_t>(static_cast<uint32_t>(serial));
}

bool CBloodCastle::IsCastleWeaponItem(int map, const CMapItem& item) const
{
    const int castle = CastleOfMap(map);
    if (castle < 0 || castles_[castle].WeaponSerial == -1 || item.m_Code != kWeaponCode)
        return false;
    return static_cast<int32_t>(static_cast<uint32_t>(item.m_Serial)) == castles_[castle].WeaponSerial;
}

void CBloodCastle::WeaponDropped(int map, int slot, int dropperIndex)
{
    const int castle = CastleOfMap(map);
    if (castle < 0 || slot < 0 || slot >= MapC[map].ItemCount())
        return;
    BLOODCASTLE_DATA& c = castles_[castle];
    CMapItem& item = MapC[map].m_Item[slot];
    const uint32_t now = GetTickCount();
    item.VanishTick = now + static_cast<uint32_t>(std::max(c.Seconds, 0)) * 1000;
    item.LootUntilTick = now;
    c.WeaponMapItem = slot;
    c.WeaponHolder = c.WeaponLevel = -1;
    NoticeToCastle(c, 0, Text(73, {gObjIndexInRange(dropperIndex) ? gObj[dropperIndex].Name : ""}));
}

void CBloodCastle::WeaponPickedUp(int map, int pickerIndex, const CMapItem& item)
{
    const int castle = CastleOfMap(map);
    if (castle < 0 || !gObjIndexInRange(pickerIndex))
        return;
    BLOODCASTLE_DATA& c = castles_[castle];
    c.WeaponHolder = pickerIndex;
    c.WeaponMapItem = -1;
    c.WeaponLevel = item.m_Level;
    NoticeToCastle(c, 0, Text(74, {gObj[pickerIndex].Name}));
}

int CBloodCastle::Ranking(const BLOODCASTLE_DATA& c, int index) const
{
    if (!gObjIndexInRange(c.Winner))
        return 2;
    if (index == c.Winner)
        return 1;
    const int party = gObj[c.Winner].PartyNumber;
    return gParty.IsParty(party) && gParty.IsMember(party, index) ? 1 : 2;
}

void CBloodCastle::GiveRewardExp(const BLOODCASTLE_DATA& c, BLOODCASTLE_USER& slot, int ranking)
{
    const int32_t value = ExpBonus[c.Index][ranking - 1];
    slot.Experience = value;
    slot.Score = value / 5;
    OBJECT_DATA& o = gObj[slot.Index];
    if (std::any_of(std::begin(kNoExpBuffs), std::end(kNoExpBuffs),
                    [&](int buff) { return gObjHasBuffEffect(&o, buff); }))
        return;
    if (gObjIsMasterLevel(o))
        o.mlExperience += value;
    else
        o.Experience += static_cast<uint32_t>(value);
    if (gObjCheckLevelUp(&o, value, 0, "BLOOD CASTLE") == 1)
        GCKillExpSend(slot.Index, -1, static_cast<uint32_t>(value), 0, 0);
}

void CBloodCastle::GiveRewardZen(const BLOODCASTLE_DATA& c, BLOODCASTLE_USER& slot, int ranking)
{
    const int32_t value = ZenBonus[c.Index][ranking - 1];
    slot.Zen = value;
    OBJECT_DATA& o = gObj[slot.Index];
    if (gObjCheckMoneyCapacity(slot.Index, value))
        o.Money += value;
    else
        o.Money = 2000000000;
    GCMoneySend(slot.Index, static_cast<uint32_t>(o.Money));
}

void CBloodCastle::GiveRewardItem(const BLOODCASTLE_DATA& c, int index)
{
    g_EventItemsBagManager.GiveItemsToVuziruvCase(kCastles[c.Index].bag, index, 2);
    g_CashShop.AddEventCoinReward(index, 0);
}

std::vector<uint8_t> CBloodCastle::ResultFrame(const BLOODCASTLE_USER& slot, int winner) const
{
    Result frame{};
    frame.h.set(0x93, sizeof(frame));
    frame.winner = static_cast<uint8_t>(winner);
    frame.marker = 0xFF;
    std::memcpy(frame.name, gObj[slot.Index].Name, sizeof(frame.name));
    frame.score = slot.Score;
    frame.experience = slot.Experience;
    frame.zen = slot.Zen;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&frame);
    return {bytes, bytes + sizeof(frame)};
}

void CBloodCastle::GDSaveRankingScore(const BLOODCASTLE_USER& slot)
{
    const OBJECT_DATA& o = gObj[slot.Index];
    RankingScore frame{};
    frame.h.set(0x0F, 0x3D, sizeof(frame));
    frame.index = static_cast<uint16_t>(slot.Index);
    std::memcpy(frame.account, o.AccountID, 10);
    std::memcpy(frame.name, o.Name, 10);
    frame.score = slot.Score;
    wsKestrinLink.SendPacket(&frame, sizeof(frame));
}

void BloodCastleOnLeaveMap(OBJECT_DATA& obj, int destination)
{
    // A gate move lets the castle go before any rule can refuse it.
    if (destination == kLeavesTheWorld && CBloodCastle::CastleOfMap(obj.MapNumber) >= 0)
        g_BloodCastle.UserLeaves(obj.m_Index);
}

void BloodCastleOnGateMoveStarts(OBJECT_DATA& obj)
{
    if (rules::InRange(obj.MapNumber, 11, 17) || obj.MapNumber == 52)
        g_BloodCastle.UserLeaves(obj.m_Index);
}

void BloodCastleOnCarriedItemDropped(int map, int slot, const CMapItem& item, int dropper)
{
    if ((rules::InRange(map, 11, 17) || map == 52) && g_BloodCastle.IsCastleWeaponItem(map, item))
        g_BloodCastle.WeaponDropped(map, slot, dropper);
}

void BloodCastleOnMonsterDies(Death& death)
{
    OBJECT_DATA& v = death.victim;
    if (IsInRange(v.MapNumber, 11, 17) || v.MapNumber == 52)
        g_BloodCastle.MonsterDied(&v, &death.killer);
}

std::optional<DueBackClaim> BloodCastleOnDueBack(OBJECT_DATA& obj, int index)
{
    if (obj.Type != OBJ_MONSTER || !(rules::InRange(obj.MapNumber, 11, 17) || obj.MapNumber == 52) ||
        !rules::InRange(obj.Class, 131, 134))
        return std::nullopt;
    gObjDel(index);
    return DueBackClaim::Taken;
}

std::optional<PenaltySpared> BloodCastleSparesDeath(OBJECT_DATA& v, OBJECT_DATA& k)
{
    const int map = v.MapNumber;
    if (IsInRange(map, 11, 17) || map == 52)
    {
        g_BloodCastle.UserDied(&v);
        return PenaltySpared{};
    }
    return std::nullopt;
}
