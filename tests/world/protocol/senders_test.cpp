// Every sender of the combat, life and mana, character window, notice and status messages, byte for byte
// against the message layouts, with the users that receive each frame in order.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/objects/exp_manager.h"
#include "world/objects/vip_level.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/data/skills/magic_inf.h"
#include "world/social/guild_class.h"

#include <functional>

namespace
{
class SendersTest : public ClientMessagesTest
{
public:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        Player(user, "Alice");
        Player(viewer, "Bob", 102, 102);
        Player(other, "Carol", 150, 150);
        Monster(monster, 101, 100);
        Sees(viewer, user);
        Sees(viewer, monster);
        gObj[user].Dir = 5;
    }
    void ClearSent() { sent_.clear(); }
    const std::vector<SentFrame>& Sent() const { return sent_; }
    // The users that got exactly this frame, in the order they got it.
    std::vector<int> Receivers(const Bytes& frame) const
    {
        std::vector<int> out;
        for (const SentFrame& s : sent_)
            if (s.frame == frame)
                out.push_back(s.index);
        return out;
    }

    static constexpr int monster = 2;
    static constexpr int user = kFirstUser;
    static constexpr int viewer = kFirstUser + 1;
    static constexpr int other = kFirstUser + 2;
};

struct SenderCase
{
    const char* name;
    std::function<void(SendersTest&)> send;
    Bytes expected;
    std::vector<int> receivers;
};

Bytes Zeros(size_t n)
{
    return Bytes(n, 0);
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

constexpr int U = SendersTest::user;
constexpr int V = SendersTest::viewer;
constexpr int M = SendersTest::monster;
constexpr uint8_t UL = static_cast<uint8_t>(SendersTest::user);
constexpr uint8_t VL = static_cast<uint8_t>(SendersTest::viewer);
constexpr uint8_t ML = static_cast<uint8_t>(SendersTest::monster);

void RunCases(SendersTest& t, const std::vector<SenderCase>& cases)
{
    for (const SenderCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        t.ClearSent();
        c.send(t);
        EXPECT_EQ(t.Receivers(c.expected), c.receivers);
        if (t.Receivers(c.expected).empty())
            for (const SentFrame& s : t.Sent())
                ADD_FAILURE() << "sent to " << s.index << ": " << ::testing::PrintToString(s.frame);
    }
}
} // namespace

TEST_F(SendersTest, CombatSenders)
{
    const std::vector<SenderCase> cases = {
        {"damage: to the target, then the attacker",
         [](SendersTest&) { GCDamageSend(V, U, 70000, 1, 0x0102, 0x0304, 9); },
         {0xC1, 0x14, 0xDF, 0x80, UL, 0x11, 0x70, 0x01, 0x02, 0x03, 0x04, 0, 0x70, 0x11, 0x01, 0x00, 9, 0, 0, 0},
         {U, V}},
        {"damage to oneself is sent twice",
         [](SendersTest&) { GCDamageSend(U, U, 0, 0, 0, 0, 0); },
         Join({{0xC1, 0x14, 0xDF, 0, UL}, Zeros(15)}),
         {U, U}},
        {"a summon's damage goes to its summoner",
         [](SendersTest&) {
             gObj[M].SummonIndex = V;
             GCDamageSend(U, M, 5, 0, 0, 0, 0);
             gObj[M].SummonIndex = -1;
         },
         Join({{0xC1, 0x14, 0xDF, 0, ML, 0, 5}, Zeros(5), {5, 0, 0, 0}, Zeros(4)}),
         {V, U}},
        {"elemental damage: to the target, then the attacker",
         [](SendersTest&) { GCElementalDamageSend(V, U, 500, 3, 4); },
         {0xC1, 0x10, 0xD8, 0, UL, 3, 0, 0, 0xF4, 0x01, 0, 0, 4, 0, 0, 0},
         {U, V}},
        {"kill experience: high word first, each word little-endian",
         [](SendersTest&) { GCKillExpSend(U, M, 0x00010002, 300, 1); },
         {0xC3, 0x0C, 0x9C, 0x80, ML, 0, 0x01, 0x00, 0x02, 0x00, 0x01, 0x2C},
         {U}},
        {"death: to the viewport, then itself",
         [](SendersTest&) { GCObjectDieSend(&gObj[U], U, 7, M); },
         {0xC1, 0x09, 0x17, 0, UL, 0, 7, 0, ML},
         {V, U}},
        {"action: the object's own direction, to the viewport only",
         [](SendersTest&) { GCActionSend(&gObj[U], 122, U, M); },
         {0xC1, 0x09, 0x18, 0, UL, 5, 122, 0, ML},
         {V}},
        {"skill use: itself, then the viewport",
         [](SendersTest&) { GCMagicAttackSend(&gObj[U], 0x0105, M, 1); },
         {0xC3, 0x09, 0x19, 0, UL, 0x01, 0x05, 0x80, ML},
         {U, V}},
        {"skill 16 on a chaos-castle map stays with the caster",
         [](SendersTest&) {
             gObj[U].MapNumber = 53;
             GCMagicAttackSend(&gObj[U], 16, M, 0);
             gObj[U].MapNumber = 0;
         },
         {0xC3, 0x09, 0x19, 0, UL, 0, 16, 0, ML},
         {U}},
        {"chained strike: the target's flag bit always set",
         [](SendersTest&) { GCRageAttackSend(&gObj[U], 263, M); },
         {0xC3, 0x09, 0x4A, 0, UL, 0x01, 0x07, 0x80, ML},
         {U, V}},
        {"skill end: skill little-endian, index high byte first",
         [](SendersTest&) { GCMagicCancelSend(&gObj[U], 0x0105); },
         {0xC1, 0x07, 0x1B, 0x05, 0x01, 0, UL},
         {U, V}},
        {"monster skill: little-endian fields, nothing to the monster",
         [](SendersTest&) { GCMonsterSkillSend(&gObj[M], &gObj[U], 0x0102); },
         {0xC1, 0x0A, 0x69, 0, 0x02, 0x01, ML, 0, UL, 0},
         {V}},
        {"buff state: itself, then the viewport",
         [](SendersTest&) { GCBuffStateSend(&gObj[U], 1, 55); },
         {0xC1, 0x07, 0x07, 1, 0, UL, 55},
         {U, V}},
        {"buff state on the survival map stays with the object",
         [](SendersTest&) {
             gObj[U].MapNumber = 97;
             GCBuffStateSend(&gObj[U], 0, 55);
             gObj[U].MapNumber = 0;
         },
         {0xC1, 0x07, 0x07, 0, 0, UL, 55},
         {U}},
    };
    RunCases(*this, cases);
}

TEST_F(SendersTest, AnInterruptingHitStopsAWalkingUser)
{
    gObj[U].PathCount = 3;
    gObj[U].PathCur = 1;
    gObj[U].PathTime = GetTickCount() - 1000;
    gObj[U].TX = 103;
    GCDamageSend(V, U, 10, 1, 0, 0, 0);
    EXPECT_EQ(gObj[U].TX, 100);
    EXPECT_EQ(gObj[U].PathCount, 0);
    EXPECT_EQ(SentTo(V, 0xD7), std::vector<Bytes>{(Bytes{0xC1, 0x08, 0xD7, 0, UL, 100, 100, 0})});
}

TEST_F(SendersTest, LifeManaAndItemStateSenders)
{
    const std::vector<SenderCase> cases = {
        {"life and shield: 16-bit cut, 32-bit whole",
         [](SendersTest&) { GCReFillSend(U, 70000, REFILL_CURRENT, 0, 300); },
         {0xC1, 0x14, 0x26, 0xFF, 0x11, 0x70, 0, 0x01, 0x2C, 0, 0, 0, 0x70, 0x11, 0x01, 0, 0x2C, 0x01, 0, 0},
         {U}},
        {"mana and stamina: no 32-bit stamina",
         [](SendersTest&) { GCManaSend(U, 70000, REFILL_MAXIMUM, 0, 500); },
         {0xC1, 0x0C, 0x27, 0xFE, 0x11, 0x70, 0x01, 0xF4, 0x70, 0x11, 0x01, 0},
         {U}},
        {"mana to a monster is not sent",
         [](SendersTest&) { GCManaSend(M, 1, REFILL_CURRENT, 0, 1); },
         {0xC1, 0x0C, 0x27, 0xFF, 0, 1, 0, 1, 1, 0, 0, 0},
         {}},
        {"item removed", [](SendersTest&) { GCInventoryItemDeleteSend(U, 12, 1); }, {0xC1, 0x05, 0x28, 12, 1}, {U}},
        {"durability with a flag",
         [](SendersTest&) { GCItemDurabilityChangeSend(U, 12, 200, 1); },
         {0xC1, 0x06, 0x2A, 12, 200, 1},
         {U}},
        {"durability", [](SendersTest&) { GCItemDurabilitySend(U, 12, 200); }, {0xC1, 0x06, 0x2A, 12, 200, 0}, {U}},
        {"fire cracker: the viewport, then the object",
         [](SendersTest&) { GCFireCrackerSend(&gObj[U]); },
         {0xC1, 0x07, 0xF3, 0x40, 59, 100, 100},
         {V, U}},
    };
    RunCases(*this, cases);

    sent_.clear();
    GCReFillSend(-1, 1, REFILL_CURRENT, 0, 1);
    EXPECT_TRUE(Logged("GCReFillSend() return protocol.cpp"));
    EXPECT_TRUE(sent_.empty());
}

TEST_F(SendersTest, CharacterWindowSenders)
{
    const std::vector<SenderCase> cases = {
        {"money: enciphered, high byte first at 6",
         [](SendersTest&) { GCMoneySend(U, 1000000); },
         Join({{0xC3, 0x12, 0x22, 0xFE, 0, 0, 0x00, 0x0F, 0x42, 0x40}, Zeros(8)}),
         {U}},
        {"player-kill level: the user and his viewport",
         [](SendersTest&) { GCPkLevelSend(U, 3); },
         {0xC1, 0x07, 0xF3, 0x08, 0, UL, 3},
         {U, V}},
        {"skill added",
         [](SendersTest&) { GCSkillAddSend(U, 4, 0x0123, 2); },
         {0xC2, 0x00, 0x0B, 0xF3, 0x11, 0xFE, 0, 4, 0x23, 0x01, 2 << 3},
         {U}},
        {"skill removed",
         [](SendersTest&) { GCSkillDeleteSend(U, 4, 0x0123, 2); },
         {0xC2, 0x00, 0x0B, 0xF3, 0x11, 0xFF, 0, 4, 0x23, 0x01, 2 << 3},
         {U}},
        {"skill list keeps the positions around an empty slot",
         [](SendersTest&) {
             gObj[U].Magic[0].m_Skill = 3;
             gObj[U].Magic[0].m_Level = 1;
             gObj[U].Magic[2].m_Skill = 9;
             gObj[U].Magic[2].m_Level = 2;
             GCSkillListSend(U);
         },
         {0xC2, 0x00, 0x0F, 0xF3, 0x11, 2, 0, 0, 3, 0, (1 << 3) | 3, 2, 9, 0, (2 << 3) | 1},
         {U}},
        {"an empty inventory slot sends nothing",
         [](SendersTest&) { GCInventoryItemOneSend(U, 3); },
         {0xC1, 0x11, 0xF3, 0x14, 3},
         {}},
        {"speed refresh: a class without a speed-limit row is told 0 for both speeds",
         [](SendersTest&) {
             gObj[U].AttackSpeed = 300;
             gObj[U].MagicSpeed = 200;
             GCCharacterInfoRefreshSend(&gObj[U]);
         },
         {0xC1, 0x0C, 0xEC, 0x30, 0, 0, 0, 0, 0, 0, 0, 0},
         {U}},
        {"summon life at half",
         [](SendersTest&) { GCSummonLifePercentSend(U, 300, 150); },
         {0xC1, 0x05, 0xF3, 0x20, 50},
         {U}},
        {"summon life at full",
         [](SendersTest&) { GCSummonLifePercentSend(U, 300, 300); },
         {0xC1, 0x05, 0xF3, 0x20, 100},
         {U}},
        {"level-up: maxima with their additions, fruit limit 0 outside 1-400",
         [](SendersTest&) {
             OBJECT_DATA& o = gObj[U];
             o.Level = 401;
             o.LevelUpPoint = 5;
             o.MaxLife = 100.0f;
             o.AddLife = 20;
             o.MaxMana = 50.0f;
             o.AddMana = 5;
             o.MaxShield = 10;
             o.AddShield = 1;
             o.MaxBP = 30;
             o.AddBP = 2;
             o.FruitAddPoint = 3;
             o.FruitSubPoint = 4;
             GCLevelUpSend(&o);
         },
         {0xC1, 0x20, 0xF3, 0x05, 0x91, 0x01, 5, 0, 120, 0, 55, 0, 11, 0, 32, 0,
          3,    0,    0,    0,    4,    0,    0, 0, 120, 0, 0,  0, 55, 0, 0,  0},
         {U}},
        {"the level-up effect follows to the viewers",
         [](SendersTest&) { GCLevelUpSend(&gObj[U]); },
         {0xC1, 0x06, 0x48, 0, UL, 16},
         {V}},
        {"option block: the level little-endian",
         [](SendersTest&) {
             uint8_t keys[20];
             for (int i = 0; i < 20; ++i)
                 keys[i] = static_cast<uint8_t>(i + 1);
             GCOptionDataSend(U, keys, 1, 2, 3, 4, 5, 6, 0x01020304);
         },
         Join({{0xC1, 0x24, 0xF3, 0x30},
               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
               {1, 2, 3, 4, 5, 6, 0, 0, 0x04, 0x03, 0x02, 0x01}}),
         {U}},
    };
    RunCases(*this, cases);
    EXPECT_TRUE(Logged("Option Send 1 2 3 4 6 16909060"));

    // The appearance goes to the viewport only, never to the user himself.
    ClearSent();
    GCAppearanceChangeSend(U);
    ASSERT_EQ(SentTo(V, 0xF3, 0x13).size(), 1u);
    const Bytes appearance = SentTo(V, 0xF3, 0x13)[0];
    EXPECT_EQ((Bytes(appearance.begin(), appearance.begin() + 6)), (Bytes{0xC1, 0x18, 0xF3, 0x13, 0, UL}));
    EXPECT_EQ(appearance.size(), 24u);
    EXPECT_TRUE(SentTo(U, 0xF3, 0x13).empty());
}

TEST_F(SendersTest, NoticeAndSpeechSenders)
{
    const std::vector<SenderCase> cases = {
        {"a notice: type at 3, the text at 13, size text + 17",
         [](SendersTest&) { GCNoticeSend("hi", U, 1); },
         Join({{0xC1, 19, 0x0D, 1}, Zeros(9), {'h', 'i'}, Zeros(4)}),
         {U}},
        {"a notice to all: every playing user in index order",
         [](SendersTest&) { GCNoticeSendAll("x"); },
         Join({{0xC1, 18, 0x0D, 0}, Zeros(9), {'x'}, Zeros(4)}),
         {U, V, SendersTest::other}},
        {"a formatted notice goes out as formatted",
         [](SendersTest&) { GCNoticeSendFormat(U, 1, "%d-%s", 5, "%s"); },
         Join({{0xC1, 21, 0x0D, 1}, Zeros(9), {'5', '-', '%', 's'}, Zeros(4)}),
         {U}},
        {"the map event state to the users on the map",
         [](SendersTest&) {
             gObj[SendersTest::other].MapNumber = 2;
             GCMapEventStateSend(0, 4, 2);
             gObj[SendersTest::other].MapNumber = 0;
         },
         {0xC1, 0x05, 0x0B, 4, 2},
         {U, V}},
        {"object speech to one user",
         [](SendersTest&) { GCChatTargetSend(M, "Hi", U); },
         {0xC1, 0x08, 0x01, 0, ML, 'H', 'i', 0},
         {U}},
        {"object speech to the viewport",
         [](SendersTest&) { GCChatObjectViewportSend(M, "Hey"); },
         {0xC1, 0x09, 0x01, 0, ML, 'H', 'e', 'y', 0},
         {V}},
        {"a guild notice to the members with an index",
         [](SendersTest&) {
             GUILD_DATA guild;
             for (int i = 0; i < MAX_GUILD_MEMBER; ++i)
                 guild.MemberIndex[i] = -1;
             guild.Use[0] = guild.Use[1] = guild.Use[2] = 1;
             guild.MemberIndex[0] = static_cast<int16_t>(V);
             guild.MemberIndex[2] = static_cast<int16_t>(U);
             GCNoticeSendToGuild(&guild, "g");
         },
         Join({{0xC1, 18, 0x0D, 1}, Zeros(9), {'g'}, Zeros(4)}),
         {V, U}},
    };
    RunCases(*this, cases);

    // Speech of no text or of 90 characters is not sent; 89 characters are.
    sent_.clear();
    GCChatTargetSend(M, "", U);
    GCChatTargetSend(M, std::string(90, 'a').c_str(), U);
    EXPECT_TRUE(sent_.empty());
    GCChatTargetSend(M, std::string(89, 'a').c_str(), U);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].frame.size(), 95u);
    EXPECT_EQ(sent_[0].frame[1], 95);
}

TEST_F(SendersTest, StatusSenders)
{
    const std::vector<SenderCase> cases = {
        {"monster life: bytes 3, 1, 2, 0",
         [](SendersTest&) { GCMonsterLifeSend(U, M, 70000, 500); },
         {0xC1, 0x0E, 0xEC, 0x10, 0, ML, 0x00, 0x11, 0x01, 0x70, 0x00, 0x01, 0x00, 0xF4},
         {U}},
        {"monster status: the receiver, then the monster's viewers",
         [](SendersTest&) {
             OBJECT_DATA& m = gObj[M];
             m.Life = 50.0f;
             m.MaxLife = 100.0f;
             m.AddLife = 5;
             m.Level = 12;
             m.Buffs[4].BuffIndex = 56;
             GCMonsterStatusSend(&gObj[U], &m);
         },
         {0xC1, 0x12, 0xFA, 0x05, ML, 0, 50, 0, 0, 0, 105, 0, 0, 0, 12, 0, 1, 0},
         {U, V}},
        {"an empty chaos box price list",
         [](SendersTest&) { GCChaosBoxPriceListSend(&gObj[U]); },
         {0xC2, 0x00, 0x07, 0xFA, 0x96, 1, 0},
         {U}},
        {"ruud amount",
         [](SendersTest&) { GCRuudAmountSend(&gObj[U], 1000, 50, 1); },
         {0xC1, 0x10, 0xD0, 0xF1, 0xE8, 0x03, 0, 0, 50, 0, 0, 0, 1, 0, 0, 0},
         {U}},
        {"debuff effect: the user and his viewers",
         [](SendersTest&) { GCDebuffEffectSend(&gObj[U], 0x0102, 0x0304); },
         {0xC1, 0x0A, 0x75, 0x01, 0, UL, 0x01, 0x02, 0x03, 0x04},
         {U, V}},
        {"master level-up",
         [](SendersTest&) {
             OBJECT_DATA& o = gObj[U];
             o.mLevel = 3;
             o.mlPoint = 7;
             o.MaxLife = 70000.0f;
             o.AddLife = 0;
             o.MaxMana = 10.0f;
             o.AddMana = 1;
             o.MaxShield = 2;
             o.AddShield = 0;
             o.MaxBP = 4;
             o.AddBP = 0;
             gConfigArdo.MasterPointPerLevel = 1;
             GCMasterLevelUpSend(&o);
             gConfigArdo.MasterPointPerLevel = 0;
         },
         {0xC1, 0x1C, 0xF3, 0x51, 3, 0, 1,    0,    7,    0, 0xA4, 0x01, 0x70, 0x11,
          11,   0,    2,    0,    4, 0, 0x70, 0x11, 0x01, 0, 11,   0,    0,    0},
         {U}},
        {"experience rates: event over normal times 100",
         [](SendersTest&) {
             gExpManager.Normal = 2.0f;
             gExpManager.Event = 3.0f;
             GCExpRateInfoSend(&gObj[U]);
             gExpManager.Normal = 1.0f;
             gExpManager.Event = 0.0f;
         },
         {0xC1, 0x0A, 0xBF, 0x52, 0, 0, 150, 0, 0, 0},
         {U}},
        {"experience rates: a VIP user's value while VIP levels are off is 0",
         [](SendersTest&) {
             gExpManager.VipGold = 40.0f;
             gObj[U].lpUserData->VipType = 3;
             g_VipSystem.LevelType = 0;
             GCExpRateInfoSend(&gObj[U]);
             gObj[U].lpUserData->VipType = 0;
             gExpManager.VipGold = 0.0f;
         },
         {0xC1, 0x0A, 0xBF, 0x52, 0, 0, 0, 0, 0, 0},
         {U}},
        {"experience rates: and the tier's value while they are in force",
         [](SendersTest&) {
             gExpManager.VipGold = 40.0f;
             gObj[U].lpUserData->VipType = 3;
             g_VipSystem.LevelType = 1;
             GCExpRateInfoSend(&gObj[U]);
             g_VipSystem.LevelType = 0;
             gObj[U].lpUserData->VipType = 0;
             gExpManager.VipGold = 0.0f;
         },
         {0xC1, 0x0A, 0xBF, 0x52, 0, 0, 0, 0, 40, 0},
         {U}},
        {"chat colours in the message's key order",
         [](SendersTest&) {
             for (int k = 0; k < CHAT_COLOR_COUNT; ++k)
                 gConfigread.ChatColors[k] =
                     ChatColor{static_cast<uint8_t>(k * 10 + 1), static_cast<uint8_t>(k * 10 + 2),
                               static_cast<uint8_t>(k * 10 + 3)};
             GCChatColorsSend(&gObj[U]);
         },
         {0xC1, 0x1F, 0xFA, 0x12, 1,  2,  3,  11, 12, 13, 21, 22, 23, 31, 32, 33,
          41,   42,   43,   51,   52, 53, 71, 72, 73, 61, 62, 63, 81, 82, 83},
         {U}},
        {"party positions to the player with the display on",
         [](SendersTest&) {
             gObj[U].PartyNumber = 1;
             gObj[V].PartyNumber = 1;
             gObj[V].MapNumber = 3;
             gParty.SetMembersForTest(1, {U, -1, V, -1, -1});
             gObj[U].lpUserData->PartyPositionDisplay = 1;
             GCPartyMemberPositionSend(&gObj[U]);
             gObj[V].MapNumber = 0;
         },
         Join({{0xC1, 0x50, 0xE7, 0x01, 2},
               {'A', 'l', 'i', 'c', 'e'},
               Zeros(6),
               {0, 0, 100, 100},
               {'B', 'o', 'b'},
               Zeros(8),
               {3, 0, 102, 102},
               Zeros(45)}),
         {U}},
        {"party buffs to every member",
         [](SendersTest&) {
             gObj[U].PartyNumber = 1;
             gParty.SetMembersForTest(1, {U, V, -1, -1, -1});
             gObj[U].Buffs[3].BuffIndex = 55;
             GCPartyMemberBuffListSend(&gObj[U]);
         },
         Join({{0xC1, 0xAF, 0x2E}, {'A', 'l', 'i', 'c', 'e'}, Zeros(6), {1, 55}, Zeros(4 + 31 * 5)}),
         {U, V}},
    };
    RunCases(*this, cases);
}
