// The two character-window requests: a level-up point (F3 06) and the option block the client stores (F3 30).
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/base/config_ardo.h"
#include "world/wire/client/character_messages.h"
#include "world/handlers/client/level_up_point_requests.h"

namespace
{
class CharacterRequestsTest : public ClientMessagesTest
{
protected:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        Player(user, "Hero");
        Monster(monster);
    }
    const int monster = 1;
    const int user = kFirstUser;
};
} // namespace

TEST_F(CharacterRequestsTest, APointWithoutPointsLeftAnswersZeroAndStillSendsTheStats)
{
    const Bytes request = {0xC1, 0x05, 0xF3, 0x06, 2};
    CGLevelUpPointAdd(request.data(), static_cast<int>(request.size()), user);
    Bytes answer(16, 0);
    answer[0] = 0xC1;
    answer[1] = 0x10;
    answer[2] = 0xF3;
    answer[3] = 0x06;
    ASSERT_EQ(SentTo(user, 0xF3, 0x06), std::vector<Bytes>{answer});
    size_t after = 0;
    for (size_t i = 0; i < sent_.size(); ++i)
        if (sent_[i].frame == answer)
            after = sent_.size() - i - 1;
    EXPECT_GE(after, 2u); // the stat point and stat messages follow the answer
}

TEST_F(CharacterRequestsTest, PointRequestsFromOutsidePlayAreLoggedAndKicked)
{
    struct Case
    {
        const char* name;
        int index;
        int length;
        const char* log;
        bool kicked;
    };
    const Case cases[] = {
        {"a monster index", 1, 5, "[ERROR] (CGLevelUpPointAdd) (1) Index is not USER", false},
        {"a user who is not playing", kFirstUser + 1, 5,
         "[ERROR] (CGLevelUpPointAdd) gObjIsConnected(aIndex)  == FALSE", true},
        {"a frame without the stat", kFirstUser, 4, "[CGLevelUpPointAdd] frame of 4 bytes is shorter than its 5",
         false},
    };
    Connect(kFirstUser + 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sent_.clear();
        const Bytes request = {0xC1, 0x05, 0xF3, 0x06, 0};
        CGLevelUpPointAdd(request.data(), c.length, c.index);
        EXPECT_TRUE(Logged(c.log));
        EXPECT_TRUE(SentTo(c.index, 0xF3, 0x06).empty());
        EXPECT_EQ(Kicked(c.index), c.kicked);
    }
}

TEST_F(CharacterRequestsTest, TheOptionBlockIsStoredWithItsLevelTurnedToHostOrder)
{
    gObj[user].PlayGuideLvL = 7;
    gObj[user].PlayGuideCheck = 1;
    gObj[user].lpUserData->EnableUseChangeSkin = 1;
    Bytes block = {0xC1, 36, 0xF3, 0x30};
    for (int i = 0; i < 20; ++i)
        block.push_back(static_cast<uint8_t>(0xA0 + i));
    block.insert(block.end(), {1, 2, 3, 4, 5, 6, 0, 0, 0x01, 0x02, 0x03, 0x04});
    GCSkillKeyRecv(block.data(), static_cast<int>(block.size()), user);

    EXPECT_TRUE(Logged("[GCSkillKeyRecv] Load: EnableUseChangeSkin:1 - PlayGuideLvl:7 - PlayGuideCheck:1"));
    const auto saved = Relayed(0, 0x60);
    ASSERT_EQ(saved.size(), 1u);
    const Bytes& s = saved[0];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data() + 3)), "Hero");
    EXPECT_EQ(s[14], 0xA0);
    EXPECT_EQ(s[33], 0xB3);
    EXPECT_EQ((Bytes(s.begin() + 34, s.begin() + 40)), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(GetLE32(s.data() + 40), 0x01020304u);
    EXPECT_EQ(s[44], 1);
    EXPECT_EQ(GetLE16(s.data() + 46), 7);
    EXPECT_EQ(s[48], 1);
    EXPECT_TRUE(sent_.empty()); // nothing is answered

    GCSkillKeyRecv(block.data(), 35, user);
    EXPECT_TRUE(Logged("[GCSkillKeyRecv] frame of 35 bytes is shorter than its 36"));
    EXPECT_EQ(Relayed(0, 0x60).size(), 1u);
}

TEST_F(CharacterRequestsTest, ASpentVitalityPointAnswersItsStatAndTheNewMaximumLife)
{
    OBJECT_DATA& o = gObj[user];
    o.LevelUpPoint = 3;
    o.Vitality = 20;
    o.MaxLife = 100;
    o.VitalityToLife = 2.0f;
    const int32_t cap = gConfigArdo.MaxStatVitality;
    gConfigArdo.MaxStatVitality = 65000;
    const Bytes request = {0xC1, 0x05, 0xF3, 0x06, 2};
    CGLevelUpPointAdd(request.data(), static_cast<int>(request.size()), user);
    gConfigArdo.MaxStatVitality = cap;
    EXPECT_EQ(o.Vitality, 21);
    EXPECT_EQ(o.LevelUpPoint, 2);
    EXPECT_EQ(o.MaxLife, 102);
    const auto answers = SentTo(user, 0xF3, 0x06);
    ASSERT_EQ(answers.size(), 1u);
    const Bytes& a = answers[0];
    const int maxLife = static_cast<int>(o.MaxLife + o.AddLife);
    EXPECT_EQ(a[4], 0x12) << "0x10 + the stat";
    EXPECT_EQ(a[6] | a[7] << 8, maxLife);
    EXPECT_EQ(static_cast<int>(a[12] | a[13] << 8 | a[14] << 16 | a[15] << 24), maxLife);
}
