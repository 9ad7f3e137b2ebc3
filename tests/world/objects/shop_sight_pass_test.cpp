// The pass of timer 101 (the shops in each user's sight, then the union changes) takes the open-shop flags
// into a table once, where each user's pass read them from every listed user's record: on the same random
// worlds (shops opening and closing, lists changing, users watching a shop, NPCs and monsters listed), both
// give the same frames and the same shop lists, pass after pass.
#include "platform/console.h"
#include "world/economy/personal_store.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kMonsters = 12;
constexpr int kPlayers = 70;

// The pass as it stood: every user's pass reads the flags from the listed users' records.
void RecordReadingPass()
{
    const int count = ObjectTableCount();
    for (int i = 0; i < count; ++i)
        if (gConfigArdo.IsPersonalStoreMap(gObj[i].MapNumber))
            CPersonalStore::ViewportPass(i);
    CPersonalStore::ViewportPassDone();
    for (int i = ObjectFirstUserIndex(); i < count; ++i)
        gObjCheckUnionChange(i);
}

class ShopWorld
{
public:
    explicit ShopWorld(uint32_t seed) : rng_(seed) {}

    // The frames sent and every user's shop list after each of the passes.
    std::vector<std::string> Run(void (*pass)())
    {
        Build();
        std::vector<std::string> out;
        SetClientPacketObserverForTest([&](int index, const uint8_t* frame, int length) {
            out.push_back(std::to_string(index) + ":" +
                          std::string(reinterpret_cast<const char*>(frame), static_cast<size_t>(length)));
        });
        for (int step = 0; step < 6; ++step)
        {
            pass();
            std::string lists;
            for (int i = gConfigread.FirstUserIndex; i < ObjectTableCount(); ++i)
            {
                lists += std::to_string(gObj[i].VpPShopPlayerCount) + "[";
                for (int k = 0; k < gObj[i].VpPShopPlayerCount; ++k)
                    lists += std::to_string(gObj[i].VpPShopPlayerIndex[k]) + ",";
                lists += "]" + std::to_string(gObj[i].PersonalShopViewing) + ";";
            }
            out.push_back(lists);
            Stir();
        }
        SetClientPacketObserverForTest({});
        return out;
    }

private:
    int Rand(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool Chance(int percent) { return Rand(0, 99) < percent; }
    int AnyIndex() { return Rand(0, ObjectTableCount() - 1); }

    void Build()
    {
        gObjFreeTable();
        gConfigread.MonsterCount = kMonsters;
        gConfigread.SummonMonsterCount = 0;
        gConfigread.PlayerCount = kPlayers;
        gConfigread.FirstUserIndex = kMonsters;
        gConfigread.TotalObjectCount = kMonsters + kPlayers;
        gObjAllocateTable();
        ASSERT_NE(gObj, nullptr);
        for (int i = 0; i < ObjectTableCount(); ++i)
        {
            gObjResetRecord(i);
            OBJECT_DATA& o = gObj[i];
            o.m_Index = i;
            o.Connected = PLAYER_PLAYING;
            o.Type = i >= kMonsters ? OBJ_USER : (Chance(50) ? OBJ_NPC : OBJ_MONSTER);
            o.MapNumber = static_cast<uint16_t>(Chance(90) ? 0 : 1); // map 1 keeps no shops
            o.CloseType = 255;
            const std::string name = "u" + std::to_string(i);
            std::memcpy(o.Name, name.c_str(), name.size());
            const std::string title = "shop of " + name;
            std::memcpy(o.PersonalShopTitle, title.c_str(), title.size());
        }
        for (int i = 0; i < ObjectTableCount(); ++i)
        {
            for (int k = 0; k < MAX_VIEWPORT; ++k)
                if (Chance(30))
                    List(gObj[i], k);
            Stir(gObj[i]);
        }
    }

    void List(OBJECT_DATA& o, int k)
    {
        VIEWPORT_ENTRY& e = o.SightList[k];
        e.index = static_cast<int16_t>(AnyIndex());
        e.type = static_cast<uint8_t>(gObj[e.index].Type);
        e.state = Chance(85) ? VIEWPORT_KNOWN : (Chance(50) ? VIEWPORT_NEW : VIEWPORT_FREE);
    }

    void Stir(OBJECT_DATA& o)
    {
        if (o.Type == OBJ_USER && Chance(30))
            o.PersonalShopOpen = static_cast<uint8_t>(o.PersonalShopOpen == 1 ? 0 : 1);
        if (o.Type != OBJ_USER && Chance(5))
            o.PersonalShopOpen = 1; // a flag on a record the pass must not take for a shop
        o.PersonalShopStockChanged = static_cast<uint8_t>(Chance(20) ? 1 : 0);
        if (Chance(10))
        {
            o.PersonalShopViewing = 1;
            o.PersonalShopViewIndex = AnyIndex();
        }
        if (Chance(5))
            o.PersonalShopViewReset = 1;
        if (Chance(3))
            o.Teleport = o.Teleport == 0 ? 1 : 0;
        for (int k = 0; k < 5; ++k)
            List(o, Rand(0, MAX_VIEWPORT - 1));
    }

    void Stir()
    {
        for (int i = 0; i < ObjectTableCount(); ++i)
            Stir(gObj[i]);
    }

    std::mt19937 rng_;
};

class ShopSightPass : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gConfigread.ServerType = 0;
        gConfigArdo.PersonalStoreMapEnable[0] = 1;
        platform::SetConsoleSink([](COLORREF, std::string_view) {});
    }
    void TearDown() override
    {
        SetClientPacketObserverForTest({});
        platform::SetConsoleSink({});
        gConfigArdo.PersonalStoreMapEnable[0] = 0;
        gObjFreeTable();
    }
};
} // namespace

TEST_F(ShopSightPass, SameFramesAndListsAsReadingEveryListedRecord)
{
    for (const uint32_t seed : {5u, 101u, 4242u})
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<std::string> expected = ShopWorld(seed).Run(RecordReadingPass);
        size_t frames = 0;
        for (const std::string& s : expected)
            frames += s.find(':') != std::string::npos ? 1 : 0;
        ASSERT_GT(frames, 200u) << "the worlds must show shops, or the pass goes untested";
        const std::vector<std::string> got = ShopWorld(seed).Run(gObjPersonalStoreAndUnionPass);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ(got[k], expected[k]) << "entry " << k;
    }
}
