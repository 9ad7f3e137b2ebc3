// Stored warehouse records read back: the skipped ticket, the mastery renumbering with its log line, and the
// socket bytes of socket items kept as stored while a plain item reads a zero socket byte as no socket.
#include "support/temp_dir.h"
#include "tests/world/store_reset.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/stored_item_decode.h"
#include "world/data/object_data.h"

#include "platform/console.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace
{
std::string Armour(int index, const char* name)
{
    return "<Item Index=\"" + std::to_string(index) +
           "\" Slot=\"3\" SkillIndex=\"0\" Width=\"2\" Height=\"3\" Serial=\"1\" Option=\"1\" Drop=\"1\" Name=\"" +
           name + "\" DropLevel=\"2\" Defense=\"1\" Durability=\"24\" Type=\"0\" Dump=\"1\" Transaction=\"1\" "
                  "StoreWarehouse=\"1\" SellToNPC=\"1\" Repair=\"1\" KindA=\"3\" Overlap=\"0\"/>";
}

const std::string kItems =
    "<?xml version=\"1.0\"?><ItemList>"
    "<Section Index=\"0\">"
    "<Item Index=\"0\" Slot=\"0\" Width=\"1\" Height=\"3\" Serial=\"1\" Option=\"1\" Drop=\"1\" Name=\"Plain Sword\" "
    "DropLevel=\"3\" DamageMin=\"6\" DamageMax=\"11\" Durability=\"20\" Type=\"0\" Dump=\"1\" Transaction=\"1\" "
    "StoreWarehouse=\"1\" SellToNPC=\"1\" Repair=\"1\" KindA=\"1\" Overlap=\"0\"/>"
    "<Item Index=\"26\" Slot=\"0\" Width=\"1\" Height=\"4\" Serial=\"1\" Option=\"1\" Drop=\"1\" Name=\"Socket Blade\" "
    "DropLevel=\"90\" DamageMin=\"72\" DamageMax=\"98\" Durability=\"60\" Type=\"2\" Dump=\"1\" Transaction=\"1\" "
    "StoreWarehouse=\"1\" SellToNPC=\"1\" Repair=\"1\" KindA=\"1\" Overlap=\"0\"/>"
    "</Section><Section Index=\"8\">" +
    Armour(103, "Mastery Plate") + Armour(119, "Old Mastery Plate") +
    "</Section><Section Index=\"14\">"
    "<Item Index=\"19\" Width=\"1\" Height=\"1\" Serial=\"0\" Option=\"0\" Drop=\"0\" Name=\"Ticket\" DropLevel=\"0\" "
    "Type=\"0\" Dump=\"1\" Transaction=\"1\" StoreWarehouse=\"1\" KindA=\"10\" Overlap=\"0\"/>"
    "</Section></ItemList>";

// A stored record: 0 index low | 1 level << 3 | 2 durability | 3-6 serial high | 7 bit 7 index bit 8 |
// 8 set | 9 category << 4 | 10 harmony | 11-15 sockets | 16-19 serial low | the rest 0xFF.
std::array<uint8_t, 32> Record(int category, int index, uint8_t durability, std::array<uint8_t, 5> sockets)
{
    std::array<uint8_t, 32> r;
    r.fill(0xFF);
    r[0] = static_cast<uint8_t>(index & 0xFF);
    r[1] = 0;
    r[2] = durability;
    std::memset(&r[3], 0, 4);
    r[7] = static_cast<uint8_t>((index >> 8) << 7);
    r[8] = 0;
    r[9] = static_cast<uint8_t>((category & 0x0F) << 4 | (category >> 4));
    r[10] = 0;
    std::memcpy(&r[11], sockets.data(), 5);
    r[16] = r[17] = r[18] = 0;
    r[19] = 7;
    return r;
}

class StoredItemDecodeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<TempDir>();
        ASSERT_EQ(OpenItemScript(dir_->Write("ItemList.xml", kItems)), 1);
    }
    static void TearDownTestSuite()
    {
        ClearItemTable();
        dir_.reset();
    }
    void SetUp() override
    {
        std::strcpy(owner_.AccountID, "acct");
        std::strcpy(owner_.Name, "Keeper");
        platform::SetConsoleSink([this](COLORREF, std::string_view text) { lines_.emplace_back(text); });
    }
    void TearDown() override { platform::SetConsoleSink({}); }
    bool Decode(const std::array<uint8_t, 32>& record, CItem& item)
    {
        return DecodeStoredItem(owner_, record.data(), 0, kWarehouseItemRules, item);
    }

    static inline std::unique_ptr<TempDir> dir_;
    OBJECT_DATA owner_;
    std::vector<std::string> lines_;
};
} // namespace

TEST_F(StoredItemDecodeTest, TheTicketWithDurability255StaysEmpty)
{
    CItem item;
    EXPECT_FALSE(Decode(Record(14, 19, 0xFF, {0, 0, 0, 0, 0}), item));
    EXPECT_FALSE(item.IsItem());
    EXPECT_TRUE(Decode(Record(14, 19, 3, {0, 0, 0, 0, 0}), item));
}

TEST_F(StoredItemDecodeTest, AnOldMasteryArmourLoadsSixteenLowerAndIsLogged)
{
    CItem item;
    ASSERT_TRUE(Decode(Record(8, 119, 20, {0, 0, 0, 0, 0}), item));
    EXPECT_EQ(item.m_Code, ItemCode(8, 103));
    const std::string line = "MasteryItemIndexChange (acct, Keeper), " + std::to_string(ItemCode(8, 119)) + " -> " +
                             std::to_string(ItemCode(8, 103));
    EXPECT_TRUE(std::any_of(lines_.begin(), lines_.end(),
                            [&](const std::string& l) { return l.find(line) != std::string::npos; }));
}

TEST_F(StoredItemDecodeTest, SocketItemsKeepZeroSocketBytesAndPlainItemsReadThemAsNone)
{
    CItem socket;
    ASSERT_TRUE(Decode(Record(0, 26, 50, {0, 0, 0xFE, 0xFF, 0xFF}), socket));
    EXPECT_EQ(std::vector<uint8_t>(socket.m_Socket, socket.m_Socket + 5),
              (std::vector<uint8_t>{0, 0, 0xFE, 0xFF, 0xFF}));
    CItem plain;
    ASSERT_TRUE(Decode(Record(0, 0, 20, {0, 0, 0, 0, 0}), plain));
    EXPECT_EQ(std::vector<uint8_t>(plain.m_Socket, plain.m_Socket + 5),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(plain.m_Serial, 7u);
}
