#include "world/events/world/raklion_selupan.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/events/world/raklion.h"
#include "world/base/config_read.h"
#include "world/monsters/monster_actions.h"
#include "world/objects/monster_hit_damage.h"
#include "world/monsters/monster_skill.h"
#include "world/monsters/raklion_monster_mng.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"
#include "world/data/skills/magic_inf.h"

#include <algorithm>

namespace
{
constexpr int kBossClass = 459;
constexpr int kBossMap = 58;
constexpr int kTextWinner = 307;

struct SkillRow
{
    const char* name;
    int kind;
    int slot;
    bool onBoss;  // cast on the boss itself
    int shown;    // the skill number handed with the cast, -1 none
};
// The nine skills of the boss with the unit of class 459 each one uses.
constexpr SkillRow kSkills[RAKLION_SKILLS] = {
    {"FirstSkill", 31, 0, false, 253}, {"PoisonAttack", 1, 1, false, 250}, {"IceStorm", 1, 2, false, 251},
    {"IceStrike", 1, 3, false, 252},   {"SummonMonster", 30, 4, true, -1}, {"Heal", 20, 5, true, -1},
    {"Freeze", 1, 6, false, -1},       {"Teleport", 1, 7, false, -1},      {"Invincibility", 10, 8, true, -1},
};

// Which skills each pattern may choose (skill 0 is only the first skill of a fight).
constexpr uint8_t kPatternSkills[RAKLION_PATTERNS][RAKLION_SKILLS] = {
    {0, 1, 1, 1, 0, 0, 0, 1, 0}, {0, 1, 1, 1, 0, 0, 1, 1, 0}, {0, 1, 1, 1, 0, 0, 1, 1, 0},
    {0, 1, 1, 1, 0, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 1, 1, 1, 0},
    {0, 1, 1, 1, 1, 1, 1, 1, 1},
};

constexpr const char* kPatternNames[RAKLION_PATTERNS] = {"PATTERN_1", "PATTERN_2", "PATTERN_3", "PATTERN_4",
                                                          "PATTERN_5", "PATTERN_6", "PATTERN_7"};

bool IsSummon(const OBJECT_DATA& o)
{
    return o.MapNumber == kBossMap && (o.Class == 457 || o.Class == 458);
}

// The boss cannot act while it is being teleported or dying.
bool Busy(const OBJECT_DATA& boss)
{
    return boss.Teleport != 0 || (boss.STATE & OBJ_STATE_DYING) != 0;
}

// A monster slot of map 58, cleared, as the boss and its summons take one.
int TakeSlot()
{
    const int index = gObjAddMonster(kBossMap);
    if (index < 0)
        gLog.LogAdd("[RAKLION] CreateSelupan error");
    return index;
}
}

int CRaklionSelupan::InitSelupanIndex()
{
    for (int i = 0; gObj != nullptr && i < gConfigread.MonsterCount; ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Class == kBossClass)
            ObjIndex = i;
    if (ObjIndex == -1)
        gLog.LogAdd("[Raklion][InitSelupanIndex] error : SelupanObjIndex(%d)", ObjIndex);
    return ObjIndex;
}

void CRaklionSelupan::CreateSelupan()
{
    int row = -1;
    for (int i = 0; i < g_RaklionMonsterMng.Count; ++i)
        if (g_RaklionMonsterMng.Records[static_cast<size_t>(i)].Index == kBossClass)
            row = i;
    const int index = row < 0 ? -1 : TakeSlot();
    if (index < 0)
    {
        if (row < 0)
            gLog.LogAdd("[RAKLION] CreateSelupan error");
        return;
    }
    OBJECT_DATA& o = gObj[index];
    if (g_RaklionMonsterMng.PlaceMonster(index, row) == 0 || gObjInitMonsterByClass(index, kBossClass) == 0)
    {
        gObjDel(index);
        gLog.LogAdd("[RAKLION] CreateSelupan error");
        return;
    }
    gObjMonsterHitDamageReset(&o);
    o.DieRegen = 0;
    o.STATE = OBJ_STATE_CREATED;
    ObjIndex = index;
    gLog.LogAdd("[RAKLION] Create Selupan : X (%d) / Y(%d)", o.X.Value(), o.Y.Value());
    for (int i = 0; i < ObjectTableCount(); ++i)
    {
        if (gObj[i].MapNumber != kBossMap || gObj[i].Connected < PLAYER_CONNECTED)
            continue;
        gObjStateSetCreate(i);
        gObjViewportScanRemove(i);
        gObjViewportScanAdd(i);
        gObjViewportListProtocol(i);
    }
    gObjStateSetProcess();
    BaseDamageMin = o.DamageMin;
    BaseDamageMax = o.DamageMax;
}

void CRaklionSelupan::RespawnSummons()
{
    for (int i = 0; gObj != nullptr && i < gConfigread.MonsterCount; ++i)
    {
        const OBJECT_DATA& old = gObj[i];
        if (!IsSummon(old) || (old.Connected == PLAYER_PLAYING && old.DieRegen == 0 && old.Live != 0))
            continue;
        const int row = old.PosNum;
        const int cls = old.Class;
        gObjResetRecord(i);
        gObjDel(i);
        const int index = TakeSlot();
        if (index < 0)
            return;
        OBJECT_DATA& o = gObj[index];
        if (g_RaklionMonsterMng.PlaceMonster(index, row) == 0 || gObjInitMonsterByClass(index, cls) == 0)
        {
            gObjDel(index);
            continue;
        }
        o.Live = 1;
        o.DieRegen = 0;
        gLog.LogAdd("[RAKLION] Summoned Monster : %s => X-(%d) Y-(%d)", o.Name, o.X.Value(), o.Y.Value());
    }
}

void CRaklionSelupan::DeleteSummonMonster()
{
    for (int i = 0; gObj != nullptr && i < gConfigread.MonsterCount; ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (!IsSummon(o) || o.Connected == PLAYER_EMPTY)
            continue;
        gObjSendDisappearToViewers(&o);
        gObjRemoveFromOthersViewports(&o);
        gObjDel(i);
        o.Live = 0;
        o.DieRegen = 1;
    }
    gLog.LogAdd("[ RAKLION ] [ DeleteSummonMonster ] Delete All SummonMonster");
}

void CRaklionSelupan::BerserkCancel()
{
    if (!gObjIndexInRange(InitSelupanIndex()))
        return;
    OBJECT_DATA& o = gObj[ObjIndex];
    o.DamageMin = BaseDamageMin;
    o.DamageMax = BaseDamageMax;
    gLog.LogAdd("[ RAKLION ][ Berserk Cancel ] MinDamage(%d) Damage(%d~%d)", BaseDamageMin, o.DamageMin, o.DamageMax);
}

void CRaklionSelupan::Berserk(int level)
{
    if (!gObjIndexInRange(InitSelupanIndex()))
        return;
    OBJECT_DATA& o = gObj[ObjIndex];
    TMonsterSkillManager::UserMonsterSkill(ObjIndex, ObjIndex, 1, 9);
    BerserkLevel = level;
    const int v = o.ElementAttackMod;
    o.DamageMin = BaseDamageMin + level * v;
    o.DamageMax = BaseDamageMax + level * v;
    gLog.LogAdd("[ RAKLION ][ Berserk%d ] Skill Using : Index(%d) Damage(%d~%d)", level, ObjIndex, o.DamageMin,
                o.DamageMax);
}

int CRaklionSelupan::Target()
{
    if (!gObjIndexInRange(ObjIndex))
        return -1;
    OBJECT_DATA& o = gObj[ObjIndex];
    if (gObjIndexInRange(o.TargetNumber))
        return o.TargetNumber;
    const int nearest = gObjMonsterFindNearestTarget(&o, OBJ_USER);
    return gObjIndexInRange(nearest) ? nearest : -1;
}

void CRaklionSelupan::SetSelupanSkillDelay(int delay)
{
    if (delay < 0 || delay > RAKLION_MAX_SKILL_DELAY)
    {
        gLog.LogAdd("[ RAKLION ][ SetSelupanSkillDelay ] SkillDelay error : Delay(%d)", delay);
        return;
    }
    SkillDelay = delay;
}

int CRaklionSelupan::GetSelupanSkillDelay() const
{
    // Above the limit the boss waits the longest allowed delay: an unsigned -1 would stop it for good.
    if (SkillDelay > RAKLION_MAX_SKILL_DELAY)
    {
        gLog.LogAdd("[ RAKLION ][ GetSelupanSkillDelay ] SkillDelay error : Delay(%d)", SkillDelay);
        return RAKLION_MAX_SKILL_DELAY;
    }
    return SkillDelay;
}

CRaklionBattleOfSelupan::CRaklionBattleOfSelupan()
{
    ResetBattle();
}

void CRaklionBattleOfSelupan::ResetBattle()
{
    SkillDelay = 0;
    LastSkillTick = 0;
    FirstSkillDone = 0;
    for (int p = 0; p < RAKLION_PATTERNS; ++p)
        for (int s = 0; s < RAKLION_SKILLS; ++s)
            PatternSkills[static_cast<size_t>(p)][static_cast<size_t>(s)] = kPatternSkills[p][s];
    Success = 0;
    DetailState = RAKLION_BATTLE_NONE;
}

void CRaklionBattleOfSelupan::SetPatternCondition(int pattern, int value)
{
    if (pattern >= 0 && pattern < RAKLION_PATTERNS)
        LifeConditions[static_cast<size_t>(pattern)] = value;
}

void CRaklionBattleOfSelupan::Announce()
{
    g_RaklionUtil.NotifyRaklionState(RAKLION_BATTLE_CHANGE, DetailState);
}

void CRaklionBattleOfSelupan::SetState_STANDBY()
{
    gLog.LogAdd("[ RAKLION ][ BattleOfSelupan ] State(%d) -> STANDBY", DetailState);
    Selupan.CreateSelupan();
    Selupan.BerserkCancel();
    DetailState = RAKLION_BATTLE_STANDBY;
    Announce();
}

void CRaklionBattleOfSelupan::CheckLifePattern()
{
    const int boss = Selupan.InitSelupanIndex();
    if (!gObjIndexInRange(boss) || gObj[boss].DieRegen != 0)
        return;
    OBJECT_DATA& o = gObj[boss];
    const int maximum = static_cast<int>(o.MaxLife + o.AddLife);
    if (maximum <= 0)
    {
        gLog.LogAdd("[RAKLION] SelupanMAXLife error : Index(%d), MaxLife(%d)", boss, maximum);
        return;
    }
    const int life = static_cast<int>(o.Life);
    const int percent = static_cast<int>(static_cast<uint32_t>(life) * 100u / static_cast<uint32_t>(maximum));
    if (percent < 0)
    {
        gLog.LogAdd("[RAKLION] SelupanLifePercent error : Index(%d), MaxLife(%d)", boss, maximum);
        return;
    }
    const uint64_t now = GetTickCount64();
    if (FirstSkillDone == 0)
    {
        if (!Busy(o))
        {
            UseSkill(0);
            LastSkillTick = now;
            SkillDelay = static_cast<uint64_t>(Selupan.GetSelupanSkillDelay());
        }
        FirstSkillDone = 1;
        return;
    }
    int pattern = 0;
    for (int k = 1; k <= RAKLION_PATTERNS && pattern == 0; ++k)
        if (percent > LifeConditions[static_cast<size_t>(k - 1)])
            pattern = k;
    if (pattern == 0 || DetailState == RAKLION_BATTLE_STANDBY + pattern || now - LastSkillTick < SkillDelay)
        return;
    EnterPattern(pattern, life);
}

void CRaklionBattleOfSelupan::EnterPattern(int pattern, int life)
{
    gLog.LogAdd("[ RAKLION ][ BattleOfSelupan ] State(%d) -> %s // Life(%d/4800000)", DetailState,
                kPatternNames[pattern - 1], life);
    DetailState = RAKLION_BATTLE_STANDBY + pattern;
    Announce();
    switch (pattern)
    {
    case 1:
        Selupan.BerserkCancel();
        break;
    case 2:
        Selupan.Berserk(1);
        break;
    case 3:
        Selupan.Berserk(2);
        break;
    case 4:
        if (Selupan.BerserkLevel != 2)
            Selupan.Berserk(2);
        break;
    case 5:
        Selupan.Berserk(3);
        break;
    case 6:
        Selupan.Berserk(4);
        break;
    default:
        if (Selupan.BerserkLevel != 4)
            Selupan.Berserk(4);
        break;
    }
}

void CRaklionBattleOfSelupan::Run()
{
    const int boss = Selupan.InitSelupanIndex();
    if (!gObjIndexInRange(boss))
        return;
    const uint64_t now = GetTickCount64();
    const bool due = now - LastSkillTick >= SkillDelay;
    if (static_cast<int>(gObj[boss].Life) == 0 && DetailState != RAKLION_BATTLE_DIE)
    {
        if (due)
            SetState_DIE();
        return;
    }
    if (!due || DetailState < RAKLION_BATTLE_PATTERN_1 || DetailState > RAKLION_BATTLE_PATTERN_7)
        return;
    const auto& allowed = PatternSkills[static_cast<size_t>(DetailState - RAKLION_BATTLE_PATTERN_1)];
    // the draw below ends only on a skill the pattern allows
    if (std::none_of(allowed.begin(), allowed.end(), [](uint8_t on) { return on != 0; }))
        return;
    int skill = 0;
    do
        skill = platform::rand() % RAKLION_SKILLS;
    while (allowed[static_cast<size_t>(skill)] == 0);
    UseSkill(skill);
}

void CRaklionBattleOfSelupan::UseSkill(int skill)
{
    const int boss = Selupan.ObjIndex;
    if (!gObjIndexInRange(boss) || skill < 0 || skill >= RAKLION_SKILLS || Busy(gObj[boss]))
        return;
    const SkillRow& row = kSkills[skill];
    const int target = row.onBoss ? boss : Selupan.Target();
    int kind = row.kind;
    int slot = row.slot;
    int on = target;
    if (target < 0)
    {
        // Without a target the attacks turn into the boss's own teleport.
        on = boss;
        if (skill >= 1 && skill <= 3)
            kind = 1, slot = 7;
        else if (skill == 6)
            slot = 7;
    }
    CMagicInf shown;
    if (row.shown >= 0 && slot == row.slot)
    {
        shown.m_Skill = row.shown;
        TMonsterSkillManager::UserMonsterSkill(boss, on, kind, slot, &shown);
    }
    else
        TMonsterSkillManager::UserMonsterSkill(boss, on, kind, slot);
    gLog.LogAdd("[ RAKLION ][ %s ] Skill Using : Index(%d) %s", row.name, boss, gObj[boss].Name);
    if (skill == 4)
        Selupan.RespawnSummons();
    LastSkillTick = GetTickCount64();
    SkillDelay = static_cast<uint64_t>(Selupan.GetSelupanSkillDelay());
}

void CRaklionBattleOfSelupan::SetState_DIE()
{
    gLog.LogAdd("[ RAKLION ][ BattleOfSelupan ] State(%d) -> DIE", DetailState);
    Selupan.BerserkCancel();
    CRaklionSelupan::DeleteSummonMonster();
    const int boss = Selupan.ObjIndex;
    int winner = -1;
    if (gObjIndexInRange(boss) && gObj[boss].HitDamage != nullptr)
    {
        int best = -1;
        for (int i = 0; i < MAX_HIT_DAMAGE; ++i)
        {
            const HitDamageEntry& e = gObj[boss].HitDamage[i];
            if (e.Index >= 0 && gObjIndexInRange(e.Index) && gObj[e.Index].Type == OBJ_USER && e.Damage > best)
            {
                best = e.Damage;
                winner = e.Index;
            }
        }
    }
    if (winner < 0)
        winner = Selupan.Target();
    if (gObjIndexInRange(winner))
        g_RaklionUtil.NoticeToAllUsers(kTextWinner, gObj[winner].Name);
    const std::tm now = platform::LocalNow();
    int ordinal = 0;
    for (const int index : CRaklionBattleUserMng::Users())
    {
        if (!gObjIndexInRange(index))
            continue;
        gLog.LogAdd("[Raklion][SelupanDie] %d/%d/%d %d:%d:%d %dth Winner : %s (%s)", now.tm_year + 1900,
                    now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec, ++ordinal, gObj[index].Name,
                    gObj[index].AccountID);
    }
    DetailState = RAKLION_BATTLE_DIE;
    Announce();
}
