#include "world/wire/item_encoding.h"

#include "item_test_data.h"
#include "world/data/items/item.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

using namespace itemtest;

namespace
{
class ItemEncodingTest : public FixtureItemsSuite
{
protected:
};

struct EncodeCase
{
    const char* name;
    int code;
    int level;
    int skill, luck, option, excellent;
    uint8_t setOption;
    uint8_t harmony;
    uint8_t option380;
    uint8_t period;
    float durability;
    std::array<uint8_t, 5> sockets;
    uint8_t socketBonus;
    uint64_t serial;
};

// Fills the item's fields directly, the way the storage answer hands them over.
CItem MakeRaw(const EncodeCase& c)
{
    CItem item;
    item.m_Code = static_cast<int16_t>(c.code);
    item.m_Level = static_cast<int16_t>(c.level);
    item.m_SkillFlag = static_cast<uint8_t>(c.skill);
    item.m_LuckFlag = static_cast<uint8_t>(c.luck);
    item.m_OptionLevel = static_cast<uint8_t>(c.option);
    item.m_Excellent = static_cast<uint8_t>(c.excellent);
    item.m_SetOption = c.setOption;
    item.m_Harmony = c.harmony;
    item.m_Option380 = c.option380;
    item.m_Period = c.period;
    item.m_Durability = c.durability;
    std::memcpy(item.m_Socket, c.sockets.data(), 5);
    item.m_SocketBonus = c.socketBonus;
    item.m_Serial = c.serial;
    return item;
}

const EncodeCase kCases[] = {
    {"plain sword", kSword, 7, 1, 1, 3, 0, 0, 0, 0, 0, 30.0f, {255, 255, 255, 255, 255}, 255, 1},
    {"excellent bits", kSword, 15, 0, 0, 0, 0x3F, 0, 0, 0, 0, 12.0f, {255, 255, 255, 255, 255}, 255, 77},
    {"option five", kArmour, 0, 0, 0, 5, 0, 0, 0, 0, 0, 10.0f, {255, 255, 255, 255, 255}, 255, 2},
    {"option seven", kArmour, 0, 0, 0, 7, 0, 0, 0, 0, 0, 10.0f, {255, 255, 255, 255, 255}, 255, 2},
    {"ancient set", kArmour, 9, 0, 1, 2, 0, 0x06, 0, 0, 0, 40.0f, {255, 255, 255, 255, 255}, 255, 3},
    {"category 16", kEarring, 3, 0, 0, 1, 0, 0, 0, 0, 0, 40.0f, {255, 255, 255, 255, 255}, 255, 4},
    {"durability 255.9", kBolt, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255.9f, {255, 255, 255, 255, 255}, 255, 5},
    {"harmony", kSword, 10, 0, 0, 0, 0, 0, 0x37, 0, 0, 30.0f, {255, 255, 255, 255, 255}, 255, 6},
    {"380 and period", kHelm, 4, 0, 0, 0, 0x02, 0, 0, 0x80, 3, 20.0f, {255, 255, 255, 255, 255}, 255, 7},
    {"socket item", kSocketSword, 4, 1, 0, 0, 0x10, 0xC5, 0x22, 0, 0, 40.0f, {10, 200, 254, 254, 255}, 9, 8},
    {"pentagram", kPentagram, 0, 0, 0, 0, 0, 0, 0x11, 0, 0, 60.0f, {1, 254, 255, 255, 255}, 3, 9},
    {"high serial", kRing, 2, 0, 0, 0, 0, 0, 0, 0, 0, 50.0f, {255, 255, 255, 255, 255}, 255, 0x0102030405060708ULL},
    {"13,19 at level 3", kFounderToken, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, {255, 255, 255, 255, 255}, 255, 10},
};

// Byte 6 / 10: the harmony byte unless the family keeps its socket bonus there.
uint8_t ExpectedHarmonyByte(const EncodeCase& c)
{
    return (c.code == kSocketSword || c.code == kPentagram) ? c.socketBonus : c.harmony;
}

TEST_F(ItemEncodingTest, ClientFormRoundTrip)
{
    for (const EncodeCase& c : kCases)
    {
        uint8_t buffer[CLIENT_ITEM_INFO_SIZE];
        ItemInfoEncode(buffer, MakeRaw(c));
        const DecodedItem d = ItemInfoDecodeAll(buffer);
        EXPECT_EQ(c.code, d.code) << c.name;
        EXPECT_EQ(c.level, d.level) << c.name;
        EXPECT_EQ(c.skill, d.skill) << c.name;
        EXPECT_EQ(c.luck, d.luck) << c.name;
        EXPECT_EQ(c.option, d.option) << c.name;
        EXPECT_EQ(static_cast<int>(c.durability), d.durability) << c.name;
        EXPECT_EQ(c.excellent, d.excellent) << c.name;
        EXPECT_EQ(c.setOption, d.setOption) << c.name;
        EXPECT_EQ(c.option380, d.option380) << c.name;
        EXPECT_EQ(c.period, d.period) << c.name;
        EXPECT_EQ(ExpectedHarmonyByte(c), d.harmony) << c.name;
        EXPECT_EQ(0, std::memcmp(c.sockets.data(), d.sockets, 5)) << c.name;

        int code, level, skill, luck, option, durability;
        ItemInfoDecode(buffer, code, level, skill, luck, option, durability);
        EXPECT_EQ(c.code, code) << c.name;
        EXPECT_EQ(c.option, option) << c.name;
    }
}

TEST_F(ItemEncodingTest, StoredFormRoundTrip)
{
    for (const EncodeCase& c : kCases)
    {
        CItem item = MakeRaw(c);
        uint8_t record[STORED_ITEM_RECORD_SIZE];
        ItemListToDbBytes(record, &item, 1);
        const DecodedItem d = ItemDbBytesDecode(record);
        EXPECT_EQ(c.code, d.code) << c.name;
        EXPECT_EQ(c.level, d.level) << c.name;
        EXPECT_EQ(c.skill, d.skill) << c.name;
        EXPECT_EQ(c.luck, d.luck) << c.name;
        EXPECT_EQ(c.option, d.option) << c.name;
        EXPECT_EQ(static_cast<int>(c.durability), d.durability) << c.name;
        EXPECT_EQ(c.excellent, d.excellent) << c.name;
        EXPECT_EQ(c.setOption, d.setOption) << c.name;
        EXPECT_EQ(c.option380, d.option380) << c.name;
        EXPECT_EQ(c.period, d.period) << c.name;
        EXPECT_EQ(ExpectedHarmonyByte(c), d.harmony) << c.name;
        EXPECT_EQ(0, std::memcmp(c.sockets.data(), d.sockets, 5)) << c.name;
        EXPECT_EQ(c.serial, d.serial) << c.name;
        for (int i = 20; i < 32; ++i)
            EXPECT_EQ(0xFF, record[i]) << c.name << " byte " << i;
    }
}

TEST_F(ItemEncodingTest, ExactBytes)
{
    // Category 16 index 5: category bit 4 in bit 0 of the category byte, option 5 as 1 plus the high bit.
    CItem earring = MakeRaw({"", kEarring, 3, 1, 1, 5, 0x21, 0, 0, 0x80, 1, 255.9f, {255, 255, 255, 255, 255}, 255, 0});
    uint8_t info[CLIENT_ITEM_INFO_SIZE];
    ItemInfoEncode(info, earring);
    const uint8_t expected[CLIENT_ITEM_INFO_SIZE] = {0x05, 0x80 | (3 << 3) | 0x04 | 0x01, 255, 0x40 | 0x21, 0,
                                                     0x08 | 0x02 | 0x01, 0, 255, 255, 255, 255, 255};
    EXPECT_EQ(0, std::memcmp(expected, info, sizeof(info)));

    CItem ring = MakeRaw(kCases[11]);
    uint8_t record[STORED_ITEM_RECORD_SIZE];
    ItemListToDbBytes(record, &ring, 1);
    const uint8_t serialHigh[4] = {1, 2, 3, 4};
    const uint8_t serialLow[4] = {5, 6, 7, 8};
    EXPECT_EQ(0, std::memcmp(serialHigh, record + 3, 4));
    EXPECT_EQ(0, std::memcmp(serialLow, record + 16, 4));
}

TEST_F(ItemEncodingTest, EmptyRecordsAndTheLowLevelToken)
{
    CItem items[3];
    items[1] = MakeRaw(kCases[12]);
    items[1].m_Level = 2;
    items[2] = MakeRaw(kCases[12]);
    uint8_t blob[3 * STORED_ITEM_RECORD_SIZE];
    ItemListToDbBytes(blob, items, 3);
    for (int i = 0; i < 2 * STORED_ITEM_RECORD_SIZE; ++i)
        ASSERT_EQ(0xFF, blob[i]) << i;
    EXPECT_EQ(EMPTY_STORED_ITEM_CODE, ItemDbBytesDecode(blob).code);
    EXPECT_EQ(kFounderToken, ItemDbBytesDecode(blob + 2 * STORED_ITEM_RECORD_SIZE).code);
}

TEST_F(ItemEncodingTest, CompanionKeepsItsHarmonyOnlyInStorage)
{
    CItem companion = MakeRaw({"", kCompanion, 1, 0, 0, 0, 0, 0, 0x21, 0, 0, 1.0f, {1, 2, 3, 4, 5}, 0, 0});
    uint8_t info[CLIENT_ITEM_INFO_SIZE];
    ItemInfoEncode(info, companion);
    EXPECT_EQ(0, info[6]);
    uint8_t record[STORED_ITEM_RECORD_SIZE];
    ItemListToDbBytes(record, &companion, 1);
    EXPECT_EQ(0x21, record[10]);
}

TEST_F(ItemEncodingTest, HarmonyOf255IsStoredAsZero)
{
    CItem sword = MakeRaw(kCases[0]);
    sword.m_Harmony = 255;
    uint8_t record[STORED_ITEM_RECORD_SIZE];
    ItemListToDbBytes(record, &sword, 1);
    EXPECT_EQ(0, record[10]);
    EXPECT_EQ(0, sword.m_Harmony);
}

TEST_F(ItemEncodingTest, RawFormForGroundItems)
{
    uint8_t info[CLIENT_ITEM_INFO_SIZE];
    ItemInfoEncodeRaw(info, kSword, 1, 0, 4, 9, 300, 0x01, 0x05, 0x37, 0x80, nullptr, 9);
    DecodedItem d = ItemInfoDecodeAll(info);
    EXPECT_EQ(kSword, d.code);
    EXPECT_EQ(4, d.option);
    EXPECT_EQ(300 & 0xFF, d.durability);
    EXPECT_EQ(0x37, d.harmony);
    EXPECT_EQ(0, d.period);
    EXPECT_EQ(255, d.sockets[0]);

    const uint8_t sockets[5] = {1, 2, 3, 254, 255};
    ItemInfoEncodeRaw(info, kSocketSword, 0, 0, 0, 0, 10, 0, 0, 0x37, 0, sockets, 9);
    d = ItemInfoDecodeAll(info);
    EXPECT_EQ(9, d.harmony); // the socket bonus replaces the harmony value
    EXPECT_EQ(254, d.sockets[3]);
}

// An errtel's packed forms carry its socket bonus where other items carry the harmony byte: the pentagram system
// says which codes are errtels.
TEST_F(ItemEncodingTest, AnErrtelCarriesItsSocketBonusInBothForms)
{
    const struct Case
    {
        const char* name;
        int code;
        uint8_t harmonyByte;
    } cases[] = {
        {"errtel 12,144", ItemCode(12, 144), 0x21},
        {"errtel 12,145", ItemCode(12, 145), 0x21},
        {"errtel 12,148", ItemCode(12, 148), 0x21},
        {"a sword is none", kSword, 0x37},
    };
    for (const Case& c : cases)
    {
        CItem item;
        item.m_Code = static_cast<int16_t>(c.code);
        item.m_Durability = 1.0f;
        item.m_Harmony = 0x37;
        item.m_SocketBonus = 0x21;

        uint8_t client[CLIENT_ITEM_INFO_SIZE];
        ItemInfoEncode(client, item);
        EXPECT_EQ(client[6], c.harmonyByte) << c.name;

        uint8_t stored[STORED_ITEM_RECORD_SIZE];
        ItemListToDbBytes(stored, &item, 1);
        EXPECT_EQ(stored[10], c.harmonyByte) << c.name;
    }
}
}
