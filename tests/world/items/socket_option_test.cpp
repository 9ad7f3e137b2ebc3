#include "option_test_data.h"
#include "world/items/socket_option_apply.h"
#include "world/data/object_data.h"
#include "world/data/user_data.h"

#include "common/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

using namespace optiontest;

namespace
{
bool RingHas(const std::string& text)
{
    for (const RingLine& line : gLog.PaintRing())
    {
        if (std::string(line.text).find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::string Seed(int index, int element, int level, int bonusType)
{
    std::string row = "<Option Index=\"" + std::to_string(index) + "\" ElementType=\"" + std::to_string(element) +
                      "\" Level=\"" + std::to_string(level) + "\" BonusType=\"" + std::to_string(bonusType) + "\"";
    for (int i = 1; i <= 20; ++i)
        row += " BonusValue" + std::to_string(i) + "=\"" + std::to_string(10 * i) + "\"";
    return row + " PoolValue=\"5\"/>";
}

std::string Rule(int index, int min, int max, int rate, std::initializer_list<int> elements)
{
    std::string row = "<Option Index=\"" + std::to_string(index) + "\" MinItemType=\"" + std::to_string(min) +
                      "\" MaxItemType=\"" + std::to_string(max) + "\" BonusType=\"1\" BonusValue=\"7\" BonusRate=\"" +
                      std::to_string(rate) + "\"";
    int p = 1;
    for (int e : elements)
        row += " ElementType" + std::to_string(p++) + "=\"" + std::to_string(e) + "\"";
    return row + "/>";
}

// The same row under another element name.
std::string Renamed(const std::string& row, const std::string& name)
{
    return "<" + name + row.substr(std::string("<Option").size());
}

// Fire seeds 0, 1, 5; water 11; ice 18 and 20; the per-item seed 38 (element 7, in an element of another name:
// a section's rows run from its first Option on, whatever their names); rows 16 and 17 are never stored and 60
// is out of range.
std::string OptionFile(int basicRate)
{
    return "<SocketSystem><SocketItemOptionSettings>" + Seed(0, 1, 1, 1) + Seed(1, 1, 2, 1) + Seed(5, 1, 3, 1) +
           Seed(11, 2, 1, 2) + Seed(16, 3, 9, 1) + Seed(17, 3, 9, 1) + Seed(18, 3, 1, 1) + Seed(20, 3, 2, 1) +
           Renamed(Seed(38, 7, 1, 1), "Seed") + Seed(60, 1, 9, 1) +
           "</SocketItemOptionSettings><SocketBonusSettings>" + Rule(0, 0, 5, basicRate, {1}) +
           Rule(1, 6, 11, 100, {2, 2}) + Rule(2, 20, 20, 100, {}) + Rule(3, 20, 20, 100, {}) +
           Rule(4, 20, 20, 100, {}) + Rule(5, 20, 20, 100, {}) + Rule(6, 0, 5, 100, {1, 1, 1}) +
           "</SocketBonusSettings><SpecialOptionSettings>"
           "<Option Index=\"0\" BonusType=\"1\" BonusValue=\"9\" BonusRate=\"0\" SeedCountFire=\"2\" SeedCountIce=\"2\"/>"
           "<Option Index=\"1\" BonusType=\"1\" BonusValue=\"4\" SeedCountWater=\"1\"/>"
           "</SpecialOptionSettings></SocketSystem>";
}

const char* kSystemFile = R"(<SocketSystem SphereDropOn="1" SocketWeaponMix="1" SocketWeaponMixCost="250">
  <SphereDrop><Map MapDropID="2" Rate="30"/><Map MapDropID="200" Rate="1"/></SphereDrop>
  <Seed ExtractMoney="11"><Sphere CompositeMoney="12" SetMoney="13" RemoveMoney="14"/></Seed>
  <SocketRateSettings>
    <Socket CatID="0" Count1="0" Count2="0" Count3="0" Count4="0" Count5="0"/>
    <Socket CatID="0" Count1="100" Count2="0" Count3="0" Count4="0" Count5="0"/>
    <Socket CatID="8" Count1="0" Count2="0" Count3="100" Count4="0" Count5="0"/>
    <TwoHandWeapons Count1="0" Count2="0" Count3="0" Count4="0" Count5="100"/>
  </SocketRateSettings>
  <MapDropControlSocket><Drop MapID="3" EnableDrop="1"/><Drop MapID="-1" EnableDrop="1"/></MapDropControlSocket>
</SocketSystem>)";

class SocketOptionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempDir();
        LoadOptionItems(*dir_);
    }
    static void TearDownTestSuite()
    {
        ResetItemTables(*dir_);
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { Load(100); }
    void Load(int basicRate)
    {
        saved_ = gConfigread.DataFolder();
        gConfigread.SetDataFolder(dir_->Path().string() + "/");
        dir_->Write("Items/SocketSystem/SocketSystem.xml", kSystemFile);
        gItemSocketOptionSystem.LoadOptionScript(
            dir_->Write("Items/SocketSystem/SocketOption.xml", OptionFile(basicRate)));
        gConfigread.SetDataFolder(saved_);
    }
    static CItem EmptySockets(int code, int count)
    {
        uint8_t sockets[5] = {255, 255, 255, 255, 255};
        for (int i = 0; i < count; ++i)
            sockets[i] = 254;
        return MakeItem(code, 0, 0, 0, 0, 0, sockets);
    }
    static TempDir* dir_;
    std::string saved_;
    const CItemSocketOptionSystem& sys_ = gItemSocketOptionSystem;
};
TempDir* SocketOptionTest::dir_ = nullptr;

TEST(SocketSlots, TenBitValuesRoundTripForEveryOptionAndSlot)
{
    const CItemSocketOptionSystem& sys = gItemSocketOptionSystem;
    for (int slot = 0; slot < 5; ++slot)
    {
        for (int option = 0; option <= 999; ++option)
        {
            uint8_t socket = 254;
            uint8_t setOption = 0;
            uint8_t excellent = 0x0F; // the other excellent bits stay
            sys.EncodeSocketOption(option, slot, socket, setOption, excellent);
            const int value = Get10BitSocketOptionIndex(slot, socket, setOption, excellent);
            ASSERT_TRUE(IsSocketOptionValue(value)) << slot << " " << option;
            ASSERT_EQ(option, SocketSlotOptionIndex(value)) << slot << " " << option;
            ASSERT_EQ(0x0F, excellent & 0x0F);
            for (int other = 0; other < 4; ++other)
            {
                if (other != slot)
                {
                    ASSERT_EQ(254, Get10BitSocketOptionIndex(other, 254, setOption, excellent));
                }
            }
        }
    }
    struct Case
    {
        int option;
        uint8_t byte;
        int high;
    };
    for (const Case& c : {Case{253, 253, 0}, Case{254, 0, 1}, Case{999, 0xE9, 3}})
    {
        uint8_t socket = 254;
        uint8_t setOption = 0;
        uint8_t excellent = 0;
        sys.EncodeSocketOption(c.option, 0, socket, setOption, excellent);
        EXPECT_EQ(c.byte, socket) << c.option;
        EXPECT_EQ(c.high, setOption >> 6) << c.option;
    }
    EXPECT_EQ(510, Get10BitSocketOptionIndex(1, 254, 0x10, 0)); // option 508, not empty
    EXPECT_EQ(254, Get10BitSocketOptionIndex(1, 254, 0x48, 0));
    EXPECT_EQ(255, Get10BitSocketOptionIndex(4, 255, 0xFF, 0));
}

TEST_F(SocketOptionTest, SlotsOfAnItem)
{
    EXPECT_EQ(255, GetSocketSlotValue(MakeItem(kSocketBlade), 0)); // a new item has no sockets
    CItem item = EmptySockets(kSocketBlade, 3);
    EXPECT_EQ(3, sys_.GetEmptySocketCount(item));
    EXPECT_TRUE(sys_.SetSocketSlot(item, 999, 4 - 2));
    EXPECT_FALSE(sys_.SetSocketSlot(item, 1, 2)); // not empty
    EXPECT_FALSE(sys_.SetSocketSlot(item, 1, 3)); // no socket
    EXPECT_FALSE(sys_.SetSocketSlot(item, 1, 5));
    EXPECT_EQ(999, SocketSlotOptionIndex(GetSocketSlotValue(item, 2)));
    EXPECT_EQ(2, sys_.GetEmptySocketCount(item));
    EXPECT_EQ(49, sys_.GetSeedIndex(1001));
    EXPECT_EQ(19, sys_.GetOptionLevelIndex(1001));
    EXPECT_TRUE(sys_.ClearSocketSlot(item, 2));
    EXPECT_FALSE(sys_.ClearSocketSlot(item, 2));
    EXPECT_EQ(0, item.m_SetOption & 0x0C);

    CItem five = EmptySockets(kSocketBlade, 5);
    five.m_Excellent = 0x0F;
    ASSERT_TRUE(sys_.SetSocketSlot(five, 300, 4));
    EXPECT_EQ(0x1F, five.m_Excellent);
    ASSERT_TRUE(sys_.ClearSocketSlot(five, 4)); // only bits 4-5 of the excellent byte go
    EXPECT_EQ(0x0F, five.m_Excellent);

    CItem plain = MakeItem(kBlade);
    plain.m_Socket[0] = 254;
    EXPECT_FALSE(sys_.SetSocketSlot(plain, 1, 0)); // not a socket item
}

TEST_F(SocketOptionTest, SeedTableAndSpheres)
{
    EXPECT_EQ(nullptr, sys_.GetSeedOption(16));
    EXPECT_EQ(0, sys_.GetSeedElement(16)); // rows 16 and 17 are left out
    EXPECT_EQ(0, sys_.GetSeedElement(60));
    EXPECT_TRUE(RingHas("seed option 60 skipped"));
    EXPECT_EQ(2, sys_.GetSeedElement(61)); // seed 11
    EXPECT_EQ(ItemCode(12, 60), sys_.GetSeedOption(0)->SeedItemCode);
    ASSERT_NE(nullptr, sys_.GetSeedOption(38));
    EXPECT_EQ(ItemCode(12, 66), sys_.GetSeedOption(38)->SeedItemCode);
    EXPECT_EQ(7, sys_.SeedPool().Count());

    SeedSphereInfo sphere;
    struct Case
    {
        int seed;
        int level;
        int code;
    };
    for (const Case& c : {Case{0, 1, ItemCode(12, 100)}, Case{0, 5, ItemCode(12, 124)}, Case{0, 6, ItemCode(12, 311)},
                          Case{11, 20, ItemCode(12, 396)}, Case{38, 3, 0}})
    {
        ASSERT_TRUE(sys_.MakeSeedSphere(sphere, sys_.GetSeedOption(c.seed), c.level)) << c.seed;
        EXPECT_EQ(c.code, sphere.ItemCode) << c.seed << " " << c.level;
        EXPECT_EQ(10 * c.level, sphere.Value);
    }
    EXPECT_EQ(ItemCode(12, 400), ItemCode(12, 100) + 5 + 6 * 20 + 175); // earth at level 20
    EXPECT_FALSE(sys_.MakeSeedSphere(sphere, sys_.GetSeedOption(0), 0));
    EXPECT_FALSE(sys_.MakeSeedSphere(sphere, nullptr, 1));

    EXPECT_EQ(250 + 1, sys_.GetSeedSphereOptionIndex(ItemCode(12, 311), 2)); // fire seed of level 2 is Index 1
    EXPECT_EQ(0, sys_.GetSeedSphereOptionIndex(ItemCode(12, 100), 1));
    EXPECT_EQ(SEED_SPHERE_OPTION_NONE, sys_.GetSeedSphereOptionIndex(ItemCode(12, 100), 9));
    EXPECT_TRUE(sys_.IsSeedSphereItem(ItemCode(12, 129)));
    EXPECT_FALSE(sys_.IsSeedSphereItem(ItemCode(12, 130)));
    EXPECT_TRUE(sys_.IsSeedSphereItem(ItemCode(12, 400)));

    const CItem blade = EmptySockets(kSocketBlade, 3);
    const CItem plate = EmptySockets(kSocketPlate, 3);
    EXPECT_TRUE(sys_.IsSeedSphereAllowed(blade, 0));   // fire
    EXPECT_TRUE(sys_.IsSeedSphereAllowed(blade, 68));  // ice (seed 18)
    EXPECT_FALSE(sys_.IsSeedSphereAllowed(blade, 11)); // water
    EXPECT_TRUE(sys_.IsSeedSphereAllowed(plate, 11));
    EXPECT_FALSE(sys_.IsSeedSphereAllowed(plate, 0));
    EXPECT_FALSE(sys_.IsSeedSphereAllowed(MakeItem(kRing), 11));

    CItem seeded = blade;
    ASSERT_TRUE(sys_.SetSocketSlot(seeded, 51, 0)); // seed 1 at level 2
    EXPECT_FALSE(sys_.CheckSeedNotPresent(seeded, ItemCode(12, 100), 2));
    EXPECT_TRUE(sys_.CheckSeedNotPresent(seeded, ItemCode(12, 100), 1));
}

TEST_F(SocketOptionTest, OverflowOfTheSeedTable)
{
    std::string rows;
    for (int i = 0; i < 52; ++i)
        rows += Seed(i % 50 == 16 ? 18 : i % 50, 1, 1, 1);
    saved_ = gConfigread.DataFolder();
    gConfigread.SetDataFolder(dir_->Path().string() + "/");
    gItemSocketOptionSystem.LoadOptionScript(dir_->Write(
        "big.xml", "<SocketSystem><SocketItemOptionSettings>" + rows + "</SocketItemOptionSettings></SocketSystem>"));
    gConfigread.SetDataFolder(saved_);
    EXPECT_TRUE(RingHas("[ERROR] MAX SeedSphere Option Data Overflow! [51]"));
    EXPECT_NE(nullptr, sys_.GetSeedOption(49));
    EXPECT_EQ(48, sys_.SeedPool().Count()); // a value already pooled keeps its first weight
}

TEST_F(SocketOptionTest, BonusSocketOption)
{
    CItem item = EmptySockets(kSocketBlade, 3);
    item.m_SocketBonus = 255;
    ASSERT_TRUE(sys_.SetSocketSlot(item, 1, 1)); // a fire seed in slot 1 does not count
    EXPECT_EQ(255, item.m_SocketBonus);
    ASSERT_TRUE(sys_.SetSocketSlot(item, 0, 0)); // a fire seed in slot 0 does
    EXPECT_EQ(0, item.m_SocketBonus);
    EXPECT_TRUE(RingHas("[SocketItem] Set Bonus Socket Option Success - OptionIndex : 0"));
    ASSERT_TRUE(sys_.ClearSocketSlot(item, 0)); // no rule met any more: the byte stays
    EXPECT_EQ(0, item.m_SocketBonus);

    CItem plate = EmptySockets(kSocketPlate, 3);
    sys_.SetSocketSlot(plate, 11, 0);
    EXPECT_EQ(255, plate.m_SocketBonus);
    sys_.SetSocketSlot(plate, 61, 1); // water in slots 0 and 1
    EXPECT_EQ(1, plate.m_SocketBonus);

    // Sphere level indexes 3, 4 and 6 in the first three slots open rows 6-11 after the basic group fails.
    Load(0);
    CItem levels = EmptySockets(kSocketBlade, 3);
    sys_.SetSocketSlot(levels, 150, 0);
    sys_.SetSocketSlot(levels, 201, 1);
    EXPECT_EQ(255, levels.m_SocketBonus);
    sys_.SetSocketSlot(levels, 305, 2);
    EXPECT_EQ(6, levels.m_SocketBonus);
    EXPECT_TRUE(RingHas("[SocketItem] Set Bonus SocketEx Option Success - OptionIndex : 6"));
}

TEST_F(SocketOptionTest, SocketCountsAndSettings)
{
    std::set<int> uniform;
    for (int i = 0; i < 300; ++i)
    {
        uniform.insert(sys_.GetRandomSocketCount(kBlade)); // all weights 0: 1-5 alike; the second row is dropped
        EXPECT_EQ(3, sys_.GetRandomSocketCount(kSocketPlate));
        EXPECT_EQ(5, sys_.GetRandomSocketCount(kTwoHandBlade)); // two-handed pool despite its category row
    }
    EXPECT_EQ((std::set<int>{1, 2, 3, 4, 5}), uniform);
    EXPECT_EQ(0, sys_.GetRandomSocketCount(kShield));         // no row for category 6
    EXPECT_EQ(0, sys_.GetRandomSocketCount(ItemCode(1, 1)));  // not loaded
    EXPECT_EQ(1, sys_.GetSocketWeaponMix());
    EXPECT_EQ(250, sys_.GetSocketWeaponMixCost());
    EXPECT_EQ(30, sys_.Settings().SphereDropRate[2]);
    EXPECT_EQ(1, sys_.Settings().MapDropEnable[3]);
    EXPECT_EQ(14, sys_.Settings().RemoveMoney);
    EXPECT_TRUE(RingHas("sphere drop of map 200 skipped"));
    EXPECT_TRUE(RingHas("drop switch of map -1 skipped"));

    saved_ = gConfigread.DataFolder();
    gConfigread.SetDataFolder(dir_->Path().string() + "/nowhere/");
    sys_.GetRandomSocketCount(kBlade);
    gItemSocketOptionSystem.LoadSocketSystemScript();
    gConfigread.SetDataFolder(saved_);
    EXPECT_TRUE(RingHas("[Socket System] Failed to load"));
    EXPECT_EQ(0, sys_.GetRandomSocketCount(kSocketPlate)); // the pools stay empty
}

// A playing user's record and per-user record with the figures the socket application starts from.
struct SocketUser
{
    OBJECT_DATA obj;
    USER_DATA data;
    SocketUser()
    {
        obj.Type = OBJ_USER;
        obj.Connected = PLAYER_PLAYING;
        std::snprintf(obj.AccountID, sizeof(obj.AccountID), "account");
        std::snprintf(obj.Name, sizeof(obj.Name), "hero");
        obj.Level = 100;
        obj.mLevel = 20;
        obj.DamageRightMin = obj.DamageLeftMin = 100;
        obj.DamageRightMax = obj.DamageLeftMax = 200;
        obj.MagicDamageMin = 50;
        obj.MagicDamageMax = 80;
        obj.AttackSpeed = 40;
        obj.MagicSpeed = 30;
        obj.DefenseSuccessRatePvM = 300;
        obj.Defense = 500;
        obj.MagicDefense = 200;
        obj.MaxLife = 900;
        obj.MaxMana = 400;
        obj.AddLife = 100;
        obj.MaxBP = 50;
        obj.Life = 500;
        obj.Mana = 100;
        obj.BP = 10;
        obj.Strength = obj.Dexterity = obj.Vitality = obj.Energy = 100;
        obj.lpUserData = &data;
    }
};

TEST(SocketApplication, AmountsByValueType)
{
    struct Case
    {
        int base;
        int value;
        int type;
        int amount;
    };
    static const Case kCases[] = {
        {500, 10, 1, 10}, {500, 10, 2, 50}, {1000, 10, 3, 52}, {100, 4, 4, 25},
        {100, 4, 5, 25},  {100, 4, 6, -1},  {100, 0, 2, 0},   {100, 0, 6, 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.amount, CItemSocketOptionSystem::CalcOptionValue(c.base, c.value, c.type))
            << c.base << " " << c.value << " " << c.type;
}

TEST(SocketApplication, KindsAndTheirRecord)
{
    auto user = std::make_unique<SocketUser>();
    OBJECT_DATA& obj = user->obj;
    USER_DATA& userData = user->data;
    socket_apply::ApplySocketOption(obj, 11, 2, 10);
    EXPECT_EQ(550, obj.Defense);
    EXPECT_EQ(220, obj.MagicDefense);
    socket_apply::ApplySocketOption(obj, 0, 4, 20); // (Level + master level) / 20 on all six
    EXPECT_EQ(106, obj.DamageRightMin);
    EXPECT_EQ(86, obj.MagicDamageMax);
    socket_apply::ApplySocketOption(obj, 22, 2, 10); // 10 % of MaxLife + AddLife
    EXPECT_EQ(200, obj.AddLife);
    socket_apply::ApplySocketOption(obj, 12, 1, 3);
    EXPECT_EQ(3, userData.SocketSum12);
    socket_apply::ApplySocketOption(obj, 5, 1, 60);
    socket_apply::ApplySocketOption(obj, 5, 1, 50);
    EXPECT_EQ(100, obj.BPCostDecrease);
    socket_apply::ApplySocketStatOption(obj, 34, 2, 10); // 10 % of strength + its addition
    EXPECT_EQ(10, obj.AddStrength);
    socket_apply::ApplySocketStatOption(obj, 38, 1, 10); // no stat effect, only recorded
    socket_apply::ApplySocketOption(obj, 11, 2, 10);
    socket_apply::ApplySocketOption(obj, 11, 1, 10);

    EXPECT_EQ(11, obj.SocketOptionList[0].Kind);
    EXPECT_EQ(20, obj.SocketOptionList[0].ValueSum); // same kind and value type: one entry
    EXPECT_EQ(2, obj.SocketOptionList[0].Count);
    EXPECT_EQ(5, obj.SocketOptionList[4].Kind);
    EXPECT_EQ(110, obj.SocketOptionList[4].ValueSum);
    EXPECT_EQ(38, obj.SocketOptionList[6].Kind);
    EXPECT_EQ(11, obj.SocketOptionList[7].Kind); // another value type: another entry
    EXPECT_EQ(1, obj.SocketOptionList[7].ValueType);
    EXPECT_EQ(255, obj.SocketOptionList[8].Kind);
}

TEST(SocketApplication, ClearAndReset)
{
    auto user = std::make_unique<SocketUser>();
    OBJECT_DATA& obj = user->obj;
    for (int i : {0, 1, 35, 37, 42})
        obj.SocketOptionList[i].Kind = 3;
    obj.LifeRecoveryAdd = 5;
    obj.BPCostDecrease = 9;
    obj.Type = 2;
    socket_apply::ClearUserSocketOptions(obj); // not a user
    EXPECT_EQ(3, obj.SocketOptionList[0].Kind);
    obj.Type = 1;
    socket_apply::ClearUserSocketOptions(obj);
    EXPECT_EQ(255, obj.SocketOptionList[1].Kind);
    EXPECT_EQ(255, obj.SocketOptionList[35].Kind);
    EXPECT_EQ(3, obj.SocketOptionList[37].Kind); // each run stops at its first free entry
    EXPECT_EQ(255, obj.SocketOptionList[42].Kind);
    EXPECT_EQ(0, obj.LifeRecoveryAdd);
    EXPECT_EQ(0, obj.BPCostDecrease);
    socket_apply::ResetUserSocketOptions(obj);
    EXPECT_EQ(255, obj.SocketOptionList[37].Kind);
}

TEST_F(SocketOptionTest, SeedOptionsOfWornItemsAndElementSets)
{
    // Through the entry points of the socket system, on a user record.
    std::array<CItem, EQUIPMENT_POSITIONS> worn{};
    worn[0] = EmptySockets(kSocketBlade, 4);
    ASSERT_TRUE(sys_.SetSocketSlot(worn[0], 0, 0));   // fire seed 0, level 1: kind 0, value 10
    ASSERT_TRUE(sys_.SetSocketSlot(worn[0], 68, 1));  // ice seed 18, level 2: kind 18
    ASSERT_TRUE(sys_.SetSocketSlot(worn[0], 38, 2));  // seed 38: the item's strength reduction
    ASSERT_TRUE(sys_.SetSocketSlot(worn[0], 70, 3));  // seed 20, level 2: the item's wear rate
    worn[0].m_Valid = 1;
    worn[3] = EmptySockets(kSocketPlate, 1);
    ASSERT_TRUE(sys_.SetSocketSlot(worn[3], 11, 0));  // water seed 11
    worn[3].m_Valid = 0;                              // not in effect
    auto user = std::make_unique<SocketUser>();
    OBJECT_DATA& obj = user->obj;
    obj.pInventory = worn.data();

    // The stat pass twice, as the requirement loop of a recalculation may run it: the per-item seeds count once.
    for (int pass = 0; pass < 2; ++pass)
    {
        sys_.ClearUserSocketOptions(&obj);
        EXPECT_EQ(4, sys_.ApplySeedOptions(&obj, 1));
        EXPECT_EQ(10, worn[0].m_HarmonyStrengthReduce);
        EXPECT_EQ(20, worn[0].m_WearRate);
    }
    sys_.ClearUserSocketOptions(&obj);
    EXPECT_EQ(4, sys_.ApplySeedOptions(&obj, 0));
    EXPECT_EQ(110, obj.DamageRightMin);
    EXPECT_EQ(20, obj.SocketSum18);
    EXPECT_EQ(10, worn[0].m_HarmonyStrengthReduce); // the general pass leaves the item alone

    // One fire seed and one ice seed worn: the 2 + 2 element set is not met yet; a second worn blade meets it.
    sys_.ApplyElementSetOptions(&obj);
    EXPECT_EQ(0, obj.SocketSetSum44);
    worn[1] = worn[0];
    sys_.ClearUserSocketOptions(&obj);
    sys_.ApplySeedOptions(&obj, 0);
    sys_.ApplyElementSetOptions(&obj);
    EXPECT_EQ(9, obj.SocketSetSum44); // its BonusRate of 0 does not stop it
    EXPECT_EQ(0, obj.SocketSetSum45);

    // A bonus option of kind 11 is tallied like seed 11 (water).
    worn[0].m_SocketBonus = 1; // rule 1: kind 18
    sys_.ClearUserSocketOptions(&obj);
    sys_.ApplySeedOptions(&obj, 0);
    socket_apply::RecordSocketOption(obj, 11, 1, 4);
    sys_.ApplyBonusSocketOptions(&obj);
    EXPECT_TRUE(RingHas("[SocketItem] [account][hero] Set Bonus Socket Option - OptionIndex : 1, EffectType : 18"));
    obj.SocketSetSum45 = 0;
    sys_.ApplyElementSetOptions(&obj);
    EXPECT_EQ(4, obj.SocketSetSum45);
}

TEST(SocketSample, SampleFilesLoad)
{
    const char* source = std::getenv("PROJECT_SOURCE_DIR");
    if (source == nullptr)
        GTEST_SKIP() << "PROJECT_SOURCE_DIR not set";
    TempDir dir;
    OpenItemScript(std::string(source) + "/data/Data/Items/ItemList.xml");
    const std::string saved = gConfigread.DataFolder();
    gConfigread.SetDataFolder(std::string(source) + "/data/Data/");
    gItemSocketOptionSystem.LoadOptionScript(std::string(source) + "/data/Data/Items/SocketSystem/SocketOption.xml");
    gConfigread.SetDataFolder(saved);
    EXPECT_EQ(30, gItemSocketOptionSystem.SeedPool().Count());
    EXPECT_EQ(12, gItemSocketOptionSystem.BonusRuleCount());
    EXPECT_EQ(2, gItemSocketOptionSystem.ElementSetOptionCount());
    const int count = gItemSocketOptionSystem.GetRandomSocketCount(ItemCode(0, 26));
    EXPECT_TRUE(count >= 1 && count <= 5) << count;
    LoadOptionItems(dir);
    ResetItemTables(dir);
}
}
