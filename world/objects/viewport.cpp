#include "world/objects/viewport.h"
#include "world/objects/viewport_pass.h"

#include "common/log.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/pass_workers.h"
#include "world/data/items/item_class.h"
#include "world/wire/item_encoding.h"
#include "world/data/monsters/monster_ai_agro.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/held_frames.h"
#include "world/objects/map.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/buff_operations.h"
#include "world/data/social/guild_record.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr int kBossClass746 = 746;
constexpr int kIllusionObjectClass = 707;

ViewFrustumTemplate BuildTemplate()
{
    // Hundredths of a cell, rotated by 45 degrees in single precision as the client does.
    const float px[4] = {-1390.0f, 1390.0f, 750.0f, -750.0f};
    const float py[4] = {1504.0001f, 1504.0001f, -1087.9999f, -1087.9999f};
    const float c = std::cos(0.7853981633974483f);
    const float s = std::sin(0.7853981633974483f);
    ViewFrustumTemplate t{};
    for (int i = 0; i < 4; ++i)
    {
        const float x = px[i] * c - py[i] * s;
        const float y = px[i] * s + py[i] * c;
        t.X[i] = static_cast<int32_t>(x * 0.01f);
        t.Y[i] = static_cast<int32_t>(y * 0.01f);
    }
    return t;
}

ViewFrustumTemplate& TemplateStorage()
{
    static ViewFrustumTemplate t = BuildTemplate();
    return t;
}

// The edge test of the in-sight rule over four corners.
int InsideCorners(const int32_t (&cx)[4], const int32_t (&cy)[4], int x, int y)
{
    for (int i = 0; i < 4; ++i)
    {
        const int j = i == 0 ? 3 : i - 1;
        const int64_t v = static_cast<int64_t>(cx[i] - x) * (cy[j] - y) - static_cast<int64_t>(cy[i] - y) * (cx[j] - x);
        if (v < 0)
            return 0;
    }
    return 1;
}

using rules::IsUser;

bool HasAiUnit(const OBJECT_DATA& o)
{
    return (o.Type == OBJ_MONSTER || o.Type == OBJ_NPC) && o.CurrentAI != 0;
}

// The boss of class 746 is seen from anywhere inside its zone.
template <class Seen>
bool BossZoneSees(int observer, const Seen& seen)
{
    return seen.Class == kBossClass746 && gMomentInBossZone.Ask(gObj[observer]).has_value();
}

// Whether each cell near the template's origin lies inside the template's corners (cells -kReach .. kReach - 1 on
// each axis): the edge test of a frustum placed at (fx, fy) is the template's at the cell less (fx, fy).
constexpr int kReach = ObserverSight::kReach;
struct TemplateCells
{
    ViewFrustumTemplate shape{};
    std::array<uint8_t, 4 * kReach * kReach> inside{};
};

const TemplateCells& CellsOfTemplate()
{
    thread_local TemplateCells cells;
    const ViewFrustumTemplate& t = TemplateStorage();
    if (std::memcmp(cells.shape.X, t.X, sizeof t.X) != 0 || std::memcmp(cells.shape.Y, t.Y, sizeof t.Y) != 0)
    {
        cells.shape = t;
        for (int dy = -kReach; dy < kReach; ++dy)
            for (int dx = -kReach; dx < kReach; ++dx)
                cells.inside[static_cast<size_t>((dy + kReach) * 2 * kReach + dx + kReach)] =
                    static_cast<uint8_t>(InsideCorners(t.X, t.Y, dx, dy));
    }
    return cells;
}
// Where a frustum stands when its corners are the template's moved by one offset (gObjSetViewFrustum
// placed it), so that its edge test is a look into the template's cells.
struct FrustumPlacement
{
    bool placed = false;
    int32_t fx = 0;
    int32_t fy = 0;
    const uint8_t* inside = nullptr;
};

FrustumPlacement PlacementOf(const int32_t (&cx)[4], const int32_t (&cy)[4])
{
    const TemplateCells& cells = CellsOfTemplate();
    FrustumPlacement p{true, cx[0] - cells.shape.X[0], cy[0] - cells.shape.Y[0], cells.inside.data()};
    for (int i = 0; i < 4; ++i)
        p.placed = p.placed && cx[i] - cells.shape.X[i] == p.fx && cy[i] - cells.shape.Y[i] == p.fy;
    return p;
}

int InsidePlaced(const FrustumPlacement& p, const int32_t (&cx)[4], const int32_t (&cy)[4], int x, int y)
{
    const int dx = x - p.fx;
    const int dy = y - p.fy;
    if (p.placed && dx >= -kReach && dx < kReach && dy >= -kReach && dy < kReach)
        return p.inside[(dy + kReach) * 2 * kReach + dx + kReach];
    return InsideCorners(cx, cy, x, y);
}

// The in-sight rule of gObjIsInSight, on the object or on a copy of its figures, its frustum's placement
// worked out already.
template <class Observer>
int InSightRulePlaced(const Observer& o, const FrustumPlacement& p, int x, int y)
{
    if (x < o.X - 15 || x > o.X + 15 || y < o.Y - 15 || y > o.Y + 15)
        return 0;
    if (o.Blinded == 1 && (x < o.X - 2 || x > o.X + 2 || y < o.Y - 2 || y > o.Y + 2))
        return 2;
    return InsidePlaced(p, o.FrustumX, o.FrustumY, x, y);
}

// The in-sight rule of gObjIsInSight, on the object or on a copy of its figures.
template <class Observer>
int InSightRule(const Observer& o, int x, int y)
{
    if (x < o.X - 15 || x > o.X + 15 || y < o.Y - 15 || y > o.Y + 15)
        return 0;
    if (o.Blinded == 1 && (x < o.X - 2 || x > o.X + 2 || y < o.Y - 2 || y > o.Y + 2))
        return 2;
    return InsideCorners(o.FrustumX, o.FrustumY, x, y);
}

// What the removal scan reads of the objects its lists name, copied once for the state tick's phase (in
// which none of it changes): a walk over every list then reads one small table instead of the whole one.
struct RemovalFacts
{
    int32_t STATE = 0;
    int32_t Connected = PLAYER_EMPTY;
    int16_t X = 0;
    int16_t Y = 0;
    uint16_t Class = 0;
    uint16_t Type = 0;
    uint8_t Live = 0;
    uint8_t Teleport = 0;
    uint8_t Blinded = 0;
    int32_t FrustumX[4] = {};
    int32_t FrustumY[4] = {};
    FrustumPlacement placement;
};

RemovalFacts FactsOf(const OBJECT_DATA& o)
{
    RemovalFacts f;
    f.STATE = o.STATE;
    f.Connected = o.Connected;
    f.X = o.X;
    f.Y = o.Y;
    f.Class = o.Class;
    f.Type = o.Type;
    f.Live = o.Live;
    f.Teleport = o.Teleport;
    f.Blinded = o.Blinded;
    std::memcpy(f.FrustumX, o.FrustumX, sizeof f.FrustumX);
    std::memcpy(f.FrustumY, o.FrustumY, sizeof f.FrustumY);
    f.placement = PlacementOf(f.FrustumX, f.FrustumY);
    return f;
}

// The in-sight rule of the object a removal scan names: from its copied figures, or from the table itself.
int InSightRuleOf(const RemovalFacts& v, int x, int y)
{
    return InSightRulePlaced(v, v.placement, x, y);
}

int InSightRuleOf(const OBJECT_DATA& v, int x, int y)
{
    return InSightRule(v, x, y);
}

const CMapItem* MapItemOf(const OBJECT_DATA& observer, int slot);
void FreeEntry(VIEWPORT_ENTRY& e, int32_t& count);

// The removal scan of one object; facts(i) gives what it reads of object i.
template <class Facts>
void ScanRemove(int index, Facts&& facts)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || o.SightList == nullptr || o.WatcherList == nullptr)
        return;
    const int length = gObjViewportLength(o);
    const FrustumPlacement placement = PlacementOf(o.FrustumX, o.FrustumY);
    for (int i = 0; i < length; ++i)
    {
        VIEWPORT_ENTRY& s = o.SightList[i];
        bool skipWatcher = false;
        if (s.state == VIEWPORT_NEW || s.state == VIEWPORT_KNOWN)
        {
            if (s.type == VIEWPORT_KIND_MAP_ITEM)
            {
                const CMapItem* item = MapItemOf(o, s.index);
                if (item == nullptr || item->IsFree() || item->State == MAP_ITEM_STATE_LEAVING ||
                    InSightRule(o, item->X, item->Y) == 0)
                    s.state = VIEWPORT_DESTROY;
            }
            else if (!gObjIndexInRange(s.index))
                skipWatcher = true;
            else
            {
                const auto& t = facts(s.index);
                bool stays = true;
                if ((t.STATE == OBJ_STATE_CREATED && t.Live == 0) || t.Connected == PLAYER_EMPTY ||
                    t.STATE == OBJ_STATE_DEAD_OUT_OF_SIGHT || t.STATE == OBJ_STATE_LEAVING || t.Teleport != 0)
                    stays = false;
                else
                {
                    const int a = InSightRulePlaced(o, placement, t.X, t.Y);
                    stays = o.Blinded == 1 ? a == 1 : (a != 0 || BossZoneSees(index, t));
                }
                if (!stays)
                {
                    s.state = VIEWPORT_DESTROY;
                    if (HasAiUnit(o) && t.Type == OBJ_USER && o.AgroTable != nullptr)
                        o.AgroTable->Remove(s.index);
                }
            }
        }
        if (skipWatcher)
            continue;
        VIEWPORT_ENTRY& w = o.WatcherList[i];
        if ((w.state == VIEWPORT_NEW || w.state == VIEWPORT_KNOWN) && gObjIndexInRange(w.index))
        {
            const auto& v = facts(w.index);
            const bool stays = (v.Connected >= PLAYER_PLAYING && InSightRuleOf(v, o.X, o.Y) != 0) ||
                               BossZoneSees(w.index, o);
            if (!stays)
                FreeEntry(w, o.WatcherCount);
        }
    }
}

bool IsConcealed(OBJECT_DATA& o)
{
    return ((o.Authority & 32) != 0 && gObjHasBuffEffect(&o, 18)) || gObjHasBuffEffect(&o, 98);
}

void FreeEntry(VIEWPORT_ENTRY& e, int32_t& count)
{
    e.state = VIEWPORT_FREE;
    e.index = -1;
    --count;
}

int ActiveBuffs(OBJECT_DATA& o, std::array<uint8_t, MAX_BUFF_SLOT>& list)
{
    const int n = gObjGetActiveBuffList(&o, list.data());
    return n < 0 ? 0 : (n > MAX_BUFF_SLOT ? MAX_BUFF_SLOT : n);
}

uint32_t FullLife(const OBJECT_DATA& o)
{
    return static_cast<uint32_t>(static_cast<int64_t>(o.MaxLife + o.AddLife));
}

uint32_t CurrentLife(const OBJECT_DATA& o)
{
    return static_cast<uint32_t>(static_cast<int64_t>(o.Life));
}

// The client's transformation-skin switch (1 hides the skin).
uint8_t SkinOption(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->EnableUseChangeSkin : 0;
}

// The PK nibble of a player record: 6 while the reference player fights in an event, else the PK level.
uint8_t PkNibble(const OBJECT_DATA& seen, const OBJECT_DATA& reference, int roomUser)
{
    if (gMomentFightsInEvent.Ask(reference, roomUser))
        return 6;
    return static_cast<uint8_t>(seen.PkLevel & 0x0F);
}

void PutBigEndian16(uint8_t& high, uint8_t& low, int value)
{
    high = static_cast<uint8_t>((value >> 8) & 0xFF);
    low = static_cast<uint8_t>(value & 0xFF);
}

void CopyName(char (&out)[VIEWPORT_NAME_SIZE], const OBJECT_DATA& player)
{
    const char* name = player.Name;
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && player.lpUserData != nullptr)
        name = player.lpUserData->BattleCoreName;
    std::memcpy(out, name, VIEWPORT_NAME_SIZE);
}

uint16_t BattleCoreValueOf(const OBJECT_DATA& player)
{
    if (gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD || player.lpUserData == nullptr)
        return 0;
    return static_cast<uint16_t>(player.lpUserData->BattleCoreValue & 0xFFFF);
}

// The fields the two player forms share.
template <typename Record>
void FillCommonPlayer(Record& r, const OBJECT_DATA& seen)
{
    r.NumberH = ViewportIndexHigh(seen.m_Index);
    if (seen.STATE == OBJ_STATE_CREATED && seen.Teleport == 0)
        r.NumberH |= 0x80;
    r.NumberL = ViewportIndexLow(seen.m_Index);
    r.X = static_cast<uint8_t>(seen.X);
    r.Y = static_cast<uint8_t>(seen.Y);
    CopyName(r.Name, seen);
    r.TX = static_cast<uint8_t>(seen.TX);
    r.TY = static_cast<uint8_t>(seen.TY);
    std::memcpy(r.CharSet, seen.CharSet, VIEWPORT_APPEARANCE_SIZE);
    r.Element = static_cast<uint8_t>(seen.ElementNumber);
    PutBigEndian16(r.Companion1H, r.Companion1L, seen.CompanionCodes[0]);
    r.Companion1Level = seen.CompanionLevels[0];
    PutBigEndian16(r.Companion2H, r.Companion2L, seen.CompanionCodes[1]);
    r.Companion2Level = seen.CompanionLevels[1];
    // the companion the player chose to show stands in the riding pet's place
    PutBigEndian16(r.PetH, r.PetL,
                   seen.ShownCompanion != 0xFFFF ? static_cast<int16_t>(seen.ShownCompanion) : seen.RidePetBuffCode);
    r.PetFromBag = seen.RidePetSlot >= 12 && seen.RidePetSlot <= 203 ? 1 : 0;
    PutBigEndian16(r.LevelH, r.LevelL, seen.Level);
    ViewportPutLife(r.MaxLife, FullLife(seen));
    ViewportPutLife(r.Life, CurrentLife(seen));
    r.BattleCoreValue = BattleCoreValueOf(seen);
}

bool UsesShapeForm(const OBJECT_DATA& seen)
{
    return seen.SkinClass >= 0 && (SkinOption(seen) == 1 || !IsPolymorphSkinClass(seen.SkinClass));
}

void AddGameMasterMark(OBJECT_DATA& o)
{
    gObjAddBuffEffect(&o, 28, 0, 0, 0, 0, -10, 0, -1);
}

// Whether a record of the player marks it as a game master: an effect that differs from one record to the next.
bool TakesGameMasterMark(OBJECT_DATA& seen)
{
    return UsesShapeForm(seen) ? (seen.Authority & 32) != 0 : seen.SkinClass >= 0 && gObjHasBuffEffect(&seen, 28);
}

// The side effects that every record of a shown player has alike, whoever it goes to.
void TakeAlikeRecordEffects(OBJECT_DATA& seen)
{
    seen.CharSet[0] = static_cast<uint8_t>((seen.CharSet[0] & 0xFC) | (seen.AppearFlag & 0x03));
    if (seen.SkinClass < 0 && seen.lpUserData != nullptr)
        seen.lpUserData->EnableUseChangeSkin = 0;
}

// Adds the record of a player to the packet of its form, with the record's side effects on the player.
// viewer is the player the record goes to; oneObject marks the records of gObjViewportListProtocolCreate.
// effectsDone: the side effects that every record of the player has alike were made once for the pass already
// (ShownPlayersTakeTheirMarks), and it takes none that differ from one record to the next.
void AddPlayerRecord(ViewportPacket& normal, ViewportPacket& shape, OBJECT_DATA& seen, const OBJECT_DATA& viewer,
                     bool oneObject, bool effectsDone = false)
{
    if (!effectsDone)
        TakeAlikeRecordEffects(seen);
    const bool marked = TakesGameMasterMark(seen);
    std::array<uint8_t, MAX_BUFF_SLOT> buffs{};
    if (UsesShapeForm(seen))
    {
        if (marked)
            AddGameMasterMark(seen);
        const int n = ActiveBuffs(seen, buffs);
        PMSG_VIEWPORT_PLAYER_SHAPE r{};
        FillCommonPlayer(r, seen);
        PutBigEndian16(r.ShapeH, r.ShapeL, seen.SkinClass);
        // The seen player is the reference of this form; the event room is the viewer's.
        r.DirAndPkLevel = static_cast<uint8_t>(seen.Dir * 16 + PkNibble(seen, seen, viewer.m_Index));
        r.BuffCount = static_cast<uint8_t>(n);
        if (r.Name[0] == 0)
            gLog.LogAdd(oneObject ? "[UBF][gObjViewportListProtocolCreate][Name Setting Failed] (%d) ID : %s, Name: %s)"
                                  : "[UBF][gObjViewportListProtocol][Name Setting Failed] (%d) ID : %s, Name: %s)",
                        viewer.m_Index, viewer.AccountID, viewer.Name);
        shape.AddWithBuffs(&r, sizeof(r), std::span<const uint8_t>(buffs.data(), static_cast<size_t>(n)), true);
        return;
    }
    if (marked)
        AddGameMasterMark(seen);
    const int n = ActiveBuffs(seen, buffs);
    PMSG_VIEWPORT_PLAYER r{};
    FillCommonPlayer(r, seen);
    const OBJECT_DATA& reference = oneObject ? seen : viewer;
    r.DirAndPkLevel = static_cast<uint8_t>(seen.Dir * 16 + PkNibble(seen, reference, reference.m_Index));
    r.BuffCount = static_cast<uint8_t>(n);
    if (r.Name[0] == 0)
        gLog.LogAdd(oneObject ? "[UBF][gObjViewportListProtocolCreate_2][Name Setting Failed] (%d) ID : %s, Name: %s)"
                              : "[UBF][gObjViewportListProtocol_2][Name Setting Failed] (%d) ID : %s, Name: %s)",
                    viewer.m_Index, viewer.AccountID, viewer.Name);
    normal.AddWithBuffs(&r, sizeof(r), std::span<const uint8_t>(buffs.data(), static_cast<size_t>(n)), true);
}

bool UsesSummonRecord(const OBJECT_DATA& m)
{
    return (m.SummonIndex >= 0 && !(m.Class >= 678 && m.Class <= 680)) || (m.Class == 681 && m.Level > 1) ||
           m.Class == 690;
}

int OwnerOf(const OBJECT_DATA& m)
{
    return (m.Class == 681 || m.Class == 690) ? m.EvolutionOwner : m.SummonIndex;
}

// The siege-world side effects of seeing a monster (packet pass only).
void SiegeMonsterSideEffects(OBJECT_DATA& m)
{
    if (!rules::IsCastleSiegeServer())
        return;
    // An open gate shows buff 13, an available crown buff 20.
    const int buff = m.Class == 277 ? 13 : m.Class == 216 ? 20 : 0;
    if (buff == 0)
        return;
    const bool on = buff == 13 ? m.CastleGateState != 0 : gWorldState.castleSiege.CrownOpen != 0;
    if (on && !gObjHasBuffEffect(&m, buff))
        gObjAddBuffEffectFromItem(&m, buff);
    else if (!on && gObjHasBuffEffect(&m, buff))
        gObjRemoveBuffEffect(&m, buff);
}

// A life stone's class carries bit 7 for a viewer of its own side or guild, and its stage in bits 4-6.
uint8_t LifeStoneClassBits(const OBJECT_DATA& stone, const OBJECT_DATA& viewer)
{
    const GUILD_DATA* guild = viewer.lpUserData != nullptr ? viewer.lpUserData->lpGuild : nullptr;
    const bool sameSide =
        gWorldState.castleSiege.State == CASTLESIEGE_STATE_STARTSIEGE && viewer.CastleSide == stone.CastleSide;
    const bool sameGuild = guild != nullptr && guild == stone.LifeStoneGuild;
    return static_cast<uint8_t>((sameSide || sameGuild ? 0x80 : 0) | ((stone.LifeStoneStage & 7) << 4));
}

// What the monster and summon records share: the head and the element, level, life and buff count.
template <class Record>
void FillCommonMonster(Record& r, const OBJECT_DATA& m, int buffs)
{
    ViewportMonsterHead& head = r;
    head.NumberH = ViewportIndexHigh(m.m_Index);
    head.NumberL = ViewportIndexLow(m.m_Index);
    PutBigEndian16(head.ClassH, head.ClassL, m.Class);
    head.X = static_cast<uint8_t>(m.X);
    head.Y = static_cast<uint8_t>(m.Y);
    head.TX = static_cast<uint8_t>(m.TX);
    head.TY = static_cast<uint8_t>(m.TY);
    head.Dir = static_cast<uint8_t>(m.Dir * 16);
    r.Element = static_cast<uint8_t>(m.ElementNumber);
    PutBigEndian16(r.LevelH, r.LevelL, m.Level);
    ViewportPutLife(r.MaxLife, FullLife(m));
    ViewportPutLife(r.Life, CurrentLife(m));
    r.BuffCount = static_cast<uint8_t>(buffs);
}

void AddMonsterRecord(ViewportPacket& monsters, ViewportPacket& summons, OBJECT_DATA& m, const OBJECT_DATA* viewer,
                      bool oneObject)
{
    if (!oneObject)
        SiegeMonsterSideEffects(m);
    std::array<uint8_t, MAX_BUFF_SLOT> buffs{};
    const int n = ActiveBuffs(m, buffs);
    const std::span<const uint8_t> list(buffs.data(), static_cast<size_t>(n));
    const bool created = m.STATE == OBJ_STATE_CREATED;
    if (UsesSummonRecord(m))
    {
        PMSG_VIEWPORT_SUMMON r{};
        FillCommonMonster(r, m, n);
        r.NumberH |= created ? 0x80 : 0;
        const int owner = OwnerOf(m);
        const bool ownerIsUser = gObjIndexInRange(owner) && gObj[owner].Type == OBJ_USER;
        if (ownerIsUser)
            std::memcpy(r.OwnerName, gObj[owner].Name, VIEWPORT_NAME_SIZE);
        if (m.Class == kIllusionObjectClass && ownerIsUser)
            std::memcpy(r.OwnerCharSet, gObj[owner].CharSet, VIEWPORT_APPEARANCE_SIZE);
        r.Kind = m.Class == kIllusionObjectClass ? 1 : 2;
        summons.AddWithBuffs(&r, sizeof(r), list, false);
        return;
    }
    PMSG_VIEWPORT_MONSTER r{};
    FillCommonMonster(r, m, n);
    if (oneObject)
    {
        if (created && m.Teleport == 0)
            r.NumberH |= 0xC0;
    }
    else if (created)
        r.NumberH |= m.Teleport != 0 ? 0xC0 : 0x80;
    if (!oneObject && viewer != nullptr && rules::IsCastleSiegeServer() && m.Class == 278)
        r.ClassH |= LifeStoneClassBits(m, *viewer);
    monsters.AddWithBuffs(&r, sizeof(r), list, false);
}

void AddItemRecord(ViewportPacket& items, const CMapItem& item, int slot, bool isNew)
{
    PMSG_VIEWPORT_ITEM r{};
    r.NumberH = static_cast<uint8_t>(ViewportIndexHigh(slot) | (isNew ? 0x80 : 0));
    r.NumberL = ViewportIndexLow(slot);
    r.X = item.X;
    r.Y = item.Y;
    if (item.m_Code == ITEM_CODE_ZEN)
    {
        const uint32_t amount = static_cast<uint32_t>(item.m_BuyPrice);
        const uint8_t zen[7] = {15,
                                static_cast<uint8_t>(amount >> 16),
                                static_cast<uint8_t>(amount >> 8),
                                0,
                                static_cast<uint8_t>(amount),
                                0xE0,
                                0};
        std::memcpy(r.ItemInfo, zen, sizeof(zen));
        std::memcpy(r.ItemInfo + sizeof(zen), item.m_Socket, MAX_SOCKET_SLOT);
    }
    else
        ItemInfoEncode(r.ItemInfo, item);
    items.Add(&r, sizeof(r));
}

// The guild mark of a player in a guild, as the viewer sees it.
bool GatherGuildMark(const OBJECT_DATA& player, const OBJECT_DATA* viewer, PMSG_VIEWPORT_GUILD& r)
{
    const USER_DATA* user = player.lpUserData;
    const GUILD_DATA* guild = user != nullptr ? user->lpGuild : nullptr;
    if (guild == nullptr)
        return false;
    r.GuildNumber = guild->Number;
    r.GuildStatus = static_cast<uint8_t>(user->GuildStatus);
    r.GuildType = guild->GuildType;
    r.UnionRelation = viewer != nullptr ? static_cast<uint8_t>(gObjQueryUnionRelation(viewer, &player)) : 0;
    const bool master = std::strncmp(guild->MemberName[0], player.Name, 10) == 0;
    r.NumberH = static_cast<uint8_t>(((player.m_Index >> 8) & 0x7F) | (master ? 0x80 : 0));
    r.NumberL = ViewportIndexLow(player.m_Index);
    r.CastleOwnerMember = gMomentCastleOwnerMember.Ask(player.m_Index) ? 1 : 0;
    return true;
}

void AddGensRecord(ViewportPacket& gens, OBJECT_DATA& player, int influence)
{
    PMSG_VIEWPORT_GENS r{};
    r.Influence = static_cast<uint8_t>(influence);
    r.NumberH = static_cast<uint8_t>((player.m_Index >> 8) & 0xFF);
    r.NumberL = ViewportIndexLow(player.m_Index);
    if (const USER_DATA* user = player.lpUserData)
    {
        r.Ranking = user->GensRanking;
        r.Grade = user->GensClass;
        r.Contribution = user->ContributePoint;
    }
    gens.Add(&r, sizeof(r));
}

// A frame of the packet pass: sent at once, or kept in held for the slice's worker or the pass's holder.
void Deliver(HeldFrames* held, int index, const uint8_t* frame, size_t length)
{
    if (held == nullptr)
    {
        ClientPacketSend(index, frame, static_cast<int>(length));
        return;
    }
    held->Add(index, frame, length);
}

void SendFrames(int index, const ViewportPacket& packet, HeldFrames* held = nullptr)
{
    for (const std::vector<uint8_t>& frame : packet.Frames())
        Deliver(held, index, frame.data(), frame.size());
}

// The create packets of one pass, assembled per kind.
struct CreatePackets
{
    ViewportPacket players{VIEWPORT_KIND_PLAYER};
    ViewportPacket shapes{VIEWPORT_KIND_PLAYER_SHAPE};
    ViewportPacket monsters{VIEWPORT_KIND_MONSTER};
    ViewportPacket summons{VIEWPORT_KIND_SUMMON};
    ViewportPacket items{VIEWPORT_KIND_ITEM};
    ViewportPacket guilds{VIEWPORT_KIND_GUILD};
    ViewportPacket gens{VIEWPORT_KIND_GENS};

    void SendAll(int index, HeldFrames* held) const
    {
        for (const ViewportPacket* p : {&players, &shapes, &monsters, &summons, &items, &guilds, &gens})
            if (!p->Empty())
                SendFrames(index, *p, held);
    }
};

void AddPlayerWithMarks(CreatePackets& out, OBJECT_DATA& seen, OBJECT_DATA& viewer, bool effectsDone)
{
    AddPlayerRecord(out.players, out.shapes, seen, viewer, false, effectsDone);
    PMSG_VIEWPORT_GUILD guild{};
    if (GatherGuildMark(seen, &viewer, guild))
        out.guilds.Add(&guild, sizeof(guild));
    const int influence = gMomentFactionOf.Ask(seen).value_or(0);
    if (influence != 0)
        AddGensRecord(out.gens, seen, influence);
}

// The first free entry of a list of that length, or -1 when the list is full or already holds the
// index with that kind.
int FreeEntryUnlessListed(const VIEWPORT_ENTRY* list, int length, int index, int kind)
{
    int freeEntry = -1;
    for (int i = 0; i < length; ++i)
    {
        const VIEWPORT_ENTRY& e = list[i];
        if (e.state == VIEWPORT_FREE)
        {
            if (freeEntry < 0)
                freeEntry = i;
        }
        else if (e.index == index && e.type == kind)
            return -1;
    }
    return freeEntry;
}

const CMapItem* MapItemOf(const OBJECT_DATA& observer, int slot)
{
    if (!IsValidMapNumber(observer.MapNumber))
        return nullptr;
    const MapClass& map = MapC[observer.MapNumber];
    if (slot < 0 || slot >= map.ItemCount())
        return nullptr;
    return &map.m_Item[static_cast<size_t>(slot)];
}
} // namespace

const ViewFrustumTemplate& gObjViewFrustumTemplate()
{
    return TemplateStorage();
}

void gObjBuildViewFrustumTemplate()
{
    TemplateStorage() = BuildTemplate();
}

ObserverSight::ObserverSight(const OBJECT_DATA& o) : x_(o.X), y_(o.Y), blinded_(o.Blinded == 1)
{
    const FrustumPlacement p = PlacementOf(o.FrustumX, o.FrustumY);
    placed_ = p.placed;
    fx_ = p.fx;
    fy_ = p.fy;
    inside_ = p.inside;
    std::memcpy(cx_, o.FrustumX, sizeof cx_);
    std::memcpy(cy_, o.FrustumY, sizeof cy_);
    // The box is 15 cells around the observer: with the frustum's origin within 16 of it, every cell of the box
    // is inside the table.
    byTableOnly_ = placed_ && !blinded_ && std::abs(fx_ - x_) <= kReach - 16 && std::abs(fy_ - y_) <= kReach - 16;
}

bool ObserverSight::TemplateSees(int dx, int dy)
{
    return CellsOfTemplate().inside[static_cast<size_t>((dy + kReach) * 2 * kReach + dx + kReach)] != 0;
}

bool ObserverSight::SeesByEdges(int x, int y) const
{
    return InsideCorners(cx_, cy_, x, y) == 1;
}

void gObjSetViewFrustum(int x, int y, int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const ViewFrustumTemplate& t = TemplateStorage();
    for (int i = 0; i < 4; ++i)
    {
        o.FrustumX[i] = t.X[i] + x;
        o.FrustumY[i] = t.Y[i] + y;
    }
}

int gObjIsInSight(int index, int x, int y)
{
    if (!gObjIndexInRange(index))
        return 0;
    return InSightRule(gObj[index], x, y);
}

int gObjIsPointInFrustum(int x, int y, int index)
{
    if (!gObjIndexInRange(index))
        return 0;
    const OBJECT_DATA& o = gObj[index];
    return InsideCorners(o.DirFrustumX, o.DirFrustumY, x, y);
}

int gObjViewportLength(const OBJECT_DATA& obj)
{
    return obj.Type == OBJ_MONSTER ? gObjMonsterViewportLength : MAX_VIEWPORT;
}

int gObjAddToSightList(int observer, int seen, int kind)
{
    if (!gObjIndexInRange(observer))
        return -1;
    OBJECT_DATA& o = gObj[observer];
    if (o.SightList == nullptr)
        return -1;
    const bool neverSeen = gObjIndexInRange(seen) && (gObj[seen].Class == 523 || gObj[seen].Class == 603);
    if (kind != VIEWPORT_KIND_MAP_ITEM && neverSeen)
        return -1;
    const int entry = FreeEntryUnlessListed(o.SightList, gObjViewportLength(o), seen, kind);
    if (entry >= 0)
        ViewportCommitSightEntry(o, entry, seen, kind);
    return entry;
}

int gObjAddToWatcherList(int index, int watcher, int kind)
{
    if (!gObjIndexInRange(index))
        return -1;
    OBJECT_DATA& o = gObj[index];
    if (o.WatcherList == nullptr)
        return -1;
    const int entry = FreeEntryUnlessListed(o.WatcherList, gObjViewportLength(o), watcher, kind);
    if (entry >= 0)
        ViewportCommitWatcherEntry(o, entry, watcher, kind);
    return entry;
}

void ViewportCommitSightEntry(OBJECT_DATA& o, int entry, int seen, int kind)
{
    VIEWPORT_ENTRY& e = o.SightList[entry];
    e.state = VIEWPORT_NEW;
    e.index = static_cast<int16_t>(seen);
    e.type = static_cast<uint8_t>(kind);
    ++o.SightCount;
    if (HasAiUnit(o) && kind == OBJ_USER && o.AgroTable != nullptr)
        o.AgroTable->Enter(seen);
}

void ViewportCommitWatcherEntry(OBJECT_DATA& o, int entry, int watcher, int kind)
{
    VIEWPORT_ENTRY& e = o.WatcherList[entry];
    e.state = VIEWPORT_NEW;
    e.index = static_cast<int16_t>(watcher);
    e.type = static_cast<uint8_t>(kind);
    ++o.WatcherCount;
}

void gObjViewportScanRemove(int index)
{
    ScanRemove(index, [](int i) -> const OBJECT_DATA& { return gObj[i]; });
}

void gObjViewportScanRemoveAll()
{
    const int count = gObj != nullptr ? ObjectTableCount() : 0;
    static std::vector<RemovalFacts> facts;
    facts.resize(static_cast<size_t>(count));
    pass_workers::ForEachSlice(count, [](int, int first, int last) {
        for (int i = first; i < last; ++i)
            facts[static_cast<size_t>(i)] = FactsOf(gObj[i]);
    });
    // Each object's scan writes only its own lists and agro table, and reads the others through the copy.
    pass_workers::ForEachSlice(count, [](int, int first, int last) {
        for (int i = first; i < last; ++i)
            ScanRemove(i, [](int k) -> const RemovalFacts& { return facts[static_cast<size_t>(k)]; });
    });
}

namespace
{
// The packet pass of one object: its frames to the client engine (held null) or kept in held.
void ListProtocol(int index, HeldFrames* held, bool effectsDone)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected < PLAYER_PLAYING || o.SightList == nullptr)
        return;
    if (!IsUser(o))
    {
        const int length = gObjViewportLength(o);
        for (int i = 0; i < length; ++i)
        {
            VIEWPORT_ENTRY& e = o.SightList[i];
            if (e.state == VIEWPORT_DESTROY)
                FreeEntry(e, o.SightCount);
            else if (e.state == VIEWPORT_NEW)
                e.state = VIEWPORT_KNOWN;
        }
        return;
    }

    std::vector<int16_t> objects;
    std::vector<int16_t> items;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
    {
        VIEWPORT_ENTRY& e = o.SightList[i];
        if (e.state != VIEWPORT_DESTROY)
            continue;
        const int16_t seen = e.index;
        const uint8_t kind = e.type;
        FreeEntry(e, o.SightCount);
        if (seen < 0)
            continue;
        if (kind >= OBJ_USER && kind <= OBJ_NPC)
            objects.push_back(seen);
        else if (kind == VIEWPORT_KIND_MAP_ITEM)
            items.push_back(seen);
    }
    if (!objects.empty())
    {
        const std::vector<uint8_t> frame = BuildObjectDestroyFrame(objects);
        Deliver(held, index, frame.data(), frame.size());
    }
    if (!items.empty())
    {
        const std::vector<uint8_t> frame = BuildItemDestroyFrame(items);
        Deliver(held, index, frame.data(), frame.size());
    }

    CreatePackets out;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
    {
        VIEWPORT_ENTRY& e = o.SightList[i];
        if (e.state != VIEWPORT_NEW)
            continue;
        if (e.type >= OBJ_USER && e.type <= OBJ_NPC && gObjIndexInRange(e.index))
        {
            OBJECT_DATA& t = gObj[e.index];
            if (IsConcealed(t))
                continue; // offered again next pass
            if (e.type == OBJ_USER)
                AddPlayerWithMarks(out, t, o, effectsDone);
            else
                AddMonsterRecord(out.monsters, out.summons, t, &o, false);
        }
        else if (e.type == VIEWPORT_KIND_MAP_ITEM && e.index >= 0)
        {
            const CMapItem* item = MapItemOf(o, e.index);
            if (item != nullptr)
            {
                if (o.OffLevel != 0 || o.AutoAttackOn != 0)
                    gMomentItemInPlayView.Raise(index, *item, e.index);
                if (!item->IsFree())
                    AddItemRecord(out.items, *item, e.index, item->State == MAP_ITEM_STATE_NEW);
            }
        }
        e.state = VIEWPORT_KNOWN;
    }
    out.SendAll(index, held);
}

// Whether the user's pass raises anything for a ground item it is shown (the offline levelling's and the automatic
// attack's pick-up, whose effects later users' passes read).
bool ShowsItemsWithEffects(const OBJECT_DATA& o)
{
    if (o.OffLevel == 0 && o.AutoAttackOn == 0)
        return false;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
        if (o.SightList[i].state == VIEWPORT_NEW && o.SightList[i].type == VIEWPORT_KIND_MAP_ITEM)
            return true;
    return false;
}

bool IsPlayingUserWithSight(const OBJECT_DATA& o)
{
    return o.Connected >= PLAYER_PLAYING && o.SightList != nullptr && IsUser(o);
}

// Before the packet pass runs on the pass workers: marks every player some user's pass will show, and gives each the
// record's side effects that every record of it has alike (once here, instead of once a record on many threads).
// False when the pass has effects that depend on the order of the users (a game master's mark, a nameless record's
// log line, a pick-up): then it runs on the calling thread as it always did, and none of these effects was made.
bool ShownPlayersTakeTheirMarks(int count)
{
    static std::vector<std::atomic<uint8_t>> shown;
    if (shown.size() != static_cast<size_t>(count))
        shown = std::vector<std::atomic<uint8_t>>(static_cast<size_t>(count));
    std::atomic<bool> alike{true};
    pass_workers::ForEachSlice(count, [&](int, int first, int last) {
        for (int i = first; i < last; ++i)
        {
            shown[static_cast<size_t>(i)].store(0, std::memory_order_relaxed);
            OBJECT_DATA& o = gObj[i];
            if (!IsPlayingUserWithSight(o))
                continue;
            if (ShowsItemsWithEffects(o))
                alike.store(false, std::memory_order_relaxed);
        }
    });
    if (!alike.load())
        return false;
    pass_workers::ForEachSlice(count, [&](int, int first, int last) {
        for (int i = first; i < last; ++i)
        {
            const OBJECT_DATA& o = gObj[i];
            if (!IsPlayingUserWithSight(o))
                continue;
            for (int k = 0; k < MAX_VIEWPORT; ++k)
            {
                const VIEWPORT_ENTRY& e = o.SightList[k];
                if (e.state == VIEWPORT_NEW && e.type == OBJ_USER && gObjIndexInRange(e.index) &&
                    !IsConcealed(gObj[e.index]))
                    shown[static_cast<size_t>(e.index)].store(1, std::memory_order_relaxed);
            }
        }
    });
    pass_workers::ForEachSlice(count, [&](int, int first, int last) {
        for (int i = first; i < last; ++i)
        {
            if (shown[static_cast<size_t>(i)].load(std::memory_order_relaxed) == 0)
                continue;
            OBJECT_DATA& seen = gObj[i];
            char name[VIEWPORT_NAME_SIZE];
            CopyName(name, seen);
            if (TakesGameMasterMark(seen) || name[0] == 0)
                alike.store(false, std::memory_order_relaxed);
        }
    });
    if (!alike.load())
        return false;
    // On the holder: players without storage of their own share one user record.
    for (int i = 0; i < count; ++i)
    {
        if (shown[static_cast<size_t>(i)].load(std::memory_order_relaxed) == 0)
            continue;
        TakeAlikeRecordEffects(gObj[i]);
    }
    return true;
}
} // namespace

void gObjViewportListProtocol(int index)
{
    ListProtocol(index, nullptr, false);
}

void gObjViewportListProtocolAll()
{
    const int count = gObj != nullptr ? ObjectTableCount() : 0;
    if (pass_workers::Slices() == 1 || rules::IsCastleSiegeServer() || !ShownPlayersTakeTheirMarks(count))
    {
        for (int i = 0; i < count; ++i)
            gObjViewportListProtocol(i);
        return;
    }
    // Each object's pass writes only its own lists, and its frames go to its own user alone: each slice sends
    // its users' frames itself, side by side with the others; what only the holder may send it sends after
    // them, in index order.
    static std::vector<HeldFrames> held;
    held.resize(static_cast<size_t>(pass_workers::Slices()));
    const bool sideBySide = ClientSendsInSlices();
    pass_workers::ForEachSlice(count, [sideBySide](int slice, int first, int last) {
        HeldFrames& mine = held[static_cast<size_t>(slice)];
        mine.Clear();
        for (int i = first; i < last; ++i)
            ListProtocol(i, &mine, true);
        if (sideBySide)
            mine.SendOwn([&mine](int index, const uint8_t* frame, uint32_t length) {
                return ClientPacketSendInSlice(index, frame, static_cast<int>(length), mine.sends);
            });
    });
    for (HeldFrames& slice : held)
    {
        ClientSliceSendsDone(slice.sends);
        slice.ForEach([](int index, const uint8_t* frame, uint32_t length) {
            ClientPacketSend(index, frame, static_cast<int>(length));
            return true;
        });
    }
}

void gObjViewportListProtocolCreate(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || !gObjIndexInRange(lpObj->m_Index) || lpObj->WatcherList == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    const int length = gObjViewportLength(o);
    if (IsUser(o))
    {
        CreatePackets own;
        AddPlayerRecord(own.players, own.shapes, o, o, true);
        const bool shape = !own.shapes.Empty();
        SendFrames(o.m_Index, shape ? own.shapes : own.players);
        PMSG_VIEWPORT_GUILD guild{};
        const bool hasGuild = o.lpUserData != nullptr && o.lpUserData->GuildNumber != 0 &&
                              GatherGuildMark(o, nullptr, guild);
        ViewportPacket guildPacket(VIEWPORT_KIND_GUILD);
        if (hasGuild)
        {
            guild.UnionRelation = 0;
            guildPacket.Add(&guild, sizeof(guild));
            SendFrames(o.m_Index, guildPacket);
        }
        gMomentShownToSelf.Raise(o);
        for (int i = 0; i < length; ++i)
        {
            const VIEWPORT_ENTRY& w = o.WatcherList[i];
            if (w.state == VIEWPORT_FREE || w.type != OBJ_USER || !gObjIndexInRange(w.index))
                continue;
            SendFrames(w.index, shape ? own.shapes : own.players);
            if (hasGuild)
                SendFrames(w.index, guildPacket);
        }
        gMomentShownToWatchers.Raise(o);
        return;
    }
    CreatePackets one;
    AddMonsterRecord(one.monsters, one.summons, o, nullptr, true);
    const ViewportPacket& packet = one.summons.Empty() ? one.monsters : one.summons;
    for (int i = 0; i < length; ++i)
    {
        const VIEWPORT_ENTRY& w = o.WatcherList[i];
        if (w.state == VIEWPORT_FREE || w.type != OBJ_USER || !gObjIndexInRange(w.index))
            continue;
        SendFrames(w.index, packet);
    }
}

void gObjSendDisappearToViewers(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->WatcherList == nullptr)
        return;
    const uint8_t frame[6] = {0xC1, 0x06, 0x14, 0x01, static_cast<uint8_t>((lpObj->m_Index >> 8) & 0xFF),
                              static_cast<uint8_t>(lpObj->m_Index & 0xFF)};
    const int length = gObjViewportLength(*lpObj);
    for (int i = 0; i < length; ++i)
    {
        const VIEWPORT_ENTRY& w = lpObj->WatcherList[i];
        if (w.state != VIEWPORT_FREE && w.type == OBJ_USER && gObjIndexInRange(w.index))
            ClientPacketSend(w.index, frame, sizeof(frame));
    }
}

namespace
{
// The used entry of another object's list (within that object's length) that names the object, or nullptr.
VIEWPORT_ENTRY* EntryNaming(VIEWPORT_ENTRY* list, const OBJECT_DATA& owner, const OBJECT_DATA& o)
{
    const int length = gObjViewportLength(owner);
    for (int k = 0; k < length; ++k)
    {
        VIEWPORT_ENTRY& e = list[k];
        if (e.state != VIEWPORT_FREE && e.index == o.m_Index && e.type == o.Type)
            return &e;
    }
    return nullptr;
}

// The objects a used entry of the object's list names (map items left out).
template <class Visit>
void ForEachListed(const VIEWPORT_ENTRY* list, const OBJECT_DATA& o, Visit&& visit)
{
    const int length = gObjViewportLength(o);
    for (int i = 0; i < length; ++i)
    {
        const VIEWPORT_ENTRY& e = list[i];
        if (e.state != VIEWPORT_FREE && e.type != VIEWPORT_KIND_MAP_ITEM && gObjIndexInRange(e.index))
            visit(gObj[e.index]);
    }
}
} // namespace

void gObjRemoveFromOthersViewports(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->SightList == nullptr || lpObj->WatcherList == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    if (o.Connected == PLAYER_PLAYING)
    {
        ForEachListed(o.WatcherList, o, [&o](OBJECT_DATA& watcher) {
            if (VIEWPORT_ENTRY* s = EntryNaming(watcher.SightList, watcher, o))
                s->state = VIEWPORT_DESTROY;
            if (VIEWPORT_ENTRY* w = EntryNaming(watcher.WatcherList, watcher, o))
                FreeEntry(*w, watcher.WatcherCount);
        });
        // Sight is not symmetric: what he saw without being seen back holds him among its watchers as well, and
        // until its next pass would send his slot's next connection its frames.
        ForEachListed(o.SightList, o, [&o](OBJECT_DATA& seen) {
            if (VIEWPORT_ENTRY* w = EntryNaming(seen.WatcherList, seen, o))
                FreeEntry(*w, seen.WatcherCount);
        });
    }
    gObjResetViewportLists(lpObj);
}

void gObjResetViewportLists(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    for (VIEWPORT_ENTRY* list : {lpObj->SightList, lpObj->WatcherList})
    {
        if (list == nullptr)
            continue;
        for (int i = 0; i < MAX_VIEWPORT; ++i)
        {
            list[i].state = VIEWPORT_FREE;
            list[i].index = -1;
        }
    }
    lpObj->SightCount = 0;
    lpObj->WatcherCount = 0;
}

void gObjClearSightList(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->SightList == nullptr)
        return;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
    {
        lpObj->SightList[i].state = VIEWPORT_FREE;
        lpObj->SightList[i].index = -1;
    }
    lpObj->SightCount = 0;
}

int gObjIsInViewport(int index, int other)
{
    if (!gObjIndexInRange(index) || !gObjIndexInRange(other))
        return 0;
    const OBJECT_DATA& o = gObj[index];
    if (o.m_Index == gObj[other].m_Index)
        return 1;
    const int length = gObjViewportLength(o);
    for (const VIEWPORT_ENTRY* list : {o.SightList, o.WatcherList})
    {
        if (list == nullptr)
            continue;
        for (int i = 0; i < length; ++i)
            if (list[i].state != VIEWPORT_FREE && list[i].index == other)
                return 1;
    }
    return 0;
}

void ClientPacketSendToSelfAndWatchers(OBJECT_DATA& o, const void* frame, int length)
{
    if (o.Type == OBJ_USER)
        ClientPacketSend(o.m_Index, frame, length);
    if (o.WatcherList == nullptr)
        return;
    const int entries = gObjViewportLength(o);
    const auto watcher = [&o](int k)
    {
        const VIEWPORT_ENTRY& w = o.WatcherList[k];
        return w.state != VIEWPORT_FREE && w.type == OBJ_USER ? int{w.index} : -1;
    };
    for (int i = 0; i < entries; ++i)
    {
        ReadAheadClientSends(i, entries, watcher);
        const VIEWPORT_ENTRY& w = o.WatcherList[i];
        if (w.state != VIEWPORT_FREE && w.type == OBJ_USER && gObjIndexInRange(w.index))
            ClientPacketSend(w.index, frame, length);
    }
}

int gObjViewportLiveItemCount()
{
    int count = 0;
    for (const MapClass& map : MapC)
        for (const CMapItem& item : map.m_Item)
            if (!item.IsFree() && item.Live == 1 &&
                (item.State == MAP_ITEM_STATE_NEW || item.State == MAP_ITEM_STATE_SHOWN))
                ++count;
    return count;
}
