#pragma once
// The chaos machine's user on the sample items: a playing user with the combination window open, an empty bag
// and box, items put into the box by hand, the combination request, its answers and the result requests.
#include "tests/world/protocol/client_messages_fixture.h"

#include "world/crafting/mix_system.h"
#include "world/base/config_ardo.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/set_item.h"
#include "world/wire/item_create.h"
#include "world/handlers/links/item_create_answer.h"
#include "world/handlers/client/chaos_box_requests.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

inline std::string SampleData(const std::string& relative)
{
    const char* root = std::getenv("PROJECT_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/data/Data/" + relative;
}

// An item for the box.
struct BoxPiece
{
    int code;
    int level = 0;
    int option = 0;
    int luck = 0;
    int skill = 0;
    int excellent = 0;
    std::array<uint8_t, 5> sockets = {255, 255, 255, 255, 255};
    int set = 0;
    float durability = 0; // 0: the item's maximum
};

class MixFixture : public ClientMessagesTest
{
public:
    static constexpr int kUser = kFirstUser;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        if (OpenItemScript(SampleData("Items/ItemList.xml")) != 1)
            GTEST_SKIP() << "the sample item list is not found (PROJECT_SOURCE_DIR)";
        gSetItemOption.LoadSetItemType(SampleData("Items/ItemSetType.xml"));
        saved_ = gConfigArdo;
        Player(kUser, "Mixer");
        User().m_IfState.use = 1;
        User().m_IfState.type = 7;
        User().m_IfState.state = 0;
        User().Money = 50000000;
        std::fill(User().pInventoryMap, User().pInventoryMap + INVENTORY_GRID_BYTES - 1, GRID_FREE);
        g_MixSystem.ClearChaosBox(kUser);
        sent_.clear();
        SetItemCreateObserverForTest([this](const ItemSerialRequest& r) { requests_.push_back(r); });
    }
    void TearDown() override
    {
        SetItemCreateObserverForTest({});
        static_cast<ChaosMachineSettings&>(gConfigArdo) = saved_;
        gConfigArdo.ShieldSystemOn = 0;
        ClientMessagesTest::TearDown();
    }
    OBJECT_DATA& User() { return gObj[kUser]; }

    // An item into the box at the position, its grid cells taken.
    void PutItem(int position, const CItem& item)
    {
        ASSERT_EQ(position, gObjChaosBoxInsertItem(kUser, item, position, -1)) << item.m_Code;
        gObjChaosBoxMapUpdate(kUser, position, GRID_TAKEN);
    }
    void Put(int position, int code, int level = 0, float durability = 0, int option = 0, int luck = 0)
    {
        CItem item;
        item.m_Level = static_cast<int16_t>(level);
        item.m_Durability = 0;
        item.Build(code, 0, luck, option, 0, 0, 0, nullptr, 0xFF, 0);
        item.m_Durability = durability > 0 ? durability : item.m_MaxDurability;
        PutItem(position, item);
    }
    // The box emptied, then the pieces into it, each at the first position where it fits.
    void Fill(const std::vector<BoxPiece>& box)
    {
        g_MixSystem.ClearChaosBox(kUser);
        for (const BoxPiece& p : box)
        {
            CItem item;
            item.m_Level = static_cast<int16_t>(p.level);
            item.m_Durability = 0;
            item.Build(p.code, p.skill, p.luck, p.option, p.excellent, p.set, 0, p.sockets.data(), 0xFF, 0);
            item.m_Durability = p.durability > 0 ? p.durability : item.m_MaxDurability;
            int position = 0;
            while (position < CHAOS_BOX_SIZE && gObjChaosBoxInsertItem(kUser, item, position, -1) != position)
                ++position;
            ASSERT_LT(position, CHAOS_BOX_SIZE) << p.code;
            gObjChaosBoxMapUpdate(kUser, position, GRID_TAKEN);
        }
    }
    void Mix(uint8_t number, uint8_t count = 1)
    {
        const Bytes frame = C1(0x86, -1, {number, 0, 0, count});
        CGChaosMixRecv(frame.data(), static_cast<int>(frame.size()), kUser);
    }
    // The answers of head 86, in order.
    std::vector<Bytes> Answers() const { return SentTo(kUser, 0x86); }
    static Bytes Refusal(uint8_t code)
    {
        Bytes b = {0xC1, 0x11, 0x86, code};
        b.insert(b.end(), 12, 0xFF);
        b.push_back(0);
        return b;
    }
    int BoxItems() const
    {
        int n = 0;
        for (int position = 0; position < CHAOS_BOX_SIZE; ++position)
            n += gObj[kUser].pChaosBox[position].IsItem() ? 1 : 0;
        return n;
    }
    // The storage service's echo of a result the recipe would ask for.
    void Deliver(int code, uint8_t durability, uint64_t serial)
    {
        ItemSerialRequest r{};
        ASSERT_TRUE(BuildItemSerialRequest(r, kUser, ITEM_CREATE_CHAOS_BOX, 0, 0, code, 0, durability, 0, 0, 0, -1, 0,
                                           0, 0, nullptr, 255));
        ItemSerialAnswer a{};
        a.h.set(ITEM_SERIAL_HEAD, sizeof(a));
        a.destination = r.destination;
        a.serial = serial;
        a.item = r.item;
        ItemSerialCreateRecv(reinterpret_cast<const uint8_t*>(&a), static_cast<int>(sizeof(a)));
    }

    ChaosMachineSettings saved_;
    std::vector<ItemSerialRequest> requests_;
};
