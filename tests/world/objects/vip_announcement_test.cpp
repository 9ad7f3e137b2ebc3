// The coloured enter and leave announcements: title and colour by the character's VIP level, none for a level
// the table has no title for, and the leave of such a character announced to nobody.
#include "tests/world/objects/world_objects_fixture.h"
#include "world/objects/vip_announcement.h"

#include <string>

namespace
{
class VipAnnouncementTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        saved_ = gConfigArdo.DisconnectGameMessage;
        for (int kind = 0; kind < VIP_MESSAGE_KIND_COUNT; ++kind)
            colours_[kind] = {static_cast<uint8_t>(10 + kind), 0, 0};
        User(kFirstUser + 1, "Brenna", 0, 20, 20);
    }
    void TearDown() override
    {
        gConfigArdo.DisconnectGameMessage = saved_;
        WorldObjectsTest::TearDown();
    }
    // What the other user in play was told: the title and the red value of each announcement.
    std::vector<std::string> Told()
    {
        std::vector<std::string> told;
        for (const auto& f : FramesTo(kFirstUser + 1, 0xC1, 0xFA))
            if (f.size() == 177 && f[3] == 0x10)
                told.push_back(std::string(reinterpret_cast<const char*>(f.data() + 57)) + " " +
                               std::to_string(f[4]));
        return told;
    }
    MessageColor colours_[VIP_MESSAGE_KIND_COUNT] = {};
    int32_t saved_ = 0;
};
} // namespace

TEST_F(VipAnnouncementTest, TheTitleAndColourFollowTheVipLevelAndOtherLevelsAreNotAnnounced)
{
    const struct
    {
        int vip;
        int32_t authority;
        std::vector<std::string> told;
    } cases[] = {
        {0, 0, {"[PLAYER] 10"}}, {0, 0x20, {"[ADMIN] 11"}}, {1, 0x20, {"[B-Vip] 12"}}, {2, 0, {"[S-Vip] 13"}},
        {3, 0, {"[G-Vip] 14"}},  {4, 0, {"[P-Vip] 15"}},    {5, 0, {}},                 {-1, 0, {}},
    };
    OBJECT_DATA& o = User(kFirstUser, "Aldric", 0, 10, 10);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.vip);
        ClearSent();
        o.lpUserData->VipType = c.vip;
        o.Authority = c.authority;
        SendVipAnnouncement(o, colours_, "came");
        EXPECT_EQ(Told(), c.told);
    }
}

TEST_F(VipAnnouncementTest, ACharacterOfALevelWithoutTitleLeavesUnannounced)
{
    gConfigArdo.DisconnectGameMessage = 1;
    for (const int vip : {4, 5})
    {
        SCOPED_TRACE(vip);
        OBJECT_DATA& o = User(kFirstUser, "Aldric", 0, 10, 10);
        o.lpUserData->VipType = vip;
        ClearSent();
        gObjLeaveGame(kFirstUser);
        EXPECT_EQ(Told().size(), vip == 4 ? 1u : 0u);
    }
}
