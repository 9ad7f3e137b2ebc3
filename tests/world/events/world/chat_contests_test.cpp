// The chat contests on a set clock: the word scramble's alarm minutes, its question, a wrong and a right answer
// in any case, and its time-up notice; the coupon contest's code, its winner and its rewards.
#include "world/events/world/cupons.h"
#include "world/events/world/scramble_word.h"

#include "tests/world/events/scheduled_event_fixture.h"
#include "world/data/user_data.h"

#include <gtest/gtest.h>

namespace
{
class ChatContestsTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        Write("Texts.xml", "<Language><Message>"
                           "<Msg ID=\"796\" Text=\"[%s] go\" /><Msg ID=\"797\" Text=\"[%s] over\" />"
                           "<Msg ID=\"798\" Text=\"[%s] won by %s\" /><Msg ID=\"799\" Text=\"[%s] was %s\" />"
                           "<Msg ID=\"800\" Text=\"[%s] no\" /><Msg ID=\"898\" Text=\"[%s] %s\" />"
                           "<Msg ID=\"899\" Text=\"[%s] in %d\" /><Msg ID=\"801\" Text=\"coupon out\" />"
                           "<Msg ID=\"802\" Text=\"code %s\" /><Msg ID=\"803\" Text=\"%s first\" />"
                           "<Msg ID=\"804\" Text=\"wrong code\" /></Message></Language>");
        gLanguage.LoadFrom(files_.File("LangBase.xml"), files_.File(""));
        Switch(EVENT_SWITCH_SCRAMBLE_WORD, 1);
        Switch(EVENT_SWITCH_COUPON, 1);
        player_ = &User(kFirstUser, "Aldric", 0, 130, 130);
    }
    OBJECT_DATA* player_ = nullptr;
};

TEST_F(ChatContestsTest, TheScrambleAlarmsAsksTakesAnAnswerInAnyCaseAndRewards)
{
    CScrambleWorld scramble;
    // The clock starts at 19:59:50: the contest at 20:02:00 with a three-minute alarm.
    scramble.LoadData(Write("Scramble.xml",
                            "<ScrambleWord Enable=\"1\"><Schedule>" + TimeRow("Time Index=\"7\"", 20, 2, 0) +
                                TimeRow("Time Index=\"1000\"", 20, 2, 0) +
                                "</Schedule><Event><Info Index=\"7\" Name=\"Quiz\" AlarmTime=\"3\" EventTime=\"2\" />"
                                "</Event><Reward><Info ID=\"0\" Ruud=\"40\" Question=\"DNUHO\" Answer=\"Hound\" />"
                                "</Reward></ScrambleWord>"));
    scramble.Init();
    EXPECT_TRUE(Logged("Schedule row of contest 1000 outside 0-999 left out"));
    Seconds(scramble, 10); // 20:00:00, 120 s left
    EXPECT_EQ(NoticesTo(player_->m_Index), (std::vector<std::string>{"[Quiz] in 3", "[Quiz] in 2"}));
    Seconds(scramble, 120);
    EXPECT_EQ(NoticesTo(player_->m_Index).back(), "[Quiz] DNUHO");
    EXPECT_EQ(scramble.Active, 1);

    scramble.CheckAnswer(player_, "hound ");
    EXPECT_EQ(scramble.Active, 1) << "a trailing blank makes it differ";
    scramble.CheckAnswer(player_, "hOUnd");
    EXPECT_EQ(scramble.Active, 0);
    const auto notices = NoticesTo(player_->m_Index);
    EXPECT_EQ(notices[notices.size() - 2], "[Quiz] won by Aldric");
    EXPECT_EQ(notices.back(), "[Quiz] was hound");
    EXPECT_EQ(player_->lpUserData->Ruud, 40);
    scramble.CheckAnswer(player_, "hound");
    EXPECT_EQ(player_->lpUserData->Ruud, 40) << "answered: nothing is open";
    Seconds(scramble, 1);
    EXPECT_EQ(scramble.Instance(7).State, 1) << "back to waiting at the next tick, without the time-up notice";
    EXPECT_TRUE(Logged("[Scramble Word] Finish"));
}

TEST_F(ChatContestsTest, TheCouponCodeGoesOutAndTheFirstRightCodeWins)
{
    CCupons cupons;
    cupons.LoadData(Write("Cupons.xml", "<Cupons Enable=\"1\" EventTime=\"2\" NotifyWinner=\"1\"><Schedule>" +
                                            TimeRow("Time", 20, 0, 0) +
                                            "</Schedule><Reward><Info ID=\"0\" Ruud=\"25\" Cupon=\"WINTER-1\" />"
                                            "</Reward></Cupons>"));
    cupons.Init();
    Seconds(cupons, 10);
    EXPECT_EQ(NoticesTo(player_->m_Index), (std::vector<std::string>{"coupon out", "code WINTER-1"}));
    cupons.CheckCuponCode(player_, "winter-2");
    EXPECT_EQ(NoticesTo(player_->m_Index).back(), "wrong code");
    cupons.CheckCuponCode(player_, "Winter-1");
    EXPECT_EQ(NoticesTo(player_->m_Index).back(), "Aldric first");
    EXPECT_EQ(player_->lpUserData->Ruud, 25);
    cupons.CheckCuponCode(player_, "WINTER-1");
    EXPECT_EQ(player_->lpUserData->Ruud, 25) << "only the first right code wins";
    Seconds(cupons, 1);
    EXPECT_EQ(cupons.State, 1);
}
} // namespace
