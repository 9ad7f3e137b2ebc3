// The death message of a boss reaches the event the boss belongs to, and only that one: the boss zones log their
// boss's end, the respawning bosses wait for their regen time.
#include "monster_fixture.h"

#include "world/events/world/kundun_event.h"
#include "world/events/world/medusa_event.h"
#include "world/monsters/monster_bosses.h"

#include <array>

namespace
{
const std::array<const char*, 6> kBossLogs = {
    "FEREA BOSS ZONE:Crystal Ball Destroy",
    "FEREA BOSS ZONE:Ferea Dark Knight Die",
    "FEREA BOSS ZONE:Ferea Load Die",
    "[NixieLake] BOSS ZONE Remove Restrict Stone",
    "[NixieLake] Boss Monster Die",
    "[LORDSILVESTER]Kill",
};

class MonsterDeathMessageTest : public MonsterTest
{
protected:
    static constexpr int kKiller = kFirstUser;

    void SetUp() override
    {
        MonsterTest::SetUp();
        kundunMode_ = g_KundunEvent.RespawnDieBossType;
        medusaMode_ = g_MedusaEvent.RespawnDieBossType;
        g_KundunEvent.RespawnDieBossType = 1;
        g_MedusaEvent.RespawnDieBossType = 1;
    }
    void TearDown() override
    {
        for (BossRespawnEvent* e : {static_cast<BossRespawnEvent*>(&g_KundunEvent),
                                    static_cast<BossRespawnEvent*>(&g_MedusaEvent)})
        {
            e->RegenPending = 0;
            e->DeathTick = 0;
        }
        g_KundunEvent.RespawnDieBossType = kundunMode_;
        g_MedusaEvent.RespawnDieBossType = medusaMode_;
        MonsterTest::TearDown();
    }

    // A monster of the class dies on the map to the user's blow.
    void Dies(int cls, int map)
    {
        OBJECT_DATA& m = Monster(0, cls, map, 60, 42);
        m.PosNum = -1;
        User(kKiller, "slayer", map, 61, 42);
        m.Live = 0;
        m.Life = 0;
        gObjMonsterMessageProc(&m, MONSTER_MSG_DIED, kKiller, 0);
    }

    int32_t kundunMode_ = 0;
    int32_t medusaMode_ = 0;
};

struct BossCase
{
    const char* name;
    int cls;
    int map;
    int log;            // the boss log of kBossLogs written, -1 none
    bool kundunWaits;   // Kundun's regen time runs
    bool medusaWaits;   // Medusa's regen time runs
};

const BossCase kCases[] = {
    {"the crystal ball", 735, 112, 0, false, false},
    {"the ferea dark knight", 733, 112, 1, false, false},
    {"the ferea lord", 734, 112, 2, false, false},
    {"the restrict stone", 747, 0, 3, false, false},
    {"the nixie boss", 746, 0, 4, false, false},
    {"a guard of the lord", 678, 0, 5, false, false},
    {"a guard of the lord, the last one", 680, 0, 5, false, false},
    {"kundun", KUNDUN_CLASS, 0, -1, true, false},
    {"medusa", MEDUSA_CLASS, 0, -1, false, true},
    {"a plain monster", 7, 0, -1, false, false},
    {"the class after the guards", 681, 0, -1, false, false},
};
} // namespace

TEST_F(MonsterDeathMessageTest, EachBossDeathReachesItsOwnEvent)
{
    for (const BossCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        std::array<int, kBossLogs.size()> before{};
        for (size_t i = 0; i < kBossLogs.size(); ++i)
            before[i] = LoggedCount(kBossLogs[i]);
        Dies(c.cls, c.map);
        for (size_t i = 0; i < kBossLogs.size(); ++i)
            EXPECT_EQ(LoggedCount(kBossLogs[i]) - before[i], static_cast<int>(i) == c.log ? 1 : 0) << kBossLogs[i];
        EXPECT_EQ(g_KundunEvent.RegenPending, c.kundunWaits ? 1 : 0);
        EXPECT_EQ(g_MedusaEvent.RegenPending, c.medusaWaits ? 1 : 0);
        g_KundunEvent.RegenPending = 0;
        g_MedusaEvent.RegenPending = 0;
    }
}
