// The herd invasions on a set clock: the next start from the day's times (the current minute counts as
// tomorrow's), the advertisement three minutes before, the herds in the towns with their members, the ring's end
// notice and state message, and a run the dated table started ending after its 30 minutes.
#include "world/events/world/ring_attack_event.h"

#include "tests/world/events/scheduled_event_fixture.h"

#include <gtest/gtest.h>

namespace
{
class HerdInvasionTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        LoadMonsters(MonsterRow(2, "Hound") + MonsterRow(3, "Boar"));
        Write("Texts.xml", "<Language><Message><Msg ID=\"102\" Text=\"soon\" /><Msg ID=\"103\" Text=\"now\" />"
                           "<Msg ID=\"104\" Text=\"gone\" /></Message></Language>");
        gLanguage.LoadFrom(files_.File("LangBase.xml"), files_.File(""));
        Switch(EVENT_SWITCH_RING_ATTACK, 1);
        ring_ = std::make_unique<CRingAttackEvent>();
        // 19:59:50: starts at 20:03 (19:59 counts as tomorrow's) and plays two minutes.
        ring_->LoadData(Write("Ring.xml", "<WhiteWizard Enable=\"1\"><Time ToOpen=\"3\" PlayDuration=\"2\" "
                                          "ToClose=\"1\" /><Move RandomSize=\"0\" MinRadius=\"3\" MaxRadius=\"6\" />"
                                          "<Schedule><Start Hour=\"19\" Minute=\"59\" /><Start Hour=\"20\" "
                                          "Minute=\"3\" /></Schedule><SpawnSettings>"
                                          "<Monster Index=\"2\" Respawn=\"1\" AttackFirst=\"1\" />"
                                          "<Monster Index=\"3\" Respawn=\"0\" AttackFirst=\"0\" />"
                                          "</SpawnSettings></WhiteWizard>"));
        ring_->Init();
    }
    void TearDown() override
    {
        ring_->Init();
        ring_.reset();
        ScheduledEventTest::TearDown();
    }
    std::vector<std::vector<uint8_t>> States(int index) { return FramesTo(index, 0xC1, 0x9E); }
    std::unique_ptr<CRingAttackEvent> ring_;
};

TEST_F(HerdInvasionTest, TheRingInvasionAdvertisesStartsItsHerdsAndEnds)
{
    const OBJECT_DATA& player = User(kFirstUser, "Aldric", 1, 50, 50);
    EXPECT_EQ(ring_->State, 1);
    EXPECT_EQ(ring_->RemainMs, 190000) << "20:03 is 190 seconds away";
    EXPECT_TRUE(Logged("RandomSize 0, MinRadius 3, MaxRadius 6 cannot be used"));
    Seconds(*ring_, 70);
    EXPECT_EQ(NoticesTo(player.m_Index), std::vector<std::string>{"soon"});
    EXPECT_EQ(States(player.m_Index).at(0), (std::vector<uint8_t>{0xC1, 0x06, 0x9E, 0, 0, 0}));
    Seconds(*ring_, 120);
    ASSERT_EQ(ring_->State, 2);
    EXPECT_EQ(NoticesTo(player.m_Index).back(), "now");
    EXPECT_EQ(States(player.m_Index).back(), (std::vector<uint8_t>{0xC1, 0x06, 0x9E, 0, 1, 0}));
    EXPECT_TRUE(ring_->Herd(0).IsActive());
    EXPECT_EQ(ring_->Herd(0).Map(), 0);
    EXPECT_EQ(ring_->Herd(0).MemberCount(), 2u) << "one monster of each row";
    Seconds(*ring_, 121);
    EXPECT_EQ(ring_->State, 1) << "waiting for tomorrow";
    EXPECT_EQ(NoticesTo(player.m_Index).back(), "gone");
    EXPECT_EQ(States(player.m_Index).back(), (std::vector<uint8_t>{0xC1, 0x06, 0x9E, 0, 2, 0}));
    EXPECT_EQ(ring_->Herd(0).MemberCount(), 0u);
}

TEST_F(HerdInvasionTest, ARunTheTableStartedEndsAfterItsThirtyMinutes)
{
    ring_->StartByTable();
    EXPECT_TRUE(Logged("[Event Management] [Start] RingAttack Event!"));
    ASSERT_EQ(ring_->State, 2);
    EXPECT_EQ(ring_->Herd(0).MemberCount(), 2u);
    Seconds(*ring_, 30 * 60 + 1);
    EXPECT_EQ(ring_->State, 1);
    EXPECT_EQ(ring_->Herd(0).MemberCount(), 0u);
}
} // namespace
