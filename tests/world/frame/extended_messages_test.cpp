// The extended character messages and the coloured message, byte for byte.
#include "world/combat/extended_figures.h"
#include "world/wire/client/color_message.h"
#include "world/base/config_read.h"
#include "world/wire/client/extended_character_messages.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace
{
template <typename T>
std::vector<uint8_t> Bytes(const T& frame)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&frame);
    return std::vector<uint8_t>(p, p + sizeof(frame));
}

uint16_t U16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

int32_t I32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

float F32(const std::vector<uint8_t>& b, size_t at)
{
    float f;
    std::memcpy(&f, &b[at], sizeof(f));
    return f;
}

OBJECT_DATA& Character()
{
    static OBJECT_DATA obj;
    obj.Type = OBJ_USER;
    obj.Strength = 60000;
    obj.Dexterity = 40;
    obj.Vitality = 30;
    obj.Energy = 20;
    obj.Leadership = 10;
    return obj;
}

ExtendedCharacterFigures Figures()
{
    ExtendedCharacterFigures f;
    f.MasterStatBonus = {10000, 1, 2, 3, 4};
    f.AddedStat = {5, 6, 7, 8, 9};
    f.ManaRecovery = 1.5f;
    return f;
}
} // namespace

TEST(ExtendedCharacterMessagesTest, StatPointsSumInSixteenBits)
{
    const auto b = Bytes(BuildCharacterStatPoints(Character(), Figures()));
    ASSERT_EQ(b.size(), 28u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 4), (std::vector<uint8_t>{0xC1, 0x1C, 0xEC, 0x25}));
    EXPECT_EQ(U16(b, 4), 4464); // 70000 in 16 bits
    const uint16_t rest[9] = {5, 41, 6, 32, 7, 23, 8, 14, 9};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(U16(b, 6 + 2 * i), rest[i]) << i;
    EXPECT_EQ(F32(b, 24), 1.5f);
}

TEST(ExtendedCharacterMessagesTest, StatsCarryFiguresAndRegenerationAmounts)
{
    OBJECT_DATA& obj = Character();
    obj.MaxLife = 1000;
    obj.AddLife = 200;
    obj.MaxMana = 400;
    obj.AddMana = 0;
    obj.MaxShield = 300;
    obj.AddShield = 100;
    ExtendedCharacterFigures f = Figures();
    f.Figures4 = {1, 2, 3};
    f.Figure10 = 0x12345;
    f.Figures32 = {4, 5, 6};
    f.CombatPair = {7, 8};
    f.Figure40 = 9.0f;
    f.LifeRecovery = 2.5f;
    f.Block52.fill(0xAB);
    f.LifeRecoveryFactor = 2;
    f.LifeRecoveryBonus = 3;
    f.LifeRecoveryDivisor = 100;
    f.ManaRecoveryFactor = 1;
    f.ManaRecoveryBonus = 0;
    f.ShieldRecoveryDivisor = 8;
    f.ShieldRecovery = 4.0f;
    f.Figures84 = {10, 11, 12, 13};
    f.Block100.fill(0xCD);
    f.Figures116 = {14, 15, 16, 17, 18, 19, 20};
    f.Flags144 = {1, 2, 3};

    const auto b = Bytes(BuildCharacterStats(obj, f));
    ASSERT_EQ(b.size(), 148u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 4), (std::vector<uint8_t>{0xC1, 0x94, 0xEC, 0x29}));
    EXPECT_EQ(U16(b, 4), 1);
    EXPECT_EQ(U16(b, 8), 3);
    EXPECT_EQ(U16(b, 10), 0x2345);
    EXPECT_EQ(U16(b, 12), 4464); // the stat pairs of EC 25
    EXPECT_EQ(U16(b, 30), 9);
    EXPECT_EQ(U16(b, 32), 4);
    EXPECT_EQ(U16(b, 38), 15);
    EXPECT_EQ(F32(b, 40), 9.0f);
    EXPECT_EQ(F32(b, 44), 2.5f);
    EXPECT_EQ(F32(b, 48), 1.5f);
    EXPECT_EQ(b[52], 0xAB);
    EXPECT_EQ(b[67], 0xAB);
    EXPECT_FLOAT_EQ(F32(b, 68), 1200 * 0.125 * 2 + 3 + 1200.0f / 100); // life
    EXPECT_FLOAT_EQ(F32(b, 72), 400 * 0.125f);                          // mana, no divisor
    EXPECT_FLOAT_EQ(F32(b, 76), 400.0f / 8);                            // shield
    EXPECT_EQ(F32(b, 80), 4.0f);
    EXPECT_EQ(F32(b, 84), 10.0f);
    EXPECT_EQ(F32(b, 96), 13.0f);
    EXPECT_EQ(b[100], 0xCD);
    EXPECT_EQ(F32(b, 116), 14.0f);
    EXPECT_EQ(F32(b, 140), 20.0f);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 144, b.end()), (std::vector<uint8_t>{1, 2, 3, 0}));

    // Without a shield divisor there is no shield regeneration.
    f.ShieldRecoveryDivisor = 0;
    EXPECT_EQ(F32(Bytes(BuildCharacterStats(obj, f)), 76), 0.0f);
}

TEST(ExtendedCharacterMessagesTest, BonusInfoCountsItsFlagsAndPositiveSums)
{
    struct Case
    {
        std::array<uint8_t, 5> flags;
        int32_t bonusPoints, flag4, flag5;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, 0, 0, 0},
        {{1, 0, 0, 0, 0}, 10, 0, 0},
        {{1, 1, 1, 1, 1}, 40, 5, 5},
        {{0, 2, 1, 1, 0}, 25, 5, 0}, // only a flag of exactly 1 counts
    };
    for (const Case& c : cases)
    {
        ExtendedCharacterFigures f;
        f.ElementalDamageMin = {11, 21};
        f.ElementalDamageMax = {12, 22};
        f.ElementalReduction = {80, 84};
        f.ElementalSumA = {3, -4, 5, 0, -1, 1, 0};
        f.ElementalSumB = {-7, -7, -7, -7, -7, -7, -7};
        f.ElementalFlags = c.flags;
        const auto b = Bytes(BuildCharacterBonusInfo(f));
        ASSERT_EQ(b.size(), 140u);
        EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 4), (std::vector<uint8_t>{0xC1, 0x8C, 0xEC, 0x26}));
        EXPECT_EQ(I32(b, 4), 11);
        EXPECT_EQ(I32(b, 8), 12);
        EXPECT_EQ(I32(b, 12), 21);
        EXPECT_EQ(I32(b, 16), 22);
        EXPECT_EQ(I32(b, 76), c.bonusPoints);
        EXPECT_EQ(f.ElementalBonusPoints, c.bonusPoints);
        EXPECT_EQ(I32(b, 80), 80);
        EXPECT_EQ(I32(b, 84), 84);
        EXPECT_EQ(I32(b, 124), c.flag4);
        EXPECT_EQ(I32(b, 128), c.flag5);
        EXPECT_EQ(I32(b, 132), 9);
        EXPECT_EQ(I32(b, 136), 0);
    }
}

TEST(ExtendedCharacterMessagesTest, TheSenderKeepsTheBonusPointsInTheCharactersRecord)
{
    OBJECT_DATA& obj = Character();
    obj.m_Index = 0; // no connection: the frame goes nowhere, the record keeps the points
    obj.ElementalBonusPoints = 0;
    ExtendedCharacterFigures f;
    f.ElementalFlags = {1, 0, 1, 0, 0};
    GCCharacterBonusInfoSend(&obj, f);
    EXPECT_EQ(obj.ElementalBonusPoints, 35);
    // A later recalculation with other flags replaces them.
    ExtendedCharacterFigures next;
    next.ElementalFlags = {0, 1, 0, 0, 0};
    GCCharacterBonusInfoSend(&obj, next);
    EXPECT_EQ(obj.ElementalBonusPoints, 5);
}

// What the recalculation hands the senders from the record: the pentagram's boost and nullify flags weigh the
// bonus points and the two flag fields, and the regeneration bonuses join the regeneration amounts.
TEST(ExtendedCharacterMessagesTest, TheRecordsPentagramFlagsAndRegenerationBonusesReachTheMessages)
{
    OBJECT_DATA obj;
    obj.Type = OBJ_USER;
    obj.Pentagram.MaximumBoostFlag[0] = 1;
    obj.Pentagram.MaximumBoostFlag[2] = 1;
    obj.Pentagram.NullifyFlag[1] = 1;
    obj.Pentagram.DamageFlag = 1; // no flag of the message
    obj.LifeRegenBonus = 7;
    obj.ManaRegenBonus = 3;
    ExtendedCharacterFigures f;
    gObjFillExtendedCharacterFigures(obj, f);
    const std::vector<uint8_t> bonus = Bytes(BuildCharacterBonusInfo(f));
    EXPECT_EQ(I32(bonus, 76), 35);
    EXPECT_EQ(I32(bonus, 124), 0);
    EXPECT_EQ(I32(bonus, 128), 5);
    const std::vector<uint8_t> stats = Bytes(BuildCharacterStats(obj, f));
    EXPECT_FLOAT_EQ(F32(stats, 68), 7.0f);
    EXPECT_FLOAT_EQ(F32(stats, 72), 3.0f);
}

TEST(ExtendedCharacterMessagesTest, RespawnSendsMasterExperienceOnlyFromTheSecondClassChange)
{
    OBJECT_DATA& obj = Character();
    obj.X = 300; // low 8 bits: 44
    obj.Y = 120;
    obj.MapNumber = 3;
    obj.Dir = 5;
    obj.Life = 1234.9;
    obj.Mana = 70000.2; // 16 bits of 70000
    obj.Shield = 55;
    obj.BP = 66;
    obj.Money = 1000000;
    obj.Level = 400;
    obj.Experience = 0x01020304;
    obj.mlExperience = 0x0A0B0C0D0E0F1011LL;

    struct Case
    {
        uint8_t changeUp;
        std::vector<uint8_t> experience;
    };
    const Case cases[] = {
        {1, {0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04}},
        {2, {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11}},
    };
    for (const Case& c : cases)
    {
        obj.ChangeUp = c.changeUp;
        const auto b = Bytes(BuildCharacterRespawn(obj));
        ASSERT_EQ(b.size(), 40u);
        EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 10),
                  (std::vector<uint8_t>{0xC3, 0x28, 0xF3, 0x04, 44, 120, 3, 0, 5, 0}));
        EXPECT_EQ(U16(b, 10), 1234);
        EXPECT_EQ(U16(b, 12), static_cast<uint16_t>(70000));
        EXPECT_EQ(U16(b, 14), 55);
        EXPECT_EQ(U16(b, 16), 66);
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + 18, b.begin() + 26), c.experience) << int(c.changeUp);
        EXPECT_EQ(U16(b, 26), 0);
        EXPECT_EQ(I32(b, 28), 1000000);
        EXPECT_EQ(I32(b, 32), 1234);
        EXPECT_EQ(I32(b, 36), 70000);
    }
}

namespace
{
class EventStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gConfigread.MonsterCount = 2;
        gConfigread.SummonMonsterCount = 1;
        gConfigread.PlayerCount = 3;
        gConfigread.FirstUserIndex = 3;
        gConfigread.TotalObjectCount = 6;
        gServerClosing = 0;
        gObjAllocateTable();
        for (int i = 3; i < 6; ++i)
        {
            gObj[i].Type = OBJ_USER;
            gObj[i].Connected = PLAYER_PLAYING;
        }
        gObj[5].Connected = PLAYER_LOGGED; // not in play
    }
    void TearDown() override
    {
        gObjFreeTable();
        gServerClosing = 0;
    }
    std::map<int, std::vector<uint8_t>> Send(int kind, int state)
    {
        std::map<int, std::vector<uint8_t>> sent;
        EventStateSendAll(kind, state, [&](int index, const PMSG_EVENT_ENTRY_STATE& frame) {
            sent[index] = Bytes(frame);
        });
        return sent;
    }
};
} // namespace

TEST_F(EventStateTest, EachPlayingUserHearsAStateOnce)
{
    auto first = Send(EVENT_ENTRY_BLOOD_CASTLE, 1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[3], (std::vector<uint8_t>{0xC1, 0x06, 0xF1, 0xFE, 2, 1}));
    EXPECT_TRUE(Send(EVENT_ENTRY_BLOOD_CASTLE, 1).empty());
    // Another kind is kept apart; a change is heard again.
    EXPECT_EQ(Send(EVENT_ENTRY_DEVIL_SQUARE, 1).size(), 2u);
    EXPECT_EQ(Send(EVENT_ENTRY_BLOOD_CASTLE, 0).size(), 2u);
    EXPECT_TRUE(Send(99, 1).empty());
}

TEST(ColorMessageTest, FieldsAreCutToTheirSizes)
{
    char savedName[sizeof(gConfigread.ServerName)];
    std::memcpy(savedName, gConfigread.ServerName, sizeof(savedName));
    std::memset(gConfigread.ServerName, 0, sizeof(gConfigread.ServerName));
    std::strcpy(gConfigread.ServerName, "Valdor-1");
    OBJECT_DATA obj;
    std::memcpy(obj.Name, "TenLetters", 10); // exactly ten: no terminator in the field
    const std::string tag(25, 'T');
    const std::string text(120, 'm');
    const auto b = Bytes(BuildColorMessage(obj, 10, 20, 30, tag.c_str(), text.c_str()));
    ASSERT_EQ(b.size(), 177u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 7),
              (std::vector<uint8_t>{0xC1, 0xB1, 0xFA, 0x10, 10, 20, 30}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[7])), "Valdor-1");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[57]), 20), std::string(19, 'T') + '\0');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[77]), 10), "TenLetters");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[87]), 90), std::string(89, 'm') + '\0');

    const auto empty = Bytes(BuildColorMessage(obj, 0, 0, 0, nullptr, "[RESET SYSTEM]"));
    EXPECT_EQ(empty[57], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&empty[87])), "[RESET SYSTEM]");
    std::memcpy(gConfigread.ServerName, savedName, sizeof(savedName)); // the name stays with this test
}
