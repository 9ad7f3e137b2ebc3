// The 380 options of types 7 and 8 on the shield refill: a player puts a 380 plate on with the client's item
// move request, and outside a safe zone, where the settings otherwise stop the refill, the shield comes back,
// raised by the type-8 value. What he receives is the refill message.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/data/items/box_grid.h"
#include "world/data/items/item.h"
#include "world/data/items/item_380.h"
#include "world/data/items/item_attribute.h"
#include "world/handlers/client/protocol_core.h"
#include "world/items/inventory.h"
#include "world/objects/regeneration.h"
#include "world/wire/client/wire_bytes.h"
#include "world/wire/item_encoding.h"

#include <algorithm>
#include <array>
#include <string>

namespace
{
constexpr int kPlate = ItemCode(8, 10);
constexpr int kBagPosition = 12;
constexpr int kArmourPosition = 3;

class Shield380Test : public ClientMessagesTest
{
public:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        ASSERT_EQ(OpenItemScript(dir_.Write("ItemList.xml", R"(<ItemList><Section Index="8">
            <Item Index="10" Slot="3" Width="2" Height="3" Serial="1" Option="1" Drop="1" Name="Plate 380"
              Defense="10" Durability="30" DarkKnight="1" KindA="3" Type="3"/></Section></ItemList>)")),
                  1);
        shield_ = {gConfigArdo.ShieldSystemOn, gConfigArdo.ShieldAutoRefillOn, gConfigArdo.ShieldAutoRefilOnSafeZone};
        gConfigArdo.ShieldSystemOn = gConfigArdo.ShieldAutoRefillOn = gConfigArdo.ShieldAutoRefilOnSafeZone = 1;
        OBJECT_DATA& u = Player(kUser, "Knight");
        u.Class = 1;
        u.Level = 100;
        u.Strength = u.Dexterity = u.Vitality = u.Energy = 200;
        std::fill(u.pInventoryMap, u.pInventoryMap + INVENTORY_GRID_BYTES, GRID_FREE);
    }
    void TearDown() override
    {
        gItemSystemFor380.LoadScript(dir_.Write("no380.xml", "<Item380Option/>"));
        gConfigArdo.ShieldSystemOn = shield_[0];
        gConfigArdo.ShieldAutoRefillOn = shield_[1];
        gConfigArdo.ShieldAutoRefilOnSafeZone = shield_[2];
        ClientMessagesTest::TearDown();
    }

    // The plate's entry of the 380 table: its two (type, value) options.
    void Options(int type1, int value1, int type2, int value2)
    {
        gItemSystemFor380.LoadScript(dir_.Write(
            "Item380Option.xml", "<Item380Option><ItemOption><Item Cat=\"8\" Index=\"10\" Option1=\"" +
                                     std::to_string(type1) + "\" Value1=\"" + std::to_string(value1) +
                                     "\" Option2=\"" + std::to_string(type2) + "\" Value2=\"" +
                                     std::to_string(value2) + "\"/></ItemOption></Item380Option>"));
    }
    // The plate in the bag, then the client's request that moves it onto the armour position; the move's answer.
    Bytes PutOnThePlate(uint8_t option380)
    {
        CItem plate;
        plate.m_Durability = 30.0f;
        plate.m_Serial = 0x380;
        plate.Build(kPlate, 0, 0, 0, 0, 0, option380, nullptr, 255, 0);
        EXPECT_EQ(gObjInventoryInsertItemAt(kUser, plate, kBagPosition, false), kBagPosition);
        Bytes request = {0xC1, 19, 0x24, 0, kBagPosition};
        uint8_t info[CLIENT_ITEM_INFO_SIZE];
        ItemInfoEncode(info, gObj[kUser].pInventory[kBagPosition]);
        request.insert(request.end(), info, info + sizeof(info));
        request.push_back(0);
        request.push_back(kArmourPosition);
        sent_.clear();
        ProtocolCore(request[2], request.data(), static_cast<int>(request.size()), kUser, 0);
        const auto answers = SentTo(kUser, 0x24);
        return answers.empty() ? Bytes{} : answers.back();
    }
    // The refill messages the shield step sends the player 25 seconds on.
    std::vector<Bytes> RefillsAfterAWhile()
    {
        Advance(25000);
        sent_.clear();
        gObjShieldRegen(&gObj[kUser]);
        return SentTo(kUser, 0x26);
    }
    static Bytes Refill(int life, int shield)
    {
        Bytes f(20, 0);
        f[0] = 0xC1;
        f[1] = 0x14;
        f[2] = 0x26;
        f[3] = 0xFF;
        PutBE16(f.data() + 4, life & 0xFFFF);
        PutBE16(f.data() + 7, shield & 0xFFFF);
        PutLE32(f.data() + 12, static_cast<uint32_t>(life));
        PutLE32(f.data() + 16, static_cast<uint32_t>(shield));
        return f;
    }

    static constexpr int kUser = kFirstUser;
    std::array<int32_t, 3> shield_{};
};
} // namespace

TEST_F(Shield380Test, APlateWithTheRefillOptionsBringsTheShieldBackOutsideSafeZones)
{
    struct Case
    {
        const char* name;
        uint8_t option380; // the item's 380 byte
        int type1, value1, type2, value2;
        int raise; // -1: no refill
    };
    const Case cases[] = {
        {"types 7 and 8", ITEM_380_BIT, 7, 1, 8, 50, 50},
        {"type 7 alone", ITEM_380_BIT, 7, 900, 0, 0, 0},
        {"type 8 alone", ITEM_380_BIT, 8, 50, 0, 0, -1},
        {"the plate without its 380 bit", 0, 7, 1, 8, 50, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Options(c.type1, c.value1, c.type2, c.value2);
        ASSERT_FALSE(PutOnThePlate(c.option380).empty());
        ASSERT_EQ(gObj[kUser].pInventory[kArmourPosition].m_Code, kPlate);
        const OBJECT_DATA& u = gObj[kUser];
        const int full = u.MaxShield + u.AddShield;
        ASSERT_GE(full, 30) << "a maximum the step divides by 30";
        const int before = u.Shield;
        ASSERT_LT(before, full);
        const std::vector<Bytes> refills = RefillsAfterAWhile();
        if (c.raise < 0)
        {
            EXPECT_TRUE(refills.empty());
            continue;
        }
        // From 25 s below full: 3 v + 1, v = (100 + raise) x (full / 30) / 100 / 25.
        const int v = static_cast<int>((100.0 + c.raise) * (full / 30) / 100.0 / 25.0);
        EXPECT_EQ(refills, std::vector<Bytes>{Refill(static_cast<int>(u.Life), std::min(full, before + v * 3 + 1))});
    }
}
