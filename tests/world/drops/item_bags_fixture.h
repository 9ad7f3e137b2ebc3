#pragma once
// Reward bags on the small world of the drop tests: bag files of the test's own under ItemBagManager, an opener
// with a user record, the monster's top damage dealer named by the test, and every bag store emptied around each
// test.
#include "drops_fixture.h"
#include "world/drops/custom_quest_bag.h"
#include "world/drops/item_bags.h"
#include "world/drops/item_monster_spawner.h"
#include "world/drops/monster_item_drop_by_condition.h"
#include "world/wire/client/notice.h"
#include "world/data/user_data.h"

#include <string>

// Every bag store empty, the spawner's spots and items too.
inline void ResetItemBagStores()
{
    g_CommonItemBagManager.Clear();
    g_EventItemsBagManager.Clear();
    g_MonsterItemBagManager.Clear();
    g_ItemBagRenewall = CItemBagRenewall{};
    g_CustomQuestBag = CGCustomQuestBag{};
    g_MonsterItemDropByCondition = CMonsterItemDropByCondition{};
    ItemMonsterSpawner::GetInstance().ResetForTest();
}

class ItemBagsTest : public DropsTest
{
protected:
    static constexpr int kOpener = kKiller;

    void SetUp() override
    {
        DropsTest::SetUp();
        ResetItemBagStores();
        drops::SetTopDamageDealerForTest([this](const OBJECT_DATA&) { return dealer_; });
    }

    void TearDown() override
    {
        drops::SetTopDamageDealerForTest({});
        ResetItemBagStores();
        DropsTest::TearDown();
    }

    OBJECT_DATA& Opener(int level = 100, int x = 120, int y = 130)
    {
        OBJECT_DATA& u = User(kOpener, "Opener", 0, x, y);
        u.Level = static_cast<int16_t>(level);
        u.Money = 0;
        u.lpUserData->Ruud = 0;
        return u;
    }

    // A file under the data folder's ItemBagManager; the path as the loaders build it.
    std::string BagFile(const std::string& name, const std::string& content)
    {
        Data("ItemBagManager/" + name, content);
        return gConfigread.BuildDataPath("ItemBagManager\\" + name);
    }

    static std::string Row(const std::string& attributes) { return "<Item " + attributes + " />"; }
    static std::string Group(int rate, const std::string& rows = "")
    {
        return "<Drop Rate=\"" + std::to_string(rate) + "\">" + rows + "</Drop>";
    }
    // A bag file of the root: settings with a name, a zen range and the option weights given, then the body.
    static std::string Bag(const std::string& root, const std::string& body, const std::string& rootAttributes = "",
                           int minZen = 0, int maxZen = 0, const std::string& weights = "")
    {
        return "<" + root + " " + rootAttributes + "><Settings><name>Test Bag</name><zen min=\"" +
               std::to_string(minZen) + "\" max=\"" + std::to_string(maxZen) + "\" /><excoption " + weights +
               " /></Settings>" + body + "</" + root + ">";
    }

    CommonItemBag LoadCommon(const std::string& body, const std::string& rootAttributes = "", int minZen = 0,
                             int maxZen = 0, const std::string& weights = "")
    {
        CommonItemBag bag;
        bag.Clear();
        bag.LoadFile(BagFile("bag.xml", Bag("CommonBag", body, rootAttributes, minZen, maxZen, weights)));
        return bag;
    }

    // Frames of head F3 sub 40 (the bag effect) to the opener.
    std::vector<std::vector<uint8_t>> Effects()
    {
        std::vector<std::vector<uint8_t>> out;
        for (const std::vector<uint8_t>& f : FramesTo(kOpener, 0xC1, 0xF3))
        {
            if (f.size() > 3 && f[3] == 0x40)
                out.push_back(f);
        }
        return out;
    }

    // The texts of the notices a user was sent.
    std::vector<std::string> Notices(int index)
    {
        std::vector<std::string> out;
        for (const std::vector<uint8_t>& f : FramesTo(index, 0xC1, 0x0D))
        {
            if (f.size() > NOTICE_HEADER_SIZE)
                out.emplace_back(reinterpret_cast<const char*>(f.data() + NOTICE_HEADER_SIZE));
        }
        return out;
    }

    int dealer_ = -1;
};
