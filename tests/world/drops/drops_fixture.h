#pragma once
// Deaths on a small world: the object table of the world-object tests with map 0 open, the sample item, set and
// excellent option tables, drop files of the test's own in a data folder (or the sample ones), every item request
// that goes to the item creation and every log line seen, and the generators at a fixed seed.
#include "platform/crt_random.h"
#include "tests/world/items/option_test_data.h"
#include "world/drops/appoint_item_drop.h"
#include "world/drops/drop_rolls.h"
#include "world/drops/item_drop.h"
#include "world/drops/item_drop_control.h"
#include "world/drops/set_item_drop.h"
#include "world/base/random.h"
#include "world/items/excellent_options.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/set_item.h"
#include "world/objects/world_objects_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

class DropsTest : public WorldObjectsTest
{
protected:
    static constexpr int kMonster = 0;
    static constexpr int kKiller = kFirstUser;

    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        const char* source = std::getenv("PROJECT_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "PROJECT_SOURCE_DIR is not set";
        sample_ = (std::filesystem::path(source) / "data" / "Data").string() + "/";
        ASSERT_EQ(OpenItemScript(sample_ + "Items/ItemList.xml"), 1);
        gSetItemOption.LoadSetItemType(sample_ + "Items/ItemSetType.xml");
        gSetItemOption.LoadSetItemOption(sample_ + "Items/ItemSetOption.xml");
        LoadExcellentOptions(sample_ + "Items/ExcellentOptions.xml");
        savedFolder_ = gConfigread.DataFolder();
        gConfigread.SetDataFolder(dir_.Path().string() + "/");
        savedRate_ = gConfigArdo.MoneyAmountDropRate;
        savedBombHunt_ = gConfigArdo.BombHuntEventOn;
        gConfigArdo.MoneyAmountDropRate = 1.0f;
        gConfigArdo.BombHuntEventOn = 0;
        ResetDrops();
        Seed(20240601);
        drops::SetDropItemObserverForTest([this](const drops::DropItemRequest& r) { items_.push_back(r); });
    }

    void TearDown() override
    {
        drops::SetDropItemObserverForTest({});
        ResetDrops();
        gConfigArdo.MoneyAmountDropRate = savedRate_;
        gConfigArdo.BombHuntEventOn = savedBombHunt_;
        gConfigread.SetDataFolder(savedFolder_);
        optiontest::ResetItemTables(dir_); // the sample item list and its set and excellent options
        WorldObjectsTest::TearDown();
    }

    static void ResetDrops()
    {
        g_ItemDropControl = ItemDropControl{};
        ItemDrop = CItemDrop{};
        gSetItemDrop = CSetItemDrop{};
        g_AppointItemDrop = CAppointItemDrop{};
    }

    static void Seed(uint32_t seed)
    {
        LargeRandomSeed(seed);
        platform::srand(seed);
        gWRandom512.Seed(seed);
        gLargeRand.Seed(seed);
    }

    // A file of the test's own data folder (a path with backslashes as the loaders get it).
    std::string Data(const std::string& relative, const std::string& content) { return dir_.Write(relative, content); }
    std::string Sample(const std::string& relative) const { return sample_ + relative; }

    OBJECT_DATA& Mob(int monsterClass, int level, int map = 0, int x = 120, int y = 130)
    {
        OBJECT_DATA& m = Monster(kMonster, monsterClass, map, x, y);
        m.Level = static_cast<int16_t>(level);
        m.Money = 0;
        m.SummonIndex = -1;
        m.CsNpcType = 0;
        m.ElementNumber = 0;
        std::memcpy(m.Name, "Mob", 4);
        return m;
    }
    OBJECT_DATA& Slayer(int level, int map = 0, int x = 121, int y = 130)
    {
        OBJECT_DATA& k = User(kKiller, "Slayer", map, x, y);
        k.Level = static_cast<int16_t>(level);
        k.Class = 0;
        k.MonsterZenBonus = 0;
        k.ExtraMoneyPercent = 0;
        return k;
    }

    void Kill() { g_ItemDropControl.DropOnMonsterDeath(kMonster, kKiller); }

    // How many requests asked for that item code.
    int Requests(int code) const
    {
        int n = 0;
        for (const drops::DropItemRequest& r : items_)
            n += r.code == code ? 1 : 0;
        return n;
    }
    // A fresh ring of ground items on map 0.
    void ClearGround(int slots = 8) { MapC[0].CreateItemRing(slots); }
    std::vector<const CMapItem*> Ground() const
    {
        std::vector<const CMapItem*> out;
        for (const CMapItem& item : MapC[0].m_Item)
        {
            if (!item.IsFree())
                out.push_back(&item);
        }
        return out;
    }

    std::string sample_;
    std::vector<drops::DropItemRequest> items_;
    std::string savedFolder_;
    float savedRate_ = 1.0f;
    uint8_t savedBombHunt_ = 0;
};

// Expected share of n events with probability p: within four standard deviations.
inline ::testing::AssertionResult NearShare(int count, int n, double p)
{
    const double sd = std::sqrt(p * (1.0 - p) / n);
    const double share = static_cast<double>(count) / n;
    if (std::abs(share - p) <= 4 * sd + 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "share " << share << " (" << count << " of " << n << "), expected " << p
                                         << " +- " << 4 * sd;
}
