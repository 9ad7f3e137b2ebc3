// The Kundun boss on map 36: its respawn mode with the regen time counted from the death, a reload that turns
// the file to respawn mode, and a role whose switch is off.
#include "tests/world/events/boss_zone_fixture.h"
#include "world/events/world/kundun_event.h"

namespace
{
class KundunTest : public BossZoneTest
{
protected:
    void SetUp() override
    {
        BossZoneTest::SetUp();
        LoadMonsters(MonsterRow(275, "Kundun"));
        Switch(EVENT_SWITCH_KUNDUN, 1);
        g_KundunEvent = CKundunEvent();
    }
    void TearDown() override
    {
        DeleteEventObject(g_KundunEvent.ObjectIndex);
        g_KundunEvent = CKundunEvent();
        BossZoneTest::TearDown();
    }
    void Load(const std::string& attributes)
    {
        g_KundunEvent.LoadData(Write("KundunEvent.xml", "<KundunEvent " + attributes +
                                                            "><KundunRefill HP=\"4\" HPSec=\"30\" HPTime=\"7\" />"
                                                            "<Schedule>" + TimeRow("Time", 20, 0, 0) +
                                                            "</Schedule></KundunEvent>"));
    }
};

TEST_F(KundunTest, RespawnModeBringsKundunBackOnItsCellAfterTheRegenTime)
{
    const OBJECT_DATA& player = User(kUser, "Aldric", 0, 130, 130);
    Load(R"(Enable="1" LogSaveTime="1" RespawnDieBossType="1" BossRegenTime="2")");
    EXPECT_EQ(g_KundunEvent.HP, 4);
    EXPECT_EQ(g_KundunEvent.HPSec, 30);
    EXPECT_EQ(g_KundunEvent.HPTime, 7);
    EXPECT_EQ(g_KundunEvent.LogSaveTime, 1);
    g_KundunEvent.KundunBossInit();
    const int boss = g_KundunEvent.ObjectIndex;
    ASSERT_GE(boss, 0);
    EXPECT_EQ(gObj[boss].Class, 275);
    EXPECT_EQ(std::make_tuple(gObj[boss].MapNumber.Value(), gObj[boss].X.Value(), gObj[boss].Y.Value(), gObj[boss].Dir),
              std::make_tuple(uint16_t{36}, int16_t{26}, int16_t{76}, uint8_t{255}));

    g_KundunEvent.SetKundunRegenTime();
    EXPECT_EQ(NoticesTo(player.m_Index), (std::vector<std::string>{"Kundun wakes.", "Kundun sleeps."}));
    EXPECT_TRUE(Logged("[KundunEvent][SetKundunRegenTime] Regen successfull.."));
    Advance(120000);
    g_KundunEvent.CheckRegen();
    EXPECT_EQ(g_KundunEvent.ObjectIndex, -1);
    Advance(10000);
    g_KundunEvent.CheckRegen();
    ASSERT_GE(g_KundunEvent.ObjectIndex, 0);
    EXPECT_EQ(gObj[g_KundunEvent.ObjectIndex].X, 26);
    EXPECT_EQ(NoticesTo(player.m_Index).back(), "Kundun wakes.");
    EXPECT_TRUE(Logged("[KundunEvent][ChkKundunRegen] Successfull.."));
}

TEST_F(KundunTest, TheModeAndTheSwitchDecideWhetherABossComes)
{
    struct Case
    {
        const char* name;
        uint8_t sw;
        const char* attributes;
        bool boss;
    };
    const Case cases[] = {
        {"respawn mode puts the boss up at once", 1, R"(Enable="1" RespawnDieBossType="1")", true},
        {"scheduled mode waits for its start", 1, R"(Enable="1" RespawnDieBossType="0")", false},
        {"a role without the switch", 0, R"(Enable="1" RespawnDieBossType="1")", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DeleteEventObject(g_KundunEvent.ObjectIndex);
        Switch(EVENT_SWITCH_KUNDUN, c.sw);
        Load(c.attributes);
        // As the reload does: the mode just read decides.
        if (g_KundunEvent.RespawnDieBossType != 0)
            g_KundunEvent.KundunBossInit();
        else
            g_KundunEvent.Init();
        EXPECT_EQ(g_KundunEvent.ObjectIndex >= 0, c.boss);
        EXPECT_EQ(g_KundunEvent.Enable, c.sw);
    }
}
}
