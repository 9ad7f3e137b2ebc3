// Period buffs: the stored buffs that come back after a login, and the request frames that store and delete them.
#include "period_buff_answer.h"
#include "skills_fixture.h"
#include "platform/local_time.h"
#include "world/objects/period_buffs.h"

#include <cstring>

namespace
{
constexpr int64_t kNow = 1700000000;

class PeriodBuffs : public SkillsTest
{
protected:
    void SetUp() override
    {
        SkillsTest::SetUp();
        platform::SetTimeForTest(kNow);
    }
    void TearDown() override
    {
        platform::SetTimeForTest(std::nullopt);
        gConfigread.ServerType = 0;
        SkillsTest::TearDown();
    }

    static std::vector<uint8_t> Answer(int index, const char* name, int buff, int64_t expiry, int type1 = 9,
                                       int type2 = 12)
    {
        return PeriodBuffAnswer(index, name, buff, expiry, type1, type2);
    }
    static void Deliver(const std::vector<uint8_t>& f) { DGAnsPeriodBuffSelect(f.data(), static_cast<int>(f.size())); }
};

std::vector<uint8_t> Bytes(const void* frame, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(frame);
    return std::vector<uint8_t>(p, p + size);
}
} // namespace

TEST_F(PeriodBuffs, AStoredBuffComesBackWithTheSecondsLeftAndItsRecordsEffects)
{
    OBJECT_DATA& u = User(kFirstUser, "Tess", 0, 120, 120);
    Deliver(Answer(kFirstUser, "Tess", 163, kNow + 90));
    ASSERT_TRUE(gObjHasBuffEffect(&u, 163));
    EXPECT_EQ(u.Buffs[0].Duration, 90);
    EXPECT_EQ(u.Buffs[0].Value1, 10);
    EXPECT_EQ(u.Buffs[0].EffectType2, 12);
    EXPECT_TRUE(Logged("[PeriodBuff][Select] Answer Select PeriodBuff. User Id : Tess(0), Name : Tess, BuffIndex : 163 "
                       "Type1 : 9 Type2 : 12 ExpireDate : 1700000090 ResultCode : 1"));
    const auto added = FramesTo(kFirstUser, 0xC1, 0x2D);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0][16], 163);
    EXPECT_EQ(added[0][12], 90);
}

TEST_F(PeriodBuffs, AnswersThatDoNotFitAreIgnored)
{
    OBJECT_DATA& u = User(kFirstUser, "Tess", 0, 120, 120);
    User(kFirstUser + 1, "Ann", 0, 121, 120).Connected = PLAYER_CONNECTED;
    Monster(1, 30, 0, 122, 120);
    Deliver(Answer(kFirstUser, "Tess", 1, kNow + 90));      // no period record
    Deliver(Answer(kFirstUser, "Other", 163, kNow + 90));   // the slot holds another character now
    Deliver(Answer(kFirstUser + 1, "Ann", 163, kNow + 90)); // not logged in
    Deliver(Answer(1, "", 163, kNow + 90));                 // not a user
    Deliver(Answer(kTotal, "Tess", 163, kNow + 90));        // outside the table
    const auto whole = Answer(kFirstUser, "Tess", 163, kNow + 90);
    DGAnsPeriodBuffSelect(whole.data(), 31);
    EXPECT_TRUE(Slots(u).empty());
    EXPECT_TRUE(Slots(gObj[1]).empty());
    EXPECT_FALSE(Logged("Answer Select PeriodBuff"));
    EXPECT_TRUE(Logged("[PeriodBuff][Select] answer for Other refused: slot 6 holds Tess"));
    EXPECT_TRUE(Logged("[PeriodBuff][Select] answer of 31 bytes refused (32 expected)"));
}

TEST_F(PeriodBuffs, TheObeliskPenaltyComesBackOnlyOnTheObeliskWarWorld)
{
    for (int type : {0, 1, 3, 2})
    {
        OBJECT_DATA& u = User(kFirstUser, "Tess", 0, 120, 120);
        gConfigread.ServerType = type;
        Deliver(Answer(kFirstUser, "Tess", 184, kNow + 60, 0, 0));
        EXPECT_EQ(gObjHasBuffEffect(&u, 184), type == SERVER_TYPE_OBELISK_WAR) << type;
    }
}

TEST_F(PeriodBuffs, ARefusedAddIsLoggedAsAnError)
{
    OBJECT_DATA& u = User(kFirstUser, "Tess", 0, 120, 120);
    u.Connected = PLAYER_LOGGED;
    Deliver(Answer(kFirstUser, "Tess", 163, kNow + 90));
    EXPECT_TRUE(Logged("[PeriodBuff][Error][Select] Answer Select PeriodBuff. User Id : Tess(0), Name : Tess"));
}

TEST_F(PeriodBuffs, RequestFramesCarryTheirFieldsAtTheirOffsets)
{
    OBJECT_DATA& u = User(kFirstUser, "TenLetters", 0, 120, 120);
    const PeriodBuffStoreRecord record{163, 9, 12, 3600};
    const auto insert = MakePeriodBuffInsert(u, record, kNow);
    const auto ins = Bytes(&insert, sizeof insert);
    ASSERT_EQ(ins.size(), 40u);
    EXPECT_EQ(std::vector<uint8_t>(ins.begin(), ins.begin() + 6), (std::vector<uint8_t>{0xC1, 40, 0xE4, 1, 6, 0}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&ins[6])), "TenLetters");
    EXPECT_EQ(ins[16], 0); // the ten characters end with their terminator
    EXPECT_EQ(skilltest::Le16(ins, 18), 163);
    EXPECT_EQ(ins[20], 9);
    EXPECT_EQ(ins[21], 12);
    int32_t duration = 0;
    int64_t expiry = 0;
    std::memcpy(&duration, &ins[24], 4);
    std::memcpy(&expiry, &ins[32], 8);
    EXPECT_EQ(duration, 3600);
    EXPECT_EQ(expiry, kNow + 3600);

    const auto del = MakePeriodBuffDelete(0, "Tess", 163);
    const auto d = Bytes(&del, sizeof del);
    EXPECT_EQ(d, (std::vector<uint8_t>{0xC1, 20, 0xE4, 2, 0, 0, 163, 0, 'T', 'e', 's', 's', 0, 0, 0, 0, 0, 0, 0, 0}));

    const auto guild = MakeGuildPeriodBuffInsert("Wolves", record, kNow);
    const auto g = Bytes(&guild, sizeof guild);
    ASSERT_EQ(g.size(), 32u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&g[4])), "Wolves");
    EXPECT_EQ(skilltest::Le16(g, 14), 163);
    std::memcpy(&duration, &g[20], 4);
    std::memcpy(&expiry, &g[24], 8);
    EXPECT_EQ(duration, 3600);
    EXPECT_EQ(expiry, kNow + 3600);

    const uint16_t numbers[7] = {1, 2, 3, 4, 5, 6, 7};
    const auto all = MakeGuildPeriodBuffDeleteAll(numbers, 7);
    const auto a = Bytes(&all, sizeof all);
    EXPECT_EQ(a, (std::vector<uint8_t>{0xC1, 16, 0x53, 2, 5, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0}));
}
