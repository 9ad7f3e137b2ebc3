// The socket mixes in the bag: the refusals of setting a sphere, a jewel list that names one jewel twice, the
// socket removal, removing a sphere short of jewels, the lock of the socket item upgrade, a kind without an
// operation, the sphere upgrade's two spheres, and the composition's result request kept under the lock.
#include "tests/world/crafting/crafting_fixture.h"

#include "platform/console.h"
#include "world/crafting/socket_chaos.h"
#include "world/data/items/socket_option.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace crafttest;

namespace
{
constexpr int kItemAt = 20;
constexpr int kSphereAt = 12;
constexpr int kChaosAt = 13;
constexpr int kCreationAt = 14;

const char* kSocketOptions = R"(<SocketSystem>
  <SocketItemOptionSettings>
    <Option Index="0" ElementType="1" Level="1" BonusType="1" BonusValue1="20" PoolValue="10"/>
  </SocketItemOptionSettings>
  <SocketBonusSettings/>
  <SocketSetOptionSettings/>
</SocketSystem>)";

SocketMixList List(std::initializer_list<uint8_t> positions)
{
    SocketMixList l;
    std::fill(std::begin(l.positions), std::end(l.positions), 0xFF);
    std::copy(positions.begin(), positions.end(), l.positions);
    return l;
}

class SocketChaosTest : public CraftingFixture
{
protected:
    void SetUp() override
    {
        CraftingFixture::SetUp();
        TempDir dir;
        gItemSocketOptionSystem.LoadOptionScript(dir.Write("SocketOption.xml", kSocketOptions));
        User().Money = 10000000;
    }

    CItem SocketBlade(std::initializer_list<uint8_t> sockets)
    {
        CItem item = Make(kSocketBlade);
        std::copy(sockets.begin(), sockets.end(), item.m_Socket);
        return item;
    }

    // The sphere of seed option 0 at sphere level 1, with the two jewels.
    void Materials()
    {
        CItem sphere = Make(kFireSphere, 1);
        Put(sphere, kSphereAt);
        Put(Make(kChaosJewel), kChaosAt);
        Put(Make(kCreation), kCreationAt);
    }

    uint8_t SetSphere(int slot, const SocketMixList& first, const SocketMixList& second)
    {
        const SocketMixList lists[2] = {first, second};
        return g_SocketChaos.SetSeedSphere(kUser, kItemAt, kSphereAt, slot, lists);
    }
};

TEST_F(SocketChaosTest, ASphereGoesIntoAnEmptySocketAndTheMaterialsGo)
{
    Put(SocketBlade({254, 254, 255, 255, 255}), kItemAt);
    Materials();
    EXPECT_EQ(SetSphere(1, List({kChaosAt}), List({kCreationAt})), SOCKET_MIX_SUCCESS);
    EXPECT_EQ(GetSocketSlotValue(User().pInventory[kItemAt], 1), 0) << "seed 0 at the first sphere level";
    EXPECT_FALSE(User().pInventory[kSphereAt].IsItem());
    EXPECT_FALSE(User().pInventory[kChaosAt].IsItem());
    EXPECT_FALSE(User().pInventory[kCreationAt].IsItem());
    EXPECT_EQ(User().Money, 9000000);
    EXPECT_EQ(User().ChaosLock, 0);
}

TEST_F(SocketChaosTest, SettingASphereIsRefusedWithoutItsConditions)
{
    struct Case
    {
        const char* name;
        CItem item;
        int slot;
        SocketMixList first;
        SocketMixList second;
    };
    const Case cases[] = {
        {"a slot that holds a sphere", SocketBlade({50, 254, 255, 255, 255}), 0, List({kChaosAt}), List({kCreationAt})},
        {"a second sphere of the same seed", SocketBlade({50, 254, 255, 255, 255}), 1, List({kChaosAt}),
         List({kCreationAt})},
        {"a slot past the fifth", SocketBlade({254, 254, 255, 255, 255}), 5, List({kChaosAt}), List({kCreationAt})},
        {"the jewel of creation missing", SocketBlade({254, 254, 255, 255, 255}), 0, List({kChaosAt}), List({})},
        {"one chaos jewel named twice", SocketBlade({254, 254, 255, 255, 255}), 0, List({kChaosAt, kChaosAt}),
         List({kCreationAt})},
        {"not a socket item", Make(kBlade), 0, List({kChaosAt}), List({kCreationAt})},
    };
    for (const Case& c : cases)
    {
        Reset();
        User().Money = 10000000;
        Put(c.item, kItemAt);
        Materials();
        const CItem before = User().pInventory[kItemAt];
        const uint8_t result = SetSphere(c.slot, c.first, c.second);
        if (std::string(c.name) == "one chaos jewel named twice")
            EXPECT_EQ(result, SOCKET_MIX_SUCCESS) << "a position named twice counts once and is deleted once";
        else
        {
            EXPECT_EQ(result, SOCKET_MIX_WRONG_ITEMS) << c.name;
            EXPECT_TRUE(User().pInventory[kSphereAt].IsItem()) << c.name;
            EXPECT_EQ(User().Money, 10000000) << c.name;
            EXPECT_EQ(User().pInventory[kItemAt].m_Socket[0], before.m_Socket[0]) << c.name;
        }
        EXPECT_EQ(User().ChaosLock, 0) << c.name;
    }
}

TEST_F(SocketChaosTest, RemovingASphereCountsEachListedJewelOnce)
{
    Put(SocketBlade({50, 254, 255, 255, 255}), kItemAt);
    for (int i = 0; i < 4; ++i)
        Put(Make(kChaosJewel), 12 + i);
    Put(Make(kGuardian), 16);
    for (int i = 0; i < 5; ++i)
        Put(Make(kHarmonyJewel), 60 + i);
    const SocketMixList four[3] = {List({12, 13, 14, 15}), List({16}), List({60, 61, 62, 63, 64})};
    EXPECT_EQ(g_SocketChaos.RemoveSeedSphere(kUser, kItemAt, four, 0), SOCKET_MIX_WRONG_ITEMS);
    const SocketMixList repeated[3] = {List({12, 13, 14, 15, 15}), List({16}), List({60, 61, 62, 63, 64})};
    EXPECT_EQ(g_SocketChaos.RemoveSeedSphere(kUser, kItemAt, repeated, 0), SOCKET_MIX_WRONG_ITEMS);
    EXPECT_EQ(User().Money, 10000000);
    EXPECT_TRUE(User().pInventory[12].IsItem());
}

TEST_F(SocketChaosTest, SocketRemovalNeedsMoreThanThreeEmptySocketsAndLeavesThree)
{
    Put(SocketBlade({254, 254, 254, 255, 255}), kItemAt);
    Put(Make(kChaosJewel), kChaosAt);
    Put(Make(kCreation), kCreationAt);
    EXPECT_EQ(g_SocketChaos.DeleteSocketInventory(kUser, kItemAt, kChaosAt, kCreationAt), SOCKET_MIX_WRONG_ITEMS);

    Reset();
    User().Money = 1000000;
    Put(SocketBlade({254, 254, 254, 254, 254}), kItemAt);
    Put(Make(kChaosJewel), kChaosAt);
    Put(Make(kCreation), kCreationAt);
    EXPECT_EQ(g_SocketChaos.DeleteSocketInventory(kUser, kItemAt, kChaosAt, kCreationAt), SOCKET_MIX_SUCCESS);
    const CItem& item = User().pInventory[kItemAt];
    EXPECT_EQ(std::vector<uint8_t>(item.m_Socket, item.m_Socket + 5), (std::vector<uint8_t>{254, 254, 254, 255, 255}));
    EXPECT_EQ(User().Money, 0) << "no tax on the removal";
    EXPECT_FALSE(User().pInventory[kChaosAt].IsItem());
}

TEST_F(SocketChaosTest, TheUpgradeUnderAnotherCombinationsLockAnswers254AndKeepsTheLock)
{
    User().ChaosLock = 1;
    const SocketMixList lists[4] = {List({}), List({}), List({}), List({})};
    EXPECT_EQ(g_SocketChaos.SocketItemUpgrade(kUser, kItemAt, lists), SOCKET_MIX_LOCKED);
    EXPECT_EQ(User().ChaosLock, 1);
}

TEST_F(SocketChaosTest, TheRequestAnswersByKindAndIgnoresUnknownKinds)
{
    const std::vector<uint8_t> unknown = {0xC1, 0x07, 0x78, 0x08, 20, 12, 13};
    g_SocketChaos.SocketMixRequest(unknown.data(), static_cast<int>(unknown.size()), kUser);
    EXPECT_TRUE(Sent(0x78).empty());

    const std::vector<uint8_t> shortRemoval = {0xC1, 0x06, 0x78, 0x07, 20, 12};
    g_SocketChaos.SocketMixRequest(shortRemoval.data(), static_cast<int>(shortRemoval.size()), kUser);
    EXPECT_TRUE(Sent(0x78).empty()) << "a frame shorter than its kind reads is dropped";

    const std::vector<uint8_t> removal = {0xC1, 0x07, 0x78, 0x07, 20, 12, 13};
    g_SocketChaos.SocketMixRequest(removal.data(), static_cast<int>(removal.size()), kUser);
    EXPECT_EQ(Sent(0x78), (std::vector<std::vector<uint8_t>>{{0xC1, 0x07, 0x78, 0x01, 251, 0, 0}}));
}

// The upgrade takes two spheres: one sphere named as both is refused before anything is spent.
TEST_F(SocketChaosTest, TheSphereUpgradeNeedsTwoSpheresNotOneNamedTwice)
{
    std::vector<std::string> lines;
    platform::SetConsoleSink([&](COLORREF, std::string_view text) { lines.emplace_back(text); });
    TempDir dir;
    g_SocketChaos.LoadSeedSphereUpgrade(dir.Write(
        "SeedSphere_Upgrade.xml",
        R"(<SeedSphereUpgrade><Upgrade ID="0" MainItemCat="12" MainItemIndex="100" SubItemIndexStart="100"
             SubItemIndexEnd="100" MaterialItemCat="14" MaterialItemIndex="22" MaterialItemCount="1"
             ReqMoney="1000" SuccessRate="10000" ResultItemCat="12" ResultItemIndex="100"/></SeedSphereUpgrade>)"));
    struct Case
    {
        const char* what;
        int sub;
        uint8_t result;
    };
    for (const Case& c : {Case{"one sphere named twice", kSphereAt, SOCKET_MIX_WRONG_ITEMS},
                          Case{"two spheres", kSphereAt + 1, SOCKET_MIX_SUCCESS}})
    {
        SCOPED_TRACE(c.what);
        Reset();
        Put(Make(kFireSphere, 1), kSphereAt);
        Put(Make(kFireSphere, 1), kSphereAt + 1);
        Put(Make(kCreation), kCreationAt + 1);
        User().Money = 10000000;
        User().ChaosLock = 0;
        EXPECT_EQ(g_SocketChaos.UpgradeSeedSphere(kUser, kSphereAt, c.sub, kCreationAt + 1), c.result);
        const bool spent = c.result == SOCKET_MIX_SUCCESS;
        EXPECT_EQ(User().pInventory[kSphereAt].IsItem(), !spent);
        EXPECT_EQ(User().pInventory[kCreationAt + 1].IsItem(), !spent);
        EXPECT_EQ(User().Money, spent ? 9999000 : 10000000);
    }
    platform::SetConsoleSink({});
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("[UpgradeSeedSphere][account][hero] main and second seed sphere are the "
                                              "same item (12)") != std::string::npos;
                            }),
              1);
}

// The log names the sphere by its option number: sphere level 1 x 50 + seed 0.
TEST_F(SocketChaosTest, ACompositionSpendsItsMaterialsAndKeepsTheLockForTheResult)
{
    std::vector<std::string> lines;
    platform::SetConsoleSink([&](COLORREF, std::string_view text) { lines.emplace_back(text); });
    Put(Make(kFireSeed, 1), 12);
    Put(Make(kFirstSphere), 13);
    Put(Make(kChaosJewel), 14);
    Put(Make(kCreation), 15);
    const std::vector<uint8_t> request = {0xC1, 0x08, 0x78, 0x05, 12, 13, 14, 15};
    g_SocketChaos.SocketMixRequest(request.data(), static_cast<int>(request.size()), kUser);
    platform::SetConsoleSink({});
    EXPECT_TRUE(Sent(0x78).empty()) << "the storage answer of the sphere answers";
    for (int position = 12; position <= 15; ++position)
        EXPECT_FALSE(User().pInventory[position].IsItem()) << position;
    EXPECT_EQ(User().ChaosLock, 1) << "the storage answer of the sphere releases it";
    EXPECT_EQ(User().Money, 9000000);
    const std::string logged = "[account][hero] SeedSphere Composite Mix Success - SeedSphere Info ( Index : 50, "
                               "Type : 1, Level : 1, ItemCode : " + std::to_string(kFireSphere) + " )";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(logged) != std::string::npos; }),
              1);
}
} // namespace
