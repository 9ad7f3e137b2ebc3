#include "inventory_fixture.h"

#include "world/base/config_ardo.h"

#include <functional>

using namespace itemtest;

namespace
{
class EquipmentRulesTest : public InventoryFixture
{
public:
    void Wear(int position, const CItem& item) { inventory1_[position] = item; }

protected:
    void TearDown() override
    {
        gConfigArdo.UseLvlANDMLonEquipItem = 0;
        InventoryFixture::TearDown();
    }
};

struct EquipCase
{
    const char* name;
    int code;
    int itemLevel;
    int position;
    int expected;
    std::function<void(EquipmentRulesTest&, OBJECT_DATA&)> setUp;
};

TEST_F(EquipmentRulesTest, Table)
{
    const std::vector<EquipCase> cases = {
        {"sword in the right hand", kSword, 0, 0, 1, nullptr},
        {"sword in the left hand", kSword, 0, 1, 1, nullptr},
        {"sword on the helm place", kSword, 0, 2, 0, nullptr},
        {"helm on the armour place", kHelm, 0, 3, 0, nullptr},
        {"bow beside a crossbow", kBow, 0, 1, 0, [](auto& t, auto&) { t.Wear(0, Make(kCrossbow)); }},
        {"arrows beside a crossbow", kArrow, 0, 1, 1, [](auto& t, auto&) { t.Wear(0, Make(kCrossbow)); }},
        {"ring of slot 10 at 11", kRing, 0, 11, 1, nullptr},
        {"ring of slot 11 at 10", kRingSlot11, 0, 10, 0, nullptr},
        {"lord with a mace in the left hand", kMace, 0, 1, 0, [](auto&, auto& u) { u.Class = 4; }},
        {"lord with a mace in the right hand", kMace, 0, 0, 1, [](auto&, auto& u) { u.Class = 4; }},
        {"wizard with a book in the right hand", kBook, 0, 0, 0, [](auto&, auto& u) { u.Class = 0; }},
        {"lancer with a sword in the left hand", kSword, 0, 1, 0, [](auto&, auto& u) { u.Class = 7; }},
        {"lancer with a shield in the left hand", kShield, 0, 1, 1, [](auto&, auto& u) { u.Class = 7; }},
        {"too weak", kSword, 0, 0, 0, [](auto&, auto& u) { u.Strength = 139; }},
        {"just strong enough", kSword, 0, 0, 1, [](auto&, auto& u) { u.Strength = 140; }},
        {"too clumsy", kSword, 0, 0, 0, [](auto&, auto& u) { u.Dexterity = 10; }},
        {"armour needs vitality", kArmour, 0, 3, 0, [](auto&, auto& u) { u.Vitality = 10; }},
        {"level too low", kLevelReqArmour, 0, 3, 0, [](auto&, auto& u) { u.Level = 350; u.mLevel = 50; }},
        {"level with master level", kLevelReqArmour, 0, 3, 1,
         [](auto&, auto& u) { u.Level = 350; u.mLevel = 50; gConfigArdo.UseLvlANDMLonEquipItem = 1; }},
        {"category 14", kPotion, 0, 0, 0, nullptr},
        {"category 16", kEarring, 0, 11, 0, nullptr},
        {"pentagram without element", kPentagram, 0, 236, 0, nullptr},
        {"second unique ring of level 0", kUniqueRing, 0, 11, 0, [](auto& t, auto&) { t.Wear(10, Make(kUniqueRing)); }},
        {"unique ring of level 1 beside one of level 0", kUniqueRing, 1, 11, 1,
         [](auto& t, auto&) { t.Wear(10, Make(kUniqueRing)); }},
        {"ring of change at level 20", kRingOfChange, 0, 10, 1, [](auto&, auto& u) { u.Level = 20; }},
        {"ring of change below level 20", kRingOfChange, 0, 10, 0, [](auto&, auto& u) { u.Level = 19; }},
        {"ring of change of level 3 below 50", kRingOfChange, 3, 10, 0, [](auto&, auto& u) { u.Level = 49; }},
        {"ring of change in a castle map", kRingOfChange, 0, 10, 0, [](auto&, auto& u) { u.MapNumber = 18; }},
        {"ring of change beside a transformation ring", kRingOfChange, 0, 10, 0,
         [](auto& t, auto&) { t.Wear(11, Make(kTransformRing)); }},
        {"transformation ring beside a ring of change", kTransformRing, 0, 11, 0,
         [](auto& t, auto&) { t.Wear(10, Make(kRingOfChange, 6)); }},
        {"transformation ring beside a ring of change of level 7", kTransformRing, 0, 11, 1,
         [](auto& t, auto&) { t.Wear(10, Make(kRingOfChange, 7)); }},
        {"ring of change in an illusion temple", kRingOfChange, 0, 10, 0,
         [](auto&, auto& u) { u.Level = 20; u.MapNumber = 45; }},
        {"transformation ring on the last temple map", kTransformRing, 0, 11, 0, [](auto&, auto& u) { u.MapNumber = 50; }},
        {"transformation ring just past the temple maps", kTransformRing, 0, 11, 1, [](auto&, auto& u) { u.MapNumber = 51; }},
        {"drake horn on map 7", kHornDrake, 0, 8, 0, [](auto&, auto& u) { u.Level = 110; u.MapNumber = 7; }},
        {"drake horn elsewhere", kHornDrake, 0, 8, 1, [](auto&, auto& u) { u.Level = 110; }},
        {"drake horn below its level", kHornDrake, 0, 8, 0, [](auto&, auto& u) { u.Level = 109; }},
    };
    for (const EquipCase& c : cases)
    {
        SetUp();
        if (c.setUp)
            c.setUp(*this, User());
        const CItem item = Make(c.code, c.itemLevel);
        EXPECT_EQ(c.expected, gObjIsEquipAllowed(kUser, item, c.position)) << c.name;
        TearDown();
    }
}

TEST_F(EquipmentRulesTest, PentagramByItsElement)
{
    CItem pentagram = Make(kPentagram);
    for (int element = 0; element <= 6; ++element)
    {
        pentagram.m_SocketBonus = static_cast<uint8_t>(0x10 | element);
        EXPECT_EQ(element >= 1 && element <= 5 ? 1 : 0, gObjIsEquipAllowed(kUser, pentagram, 236)) << element;
    }
}

TEST_F(EquipmentRulesTest, ExpiredItemsAreRefused)
{
    CItem sword = Make(kSword);
    sword.m_Period = 1;
    EXPECT_EQ(1, gObjIsEquipAllowed(kUser, sword, 0));
    sword.m_Period = 3;
    EXPECT_EQ(0, gObjIsEquipAllowed(kUser, sword, 0));
}
}
