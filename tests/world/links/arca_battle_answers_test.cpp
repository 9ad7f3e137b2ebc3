// The storage answers of the obelisk war's registrations and entry: what the player is told, what goes on to
// the storage service and where the entry takes him.
#include "tests/world/protocol/arca_battle_fixture.h"
#include "world/handlers/links/arca_battle_answers.h"
#include "world/objects/gate.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
class ArcaBattleAnswersTest : public ArcaBattleClientTest
{
protected:
    void TearDown() override
    {
        gGateC.Load(dir_.Write("NoGates.xml", "<GateSettings />").c_str());
        ArcaBattleClientTest::TearDown();
    }
    // An answer of head F8: the result at 4, the byte at 5 and the object index at 6.
    static Bytes Answer(uint8_t sub, uint8_t result, uint8_t byte5 = 0, int index = U)
    {
        return {0xC1, 0x08, 0xF8, sub, result, byte5, static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8)};
    }
    std::vector<Bytes> ToClient(int index, uint8_t sub) const { return SentTo(index, 0xF8, sub); }
};

struct ResultCase
{
    uint8_t result;
    const char* line; // after "[ArcaBattle] [Aldric][Aldric] "
};
} // namespace

TEST_F(ArcaBattleAnswersTest, ARefusedRegistrationIsLoggedAndTold)
{
    const struct
    {
        const char* name;
        uint8_t sub;  // the answer
        uint8_t told; // the client's message
        void (*handler)(const uint8_t*, int);
        std::vector<ResultCase> cases;
    } families[] = {
        {"guild",
         0x2B,
         0x31,
         DGAnsArcaBattleIsTopRank,
         {{1, "ArcaBattle Join Fail to Not Guild Master"},
          {2, "ArcaBattle Join Fail to Below Guild Member"},
          {3, "ArcaBattle Join Fail to Guild Over"},
          {4, "ArcaBattle Join Fail to be Guild Name Same"},
          {5, "(Guild Master) ArcaBattle Join Fail to Time Over"},
          {6, "ArcaBattle Join Fail to not enough Guild Rank"},
          {9, "GuildJoin Error Result : 9"}}},
        {"member",
         0x33,
         0x33,
         DGAnsArcaBattleGuildMemberJoin,
         {{7, "ArcaBattle Join Fail to Not Guild Member"},
          {8, "ArcaBattle Join Fail to be Name Same"},
          {9, "(Guild Member) ArcaBattle Join Fail to Guild Member Over"},
          {10, "(Guild Member) ArcaBattle Join Fail to Time Over"},
          {13, "(Guild Master) ArcaBattle Join Fail GuildMaster Will be Registered Automatically"},
          {14, "ArcaBattle Join Fail to Guild Master Join Time "},
          {2, "GuildMemberJoin Error Result : 2"}}},
    };
    for (const auto& family : families)
        for (const ResultCase& c : family.cases)
        {
            SCOPED_TRACE(std::string(family.name) + " " + std::to_string(c.result));
            sent_.clear();
            lines_.clear();
            storage_.clear();
            const Bytes answer = Answer(family.sub, c.result);
            family.handler(answer.data(), static_cast<int>(answer.size()));
            EXPECT_TRUE(Logged(std::string("[ArcaBattle] [Aldric][Aldric] ") + c.line)) << c.line;
            EXPECT_EQ(ToClient(U, family.told), (std::vector<Bytes>{{0xC1, 0x05, 0xF8, family.told, c.result}}));
            EXPECT_TRUE(storage_.empty());
        }
}

TEST_F(ArcaBattleAnswersTest, AGuildWithATopRankIsRegisteredWithTheStorageService)
{
    const Bytes answer = Answer(0x2B, 0);
    DGAnsArcaBattleIsTopRank(answer.data(), static_cast<int>(answer.size()));
    EXPECT_TRUE(Logged("[ArcaBattle] [Aldric][Aldric][Wolves] ArcaBattle Guild Join"));
    EXPECT_TRUE(ToClient(U, 0x31).empty());
    EXPECT_EQ(storage_, std::vector<Bytes>{JoinRequest(0x30)});

    // A registered member is only logged.
    storage_.clear();
    const Bytes member = Answer(0x33, 0);
    DGAnsArcaBattleGuildMemberJoin(member.data(), static_cast<int>(member.size()));
    EXPECT_TRUE(Logged("[ArcaBattle] [Aldric][Aldric][Wolves] ArcaBattle Guild Member Join"));
    EXPECT_TRUE(ToClient(U, 0x33).empty());
    EXPECT_TRUE(storage_.empty());
}

TEST_F(ArcaBattleAnswersTest, TheEntryAnswer)
{
    gGateC.Load(dir_.Write("GateSettings.xml", "<GateSettings><Gate Index=\"426\" Flag=\"1\" MapNumber=\"0\" "
                                               "StartX=\"40\" StartY=\"40\" EndX=\"41\" EndY=\"41\" Target=\"0\" "
                                               "Direction=\"0\" MinLevel=\"0\" /></GateSettings>")
                   .c_str());
    const struct
    {
        const char* name;
        uint8_t result;
        uint8_t byte5;
        std::vector<Bytes> told;
        const char* line;
        bool moved;
    } cases[] = {
        {"not a registered guild's master", 11, 1, {{0xC1, 0x05, 0xF8, 0x35, 11}},
         "[ArcaBattle] [Aldric][Aldric] ArcaBattle Enter Fail to Not Join Guild Master", false},
        {"not the time to play", 12, 0, {{0xC1, 0x05, 0xF8, 0x35, 12}},
         "[ArcaBattle] [Aldric][Aldric] ArcaBattle Enter Fail to Not Play Time", false},
        {"another refusal is only logged, as a signed byte", 0xFE, 1, {},
         "[ArcaBattle] [Aldric][Aldric] Enter Error Result : -2", false},
        {"allowed, without the entry byte", 0, 0, {{0xC1, 0x05, 0xF8, 0x35, 0}}, nullptr, false},
        {"allowed with the entry byte: through gate 426", 0, 1, {},
         "[ArcaBattle] [Aldric][Aldric][Wolves] ArcaBattle Enter", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& o = gObj[U];
        o.X = o.Y = 100;
        o.MapNumber = 0;
        o.Teleport = 0;
        sent_.clear();
        lines_.clear();
        const Bytes answer = Answer(0x35, c.result, c.byte5);
        DGAnsArcaBattleEnter(answer.data(), static_cast<int>(answer.size()));
        EXPECT_EQ(ToClient(U, 0x35), c.told);
        if (c.line != nullptr)
        {
            EXPECT_TRUE(Logged(c.line)) << c.line;
        }
        const bool moved = o.X >= 40 && o.X <= 41 && o.Y >= 40 && o.Y <= 41;
        EXPECT_EQ(moved || o.Teleport != 0, c.moved) << o.X << "," << o.Y;
    }

    // A player already on his way is left alone; so is an answer too short to name him.
    OBJECT_DATA& o = gObj[U];
    o.Teleport = 1;
    sent_.clear();
    const Bytes answer = Answer(0x35, 12);
    DGAnsArcaBattleEnter(answer.data(), static_cast<int>(answer.size()));
    EXPECT_TRUE(ToClient(U, 0x35).empty());
    o.Teleport = 0;
    DGAnsArcaBattleEnter(answer.data(), 6);
    EXPECT_TRUE(ToClient(U, 0x35).empty());
    EXPECT_TRUE(Logged("[ArcaBattle] DGAnsArcaBattleEnter - frame of 6 bytes is shorter than 8"));
}

TEST_F(ArcaBattleAnswersTest, TheMastersOfUnderStrengthGuildsAreTold)
{
    g_ArcaBattle.MinGuildMember = 5;
    wolves_->Use[0] = 1;
    wolves_->MemberStatus[0] = 128;
    wolves_->MemberIndex[0] = static_cast<int16_t>(U);
    wolves_->MemberCount = 1;
    // Entries: the Wolves with 3 members (told), a guild not loaded here, the Wolves again with exactly 5.
    Bytes list = {0xC1, 0, 0xF8, 0x42, 3};
    for (const auto& [count, name] : std::vector<std::pair<uint8_t, std::string>>{{3, "Wolves"}, {1, "Ravens"},
                                                                                   {5, "Wolves"}})
    {
        list.push_back(count);
        Bytes field(9, 0);
        std::memcpy(field.data(), name.data(), name.size());
        list.insert(list.end(), field.begin(), field.end());
    }
    list[1] = static_cast<uint8_t>(list.size());
    DGAnsArcaBattleJoinMemberUnder(list.data(), static_cast<int>(list.size()));
    EXPECT_EQ(ToClient(U, 0x3E), (std::vector<Bytes>{{0xC1, 0x06, 0xF8, 0x3E, 5, 3}}));

    // A count the frame cannot hold is refused whole.
    sent_.clear();
    DGAnsArcaBattleJoinMemberUnder(list.data(), static_cast<int>(list.size()) - 1);
    EXPECT_TRUE(ToClient(U, 0x3E).empty());
    EXPECT_TRUE(Logged("[ArcaBattle] DGAnsArcaBattleJoinMemberUnder - frame of 34 bytes is shorter than 35"));
}
