// What happens when a boss is hit and lives: each boss reacts to the life left (the lord's phases, the crystal
// ball's summons, the ferea boss's minions topped up once per life decile), and the hit is shown as for any
// monster. One table of cases with the marks each step leaves.
#include "tests/world/objects/death_fixture.h"
#include "tests/world/objects/effect_trace.h"

#include "world/events/world/ferea_boss_zone.h"
#include "world/objects/object_death.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
class BossHitOrderTest : public DeathFixture
{
protected:
    static constexpr int kStriker = kFirstUser;

    void SetUp() override
    {
        DeathFixture::SetUp();
        std::memcpy(phaseLife_, g_FereaBossZone.PhaseLife, sizeof(phaseLife_));
        std::memcpy(summoned_, g_FereaBossZone.PhaseSummoned, sizeof(summoned_));
        decile_ = g_FereaBoss.LastRegenDecile;
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        std::memcpy(g_FereaBossZone.PhaseLife, phaseLife_, sizeof(phaseLife_));
        std::memcpy(g_FereaBossZone.PhaseSummoned, summoned_, sizeof(summoned_));
        g_FereaBoss.LastRegenDecile = decile_;
        DeathFixture::TearDown();
    }

    EffectTrace trace_;
    int32_t phaseLife_[5] = {};
    uint8_t summoned_[5] = {};
    int decile_ = 0;
};

struct Case
{
    const char* name;
    int monsterClass;
    double lifeAfter; // of 1000
    int bossPhase;    // the lord's phase after the hit
    int regenDecile;  // the ferea boss's last decile after the hit
    int summonedPhase; // the crystal ball's phase whose group was summoned, -1 for none
};

TEST_F(BossHitOrderTest, EachBossReactsToTheLifeLeft)
{
    // the hit to the striker, the monster's figures and life, the striker's hunting record: the same each time
    const std::vector<std::string> hitShown = {"client 6: C1 14 DF 00", "client 6: C1 12 FA 05", "client 6: C1 12 FA 05",
                                               "client 6: C1 0E EC 10"};
    const std::vector<Case> cases = {
        {"a plain monster", 14, 400, 0, 9, -1},
        {"the lord at 60 percent", 673, 600, 1, 9, -1},
        {"the lord at 80 percent", 673, 800, 0, 9, -1},
        {"the crystal ball at 40 percent", 735, 400, 0, 9, 2},
        {"the ferea boss at 55 percent", 734, 550, 0, 5, -1},
        {"the ferea boss in the decile it was last topped up at", 734, 950, 0, 9, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_FereaBoss.LastRegenDecile = 9;
        static constexpr int32_t kPhaseLife[5] = {100, 75, 50, 25, 0};
        std::memcpy(g_FereaBossZone.PhaseLife, kPhaseLife, sizeof(kPhaseLife));
        std::memset(g_FereaBossZone.PhaseSummoned, 0, sizeof(g_FereaBossZone.PhaseSummoned));
        OBJECT_DATA& striker = Player(kStriker, "Aldric", 20);
        OBJECT_DATA& boss = Wolf(0, 10, 1000);
        boss.Class = static_cast<uint16_t>(c.monsterClass);
        boss.SightList[0] = {VIEWPORT_KNOWN, static_cast<int16_t>(kStriker), static_cast<uint8_t>(OBJ_USER)};
        boss.WatcherList[0] = boss.SightList[0];
        boss.BossPhase = 0;
        boss.Life = c.lifeAfter;
        trace_.Clear();
        gObjLifeCheck(&boss, &striker, 50, DAMAGE_KIND_NORMAL, 0, 0, 0, 0, 0);
        EXPECT_EQ(trace_.Heads(), hitShown);
        EXPECT_EQ(boss.BossPhase, c.bossPhase);
        EXPECT_EQ(g_FereaBoss.LastRegenDecile, c.regenDecile);
        for (int phase = 0; phase < 5; ++phase)
            EXPECT_EQ(g_FereaBossZone.PhaseSummoned[phase], phase == c.summonedPhase ? 1 : 0) << phase;
    }
}
} // namespace
