// An errtel's packed forms carry its socket bonus where other items carry the harmony byte: the pentagram
// system says which codes are errtels.
#include "world/items/item_encoding.h"

#include "item_test_data.h"
#include "world/items/item.h"

#include <gtest/gtest.h>

using namespace itemtest;

namespace
{
class ErrtelItemBytesTest : public FixtureItemsSuite
{
};

TEST_F(ErrtelItemBytesTest, AnErrtelCarriesItsSocketBonusInBothForms)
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
} // namespace
