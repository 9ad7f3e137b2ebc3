#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/combat/obj_attack.h"
#include "world/events/world/boss_zone_common.h"
#include "world/events/world/nixies_lake.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/random.h"
#include "world/monsters/monster_skill.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_death.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/viewport_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/skills/master_skill_routines.h"
#include "world/objects/buff_operations.h"

#include <algorithm>

CNixiesLakeBoss g_NixiesLakeBoss;

namespace
{
constexpr int kBossClass = 746;
constexpr int kStoneClass = 747;
constexpr int kSlowBuff = 56;
constexpr int kImmuneBuffs[2] = {63, 64};
constexpr int kStoneSkill = 123;
constexpr uint32_t kSkillGapMs = 2000;
constexpr uint32_t kIdleMs = 4000;
constexpr uint32_t kImmuneMs = 180000;
constexpr int kBreathSteps = 12;
constexpr int kBoomWaves = 3;
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Life steps of the one-time triggers, in the order they are tested: safe squares, then knowledge absorb.
constexpr int kSafeSteps[3] = {80, 50, 5};
constexpr int kAbsorbSteps[3] = {90, 30, 10};

struct Area
{
    int x1, y1, x2, y2;
};
constexpr Area kSafeAreas[3] = {{21, 208, 39, 212}, {18, 217, 44, 221}, {23, 225, 36, 230}};

struct Offset
{
    int dx, dy;
};
constexpr Offset kStonePlaces[4][2] = {
    {{-2, 0}, {2, 0}}, {{-1, 1}, {1, -1}}, {{0, 2}, {0, -2}}, {{1, 1}, {-1, -1}}};

CNixiesLakeBoss& R()
{
    return g_NixiesLakeBoss;
}

bool Reached(uint32_t due)
{
    return static_cast<int32_t>(GetTickCount() - due) >= 0;
}

bool InZone(const OBJECT_DATA& o)
{
    return o.MapNumber == NIXIE_MAP && InNixieZoneBox(o.X, o.Y);
}

// Every playing object from the first index on, on map 113 inside the zone box.
template <class Visit> void ForEachInZone(int first, Visit visit)
{
    gObjForEachInPlayInBox(NIXIE_MAP, kNixieZoneBox, first, ObjectTableCount(), [&](int i) { visit(gObj[i]); });
}

template <class Visit> void ForEachZoneUser(Visit visit)
{
    ForEachInZone(ObjectFirstUserIndex(), [&](OBJECT_DATA& o) {
        if (o.Type == OBJ_USER)
            visit(o);
    });
}

bool SeesNobody(const OBJECT_DATA& boss)
{
    if (boss.SightList == nullptr)
        return true;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
        if (boss.SightList[i].state != 0 && gObjIndexInRange(boss.SightList[i].index))
            return false;
    return true;
}

void ToZoneUsers(const uint8_t* frame, int size)
{
    ForEachZoneUser([&](OBJECT_DATA& o) { ClientPacketSend(o.m_Index, frame, size); });
}

// Up to 100 tries of a cell of the box (x2, y2 excluded) that lies in the zone box and is neither wall nor void.
bool GetRandomCellInZone(int x1, int y1, int x2, int y2, int& x, int& y)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const int cx = x2 > x1 ? x1 + static_cast<int>(LargeRandomNext() % static_cast<uint32_t>(x2 - x1)) : x1;
        const int cy = y2 > y1 ? y1 + static_cast<int>(LargeRandomNext() % static_cast<uint32_t>(y2 - y1)) : y1;
        if (InNixieZoneBox(cx, cy) && (MapC[NIXIE_MAP].GetCellAttribute(cx, cy) & MAP_ATTR_BLOCKED) == 0)
        {
            x = cx;
            y = cy;
            return true;
        }
    }
    return false;
}

void SendImmuneState(uint8_t state)
{
    const uint8_t frame[5] = {0xC1, 5, 0x76, 0x08, state};
    ToZoneUsers(frame, sizeof frame);
}

void SendIceBreath(uint8_t state, const OBJECT_DATA* target)
{
    if (R().BreathActive == 0)
        return;
    const int index = target != nullptr ? target->m_Index : 0;
    const uint8_t frame[10] = {0xC1,
                               10,
                               0x76,
                               0x07,
                               state,
                               0,
                               static_cast<uint8_t>(index & 0xFF),
                               static_cast<uint8_t>(index >> 8),
                               static_cast<uint8_t>(target != nullptr ? target->X : 0),
                               static_cast<uint8_t>(target != nullptr ? target->Y : 0)};
    ToZoneUsers(frame, sizeof frame);
}

void SendSafeSquares(uint8_t state, int receiver = -1)
{
    const NixieSquare* s = R().SafeSquares;
    const uint8_t frame[11] = {0xC1, 11, 0x76, 0x06, state, s[0].X, s[0].Y, s[1].X, s[1].Y, s[2].X, s[2].Y};
    if (receiver >= 0)
        ClientPacketSend(receiver, frame, sizeof frame);
    else
        ToZoneUsers(frame, sizeof frame);
}

void SendBoomSquare(int receiver, uint8_t state, const NixieSquare& s)
{
    const uint8_t frame[8] = {0xC1, 8, 0x76, 0x05, state, s.Number, s.X, s.Y};
    ClientPacketSend(receiver, frame, sizeof frame);
}

void RemoveImmuneBuffs(OBJECT_DATA& boss)
{
    for (const int buff : kImmuneBuffs)
        gObjRemoveBuffEffect(&boss, buff);
}

void SkillCure(OBJECT_DATA& boss)
{
    const double before = boss.Life;
    boss.Life = std::min(boss.MaxLife, boss.Life + static_cast<double>(static_cast<int64_t>(boss.Life / 2)));
    gLog.LogAddColor(kBlue, "[NixiesBoss][UseSKill] Cure. Before Life: %d -> After Life: %d", static_cast<int>(before),
                     static_cast<int>(boss.Life));
    if (boss.Type == OBJ_MONSTER)
        SendLifeToWatchers(boss);
}

void DeleteStones()
{
    for (int32_t& stone : R().Stones)
    {
        if (gObjIndexInRange(stone) && gObj[stone].Class == kStoneClass)
            gObjDel(stone);
        stone = -1;
    }
}

// The end of the immune phase once its time ran out or both stones died.
void EndImmuneByTimeOrStones(OBJECT_DATA& boss)
{
    CNixiesLakeBoss& r = R();
    DeleteStones();
    r.ImmuneDue = 0;
    r.StoneCount = 0;
    r.Immune = 0;
    RemoveImmuneBuffs(boss);
    gLog.LogAdd("[NixiesBoss][Immune] End Nix Immune");
    SendImmuneState(0);
}

// Nobody is left in the zone: the boss back to full life and the zone open again.
void EndImmune(OBJECT_DATA& boss)
{
    CNixiesLakeBoss::ResetBossRecord();
    RemoveImmuneBuffs(boss);
    gLog.LogAdd("[NixiesBoss][Immune] End Nix Immune");
    boss.Life = boss.MaxLife;
    g_NixiesLakeBossZone.EntryState = NIXIE_ENTRY_OPEN;
}

void StartImmune(OBJECT_DATA& boss)
{
    R().Immune = 1;
    R().ImmuneDue = GetTickCount() + kImmuneMs;
    for (const int buff : kImmuneBuffs)
        if (gObjCanReceiveBuff(&boss, buff))
            gObjAddBuffEffect(&boss, buff, 0, 0, 0, 0, static_cast<int>(kImmuneMs / 1000), 0, -1);
    gLog.LogAddColor(kBlue, "[NixiesBoss][Immune] Start Nix Immune");
}

int SummonStone(int x1, int y1, int x2, int y2)
{
    const int index = gObjAddMonster(NIXIE_MAP);
    if (index < 0)
    {
        gLog.LogAdd("[NixiesBoss][SummonMon] AddMonster fail!! [INDEX]:%d", kStoneClass);
        return -1;
    }
    int x = 0;
    int y = 0;
    if (!GetRandomCellInZone(x1, y1, x2, y2, x, y))
    {
        gObjDel(index);
        return -1;
    }
    OBJECT_DATA& o = gObj[index];
    o.PosNum = -1;
    o.MapNumber = NIXIE_MAP;
    o.X = o.TX = o.MoveTargetX = static_cast<int16_t>(x);
    o.Y = o.TY = o.MoveTargetY = static_cast<int16_t>(y);
    o.StartX = static_cast<uint8_t>(x);
    o.StartY = static_cast<uint8_t>(y);
    o.Dir = static_cast<uint8_t>(platform::rand() % 8);
    o.RegenOk = 0;
    if (gObjInitMonsterByClass(index, kStoneClass) == 0)
    {
        gObjDel(index);
        return -1;
    }
    o.MoveRange = 60;
    gLog.LogAdd("[NixiesBoss][SummonMonster] MonsterIndex: %d/%s, MapNumber: %d, X: %d, Y: %d, Attr : %d ", kStoneClass,
                o.Name, NIXIE_MAP, x, y, o.ElementNumber);
    return index;
}

bool SummonRestrictStone(OBJECT_DATA& boss)
{
    if (boss.Class != kBossClass)
    {
        gLog.LogAdd("[NixiesBoss][SummonRestrictStrone] AddMonster fail!! [INDEX]:%d", boss.Class);
        return false;
    }
    int first = -1;
    int second = -1;
    for (int attempt = 0; attempt < 4 && second < 0; ++attempt)
    {
        const Offset* pair = kStonePlaces[platform::rand() % 4];
        first = SummonStone(boss.X + pair[0].dx, boss.Y + pair[0].dy, boss.X + pair[0].dx, boss.Y + pair[0].dy);
        if (first < 0)
            continue;
        second = SummonStone(boss.X + pair[1].dx, boss.Y + pair[1].dy, boss.X + pair[1].dx, boss.Y + pair[1].dy);
        if (second < 0)
        {
            gObjDel(first);
            first = -1;
        }
    }
    if (second < 0)
    {
        first = SummonStone(boss.X - 3, boss.Y - 3, boss.X + 3, boss.Y + 3);
        second = first >= 0 ? SummonStone(boss.X - 3, boss.Y - 3, boss.X + 3, boss.Y + 3) : -1;
        if (second < 0)
        {
            if (first >= 0)
                gObjDel(first);
            gLog.LogAdd("[NixiesBoss][SummonRestrictStone] error : %s %d", __FILE__, __LINE__);
            return false;
        }
    }
    R().Stones[0] = first;
    R().Stones[1] = second;
    R().StoneCount = 2;
    GCMonsterSkillSend(&boss, &boss, kStoneSkill);
    gLog.LogAdd("[NixiesBoss][SummonRestrictStone] Create. Index1 : %d, Index2  : %d)", first, second);
    return true;
}

void SetSafeSquares()
{
    R().SafeActive = 1;
    for (int k = 0; k < 3; ++k)
    {
        const Area& a = kSafeAreas[k];
        R().SafeSquares[k].X = static_cast<uint8_t>(a.x1 + platform::rand() % (a.x2 - a.x1));
        R().SafeSquares[k].Y = static_cast<uint8_t>(a.y1 + platform::rand() % (a.y2 - a.y1));
    }
}

void SetIceBoomSquare(OBJECT_DATA& boss)
{
    CNixiesLakeBoss& r = R();
    int picked[5];
    int count = 0;
    ForEachWatchingUser(boss, [&](OBJECT_DATA& u) {
        if (gObjCalDistance(&boss, &u) <= 9)
            picked[count++] = u.m_Index;
        return count < 5;
    });
    for (int n = 0; n < count; ++n)
    {
        if (!PlayingObject(picked[n]))
            continue;
        const OBJECT_DATA& u = gObj[picked[n]];
        int x = u.X;
        int y = u.Y;
        if (!InZone(u))
        {
            if (!GetRandomCellInZone(boss.X - 4, boss.Y - 4, boss.X + 4, boss.Y + 4, x, y))
            {
                x = boss.X;
                y = boss.Y;
                gLog.LogAdd("[NixiesBoss][SetIceBoomSquare] GetBoxPosition #1 FAIL!!! %s %d", __FILE__, __LINE__);
            }
            gLog.LogAdd("[NixiesBoss][Error][SetIceBoomSquare] Error!!! %s/%d Pos: %d/%d ", u.Name, u.m_Index, x, y);
        }
        NixieSquare& s = r.BoomSquares[r.BoomCount];
        s.Number = static_cast<uint8_t>(n);
        s.X = static_cast<uint8_t>(x);
        s.Y = static_cast<uint8_t>(y);
        s.Target = static_cast<int16_t>(u.m_Index);
        ++r.BoomCount;
    }
}

void SendIceBoomSquares()
{
    if (R().BoomPending == 0)
        return;
    ForEachZoneUser([](OBJECT_DATA& u) {
        for (int k = 0; k < R().BoomCount; ++k)
            if (gObjIsInSight(u.m_Index, R().BoomSquares[k].X, R().BoomSquares[k].Y) == 1)
                SendBoomSquare(u.m_Index, 0, R().BoomSquares[k]);
    });
}

// On the square's column, on its row or within 2 cells of it.
bool NearSquare(const OBJECT_DATA& o, const NixieSquare& s)
{
    return o.X == s.X || o.Y == s.Y || mls::CellDistance(o.X, o.Y, s.X, s.Y) <= 2;
}

void ProcIceBreath()
{
    CNixiesLakeBoss& r = R();
    if (++r.BreathStep < kBreathSteps)
        return;
    SendIceBreath(0, nullptr);
    r.BreathActive = 0;
    r.BreathStep = 0;
    r.BoomPending = 1;
}
}

void CNixiesLakeBoss::ResetBossRecord()
{
    const int boss = g_NixiesLakeBossZone.ObjectIndex;
    gObjForEachInPlayInBox(NIXIE_MAP, kNixieZoneBox, 0, ObjectFirstUserIndex(), [&](int i) {
        if (i != boss && gObj[i].Type == OBJ_MONSTER)
            gObjDel(i);
    });
    g_NixiesLakeBoss = CNixiesLakeBoss();
}

bool CNixiesLakeBoss::ProcBoss(int bossIndex)
{
    CNixiesLakeBossZone& zone = g_NixiesLakeBossZone;
    CNixiesLakeBoss& r = R();
    OBJECT_DATA& boss = gObj[bossIndex];
    if (zone.EntryState == NIXIE_ENTRY_OPEN)
    {
        if (zone.IsAnyUserInZone())
            zone.EntryState = NIXIE_ENTRY_TAKEN;
        return true;
    }
    if (zone.EntryState == NIXIE_ENTRY_CLOSED)
        return true;
    if (SeesNobody(boss))
    {
        if (r.IdleDue == 0 || !Reached(r.IdleDue))
            return true;
        if (zone.IsAnyUserInZone())
        {
            if (boss.Life < boss.MaxLife)
                SkillCure(boss);
            r.BreathActive = 0;
            r.BreathStep = -1;
        }
        else
            EndImmune(boss);
        return true;
    }
    r.IdleDue = GetTickCount() + kIdleMs;
    if (r.Immune == 1 && Reached(r.ImmuneDue))
        EndImmuneByTimeOrStones(boss);
    else if (r.ImmuneDue != 0 && r.StoneCount <= 0)
        EndImmuneByTimeOrStones(boss);
    if (r.BreathActive != 0)
    {
        ProcIceBreath();
        return true;
    }
    if (r.BoomPending != 0)
    {
        if (r.BoomSet != 0)
            return true;
        if (!gObjIndexInRange(boss.TargetNumber))
        {
            r.BoomPending = 0;
            return true;
        }
        r.BoomSet = 1;
        SetIceBoomSquare(boss);
        SendIceBoomSquares();
        TMonsterSkillManager::UserMonsterSkill(bossIndex, boss.TargetNumber, 0, 4);
        return true;
    }
    if (r.Immune != 0)
    {
        if (Reached(r.ImmuneSkillDue) && gObjIndexInRange(boss.TargetNumber))
        {
            TMonsterSkillManager::UserMonsterSkill(bossIndex, boss.TargetNumber, 0, 2);
            r.ImmuneSkillDue = GetTickCount() + kSkillGapMs;
        }
        return true;
    }
    return false;
}

void CNixiesLakeBoss::Attack(int bossIndex, int targetIndex)
{
    CNixiesLakeBoss& r = R();
    if (!PlayingObject(targetIndex) || r.SafeActive != 0)
        return;
    OBJECT_DATA& boss = gObj[bossIndex];
    const int p = LifePercentOf(boss);
    for (int k = 0; k < 3; ++k)
    {
        if (r.Triggers[k] == 0 && p <= kSafeSteps[k])
        {
            r.Triggers[k] = 1;
            SetSafeSquares();
            SendSafeSquares(0);
            TMonsterSkillManager::UserMonsterSkill(bossIndex, targetIndex, 0, 5);
            return;
        }
    }
    for (int k = 0; k < 3; ++k)
    {
        if (r.Triggers[3 + k] == 0 && p <= kAbsorbSteps[k])
        {
            r.Triggers[3 + k] = 1;
            if (SummonRestrictStone(boss))
            {
                gLog.LogAdd("[NixiesBoss][UseSKill] KnowledgeAbsorb");
                StartImmune(boss);
                SendImmuneState(1);
                return;
            }
            break;
        }
    }
    if (!Reached(r.SkillDue))
        return;
    r.SkillDue = GetTickCount() + kSkillGapMs;
    TMonsterSkillManager::UserMonsterSkill(bossIndex, targetIndex, 0);
}

void CNixiesLakeBoss::MessageProc(int bossIndex, int /*sender*/, int /*parameter*/)
{
    CNixiesLakeBoss& r = R();
    if (r.BoomSet == 0 || !gObjIndexInRange(bossIndex))
        return;
    OBJECT_DATA& boss = gObj[bossIndex];
    ForEachInZone(gConfigread.MonsterCount, [&](OBJECT_DATA& o) {
        for (int k = 0; k < r.BoomCount; ++k)
        {
            const NixieSquare& s = r.BoomSquares[k];
            if (o.Type == OBJ_USER && gObjIsInSight(o.m_Index, s.X, s.Y) == 1)
                SendBoomSquare(o.m_Index, 1, s);
            if (NearSquare(o, s))
                gObjAttack.ResolveAttack(&boss, &o, nullptr, 0, 0, static_cast<int>(o.Life * 80 / 100), 0, 0, 0, 0);
        }
    });
    ++r.BoomWaves;
    r.BoomSet = 0;
    r.BoomCount = 0;
    std::fill(std::begin(r.BoomSquares), std::end(r.BoomSquares), NixieSquare{});
    if (r.BoomWaves >= kBoomWaves)
    {
        r.BoomPending = 0;
        r.BoomWaves = 0;
    }
}

void CNixiesLakeBoss::ApplyDebuffInstanceDeath(int bossIndex, int /*sender*/)
{
    CNixiesLakeBoss& r = R();
    if (r.SafeActive == 0 || !gObjIndexInRange(bossIndex))
        return;
    OBJECT_DATA& boss = gObj[bossIndex];
    ForEachInZone(gConfigread.MonsterCount, [&](OBJECT_DATA& o) {
        SendSafeSquares(1, o.m_Index);
        const bool safe = std::any_of(std::begin(r.SafeSquares), std::end(r.SafeSquares),
                                      [&](const NixieSquare& s) { return NearSquare(o, s); });
        if (safe)
            return;
        o.Life = 0;
        gObjLifeCheck(&o, &boss, 100, 0, 0, 0, 0, 0, 0);
        gLog.LogAddColor(kBlue, "[NixiesBoss][ApplyDebuff] Instance Death. Target : [%d][%s]", o.m_Index, o.Name);
    });
    r.SafeActive = 0;
}

void CNixiesLakeBoss::SkillIceBreath(int /*bossIndex*/, int targetIndex)
{
    if (!gObjIndexInRange(targetIndex))
        return;
    CNixiesLakeBoss& r = R();
    r.BreathActive = 1;
    r.BreathStep = 0;
    SendIceBreath(1, &gObj[targetIndex]);
    r.BreathStep = 1;
    gLog.LogAdd("[NixiesBoss][UseSKill] IceBreath. Start.  Target: [%d][%s]", targetIndex, gObj[targetIndex].Name);
}

bool CNixiesLakeBoss::IsIceSquarePhase()
{
    return R().SafeActive != 0;
}

void CNixiesLakeBoss::ApplyDebuffMovingSpeedDown(const uint8_t* packet, int /*length*/, int index)
{
    CNixiesLakeBoss& r = R();
    if (r.BreathActive == 0 || !PlayingObject(index) || gObj[index].Type != OBJ_USER)
        return;
    const int bossIndex = packet[4] | (packet[5] << 8);
    OBJECT_DATA& user = gObj[index];
    if (!gObjIndexInRange(bossIndex) || gObj[bossIndex].Class != kBossClass || !InZone(user))
    {
        gLog.LogAdd("[NixiesBoss][ApplyDebuff] hit report refused: object %d is not the boss or [%d][%s] stands "
                    "outside the zone",
                    bossIndex, index, user.Name);
        return;
    }
    OBJECT_DATA& boss = gObj[bossIndex];
    if (!gObjHasBuffEffect(&user, kSlowBuff))
    {
        gObjAddBuffEffect(&user, kSlowBuff, 20, 0, 0, 0, 60, 0, -1);
        gLog.LogAdd("[NixiesBoss][ApplyDebuff] Moving Speed Down. Target : [%d][%s]", index, user.Name);
    }
    gObjAttack.ResolveAttack(&boss, &user, nullptr, 0, 0, 0, 0, 0, 0, 0);
    // The report is shown as this server builds it from what it checked, never as the client's bytes.
    const uint8_t relay[6] = {0xC1, 6, 0x76, 0x10, static_cast<uint8_t>(bossIndex & 0xFF),
                              static_cast<uint8_t>(bossIndex >> 8)};
    ClientPacketSend(index, relay, sizeof relay);
    GCSendToViewportUsers(&user, relay, sizeof relay);
    if (user.Life > 0 && user.Live != 0)
        return;
    const OBJECT_DATA* next = nullptr;
    ForEachWatchingUser(boss, [&](OBJECT_DATA& u) {
        if (u.Live != 0 && u.Life > 0 && gObjCalDistance(&boss, &u) < 16)
        {
            next = &u;
            return false;
        }
        return true;
    });
    if (next == nullptr)
    {
        SendIceBreath(0, nullptr);
        r.BreathActive = 0;
    }
    else
        SendIceBreath(2, next);
}

void CNixiesLakeBoss::RemoveRestrictStone(int stoneIndex)
{
    --R().StoneCount;
    for (int32_t& stone : R().Stones)
        if (stone == stoneIndex)
            stone = -1;
}
