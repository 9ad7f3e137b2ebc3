// The guards of the attack, action and skill requests: attack speed, skill distance and action rate, the
// action relay's frame, and the multi-target frame checks.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/handlers/client/attack_requests.h"
#include "world/data/skills/magic_inf.h"

#include <functional>

namespace
{
class AttackRequestsTest : public ClientMessagesTest
{
public:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        Player(attacker, "Striker", 120, 100);
        Player(viewer, "Viewer", 102, 102);
        Sees(viewer, attacker);
        Monster(monster, 101, 100);
        OBJECT_DATA& m = gObj[caster];
        Monster(caster, 100, 100);
        m.Magic[0].m_Skill = 10;
        gObj[attacker].AttackIntervalMs = 500;
        Advance(10000);
    }
    void Attack()
    {
        const Bytes f = {0xC1, 0x07, 0xDF, 0, static_cast<uint8_t>(monster), 120, 3};
        CGAttack(f.data(), static_cast<int>(f.size()), attacker);
    }
    void Action()
    {
        const Bytes f = {0xC1, 0x05, 0x18, 2, 122};
        CGActionRecv(f.data(), static_cast<int>(f.size()), attacker);
    }
    // A monster casting the skill of its slot 0 at a user 20 cells away.
    void FarSkill()
    {
        const Bytes f = {0xC1, 0x07, 0x19, 0, 0, static_cast<uint8_t>(attacker), 0};
        CGMagicAttack(f.data(), static_cast<int>(f.size()), caster);
    }
    size_t ActionsSeen() const { return SentTo(viewer, 0x18).size(); }

    const int monster = 0;
    const int caster = 1;
    const int attacker = kFirstUser;
    const int viewer = kFirstUser + 1;
};

struct GuardCase
{
    const char* name;
    std::function<void()> settings;
    void (AttackRequestsTest::*request)();
    int requests;
    uint32_t intervalMs;
    size_t seen;         // action frames the viewer gets (attacks and actions)
    const char* kickLog; // the line that goes with the kick, or null when nobody is kicked
    const char* log;     // another line that must be written, or null
};
} // namespace

TEST_F(AttackRequestsTest, GuardsOfSpeedDistanceAndRate)
{
    const auto none = [] {};
    const std::vector<GuardCase> cases = {
        {"attacks at the minimum interval are in time", none, &AttackRequestsTest::Attack, 8, 500, 8, nullptr, nullptr},
        {"too fast without a penalty setting only counts", none, &AttackRequestsTest::Attack, 10, 100, 10, nullptr,
         nullptr},
        {"the sixth too-fast attack sets the penalty that drops attacks",
         [] {
             gSpeedHackPenalty = 3;
             gIsIgnorePacketHackDetect = 1;
         },
         &AttackRequestsTest::Attack, 10, 100, 6, nullptr, "Apply Attack Speed Penalty (2 left)"},
        {"detections above the limit kick",
         [] {
             gIsKickDetecHackCountLimit = 1;
             gDetectedHackKickCount = 2;
         },
         &AttackRequestsTest::Attack, 10, 100, 8, "Kick DetecHackCountLimit Over User (3)",
         "Attack Speed Is Wrong Normal (500)(100) Penalty 0"},
        {"ten actions within 500 ms each pass", none, &AttackRequestsTest::Action, 10, 100, 10, nullptr, nullptr},
        {"the eleventh quick action kicks", none, &AttackRequestsTest::Action, 11, 100, 10,
         "[ERROR] lpObj->m_ActionCount > 9", nullptr},
        {"actions 500 ms apart never count", none, &AttackRequestsTest::Action, 14, 500, 14, nullptr, nullptr},
        {"skills out of reach above the count kick",
         [] {
             gSkillDistanceKick = 1;
             gSkillDistanceKickCount = 2;
         },
         &AttackRequestsTest::FarSkill, 3, 100, 0, "Kick Invalid Skill Area User. count(3)", nullptr},
        {"skills out of reach without the kick setting restart the count", [] { gSkillDistanceKickCount = 2; },
         &AttackRequestsTest::FarSkill, 9, 100, 0, nullptr, nullptr},
        {"out-of-reach skills in separate windows never add up",
         [] {
             gSkillDistanceKick = 1;
             gSkillDistanceKickCount = 2;
         },
         &AttackRequestsTest::FarSkill, 6, 10001, 0, nullptr, nullptr},
    };
    for (const GuardCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        sent_.clear();
        lines_.clear();
        SetUp();
        gSkillDistanceCheck = 1;
        c.settings();
        for (int i = 0; i < c.requests; ++i)
        {
            (this->*c.request)();
            Advance(c.intervalMs);
        }
        EXPECT_EQ(ActionsSeen(), c.seen);
        if (c.kickLog != nullptr)
        {
            EXPECT_TRUE(Logged(c.kickLog));
        }
        else
        {
            EXPECT_FALSE(Kicked(attacker) || Logged("Kick"));
        }
        if (c.log != nullptr)
        {
            EXPECT_TRUE(Logged(c.log));
        }
    }
    ResetCommonServerKeys();
}

TEST_F(AttackRequestsTest, TheActionRelayNeverReadsPastTheRequest)
{
    struct Case
    {
        const char* name;
        Bytes request;
        bool kicked;
    };
    const Case cases[] = {
        {"a five-byte request names no target", {0xC1, 0x05, 0x18, 2, 122}, false},
        {"a six-byte request is kicked and still relayed", {0xC1, 0x06, 0x18, 2, 122, 9}, true},
        {"a direction of 8 is kicked and still relayed", {0xC1, 0x05, 0x18, 8, 122}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sent_.clear();
        lines_.clear();
        Advance(1000);
        CGActionRecv(c.request.data(), static_cast<int>(c.request.size()), attacker);
        EXPECT_EQ(Kicked(attacker), c.kicked);
        EXPECT_EQ(Logged("[Striker][Striker]DC Hack detected user"), c.kicked);
        const Bytes relay = {0xC1, 0x09, 0x18, 0, static_cast<uint8_t>(attacker), c.request[3], 122, 0, 0};
        EXPECT_EQ(SentTo(viewer, 0x18), std::vector<Bytes>{relay});
    }
    CGActionRecv(Bytes{0xC1, 0x04, 0x18, 2}.data(), 4, attacker);
    EXPECT_TRUE(Logged("[CGActionRecv] frame of 4 bytes is shorter than its 5"));

    // Actions 0x80-0x82 set the posture word.
    CGActionRecv(Bytes{0xC1, 0x05, 0x18, 1, 0x81}.data(), 5, attacker);
    EXPECT_EQ(gObj[attacker].PostureWord, 0x0381);
}

TEST_F(AttackRequestsTest, NormalAttackShowsTheActionAndTurnsTheAttacker)
{
    Attack();
    EXPECT_EQ(gObj[attacker].Dir, 3);
    const Bytes shown = {0xC1, 0x09, 0x18, 0, static_cast<uint8_t>(attacker), 3, 120, 0, static_cast<uint8_t>(monster)};
    EXPECT_EQ(SentTo(viewer, 0x18), std::vector<Bytes>{shown});

    // A dead target, a locked account or a target outside the table is not attacked.
    sent_.clear();
    Advance(1000);
    gObj[monster].Live = 0;
    Attack();
    gObj[monster].Live = 1;
    gObj[attacker].lpUserData->AccountUnlocked = 0;
    Advance(1000);
    Attack();
    gObj[attacker].lpUserData->AccountUnlocked = 1;
    const Bytes outside = {0xC1, 0x07, 0xDF, 0x7F, 0xFF, 120, 3};
    CGAttack(outside.data(), 7, attacker);
    EXPECT_EQ(ActionsSeen(), 0u);
    EXPECT_TRUE(Logged("[CGAttack] [UserIndex Error] :protocol.cpp"));
}

TEST_F(AttackRequestsTest, MultiTargetFramesAreCheckedBeforeTheirEntries)
{
    gObj[caster].Magic[0].m_Skill = 5;
    Monster(2, 103, 100);
    struct Case
    {
        const char* name;
        int count;
        std::vector<int> targets;
        const char* log;
    };
    const Case cases[] = {
        {"a count of 0", 0, {}, "error-L3 protocol.cpp"},
        {"three targets named in a frame of two entries", 3, {0, 2}, "[CGMultiSkillAttackRecv] frame of 15 bytes"},
        {"the same target twice", 2, {0, 0}, "[ERROR] - pTargetNumber[i] == tNumber"},
        {"a count of 7 is cut to the five entries sent", 7, {0, 2, -1, -1, -1}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        lines_.clear();
        Bytes f = {0xC1, 0, 0xD3, 0, static_cast<uint8_t>(c.count), 0, 0, 1, 0};
        for (int t : c.targets)
        {
            const int index = t < 0 ? 0x7FFF : t;
            f.insert(f.end(), {static_cast<uint8_t>(index >> 8), 0, static_cast<uint8_t>(index & 0xFF)});
        }
        f[1] = static_cast<uint8_t>(f.size());
        CGMultiSkillAttackRecv(f.data(), static_cast<int>(f.size()), caster);
        if (c.log != nullptr)
        {
            EXPECT_TRUE(Logged(c.log));
        }
        else
        {
            EXPECT_FALSE(Logged("error") || Logged("ERROR"));
        }
    }
}
