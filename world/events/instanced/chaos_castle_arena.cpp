#include "world/events/instanced/chaos_castle_arena.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/objects/map.h"
#include "world/objects/map_item.h"
#include "world/objects/money.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/viewport_senders.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

ChaosCastleMonsterSpot ReadChaosArenaSpot(const pugi::xml_node& row)
{
    const auto byte = [&row](const char* name) { return static_cast<uint8_t>(event_xml::Int(row, name)); };
    return {static_cast<uint16_t>(event_xml::Int(row, "Index")), byte("MapNumber"), byte("Distance"), byte("StartX"),
            byte("StartY"), byte("Dir")};
}

namespace
{
constexpr ChaosArenaRect kArena[4] = {{23, 75, 44, 108}, {25, 77, 42, 106}, {27, 79, 40, 104}, {29, 81, 38, 102}};
constexpr ChaosArenaRect kRings[3][4] = {
    {{23, 75, 44, 76}, {43, 77, 44, 108}, {23, 107, 42, 108}, {23, 77, 24, 106}},
    {{25, 77, 42, 78}, {41, 79, 42, 106}, {25, 105, 40, 106}, {25, 79, 26, 104}},
    {{27, 79, 40, 80}, {39, 81, 40, 104}, {27, 103, 38, 104}, {27, 81, 28, 102}},
};
constexpr ChaosArenaRect kWaitingArea = {23, 75, 44, 108};
constexpr ChaosArenaRect kHoles[2] = {{32, 84, 35, 87}, {32, 96, 35, 99}};

// Knock-back by the distance 0-3: the push range and the damage.
struct Push
{
    int low, high, damage;
};
constexpr Push kPush[4] = {{3, 4, 15}, {3, 4, 15}, {2, 3, 10}, {0, 1, 5}};

void MarkCells(int map, const ChaosArenaRect& r, uint8_t bit, bool set)
{
    if (!IsValidMapNumber(map))
        return;
    uint8_t* grid = MapC[map].Grid();
    if (grid == nullptr)
        return;
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
        {
            uint8_t& cell = grid[y * MAP_GRID_SIDE + x];
            cell = set ? static_cast<uint8_t>(cell | bit) : static_cast<uint8_t>(cell & ~bit);
        }
}

bool OnVoid(const OBJECT_DATA& o)
{
    return IsValidMapNumber(o.MapNumber) && (MapC[o.MapNumber].GetCellAttribute(o.X, o.Y) & MAP_ATTR_VOID) != 0;
}

int Clamp(int v)
{
    return std::clamp(v, 0, 255);
}

// The landing cells of each quadrant, x outer and y inner, ascending; free of objects, walls and void.
std::array<std::vector<std::pair<int, int>>, 4> LandingCells(int map, const ChaosArenaLandingTables& t)
{
    std::array<std::vector<std::pair<int, int>>, 4> cells;
    for (int q = 0; q < 4; ++q)
    {
        const ChaosArenaRect& r = t.Landing[q];
        for (int x = r.x1; x <= r.x2; ++x)
            for (int y = r.y1; y <= r.y2; ++y)
                if ((MapC[map].GetCellAttribute(x, y) & (MAP_ATTR_OCCUPIED | MAP_ATTR_WALL | MAP_ATTR_VOID)) == 0)
                    cells[q].emplace_back(x, y);
    }
    return cells;
}

void PullIn(OBJECT_DATA& o, int map, const ChaosArenaLandingTables& t,
            std::array<std::vector<std::pair<int, int>>, 4>& cells, bool user)
{
    if (!OnVoid(o))
        return;
    for (int q = 0; q < 4; ++q)
    {
        if (!t.Quadrants[q].Contains(o.X, o.Y))
            continue;
        if (cells[q].empty())
            return;
        const auto [x, y] = cells[q].back();
        cells[q].pop_back();
        if (chaos_arena::MoveObjectTo(o.m_Index, map, x, y) != 0 && user)
        {
            if (map == 97)
                o.SurvivalPushTick = GetTickCount();
            else
                o.ChaosCastlePushTick = GetTickCount();
        }
        return;
    }
}
}

ChaosArenaLandingTables BuildChaosArenaLandingTables()
{
    ChaosArenaLandingTables t;
    const auto split = [](const ChaosArenaRect& r) {
        const int mx = (r.x1 + r.x2) / 2;
        const int my = (r.y1 + r.y2) / 2;
        return std::array<ChaosArenaRect, 4>{ChaosArenaRect{mx + 1, r.y1, r.x2, my},
                                             ChaosArenaRect{mx + 1, my + 1, r.x2, r.y2},
                                             ChaosArenaRect{r.x1, my + 1, mx, r.y2},
                                             ChaosArenaRect{r.x1, r.y1, mx, my}};
    };
    t.Landing = split(kArena[3]);
    t.Quadrants = split(kArena[0]);
    return t;
}

ChaosCastleData::ChaosCastleData()
{
    for (auto& m : Monsters)
        m.store(-1);
    for (auto& f : Falls)
        f.store(-1);
}

void ChaosCastleData::ClearPlay()
{
    RemainMs = 0;
    LastMinute = -1;
    EntryOpen = BattleStarted = StartCountdownSent = WaitingNoticeSent = EndCountdownSent = CloseCountdownSent = 0;
    CurUsers = UsersAtStart = MonstersAtStart = 0;
    MonstersLeft.store(0);
    FallingWanted = FallingApplied = 0;
    for (auto& m : Monsters)
        m.store(-1);
    for (auto& f : Falls)
        f.store(-1);
    std::lock_guard<std::mutex> guard(Lock);
    RewardItems.clear();
}

namespace chaos_arena
{
const ChaosArenaRect& ArenaOfStep(int step)
{
    return kArena[std::clamp(step, 0, 3)];
}

const ChaosArenaRect& WaitingArea()
{
    return kWaitingArea;
}

int FallingStepFor(int total)
{
    if (total >= 41)
        return 0;
    if (total >= 31)
        return 1;
    if (total >= 21)
        return 2;
    return 3;
}

int StateOfStep(int step)
{
    return step <= 0 ? 0 : 7 + std::min(step, 3);
}

bool IsPlayingOn(const OBJECT_DATA& o, int map)
{
    return o.Connected == PLAYER_PLAYING && o.Type == OBJ_USER && o.MapNumber == map;
}

int PlayingUsers(const ChaosCastleData& c)
{
    int n = 0;
    for (const ChaosCastleUserSlot& s : c.Users)
        if (gObjIsUserIndex(s.Index) && IsPlayingOn(gObj[s.Index], c.Map))
            ++n;
    return n;
}

void ForEachListedMonster(ChaosCastleData& c, const std::function<void(OBJECT_DATA& monster)>& visit)
{
    for (auto& entry : c.Monsters)
    {
        const int index = entry.load();
        if (index == -1)
            continue;
        if (!gObjIndexInRange(index) || gObjIsUserIndex(index))
            entry.store(-1);
        else
            visit(gObj[index]);
    }
}

int LiveMonsters(ChaosCastleData& c)
{
    int n = 0;
    ForEachListedMonster(c, [&n](OBJECT_DATA& m) {
        const bool chaosMap = (m.MapNumber >= 18 && m.MapNumber <= 23) || m.MapNumber == 53 || m.MapNumber == 97;
        if (m.Life > 0 && m.Connected >= PLAYER_PLAYING && chaosMap)
            ++n;
    });
    return n;
}

void SetSafeZone(int map)
{
    MarkCells(map, kWaitingArea, MAP_ATTR_SAFE, true);
    for (const ChaosArenaRect& hole : kHoles)
        MarkCells(map, hole, MAP_ATTR_VOID, true);
}

void ClearSafeZone(int map)
{
    MarkCells(map, kWaitingArea, MAP_ATTR_SAFE, false);
    for (const ChaosArenaRect& hole : kHoles)
        MarkCells(map, hole, MAP_ATTR_VOID, true);
}

void SendSafeZoneAttr(int map, bool set, bool allUsers)
{
    uint8_t frame[19] = {0xC1, 0x13, 0x46, 0x00, 0x01, static_cast<uint8_t>(set ? 0 : 1), 0x01,
                         static_cast<uint8_t>(kWaitingArea.x1), static_cast<uint8_t>(kWaitingArea.y1),
                         static_cast<uint8_t>(kWaitingArea.x2), static_cast<uint8_t>(kWaitingArea.y2)};
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (o.Connected > PLAYER_LOGGED && o.Type == OBJ_USER && (allUsers || o.MapNumber == map))
            ClientPacketSend(i, frame, sizeof(frame));
    }
}

void SetFallingZone(int map, int step)
{
    if (step < 1 || step > 3)
        return;
    for (const ChaosArenaRect& r : kRings[step - 1])
        MarkCells(map, r, MAP_ATTR_VOID, true);
}

void ClearFallingZones(int map)
{
    for (const auto& ring : kRings)
        for (const ChaosArenaRect& r : ring)
            MarkCells(map, r, MAP_ATTR_VOID, false);
}

int MoveObjectTo(int index, int map, int x, int y)
{
    if (!gObjIndexInRange(index) || !IsValidMapNumber(map))
        return 0;
    OBJECT_DATA& o = gObj[index];
    if (o.MapNumber != map)
        return 0;
    if (o.Teleport != 0)
        return 1;
    if ((MapC[map].GetCellAttribute(x, y) & (MAP_ATTR_OCCUPIED | MAP_ATTR_WALL)) != 0)
        return 0;
    MapC[map].ClearOccupiedFlag(o.X, o.Y);
    MapC[map].SetOccupiedFlag(x, y);
    o.X = o.TX = o.MoveTargetX = static_cast<int16_t>(x);
    o.Y = o.TY = o.MoveTargetY = static_cast<int16_t>(y);
    gObjSetViewFrustum(o.X, o.Y, index);
    uint8_t frame[7] = {0xC1, 0x07, 0x10, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index),
                        static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    if (o.Type == OBJ_USER)
        ClientPacketSend(index, frame, sizeof(frame));
    GCSendToViewportUsers(&o, frame, sizeof(frame));
    return 1;
}

bool BlowUser(int index, int map, int centreX, int centreY, bool& landedOnVoid)
{
    landedOnVoid = false;
    if (!gObjIsUserIndex(index) || centreX < 0 || centreX > 255 || centreY < 0 || centreY > 255)
        return false;
    OBJECT_DATA& o = gObj[index];
    if (!IsPlayingOn(o, map) || o.Life <= 0 || o.STATE == OBJ_STATE_DYING || o.Teleport != 0)
        return false;
    const double dx0 = o.X - centreX;
    const double dy0 = o.Y - centreY;
    const int d = static_cast<int>(std::sqrt(dx0 * dx0 + dy0 * dy0));
    if (d > 3)
        return false;
    const auto sign = [](int centre, int own) {
        if (centre < own)
            return 1;
        if (centre > own)
            return -1;
        return platform::rand() % 2 == 0 ? 1 : -1;
    };
    const int sx = sign(centreX, o.X);
    const int sy = sign(centreY, o.Y);
    const Push& p = kPush[d];
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        int dx = p.low + platform::rand() % (p.high - p.low + 1);
        int dy = p.low + platform::rand() % (p.high - p.low + 1);
        if (platform::rand() % 2 == 0)
        {
            if (dx == p.high)
                dy = std::max(0, p.low - 1 + platform::rand() % 2);
        }
        else if (dy == p.high)
        {
            dx = std::max(0, p.low - 1 + platform::rand() % 2);
        }
        const int tx = Clamp(o.X + sx * dx);
        const int ty = Clamp(o.Y + sy * dy);
        if (MoveObjectTo(index, map, tx, ty) == 0)
            continue;
        if (map == 97)
            o.SurvivalPushTick = GetTickCount();
        else
            o.ChaosCastlePushTick = GetTickCount();
        BlowDamage(index, p.damage);
        landedOnVoid = OnVoid(o);
        return true;
    }
    return false;
}

void BlowDamage(int index, int damage)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || o.Life <= 0)
        return;
    uint8_t frame[20] = {0xC1, 0x14, 0xDF, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index),
                         static_cast<uint8_t>(damage >> 8), static_cast<uint8_t>(damage)};
    const int32_t wide = damage;
    std::memcpy(frame + 12, &wide, sizeof(wide));
    ClientPacketSend(index, frame, sizeof(frame));
    o.Life -= damage;
    if (o.Life <= 0)
        KillAtOnce(o);
}

void KillAtOnce(OBJECT_DATA& o)
{
    o.Life = 0;
    o.Live = 0;
    o.STATE = OBJ_STATE_DYING;
    o.DieRegen = 1;
    o.DieTick = GetTickCount();
    o.PathCount = 0;
    GCObjectDieSend(&o, o.m_Index, 0, 0);
}

void PullInObjects(ChaosCastleData& c, const ChaosArenaLandingTables& t, int step, bool users, bool items)
{
    const int map = c.Map;
    if (!IsValidMapNumber(map) || !MapC[map].HasTerrain())
        return;
    auto cells = LandingCells(map, t);
    if (users)
        for (const ChaosCastleUserSlot& s : c.Users)
            if (gObjIsUserIndex(s.Index) && IsPlayingOn(gObj[s.Index], map))
                PullIn(gObj[s.Index], map, t, cells, true);
    for (auto& entry : c.Monsters)
    {
        const int index = entry.load();
        if (gObjIndexInRange(index) && !gObjIsUserIndex(index) && gObj[index].Life > 0 && gObj[index].MapNumber == map)
            PullIn(gObj[index], map, t, cells, false);
    }
    if (!items)
        return;
    const ChaosArenaRect& arena = ArenaOfStep(step);
    for (CMapItem& item : MapC[map].m_Item)
    {
        if (item.IsFree() || item.Live != 1 || arena.Contains(item.X, item.Y))
            continue;
        item.State = MAP_ITEM_STATE_LEAVING;
        item.Live = 0;
    }
}

void AddFallenUser(ChaosCastleData& c, int index)
{
    for (auto& entry : c.Falls)
    {
        int expected = -1;
        if (entry.compare_exchange_strong(expected, index))
            return;
    }
}

void KillFallenUsers(ChaosCastleData& c)
{
    for (auto& entry : c.Falls)
    {
        const int index = entry.exchange(-1);
        if (!gObjIsUserIndex(index))
            continue;
        OBJECT_DATA& o = gObj[index];
        if (!IsPlayingOn(o, c.Map) || o.Life <= 0)
            continue;
        KillAtOnce(o);
        MarkDead(c, index);
    }
}

void MarkDead(ChaosCastleData& c, int index)
{
    for (ChaosCastleUserSlot& slot : c.Users)
        if (slot.Index == index)
            slot.Dead = 1;
}

void LowerMonstersLeft(ChaosCastleData& c)
{
    if (c.MonstersLeft.fetch_sub(1) <= 0)
        c.MonstersLeft.store(0);
}

void SendToArenaUsers(const ChaosCastleData& c, const void* frame, int size)
{
    for (const ChaosCastleUserSlot& s : c.Users)
        if (gObjIsUserIndex(s.Index) && gObj[s.Index].Connected == PLAYER_PLAYING)
            ClientPacketSend(s.Index, frame, size);
}

void NoticeToArenaUsers(const ChaosCastleData& c, int type, const std::string& text)
{
    for (const ChaosCastleUserSlot& s : c.Users)
        if (gObjIsUserIndex(s.Index) && gObj[s.Index].Connected == PLAYER_PLAYING)
            NoticeSendToUser(s.Index, static_cast<uint8_t>(type), 0, 0, 0, 0, 0, "%.255s", text.c_str());
}

void SendCountdown(int index, uint8_t type)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x92, type};
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendCountdownToArena(const ChaosCastleData& c, uint8_t type)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x92, type};
    SendToArenaUsers(c, frame, sizeof(frame));
}

void SendCastleState(ChaosCastleData& c, int state)
{
    uint8_t frame[14] = {0xC1, 0x0E, 0x9B, static_cast<uint8_t>(state)};
    const auto put16 = [&frame](int at, int value) {
        const uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(frame + at, &v, sizeof(v));
    };
    put16(4, std::max(c.RemainMs, 0) / 1000);
    put16(6, c.UsersAtStart + c.MonstersAtStart);
    put16(8, PlayingUsers(c) + LiveMonsters(c));
    put16(10, 0xFFFF);
    frame[12] = 0xFF;
    SendToArenaUsers(c, frame, sizeof(frame));
}

std::string Text(int number, std::initializer_list<std::string_view> values)
{
    const char* text = gLanguage.GetText(number);
    return FillTextFields(text != nullptr ? text : "", values);
}

void NoticeToPlayersOutside(const std::string& text, bool (*excluded)(int map))
{
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (o.Connected == PLAYER_PLAYING && o.Type == OBJ_USER && !excluded(o.MapNumber))
            NoticeSendToUser(i, 0, 0, 0, 0, 0, 0, "%.255s", text.c_str());
    }
}

void RemoveMapMonsters(int map)
{
    const int end = std::min(gConfigread.MonsterCount, ObjectTableCount());
    for (int i = 0; i < end; ++i)
        if (gObj[i].Connected >= PLAYER_PLAYING && gObj[i].Type == OBJ_MONSTER && gObj[i].MapNumber == map)
            gObjDel(i);
}

bool Act(ChaosCastleData& c)
{
    const uint32_t now = GetTickCount();
    const uint32_t elapsed = now - c.LastActTick;
    if (elapsed < 1000)
        return false;
    c.RemainMs -= static_cast<int32_t>(elapsed);
    c.LastActTick = now;
    return true;
}

bool PlayingCountdowns(ChaosCastleData& c, int durationMs, uint8_t waitingType, uint8_t endType)
{
    if (c.RemainMs <= durationMs - 30000 && c.WaitingNoticeSent == 0)
    {
        c.WaitingNoticeSent = 1;
        SendCountdownToArena(c, waitingType);
    }
    if (c.RemainMs >= 1 && c.RemainMs <= 30000 && c.EndCountdownSent == 0)
    {
        c.EndCountdownSent = 1;
        SendCountdownToArena(c, endType);
    }
    return c.RemainMs <= durationMs - 60000 && c.BattleStarted == 0;
}

int PlaceMonsters(ChaosCastleData& c, const ChaosCastleMonsterSpot* spots, int count, int room,
                  const std::function<bool(int map)>& accept,
                  const std::function<void(int index)>& placed)
{
    int n = 0;
    for (int spot = 0; spot < count && n < room; ++spot)
    {
        const ChaosCastleMonsterSpot& s = spots[spot];
        if (!accept(s.Map))
            continue;
        const int index = gObjAddMonster(s.Map);
        if (placed)
            placed(index);
        if (index < 0)
            continue;
        OBJECT_DATA& m = gObj[index];
        m.PosNum = static_cast<int16_t>(spot);
        m.MapNumber = s.Map;
        m.X = m.TX = m.MoveTargetX = s.X;
        m.Y = m.TY = m.MoveTargetY = s.Y;
        m.StartX = m.RegenMapX = s.X;
        m.StartY = m.RegenMapY = s.Y;
        if (gObjInitMonsterByClass(index, s.Class) == 0)
        {
            gObjDel(index);
            continue;
        }
        m.Dir = static_cast<uint8_t>(platform::rand() % 8);
        for (auto& entry : c.Monsters)
        {
            int expected = -1;
            if (entry.compare_exchange_strong(expected, index))
                break;
        }
        ++n;
    }
    c.MonstersAtStart = n;
    c.MonstersLeft.store(n);
    return n;
}

void GiveRewardItems(ChaosCastleData& c, const std::vector<int>& codes,
                     const std::function<void(int index, int code)>& given)
{
    const int n = LiveMonsters(c);
    if (n < 1)
        return;
    std::lock_guard<std::mutex> guard(c.Lock);
    for (int code : codes)
        for (int attempt = 0; attempt < 200; ++attempt)
        {
            const int index = c.Monsters[platform::rand() % n].load();
            if (!gObjIndexInRange(index) || c.RewardItems.count(index) != 0)
                continue;
            c.RewardItems[index] = code;
            if (given)
                given(index, code);
            break;
        }
}

void BlowObjects(ChaosCastleData& c, int x, int y, const std::function<void(const OBJECT_DATA& user)>& fell)
{
    for (const ChaosCastleUserSlot& slot : c.Users)
    {
        if (!gObjIsUserIndex(slot.Index))
            continue;
        const OBJECT_DATA& o = gObj[slot.Index];
        if (o.Connected <= PLAYER_LOGGED || o.MapNumber != c.Map || std::abs(o.X - x) > 3 || std::abs(o.Y - y) > 3)
            continue;
        bool onVoid = false;
        if (BlowUser(slot.Index, c.Map, Clamp(x), Clamp(y), onVoid) && onVoid)
        {
            AddFallenUser(c, slot.Index);
            fell(o);
        }
    }
}

void CheckUserFall(ChaosCastleData& c, const std::function<void(OBJECT_DATA& user)>& died)
{
    for (ChaosCastleUserSlot& slot : c.Users)
    {
        if (!gObjIsUserIndex(slot.Index))
            continue;
        OBJECT_DATA& o = gObj[slot.Index];
        if (!IsPlayingOn(o, c.Map) || o.Life <= 0 || !OnVoid(o))
            continue;
        KillAtOnce(o);
        slot.Dead = 1;
        died(o);
    }
}

void AddMoney(int index, int64_t amount)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    o.Money = AddCapped(o.Money, amount, MONEY_MAX);
    GCMoneySend(index, static_cast<uint32_t>(o.Money));
}
}
