// The battlefield link: join, registration state and cancel, and the battlefield storage answers (registration
// state, rewards by kind and rank, the pet item copy).
#include "world/events/siege/unity_battle_field.h"

#include "tests/world/objects/world_objects_fixture.h"
#include "world/base/config_read.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/handlers/links/event_feature_answers.h"
#include "world/wire/links/pet_item_requests.h"
#include "world/data/user_data.h"

#include <gtest/gtest.h>

#include <cstring>

class UnityBattleFieldTest : public WorldObjectsTest
{
protected:
    static constexpr int kUser = kFirstUser;

    std::vector<uint8_t> Last(uint8_t sub)
    {
        std::vector<uint8_t> last;
        for (const auto& f : FramesTo(kUser, 0xC1, 0xCD))
            if (f.size() > 3 && f[3] == sub)
                last = f;
        return last;
    }
};

TEST_F(UnityBattleFieldTest, AJoinFromTheBattlefieldWorldIsOnlyLogged)
{
    User(kUser, "Ann", 0, 130, 130);
    gConfigread.ServerType = SERVER_TYPE_BATTLEFIELD;
    GDReqJoinUnityBattleField(kUser);
    EXPECT_TRUE(Logged("[UBF][GDReqJoinUnityBattleField][Ann][Ann][Ann][ServerCode:0] In UBF, Can not be Requested Join"));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(UnityBattleFieldTest, ARefusedJoinAnswerGoesToTheClientWithItsValue)
{
    User(kUser, "Ann", 0, 130, 130);
    DGAnsJoinUnityBattleField(kUser, 4, 0x0102);
    EXPECT_EQ(Last(0x02), (std::vector<uint8_t>{0xC1, 8, 0xCD, 0x02, 4, 0, 0x02, 0x01}));
    EXPECT_EQ(gObj[kUser].lpUserData->BattlefieldRegistered, 0);
    EXPECT_EQ(NoticesTo(kUser).size(), 1u) << "notice 632 follows";
}

TEST_F(UnityBattleFieldTest, TheRegistrationStateAndTheCancelAnswerSetTheFlag)
{
    User(kUser, "Ann", 0, 130, 130);
    g_UnityBattleField.ApplyJoinedState(kUser, 1);
    EXPECT_EQ(gObj[kUser].lpUserData->BattlefieldRegistered, 1);
    EXPECT_EQ(Last(0x01), (std::vector<uint8_t>{0xC1, 5, 0xCD, 0x01, 1}));
    g_UnityBattleField.DGAnsCancelUnityBattleField(kUser, 1, 1);
    EXPECT_EQ(gObj[kUser].lpUserData->BattlefieldRegistered, 0);
    EXPECT_EQ(Last(0x07), (std::vector<uint8_t>{0xC1, 5, 0xCD, 0x07, 1}));
}

namespace
{
std::vector<uint8_t> Answer(uint8_t sub, int size, int index)
{
    std::vector<uint8_t> f(static_cast<size_t>(size), 0);
    f[0] = 0xC1;
    f[1] = static_cast<uint8_t>(size);
    f[2] = 0xF3;
    f[3] = sub;
    std::memcpy(f.data() + 4, &index, 4);
    return f;
}
} // namespace

TEST_F(UnityBattleFieldTest, TheRegistrationAnswerSetsTheFlagAndAnswersTheWindowInMode0)
{
    User(kUser, "Ann", 0, 130, 130);
    struct Case
    {
        uint8_t result, state, mode;
        uint8_t flag;
        bool windowAnswer;
    } cases[] = {{1, 1, 0, 1, true}, {1, 0, 1, 0, false}, {0, 1, 0, 0, true}};
    for (const Case& c : cases)
    {
        ClearSent();
        auto f = Answer(0x01, 13, kUser);
        f[8] = c.result;
        f[9] = c.state;
        f[12] = c.mode;
        DGAnsUBFAccountUserInfo(f.data(), static_cast<int>(f.size()));
        EXPECT_EQ(gObj[kUser].lpUserData->BattlefieldRegistered, c.flag);
        EXPECT_EQ(Last(0x01), (std::vector<uint8_t>{0xC1, 5, 0xCD, 0x01, c.flag}));
        EXPECT_EQ(FramesTo(kUser, 0xC1, 0xDC).size(), c.windowAnswer ? 1u : 0u);
    }
    auto shortFrame = Answer(0x01, 13, kUser);
    DGAnsUBFAccountUserInfo(shortFrame.data(), 10);
    auto outside = Answer(0x01, 13, -1);
    DGAnsUBFAccountUserInfo(outside.data(), 13);
}

TEST_F(UnityBattleFieldTest, ARewardOfKind1GrantsEachItemAsOftenAsItsCountSays)
{
    User(kUser, "Ann", 0, 130, 130);
    gObj[kUser].lpUserData->VuziruvCaseLoaded = 1;
    auto f = Answer(0x06, 19, kUser);
    f[8] = 1;  // the chaos castle tournament
    f[9] = 1;  // a reward is due
    f[10] = 1; // rank 1
    f[13] = 2;
    f[14] = 1;
    f[15] = 5; // rank 2's count, not due
    DGAnsUBFGetReward(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(Last(0x06), (std::vector<uint8_t>{0xC1, 5, 0xCD, 0x06, 1}));
    EXPECT_EQ(LoggedCount("(Reward Source: 5) (ItemID: 7422) (ExpireDays: 30)"), 2);
    EXPECT_EQ(LoggedCount("(Reward Source: 5) (ItemID: 7424) (ExpireDays: 30)"), 1);
    EXPECT_EQ(LoggedCount("Request to Add item to Storage"), 3);
    EXPECT_TRUE(Logged("RequestSetReceived WinnerItem"));

    ClearSent();
    f[9] = 0;
    DGAnsUBFGetReward(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(Last(0x06), (std::vector<uint8_t>{0xC1, 5, 0xCD, 0x06, 0}));
    EXPECT_EQ(LoggedCount("Request to Add item to Storage"), 3) << "nothing due: nothing granted";
}

TEST_F(UnityBattleFieldTest, ThePetItemsGoToTheBattlefieldWithTheirPositionsAndSerials)
{
    std::vector<std::vector<uint8_t>> sent;
    SetChatRelayObserverForTest([&](int, const uint8_t* frame, int length) { sent.emplace_back(frame, frame + length); });
    OBJECT_DATA& o = User(kUser, "Ann", 0, 130, 130);
    o.Connected = PLAYER_PLAYING;
    GDReqCopyPetItemInfo(kUser);
    EXPECT_TRUE(sent.empty()) << "no pet: nothing is sent";
    EXPECT_TRUE(Logged("[UBF][GDReqCopyPetItemInfo][Ann][Ann] Move(Copy) the PetInfo Into UnityBattleField"));

    o.pInventory[40].m_Code = 6661;
    o.pInventory[40].m_Serial = 0x0102030405060708ULL;
    GDReqCopyPetItemInfo(kUser);
    SetChatRelayObserverForTest({});
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& f = sent[0];
    ASSERT_EQ(f.size(), 48u);
    EXPECT_EQ((std::vector<uint8_t>(f.begin(), f.begin() + 4)), (std::vector<uint8_t>{0xC2, 0x00, 0x30, 0xF4}));
    EXPECT_EQ(f[4], 'A');
    EXPECT_EQ(f[16], kUser & 0xFF);
    EXPECT_EQ(f[20], 1) << "one entry";
    EXPECT_EQ(f[32], 40) << "its position";
    EXPECT_EQ(f[40], 0x08) << "its serial, little-endian";
    EXPECT_EQ(f[47], 0x01);
}
