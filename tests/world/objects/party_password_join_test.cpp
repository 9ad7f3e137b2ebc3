// Joining a party by its owner's password, whispered: the refusals, each with its code or text, and the
// joiner already in a party who gets no reply at all.
#include "tests/world/protocol/client_messages_fixture.h"

#include "world/base/language_system.h"
#include "world/objects/party_password_join.h"

#include <functional>

namespace
{
class PartyPasswordJoinTest : public ClientMessagesTest
{
protected:
    static constexpr int kOwner = kFirstUser;
    static constexpr int kJoiner = kFirstUser + 1;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        Player(kOwner, "Owner");
        Player(kJoiner, "Joiner", 101, 100);
    }
    std::string NoticeText(int index) const
    {
        const auto notices = SentTo(index, 0x0D);
        if (notices.size() != 1 || notices[0].size() < 14)
            return "";
        return std::string(reinterpret_cast<const char*>(notices[0].data()) + 13);
    }
};
} // namespace

TEST_F(PartyPasswordJoinTest, EachRefusalRepliesToTheJoinerWithItsCodeOrText)
{
    const struct
    {
        const char* name;
        std::function<void(OBJECT_DATA& owner, OBJECT_DATA& joiner)> set;
        int code; // C1 04 41, -1 none
        int text; // notice text, -1 none
    } cases[] = {
        {"joiner closing", [](OBJECT_DATA&, OBJECT_DATA& j) { j.CloseCount = 3; }, 3, -1},
        {"owner closing now", [](OBJECT_DATA& o, OBJECT_DATA&) { o.CloseCount = 0; }, 0, -1},
        {"joins blocked", [](OBJECT_DATA&, OBJECT_DATA& j) { j.lpUserData->PartyPasswordBlock = 1; }, 9, -1},
        {"owner duelling", [](OBJECT_DATA& o, OBJECT_DATA&) { o.DuelPartner = kJoiner; }, -1, 315},
        {"joiner in chaos castle", [](OBJECT_DATA&, OBJECT_DATA& j) { j.MapNumber = 20; }, -1, 116},
        {"owner on map 97", [](OBJECT_DATA& o, OBJECT_DATA&) { o.MapNumber = 97; }, -1, 573},
        {"joiner in the temple", [](OBJECT_DATA&, OBJECT_DATA& j) { j.MapNumber = 46; }, -1, 291},
    };
    for (const auto& c : cases)
    {
        SetUp();
        sent_.clear();
        c.set(gObj[kOwner], gObj[kJoiner]);
        gObjPartyJoinByPassword(kOwner, kJoiner);
        const auto codes = SentTo(kJoiner, 0x41);
        if (c.code >= 0)
        {
            ASSERT_EQ(codes.size(), 1u) << c.name;
            EXPECT_EQ(codes[0], (Bytes{0xC1, 0x04, 0x41, static_cast<uint8_t>(c.code)})) << c.name;
        }
        else
        {
            EXPECT_TRUE(codes.empty()) << c.name;
            EXPECT_EQ(NoticeText(kJoiner), gLanguage.GetText(c.text)) << c.name;
        }
        EXPECT_TRUE(SentTo(kOwner, 0x41).empty()) << c.name;
        EXPECT_EQ(gObj[kJoiner].PartyNumber, -1) << c.name;
        TearDown();
    }
    SetUp();
}

TEST_F(PartyPasswordJoinTest, AJoinerInAPartyIsAddedNowhereAndHearsNothing)
{
    gObj[kJoiner].PartyNumber = 4;
    gObjPartyJoinByPassword(kOwner, kJoiner);
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(gObj[kOwner].PartyNumber, -1);
}

TEST_F(PartyPasswordJoinTest, AnObjectThatIsNoUserIsLoggedAndLeftAlone)
{
    Monster(1);
    gObjPartyJoinByPassword(1, kJoiner);
    EXPECT_TRUE(sent_.empty());
    EXPECT_TRUE(Logged("error "));
}
