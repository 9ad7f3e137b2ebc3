// The last man standing on a set clock: registration by level and reset count, a room too small to start, the
// move into the arena, deaths up to the limit, the survivor's reward and the room's end, and a logout taking the
// player out of his room, and a player closing at the move-in.
#include "world/events/world/last_man_standing.h"

#include "tests/world/events/scheduled_event_fixture.h"
#include "world/data/user_data.h"
#include "world/handlers/client/npc_talk.h"

#include <gtest/gtest.h>

namespace
{
class LastManStandingTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        lms_ = std::make_unique<CLastManStanding>();
        // 19:59:50: registration opens at 20:00 for one minute, the fight at 20:02 for one minute.
        lms_->LoadData(Write("Lms.xml",
                             "<LastManStanding Enable=\"1\" DieCount=\"2\" MinPlayers=\"2\" MaxPlayers=\"20\">"
                             "<Event Duration=\"1\" MapNumber=\"1\" /><Registration Time=\"1\" NPCIndex=\"2\" "
                             "MapNumber=\"0\" PosX=\"130\" PosY=\"130\" /><Schedule><Start Hour=\"20\" Minute=\"0\" />"
                             "</Schedule><RoomSettings>"
                             "<Room MinReset=\"0\" MaxReset=\"9\" MapNumber=\"1\" StartX=\"100\" StartY=\"100\" "
                             "EndX=\"110\" EndY=\"110\" />"
                             "<Room MinReset=\"10\" MaxReset=\"99\" MapNumber=\"1\" StartX=\"150\" StartY=\"150\" "
                             "EndX=\"160\" EndY=\"160\" /></RoomSettings></LastManStanding>"));
        for (int i = 0; i < 3; ++i)
        {
            players_[i] = &User(kFirstUser + i, names_[i], 0, 130, 131);
            players_[i]->Level = 50;
        }
    }
    void TearDown() override
    {
        lms_.reset();
        ScheduledEventTest::TearDown();
    }
    void Tick(int seconds)
    {
        Seconds(*lms_, seconds);
    }
    std::unique_ptr<CLastManStanding> lms_;
    OBJECT_DATA* players_[3] = {};
    const char* names_[3] = {"Aldric", "Brenna", "Corvin"};
};

// A reload replaces the start times: the 20:00 of the first file no longer opens the registration.
TEST_F(LastManStandingTest, AReloadReplacesTheStartTimes)
{
    lms_->LoadData(Write("Later.xml", "<LastManStanding Enable=\"1\" MinPlayers=\"2\" MaxPlayers=\"20\">"
                                      "<Event Duration=\"1\" MapNumber=\"1\" /><Registration Time=\"1\" NPCIndex=\"2\" "
                                      "MapNumber=\"0\" PosX=\"130\" PosY=\"130\" /><Schedule><Start Hour=\"21\" "
                                      "Minute=\"0\" /></Schedule><RoomSettings><Room MinReset=\"0\" MaxReset=\"9\" "
                                      "MapNumber=\"1\" StartX=\"100\" StartY=\"100\" EndX=\"110\" EndY=\"110\" />"
                                      "</RoomSettings></LastManStanding>"));
    Tick(10); // 20:00:00
    EXPECT_EQ(lms_->Room(0).State, 0);
    SetClock(platform::MakeLocalTime(2026, 12, 26, 20, 59, 59));
    Tick(1); // 21:00:00
    EXPECT_EQ(lms_->Room(0).State, 1);
}

TEST_F(LastManStandingTest, PlayersRegisterFightUntilOneIsLeftAndTheRoomEnds)
{
    Tick(10); // 20:00:00
    ASSERT_EQ(lms_->Room(0).State, 1);
    players_[2]->Level = 6;
    EXPECT_FALSE(lms_->RegisterUser(players_[2]->m_Index)) << "level 6 is below the lowest level";
    players_[2]->Level = 50;
    players_[2]->lpUserData->Resets = 100;
    EXPECT_FALSE(lms_->RegisterUser(players_[2]->m_Index)) << "no room takes 100 resets";
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(lms_->RegisterUser(players_[i]->m_Index));
    EXPECT_EQ(lms_->Room(0).Registered, 2);

    Tick(60); // 20:01: the rooms move in; room 1 had nobody and ends
    EXPECT_EQ(lms_->Room(0).State, 2);
    EXPECT_EQ(lms_->Room(1).State, 0);
    EXPECT_EQ(lms_->Room(0).Alive, 2);
    EXPECT_TRUE(Logged("[PVP_LastManStanding] Room [1] - NOT ENOUGH USER"));
    Tick(60); // 20:02: the fight
    ASSERT_EQ(lms_->Room(0).State, 3);
    for (OBJECT_DATA* p : {players_[0], players_[1]})
        p->MapNumber = 1; // the teleports arrive

    lms_->ProcessKill(players_[1], players_[0]);
    EXPECT_EQ(lms_->Room(0).Alive, 2) << "one death of two";
    lms_->ProcessKill(players_[1], players_[0]);
    EXPECT_EQ(players_[1]->lpUserData->LastManStandingEntry, 0) << "out at the second death";
    EXPECT_EQ(lms_->Room(0).State, 4);
    EXPECT_EQ(lms_->Room(0).Players[0].Kills, 2);
    EXPECT_TRUE(Logged("[PVP_LastManStanding] Room [0] reward user [Aldric]"));
    Tick(26);
    EXPECT_EQ(lms_->Room(0).State, 0) << "260 ticks later the room ends";
    EXPECT_EQ(players_[0]->lpUserData->LastManStandingEntry, 0);
    EXPECT_TRUE(Logged("[PVP_LastManStanding] Room [0] Event end"));
}

TEST_F(LastManStandingTest, APlayerWhoLeavesIsTakenOutAndTheRoomIsTooSmallToStart)
{
    Tick(10);
    ASSERT_TRUE(lms_->RegisterUser(players_[0]->m_Index));
    ASSERT_TRUE(lms_->RegisterUser(players_[1]->m_Index));
    lms_->UserQuit(players_[1]->m_Index);
    EXPECT_EQ(lms_->Room(0).Registered, 1);
    EXPECT_EQ(players_[1]->lpUserData->LastManStandingRoom, LMS_NO_ROOM);
    Tick(60);
    EXPECT_EQ(lms_->Room(0).State, 0) << "one player is too few";
    EXPECT_EQ(lms_->Room(0).Alive, 0);
    EXPECT_TRUE(Logged("[PVP_LastManStanding] Room [0] - NOT ENOUGH USER"));
}
// A registered player in his close countdown when the rooms move in is taken out without having been counted alive:
// the two who fight keep the room from being won at once.
TEST_F(LastManStandingTest, APlayerClosingAtTheMoveInLeavesTheOthersToFight)
{
    Tick(10);
    for (OBJECT_DATA* p : players_)
        ASSERT_TRUE(lms_->RegisterUser(p->m_Index));
    players_[0]->CloseCount = 3;
    Tick(60);
    ASSERT_EQ(lms_->Room(0).State, 2);
    EXPECT_EQ(lms_->Room(0).Alive, 2);
    EXPECT_EQ(players_[0]->lpUserData->LastManStandingEntry, 0);
    EXPECT_TRUE(Logged("[PVP_LastManStanding] Room [0] Move user fail, user is offline"));
    Tick(60);
    for (OBJECT_DATA* p : {players_[1], players_[2]})
        p->MapNumber = 1;
    Tick(1);
    EXPECT_EQ(lms_->Room(0).State, 3) << "two are still fighting";
    EXPECT_FALSE(Logged("[PVP_LastManStanding] Room [0] - State = 4"));
}
// Registration at the NPC without an item fee asks for the Zen and takes none of it.
TEST_F(LastManStandingTest, RegistrationWithoutAnItemFeeTakesNoZen)
{
    g_LastManStanding.LoadData(Write("Npc.xml", "<LastManStanding Enable=\"1\" MinPlayers=\"2\" MaxPlayers=\"20\">"
                                                "<Event Duration=\"1\" MapNumber=\"1\" /><Registration Time=\"1\" "
                                                "NPCIndex=\"258\" MapNumber=\"0\" PosX=\"130\" PosY=\"130\" "
                                                "ReqMoney=\"1000\" /><Schedule><Start Hour=\"20\" Minute=\"0\" />"
                                                "</Schedule><RoomSettings><Room MinReset=\"0\" MaxReset=\"9\" "
                                                "MapNumber=\"1\" StartX=\"100\" StartY=\"100\" EndX=\"110\" "
                                                "EndY=\"110\" /></RoomSettings></LastManStanding>"));
    Seconds(g_LastManStanding, 10);
    OBJECT_DATA& npc = Monster(0, 258, 0, 130, 130, OBJ_NPC);
    struct Case
    {
        OBJECT_DATA* player;
        int32_t money;
        bool registered;
    };
    for (const Case& c : {Case{players_[0], 5000, true}, Case{players_[1], 500, false}})
    {
        SCOPED_TRACE(c.player->Name);
        c.player->Money = c.money;
        ClearSent();
        NpcTalk(&npc, c.player);
        EXPECT_EQ(g_LastManStanding.IsRegisteredUser(c.player->m_Index), c.registered);
        EXPECT_EQ(c.player->Money, c.money);
        EXPECT_TRUE(FramesTo(c.player->m_Index, 0xC3, 0x22).empty()) << "no money message";
    }
    g_LastManStanding = CLastManStanding();
}
} // namespace
