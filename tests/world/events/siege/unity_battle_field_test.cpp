#include "world/events/siege/unity_battle_field.h"

#include "tests/world/objects/world_objects_fixture.h"
#include "world/frame/config_read.h"
#include "world/objects/user_data.h"

#include <gtest/gtest.h>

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
