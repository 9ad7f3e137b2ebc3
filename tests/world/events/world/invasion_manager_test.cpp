// The invasions on a set clock: the start notice and the monsters at the spots of the drawn map with the spot's
// life, the boss notice naming the player who hurt the boss most, the end deleting every monster, and the rows
// outside the tables left out.
#include "world/events/world/invasion_manager.h"

#include "tests/world/events/scheduled_event_fixture.h"
#include "world/base/config_read.h"
#include "world/objects/monster_hit_damage.h"
#include "world/data/object_table.h"

#include <gtest/gtest.h>

namespace
{
class InvasionManagerTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        LoadMonsters(MonsterRow(2, "Hound") + MonsterRow(3, "Boar"));
        Write("Texts.xml", "<Language><Message><Msg ID=\"70\" Text=\"Boars come.\" />"
                           "<Msg ID=\"71\" Text=\"Boars go.\" /><Msg ID=\"72\" Text=\"%s felled the big boar.\" />"
                           "</Message></Language>");
        gLanguage.LoadFrom(files_.File("LangBase.xml"), files_.File(""));
        Switch(EVENT_SWITCH_INVASION_MANAGER, 1);
        manager_ = std::make_unique<CInvasionManager>();
    }
    void TearDown() override
    {
        Switch(EVENT_SWITCH_INVASION_MANAGER, 0);
        manager_->Init();
        manager_.reset();
        ScheduledEventTest::TearDown();
    }
    // Invasion 4 at 20:00:00 for one minute: boars at two spots of map 0 and the boss (class 2) at one; a spot on
    // another map and a boss row for invasion 300.
    void Load(const std::string& extraRows = "")
    {
        manager_->LoadData(Write(
            "Invasions.xml",
            "<InvasionManager Enable=\"1\"><Schedule>" + TimeRow("Time Index=\"4\"", 20, 0, 0) +
                "</Schedule><Invasion><Info Index=\"4\" RespawnMessage=\"70\" DespawnMessage=\"71\" BossIndex=\"2\" "
                "BossMessage=\"72\" InvasionTime=\"1\" /><Info Index=\"300\" BossIndex=\"3\" /></Invasion>"
                "<RespawnInfo><Info Index=\"4\" Group=\"1\" MapID=\"0\" /><Info Index=\"4\" Group=\"20\" MapID=\"0\" />"
                "</RespawnInfo><MonsterGroup><Info Index=\"4\" Group=\"1\" MonsterClass=\"3\" RegenType=\"0\" />"
                "<Info Index=\"4\" Group=\"1\" MonsterClass=\"2\" RegenType=\"1\" RegenTime=\"5000\" />"
                "</MonsterGroup><MonsterList>"
                "<Info Class=\"3\" MapID=\"0\" Distance=\"3\" StartX=\"120\" StartY=\"121\" Life=\"250\" />"
                "<Info Class=\"3\" MapID=\"0\" Distance=\"3\" StartX=\"124\" StartY=\"121\" Life=\"250\" />"
                "<Info Class=\"3\" MapID=\"1\" Distance=\"3\" StartX=\"124\" StartY=\"121\" Life=\"250\" />"
                "<Info Class=\"2\" MapID=\"0\" Distance=\"1\" StartX=\"122\" StartY=\"125\" Life=\"900\" />" +
                extraRows + "</MonsterList></InvasionManager>"));
        manager_->Init();
    }
    std::vector<int> Listed() const
    {
        std::vector<int> out;
        for (const int index : manager_->Invasion(4).MonsterIndex)
            if (index >= 0)
                out.push_back(index);
        return out;
    }
    std::unique_ptr<CInvasionManager> manager_;
};

TEST_F(InvasionManagerTest, AnInvasionSpawnsAtItsSpotsAnnouncesItsBossAndEndsOnTime)
{
    const OBJECT_DATA& watcher = User(kFirstUser, "Aldric", 0, 130, 130);
    OBJECT_DATA& hitter = User(kFirstUser + 1, "Brenna", 0, 131, 130);
    Load();
    EXPECT_EQ(manager_->Invasion(4).State, 1);
    EXPECT_EQ(manager_->Invasion(5).State, 0) << "no schedule: off";
    Seconds(*manager_, 9);
    EXPECT_TRUE(Listed().empty());
    Seconds(*manager_, 1);
    ASSERT_EQ(manager_->Invasion(4).State, 2);
    EXPECT_EQ(NoticesTo(watcher.m_Index), std::vector<std::string>{"Boars come."});
    const std::vector<int> listed = Listed();
    ASSERT_EQ(listed.size(), 3u) << "two boars and the boss on map 0, none for map 1's spot";
    int bossIndex = -1;
    for (const int index : listed)
    {
        const OBJECT_DATA& m = gObj[index];
        EXPECT_EQ(m.MapNumber, 0);
        EXPECT_EQ(m.PosNum, -1);
        EXPECT_TRUE(manager_->IsInvasionMonster(index));
        if (m.Class == 2)
        {
            bossIndex = index;
            EXPECT_EQ(m.X, 122);
            EXPECT_DOUBLE_EQ(m.MaxLife, 900);
            EXPECT_EQ(m.RegenDelay, 5000);
            EXPECT_EQ(m.MoveRange, 1);
        }
        else
        {
            EXPECT_DOUBLE_EQ(m.Life, 250);
            EXPECT_EQ(m.RegenDelay, 1000) << "RegenType 0: InvasionTime seconds";
        }
    }
    ASSERT_GE(bossIndex, 0);

    OBJECT_DATA& boss = gObj[bossIndex];
    gObjMonsterSetHitDamage(&boss, hitter.m_Index, 800);
    gObjMonsterSetHitDamage(&boss, watcher.m_Index, 100);
    manager_->MonsterDie(&boss, const_cast<OBJECT_DATA*>(&watcher));
    EXPECT_EQ(NoticesTo(watcher.m_Index).back(), "Brenna felled the big boar.");

    Seconds(*manager_, 59);
    EXPECT_EQ(Listed().size(), 3u);
    Seconds(*manager_, 1);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(gObj[bossIndex].Connected, PLAYER_EMPTY) << "deleted at the end";
    EXPECT_EQ(NoticesTo(watcher.m_Index).back(), "Boars go.");
    EXPECT_EQ(manager_->Invasion(4).State, 1) << "waiting for the next day";
    EXPECT_EQ(manager_->Invasion(4).SecondsLeft, 24 * 3600 - 60);
}

TEST_F(InvasionManagerTest, RowsBeyondTheTablesAreLeftOutAndASwitchedOffRoleStaysOff)
{
    std::string spots;
    for (int i = 0; i < 500; ++i)
        spots += "<Info Class=\"9\" MapID=\"0\" StartX=\"1\" StartY=\"1\" />";
    Load(spots);
    EXPECT_EQ(manager_->SpotCount(), 500) << "the 504th spot row is left out";
    EXPECT_TRUE(Logged("more than 500 MonsterList rows"));
    EXPECT_TRUE(Logged("Invasion row with invasion 300"));
    EXPECT_TRUE(Logged("RespawnInfo row with group 20"));

    Switch(EVENT_SWITCH_INVASION_MANAGER, 0);
    manager_->Init();
    EXPECT_EQ(manager_->Invasion(4).State, 0);
    Seconds(*manager_, 20);
    EXPECT_TRUE(Listed().empty());
}
} // namespace

// A reload of the monsters refills the invasion's slots before the invasions start again: their start takes down
// none of the newcomers.
TEST_F(InvasionManagerTest, TheStartAfterAReloadLeavesTheNewcomersInTheInvasionsOldSlotsAlive)
{
    Load();
    Seconds(*manager_, 10);
    ASSERT_EQ(Listed().size(), 3u);
    const std::vector<int> newcomers = ReloadMonsterRange(2);
    ASSERT_EQ(newcomers.size(), static_cast<size_t>(kMonsters));
    EXPECT_TRUE(Listed().empty()) << "the invasion's monsters went with the reload";
    manager_->Init();
    EXPECT_TRUE(AllInPlay(newcomers, 2));
}
