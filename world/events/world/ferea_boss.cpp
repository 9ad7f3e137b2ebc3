#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/combat/obj_attack.h"
#include "world/data/moments.h"
#include "world/events/world/boss_zone_common.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/base/client_engine.h"
#include "world/base/random.h"
#include "world/monsters/monster_actions.h"
#include "world/monsters/monster_skill.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_inf.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

FereaBoss g_FereaBoss;

namespace
{
constexpr int kBossClass = 734;
constexpr int kDarkKnightClass = 733;
constexpr int kFirstMinion = 736;
constexpr int kThroneX = 24;
constexpr int kThroneY = 123;
constexpr int kProtectBuffs[2] = {63, 64};
// Two weeks: the roar's buffs last until the dark knight dies.
constexpr int kProtectSeconds = 1209600000;
constexpr uint32_t kMineStepMs = 1000;
constexpr uint32_t kMineDelayMs = 5000;
constexpr COLORREF kRed = RGB(0, 0, 255); // the value 0xFF0000 as the log reads it

template <class Visit> void ForEachMapUser(Visit visit)
{
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER && gObj[i].MapNumber == FEREA_MAP)
            visit(gObj[i]);
}

void RemoveProtectBuffs(OBJECT_DATA& boss)
{
    for (const int buff : kProtectBuffs)
        gObjRemoveBuffEffect(&boss, buff);
}

// A free cell of the box `half` cells around the point; false when none was found.
bool CellAround(int x, int y, int half, int16_t& cx, int16_t& cy)
{
    return GetRandomFreePositionInBox(FEREA_MAP, x - half, y - half, x + half + 1, y + half + 1, cx, cy);
}

// An attack with a fixed damage of percent of the target's current life.
void PercentStrike(OBJECT_DATA& attacker, OBJECT_DATA& target, int percent)
{
    gObjAttack.ResolveAttack(&attacker, &target, nullptr, 0, 0, static_cast<int>(percent * target.Life / 100), 0, 0, 0,
                             0);
}

int ZoneMonsterCount()
{
    int count = 0;
    gObjForEachInPlayInBox(FEREA_MAP, kFereaZoneBox, 0, ObjectFirstUserIndex(), [&](int i) {
        if (gObj[i].Type == OBJ_MONSTER && gObj[i].Live != 0)
            ++count;
    });
    return count;
}

void SendLandMine(int receiver, const FereaLandMine& mine, int32_t state)
{
    uint8_t frame[16] = {0xC1, 16, 0xF9, 0x10};
    const int32_t values[3] = {mine.X, mine.Y, state};
    for (int k = 0; k < 3; ++k)
        for (int b = 0; b < 4; ++b)
            frame[4 + k * 4 + b] = static_cast<uint8_t>(static_cast<uint32_t>(values[k]) >> (8 * b));
    ClientPacketSend(receiver, frame, sizeof frame);
}
}

void FereaWarpObject(int index, int x, int y)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const uint8_t hi = static_cast<uint8_t>(index >> 8);
    const uint8_t lo = static_cast<uint8_t>(index & 0xFF);
    const uint8_t show[9] = {0xC3, 9, 0x19, hi, lo, 0, 6, hi, lo};
    ForEachWatchingUser(o, [&](OBJECT_DATA& u) { ClientPacketSend(u.m_Index, show, sizeof show); });
    gLog.LogAdd("[%s] Warp [%d,%d] -> [%d,%d]", o.Name, o.X.Value(), o.Y.Value(), x, y);
    gObjTeleportOnMap(index, x, y);
    o.ActionFlags &= ~(MONSTER_ACT_ATTACKING | MONSTER_ACT_MOVING);
    o.TargetNumber = -1;
}

void FereaBoss::Reset()
{
    *this = FereaBoss();
}

bool FereaBoss::ActionTick(int bossIndex)
{
    OBJECT_DATA& boss = gObj[bossIndex];
    if (gObjHasBuffEffect(&boss, kProtectBuffs[0]))
    {
        if (boss.WatcherCount > 0 || g_FereaBossZone.IsAnyUserInZone())
            RecoverLife(boss);
        else
        {
            RemoveProtectBuffs(boss);
            g_FereaBossZone.CrystalBallRegenTime();
            if (boss.Connected == PLAYER_PLAYING && boss.Class == kBossClass)
                gObjDel(bossIndex);
        }
        return true;
    }
    return ProcLandMines(boss) || Protected == 1;
}

void FereaBoss::Attack(int bossIndex, int targetIndex)
{
    if (!PlayingObject(targetIndex))
        return;
    OBJECT_DATA& boss = gObj[bossIndex];
    OBJECT_DATA& target = gObj[targetIndex];
    if (!InFereaZoneBox(target.X, target.Y) || target.MapNumber != FEREA_MAP)
    {
        gLog.LogAdd("[FereaBoss][Attack] Outside FereaBossZone %s/%d", target.Name, targetIndex);
        return;
    }
    if (gObjCalDistance(&boss, &target) <= 3 || platform::rand() % 100 < 40)
    {
        CMagicInf skill;
        skill.Fill(55, 1);
        GCMagicAttackSend(&boss, 55, targetIndex, 1);
        gObjAttack.ResolveAttack(&boss, &target, &skill, 0, 0, 0, 0, 0, 0, 0);
        GCMonsterSkillSend(&boss, &target, 112);
    }
    TMonsterSkillManager::UserMonsterSkill(bossIndex, targetIndex, 0);
}

int FereaBoss::GetSkillChoiceCount(int bossIndex)
{
    FereaBoss& r = g_FereaBoss;
    const OBJECT_DATA& boss = gObj[bossIndex];
    const auto p = static_cast<uint8_t>(LifePercentOf(boss));
    struct Band
    {
        int low, high, phase;
    };
    static constexpr Band kBands[] = {{61, 100, 1}, {31, 60, 2}, {21, 30, 3}, {11, 20, 4}, {0, 10, 5}};
    int phase = 0;
    for (const Band& b : kBands)
        if (p >= b.low && p <= b.high)
            phase = b.phase;
    const int result = phase >= 3 && r.PhaseChanged == 1 ? 3 : 2;
    r.m_iMineCnt = phase;
    if (phase != r.LifePhase)
    {
        r.LifePhase = phase;
        r.PhaseChanged = 1;
    }
    return result;
}

void FereaBoss::StartLandMines()
{
    std::fill(std::begin(Mines), std::end(Mines), FereaLandMine{});
    MinesActive = 1;
    MineStepStamp = GetTickCount() + kMineDelayMs;
}

bool FereaBoss::ProcLandMines(OBJECT_DATA& boss)
{
    if (MinesActive == 0)
        return false;
    const uint32_t now = GetTickCount();
    // A stamp still ahead counts as not passed.
    if (static_cast<int32_t>(now - MineStepStamp) < static_cast<int32_t>(kMineStepMs))
        return true;
    // A phase that gives no mine (life above the maximum) would leave the run, and the boss, waiting for ever.
    if (m_iMineCnt <= 0)
    {
        MinesActive = 0;
        MineStepStamp = 0;
        return false;
    }
    for (int i = 0; i < 5; ++i)
        if (Mines[i].Active != 0 && Mines[i].Steps == 3)
            ExplodeLandMine(i);
    BuriedLandMines(boss);
    SendLandMines();
    MineStepStamp = now;
    return true;
}

void FereaBoss::BuriedLandMines(OBJECT_DATA& boss)
{
    if (MinesActive == 0 || m_iPosCnt >= m_iMineCnt)
        return;
    if (m_iPosCnt >= 5)
    {
        gLog.LogAdd("[FereaBoss][Error] m_iMineCnt:%d m_iPosCnt:%d", m_iMineCnt, m_iPosCnt);
        gLog.LogAddColor(kRed, "[FereaBoss][Error][LandMines] Error!!! over mine count m_iMineCnt:%d m_iPosCnt:%d",
                         m_iMineCnt, m_iPosCnt);
        m_iPosCnt = 5;
        return;
    }
    std::vector<int> candidates;
    ForEachWatchingUser(boss, [&](OBJECT_DATA& u) {
        if (candidates.size() < 74 && gObjCalDistance(&boss, &u) <= 9)
            candidates.push_back(u.m_Index);
    });
    int16_t x = boss.X;
    int16_t y = boss.Y;
    const auto aroundBoss = [&](int which) {
        if (!CellAround(boss.X, boss.Y, 4, x, y))
        {
            x = boss.X;
            y = boss.Y;
            gLog.LogAdd("[FereaBoss][BuriedLandMines] GetBoxPosition #%d FAIL!!! %s %d", which, __FILE__, __LINE__);
        }
    };
    if (candidates.empty())
        aroundBoss(2);
    else
    {
        int accepted = -1;
        int last = -1;
        for (size_t t = 0; t < candidates.size() && accepted < 0; ++t)
        {
            last = candidates[static_cast<size_t>(platform::rand()) % candidates.size()];
            if (PlayingObject(last))
                accepted = last;
        }
        if (accepted >= 0 && InFereaZoneBox(gObj[accepted].X, gObj[accepted].Y))
        {
            x = gObj[accepted].X;
            y = gObj[accepted].Y;
        }
        else
        {
            aroundBoss(1);
            gLog.LogAdd("[FereaBoss][Error][BuriedLandMines] Error!!! %s/%d Pos: %d/%d bSelTar:%d", gObj[last].Name, last,
                        x, y, accepted >= 0 ? 1 : 0);
        }
    }
    Mines[m_iPosCnt] = FereaLandMine{boss.m_Index, x, y, 0, 1};
    ++m_iPosCnt;
}

void FereaBoss::SendLandMines()
{
    ForEachMapUser([&](OBJECT_DATA& u) {
        for (const FereaLandMine& mine : Mines)
            if (mine.Active != 0 && gObjIsInSight(u.m_Index, mine.X, mine.Y) == 1)
                SendLandMine(u.m_Index, mine, 1);
    });
    for (FereaLandMine& mine : Mines)
        if (mine.Active != 0)
            ++mine.Steps;
}

void FereaBoss::ExplodeLandMine(int i)
{
    const FereaLandMine mine = Mines[i];
    const int damagePercent = g_FereaBossZone.LandMineDamagePercent;
    ForEachMapUser([&](OBJECT_DATA& u) {
        if (gObjIsInSight(u.m_Index, mine.X, mine.Y) == 1)
            SendLandMine(u.m_Index, mine, 2);
        if (std::abs(u.X - mine.X) <= 2 && std::abs(u.Y - mine.Y) <= 2 && PlayingObject(mine.Owner))
            PercentStrike(gObj[mine.Owner], u, damagePercent);
    });
    ++Exploded;
    Mines[i] = FereaLandMine{};
    if (Exploded < m_iMineCnt)
        return;
    std::fill(std::begin(Mines), std::end(Mines), FereaLandMine{});
    MinesActive = 0;
    m_iMineCnt = m_iPosCnt = Exploded = 0;
    MineStepStamp = 0;
}

void FereaBoss::SkillWhirlWind(int bossIndex, int targetIndex)
{
    if (!gObjIndexInRange(bossIndex) || !gObjIndexInRange(targetIndex))
        return;
    OBJECT_DATA& boss = gObj[bossIndex];
    const OBJECT_DATA& target = gObj[targetIndex];
    boss.MoveTargetX = target.X;
    boss.MoveTargetY = target.Y;
    if (IsValidMapNumber(boss.MapNumber))
    {
        MapC[boss.MapNumber].ClearOccupiedFlag(boss.X, boss.Y);
        MapC[boss.MapNumber].SetOccupiedFlag(target.X, target.Y);
    }
    boss.Dir = target.Dir;
    boss.PathCount = 0;
    boss.PathCur = 0;
    boss.PathWalking = 0;
    const uint8_t position[5] = {0xC1, 5, 0x10, static_cast<uint8_t>(target.X), static_cast<uint8_t>(target.Y)};
    gMomentPositionSetAsked.Raise(position, sizeof position, bossIndex);
    const int distance = g_FereaBossZone.WhirlWindDistance;
    const int percent = g_FereaBossZone.WhirlWindDamagePercent;
    ForEachWatchingUser(boss, [&](OBJECT_DATA& u) {
        if (gObjCalDistance(&boss, &u) <= distance)
            PercentStrike(boss, u, percent);
    });
}

void FereaBoss::PrepareRoar()
{
    Protected = 1;
    PhaseChanged = 0;
}

void FereaBoss::SkillRoar(int bossIndex)
{
    if (!gObjIndexInRange(bossIndex))
        return;
    OBJECT_DATA& boss = gObj[bossIndex];
    RoarCount = 0;
    ForEachWatchingUser(boss, [&](OBJECT_DATA& u) {
        if (gObjCalDistance(&boss, &u) > g_FereaBossZone.RoarDistance)
            return;
        ++RoarCount;
        GCManaSend(u.m_Index, static_cast<int>(u.Mana), REFILL_CURRENT, 0, u.BP);
    });
    RoarCount = std::max(RoarCount, 1);
    for (const int buff : kProtectBuffs)
        if (gObjCanReceiveBuff(&boss, buff))
            gObjAddBuffEffect(&boss, buff, 0, 0, 0, 0, kProtectSeconds, 0, -1);
    BossIndex = bossIndex;
    SummonDarkNight();
    FereaWarpObject(bossIndex, kThroneX, kThroneY);
    boss.ActionFlags = 0;
    boss.Dir = 3;
    BossIndex = bossIndex;
    Protected = 1;
}

void FereaBoss::SummonDarkNight()
{
    if (!PlayingObject(BossIndex))
        return;
    const OBJECT_DATA& boss = gObj[BossIndex];
    const int index =
        g_FereaBossZone.AddZoneMonster(kDarkKnightClass, boss.X - 3, boss.Y - 3, boss.X + 3, boss.Y + 3, 6);
    if (index < 0)
    {
        gLog.LogAdd("[FereaBoss][SummonDarkNight] AddMonster fail!! [INDEX]:%d", kDarkKnightClass);
        return;
    }
    gLog.LogAdd("[FereaBoss][SummonDarkNight]");
}

void FereaBoss::RecoverLife(OBJECT_DATA& boss)
{
    if (Protected != 1 || boss.Type != OBJ_MONSTER || boss.Life > boss.MaxLife)
        return;
    boss.Life = std::min(boss.MaxLife, boss.Life + static_cast<double>(RoarCount) * g_FereaBossZone.HPRecoveryValue);
    SendLifeToWatchers(boss);
}

void FereaBoss::DarkKnightDie()
{
    Protected = 0;
    if (gObjIndexInRange(BossIndex))
        RemoveProtectBuffs(gObj[BossIndex]);
}

void FereaBoss::TopUpMinions(const OBJECT_DATA& centre, int count, bool gathering)
{
    for (; count < g_FereaBossZone.MaxMonster; ++count)
    {
        const int index = g_FereaBossZone.AddZoneMonster(kFirstMinion + platform::rand() % 3, centre.X - 5,
                                                         centre.Y - 5, centre.X + 5, centre.Y + 5, 6);
        if (index >= 0)
            continue;
        if (gathering)
            gLog.LogAdd("[FereaBossZone][SummonMon] AddMonster fail!! [nIndex]:%d / %s %d", index, __FILE__, __LINE__);
        else
            gLog.LogAdd("[FereaBossZone][SummonMon] AddMonster fail!! [nIndex]:%d", index);
        return;
    }
}

void FereaBoss::MonsterRegen(OBJECT_DATA* boss)
{
    if (boss == nullptr)
        return;
    const int count = ZoneMonsterCount();
    if (count > g_FereaBossZone.MaxMonster)
    {
        gLog.LogAdd("[FereaBoss][Error][MonsterRegen] over max - nMonCnt %d ", count);
        gLog.LogAdd("[FereaBoss][Error][MonsterRegen] error : %s %d", __FILE__, __LINE__);
        return;
    }
    TopUpMinions(*boss, count, false);
}

void FereaBoss::IdleAct(int bossIndex)
{
    OBJECT_DATA& boss = gObj[bossIndex];
    if (boss.MoveRange <= 0 || boss.WatcherCount >= 1)
        return;
    if (g_FereaBossZone.IsAnyUserInZone())
    {
        TeleportToRandomUser(bossIndex);
        return;
    }
    g_FereaBossZone.CrystalBallRegenTime();
    // The reset deleted the boss when it stood inside the zone box.
    if (boss.Connected == PLAYER_PLAYING && boss.Class == kBossClass)
        gObjDel(bossIndex);
}

void FereaBoss::TeleportToRandomUser(int bossIndex)
{
    OBJECT_DATA& boss = gObj[bossIndex];
    if (boss.STATE != OBJ_STATE_PRESENT || boss.Teleport != 0)
        return;
    std::vector<int> users;
    ForEachMapUser([&](OBJECT_DATA& u) {
        if (users.size() < 10 && InFereaZoneBox(u.X, u.Y))
            users.push_back(u.m_Index);
    });
    if (users.empty())
        return;
    const int chosen = users[LargeRandomNext() % users.size()];
    if (!PlayingObject(chosen) || gObj[chosen].MapNumber != FEREA_MAP)
        return;
    OBJECT_DATA& user = gObj[chosen];
    int16_t x = 0;
    int16_t y = 0;
    if (!CellAround(user.X, user.Y, 4, x, y))
        return;
    FereaWarpObject(bossIndex, x, y);
    GatherMinions(user);
}

void FereaBoss::GatherMinions(OBJECT_DATA& user)
{
    int count = 0;
    gObjForEachInPlayInBox(FEREA_MAP, kFereaZoneBox, 0, ObjectFirstUserIndex(), [&](int i) {
        const OBJECT_DATA& o = gObj[i];
        if (o.Live == 0 || o.Class < kFirstMinion || o.Class > kFirstMinion + 2)
            return;
        int16_t x = 0;
        int16_t y = 0;
        if (CellAround(user.X, user.Y, 5, x, y))
            FereaWarpObject(i, x, y);
        ++count;
    });
    if (count > g_FereaBossZone.MaxMonster)
    {
        gLog.LogAdd("[FereaBoss][Error][MonsterRegen] over max - nMonCnt %d ", count);
        return;
    }
    TopUpMinions(user, count, true);
}

namespace
{
// The life of a boss in whole percent of its maximum.
int LifePercent(const OBJECT_DATA& o)
{
    return o.MaxLife > 0 ? static_cast<int>(o.Life * 100 / o.MaxLife) : 0;
}
} // namespace

void FereaBossOnBossHit(OBJECT_DATA& v)
{
    if (v.Class == 734)
    {
        const int percent = LifePercent(v);
        if (percent != 0 && percent / 10 < 9 && percent / 10 != g_FereaBoss.LastRegenDecile)
        {
            g_FereaBoss.LastRegenDecile = percent / 10;
            g_FereaBoss.MonsterRegen(&v);
        }
    }
}

void FereaBossOnEventMessage(OBJECT_DATA& obj, int code, int /*sender*/, int /*parameter*/)
{
    if (code == MONSTER_MSG_FEREA)
        g_FereaBoss.SkillRoar(obj.m_Index);
}
