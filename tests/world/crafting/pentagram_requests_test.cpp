// The errtel requests on a user's bag: put-in, take-out and slot opening, the refinement and the errtel level and
// rank upgrades, with their answers and what they leave behind.
#include "pentagram_fixture.h"

#include "world/items/inventory.h"
#include "world/data/user_data.h"
#include "world/handlers/client/pentagram_requests.h"
#include "world/wire/item_create.h"

using namespace pentatest;

namespace
{
constexpr int kPentagramAt = 12;
constexpr int kErrtelAt = 30;
constexpr int kCharmAt = 31;
constexpr std::array<uint8_t, 5> kFirstOpen = {254, 255, 255, 255, 255};
constexpr std::array<uint8_t, 5> kRankOne = {0x01, 255, 255, 255, 255};

std::vector<uint8_t> Frame(std::initializer_list<int> bytes)
{
    std::vector<uint8_t> out;
    for (int b : bytes)
        out.push_back(static_cast<uint8_t>(b));
    return out;
}

template <size_t N>
void PutLe32(std::array<uint8_t, N>& f, size_t at, int32_t v)
{
    std::memcpy(f.data() + at, &v, 4);
}
} // namespace

using PentagramRequests = PentagramFixture;

// ---- put-in --------------------------------------------------------------------------------------------------

TEST_F(PentagramRequests, AnErrtelGoesIntoItsOpenSocketAsARecord)
{
    Put(Pentagram(kPentagram, kFirstOpen), kPentagramAt);
    Put(Errtel(kFireErrtel, {0x21, 255, 255, 255, 255}, 1, 2, 3), kErrtelAt);
    std::array<uint8_t, 12> f = {0xC1, 12, 0xEC, 0x00};
    PutLe32(f, 4, kPentagramAt);
    PutLe32(f, 8, kErrtelAt);
    PentagramJewelInRecv(f.data(), static_cast<int>(f.size()), kUser);

    EXPECT_EQ(User().pInventory[kPentagramAt].m_Socket[0], 0);
    EXPECT_FALSE(User().pInventory[kErrtelAt].IsItem());
    ASSERT_EQ(UsedRecords(), 1);
    const auto answer = Sent(0xEC, 0x00);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0], Frame({0xC1, 0x16, 0xEC, 0x00, 1, 0, 0, 0x13, 12, 221, 0, 2, 1, 2, 15, 15, 15, 15, 15, 15,
                                15, 15}));
    EXPECT_EQ(Sent(0xEC, 0x04), (std::vector<std::vector<uint8_t>>{Frame({0xC1, 0x05, 0xEC, 0x04, 1})}));
    EXPECT_EQ(Sent(0x28).size(), 1u) << "the errtel's delete notice";
}

struct RefusedPutIn
{
    const char* name;
    int pentagram;
    std::array<uint8_t, 5> sockets;
    int errtel;
    int pentagramPos;
    const char* logged; // nullptr: no log line of the put-in
};

class PentagramPutInRefusals : public PentagramFixture, public ::testing::WithParamInterface<RefusedPutIn>
{
};

TEST_P(PentagramPutInRefusals, ChangeNothingAndAnswerZeros)
{
    const RefusedPutIn& c = GetParam();
    Put(Pentagram(c.pentagram, c.sockets), kPentagramAt);
    Put(Errtel(c.errtel, kRankOne), kErrtelAt);
    std::array<uint8_t, 12> f = {0xC1, 12, 0xEC, 0x00};
    PutLe32(f, 4, c.pentagramPos);
    PutLe32(f, 8, kErrtelAt);
    PentagramJewelInRecv(f.data(), static_cast<int>(f.size()), kUser);
    std::vector<uint8_t> zeros(22, 0);
    zeros[0] = 0xC1, zeros[1] = 0x16, zeros[2] = 0xEC;
    EXPECT_EQ(Sent(0xEC, 0x00), (std::vector<std::vector<uint8_t>>{zeros}));
    EXPECT_TRUE(User().pInventory[kErrtelAt].IsItem());
    EXPECT_EQ(UsedRecords(), 0);
    if (c.logged != nullptr)
        EXPECT_EQ(Logged(c.logged), 1);
    else
        EXPECT_EQ(Logged("[PentagramJewel_IN]"), 0);
}

const RefusedPutIn kRefusedPutIns[] = {
    {"an_errtel_of_index_240_has_no_socket", kPentagram, {254, 254, 254, 254, 254}, kBadErrtel, kPentagramAt, nullptr},
    {"the_socket_is_closed", kPentagram, {255, 254, 254, 254, 254}, kFireErrtel, kPentagramAt, "Socket is Not Empty"},
    {"the_socket_holds_an_errtel", kPentagram, {7, 254, 254, 254, 254}, kFireErrtel, kPentagramAt,
     "Socket is Not Empty"},
    {"a_beginner_errtel_in_another_pentagram", kPentagram, kFirstOpen, kBeginnerErrtel, kPentagramAt,
     "Not Beginner PentagramItem"},
    {"the_pentagram_outside_the_bag", kPentagram, kFirstOpen, kFireErrtel, 236, "Invalid iPentagramItemPos"},
};

INSTANTIATE_TEST_SUITE_P(Table, PentagramPutInRefusals, ::testing::ValuesIn(kRefusedPutIns),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- take-out ------------------------------------------------------------------------------------------------

TEST_F(PentagramRequests, ALowPentagramAlwaysKeepsTheErrtel)
{
    // The keeping row's rate is 1 in 10000; a pentagram below required level 300 keeps the errtel anyway.
    Put(Pentagram(kPentagram, {0, 255, 255, 255, 255}), kPentagramAt);
    Record(0, 0, kFireErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15});
    for (int i = 0; i < 20; ++i)
    {
        User().pInventory[kPentagramAt].m_Socket[0] = 0;
        Record(0, 0, kFireErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15});
        EXPECT_EQ(gPentagramSystem.PentagramJewel_OUT(kUser, kPentagramAt, 0, 255), 1);
    }
    EXPECT_EQ(User().pInventory[kPentagramAt].m_Socket[0], 254);
    EXPECT_EQ(UsedRecords(), 0);
}

TEST_F(PentagramRequests, AHighPentagramLosesTheErrtelByTheRowsRate)
{
    Put(Pentagram(kHighPentagram, {0, 255, 255, 255, 255}), kPentagramAt);
    Record(0, 0, kFireErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15});
    itemtest::SeedNextDraws({[](int v) { return v % 10000 >= 1; }});
    std::array<uint8_t, 13> f = {0xC1, 13, 0xEC, 0x01};
    PutLe32(f, 4, kPentagramAt);
    f[8] = 0;
    PutLe32(f, 9, 255);
    CGPentagramJewelOutRecv(f.data(), static_cast<int>(f.size()), kUser);
    EXPECT_EQ(Sent(0xEC, 0x01), (std::vector<std::vector<uint8_t>>{Frame({0xC1, 7, 0xEC, 0x01, 2, 0, 0})}));
    EXPECT_EQ(Sent(0xEC, 0x04), (std::vector<std::vector<uint8_t>>{Frame({0xC1, 5, 0xEC, 0x04, 2})}));
    EXPECT_EQ(UsedRecords(), 0);
    EXPECT_EQ(User().pInventory[kPentagramAt].m_Socket[0], 254);
}

TEST_F(PentagramRequests, TheGuardCharmSpendsOneUseAndGoesWithTheLast)
{
    Put(Pentagram(kHighPentagram, {0, 255, 255, 255, 255}), kPentagramAt);
    Put(Make(kGuardCharm, 0, 0, 3), kCharmAt);
    for (float left : {2.0f, 1.0f})
    {
        User().pInventory[kPentagramAt].m_Socket[0] = 0;
        Record(0, 0, kFireErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15});
        EXPECT_EQ(gPentagramSystem.PentagramJewel_OUT(kUser, kPentagramAt, 0, kCharmAt), 1);
        EXPECT_FLOAT_EQ(User().pInventory[kCharmAt].m_Durability, left);
    }
    User().pInventory[kPentagramAt].m_Socket[0] = 0;
    Record(0, 0, kFireErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15});
    EXPECT_EQ(gPentagramSystem.PentagramJewel_OUT(kUser, kPentagramAt, 0, kCharmAt), 1);
    EXPECT_FALSE(User().pInventory[kCharmAt].IsItem());
}

TEST_F(PentagramRequests, AFullBagKeepsTheErrtelInItsSocket)
{
    Put(Pentagram(kPentagram, {0, 255, 255, 255, 255}), kPentagramAt);
    Record(0, 0, kFireErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15});
    for (int p = INVENTORY_BAG_START; p < InventoryOpenBagEnd(0); ++p)
        if (User().pInventoryMap[p - INVENTORY_BAG_START] == GRID_FREE)
            Put(Make(kBless), p);
    EXPECT_EQ(gPentagramSystem.PentagramJewel_OUT(kUser, kPentagramAt, 0, 255), 100);
    EXPECT_EQ(User().pInventory[kPentagramAt].m_Socket[0], 0);
    EXPECT_EQ(UsedRecords(), 1);
}

TEST_F(PentagramRequests, AKeepingRowOfRateZeroRefusesTheTakeOut)
{
    Put(Pentagram(kPentagram, {0, 255, 255, 255, 255}), kPentagramAt);
    Record(0, 0, kFireErrtel, {1, 3, 15, 15, 15, 15, 15, 15, 15, 15}, 3);
    EXPECT_EQ(gPentagramSystem.PentagramJewel_OUT(kUser, kPentagramAt, 0, 255), 0);
    EXPECT_EQ(UsedRecords(), 1);
}

// ---- slot opening --------------------------------------------------------------------------------------------

TEST_F(PentagramRequests, ASlotKeyOpensItsClosedSocket)
{
    Put(Pentagram(kPentagram, kFirstOpen), kPentagramAt);
    Put(Make(kSecondSlotKey), kCharmAt);
    std::array<uint8_t, 12> f = {0xC1, 12, 0xEC, 0x05};
    PutLe32(f, 4, kPentagramAt);
    PutLe32(f, 8, kCharmAt);
    PentagramSlotOpenRecv(f.data(), static_cast<int>(f.size()), kUser);
    EXPECT_EQ(Sent(0xEC, 0x05), (std::vector<std::vector<uint8_t>>{Frame({0xC1, 5, 0xEC, 0x05, 1})}));
    EXPECT_EQ(User().pInventory[kPentagramAt].m_Socket[1], 254);
    EXPECT_FALSE(User().pInventory[kCharmAt].IsItem());

    // The same key on the now open socket answers 3 and stays.
    Put(Make(kSecondSlotKey), kCharmAt);
    EXPECT_EQ(gPentagramSystem.PentagramSlotOpen(kUser, kPentagramAt, kCharmAt), 3);
    EXPECT_TRUE(User().pInventory[kCharmAt].IsItem());
    Put(Make(kBless), kCharmAt + 1);
    EXPECT_EQ(gPentagramSystem.PentagramSlotOpen(kUser, kPentagramAt, kCharmAt + 1), 2);
}

// ---- refinement ----------------------------------------------------------------------------------------------

namespace
{
struct Groups
{
    uint8_t g[3][9];
    Groups()
    {
        std::memset(g, 255, sizeof g);
    }
};
} // namespace

TEST_F(PentagramRequests, AGroupWithMoreItemsThanTheRowAsksIsRefused)
{
    Put(Make(kDust, 0, 0, 1), 40);
    for (int p : {41, 42, 43})
        Put(Make(kBless), p);
    Groups groups;
    groups.g[0][0] = 41, groups.g[0][1] = 42, groups.g[0][2] = 43;
    EXPECT_EQ(g_PentagramMixSystem.PentagramRefine(kUser, 1, 40, groups.g, 0), 251);
    EXPECT_EQ(User().lpUserData->PentagramMixLock, 0);
    EXPECT_EQ(User().Money, 1000000) << "nothing charged";

    // The same position twice would count one bless twice.
    groups.g[0][1] = 41, groups.g[0][2] = 255;
    EXPECT_EQ(g_PentagramMixSystem.PentagramRefine(kUser, 1, 40, groups.g, 0), 251);

    // Nine filled positions are not counted at all.
    for (int p = 0; p < 9; ++p)
        groups.g[0][p] = static_cast<uint8_t>(44 + p), Put(Make(kBless), 44 + p);
    EXPECT_EQ(g_PentagramMixSystem.PentagramRefine(kUser, 1, 40, groups.g, 0), 1);
    EXPECT_EQ(User().lpUserData->PentagramMixLock, 1) << "held until the made errtel arrives";
    EXPECT_EQ(User().Money, 1000000 - 1000);
    EXPECT_FALSE(User().pInventory[40].IsItem());
}

TEST_F(PentagramRequests, AnElementChangeRefusesAPentagramWithAnErrtel)
{
    Put(Pentagram(kPentagram, {3, 254, 255, 255, 255}), kPentagramAt);
    const Groups none;
    EXPECT_EQ(g_PentagramMixSystem.PentagramRefine(kUser, 3, kPentagramAt, none.g, 4), 251);

    User().pInventory[kPentagramAt].m_Socket[0] = 254;
    User().pInventory[kPentagramAt].m_SocketBonus = 0x12;
    EXPECT_EQ(g_PentagramMixSystem.PentagramRefine(kUser, 3, kPentagramAt, none.g, 4), 1);
    EXPECT_EQ(User().pInventory[kPentagramAt].m_SocketBonus, 0x14) << "the drop bits stay";
    EXPECT_EQ(User().lpUserData->PentagramMixLock, 0);
}

TEST_F(PentagramRequests, RefusalsOfTheRefinementAnswerTheirCodes)
{
    const Groups none;
    User().lpUserData->PentagramMixLock = 1;
    EXPECT_EQ(g_PentagramMixSystem.PentagramRefine(kUser, 1, 40, none.g, 0), 254);
    User().lpUserData->PentagramMixLock = 0;
    EXPECT_EQ(g_PentagramMixSystem.PentagramRefine(kUser, 2, 40, none.g, 0), 252);
    Put(Make(kDust, 0, 0, 1), 40);
    User().Money = 999;
    std::array<uint8_t, 34> f{};
    f[0] = 0xC1, f[1] = 34, f[2] = 0xEC, f[3] = 0x02, f[4] = 7, f[5] = 40;
    std::memset(f.data() + 6, 255, 27);
    CGPentagramRefineRecv(f.data(), static_cast<int>(f.size()), kUser);
    EXPECT_EQ(Sent(0xEC, 0x02), (std::vector<std::vector<uint8_t>>{Frame({0xC1, 7, 0xEC, 0x02, 249, 0, 0})}));
    EXPECT_EQ(User().lpUserData->PentagramMixLock, 0);
    EXPECT_TRUE(User().pInventory[40].IsItem());
}

TEST_F(PentagramRequests, AFailedRollTakesTheSourceAndTheZen)
{
    Put(Make(kDust, 0, 0, 1), 40);
    const Groups none;
    EXPECT_EQ(g_PentagramMixSystem.PentagramRefine(kUser, 7, 40, none.g, 0), 0);
    EXPECT_FALSE(User().pInventory[40].IsItem());
    EXPECT_EQ(User().Money, 1000000 - 1000);
    EXPECT_EQ(User().lpUserData->PentagramMixLock, 0);
}

TEST_F(PentagramRequests, TheElementRowMakesTheErrtelOfTheSourcesElement)
{
    // Row 19 on a water pentagram: entry 2, as many times as the drawn entry 1 asks (2), with the records freed.
    Put(Pentagram(kPentagram, {5, 254, 255, 255, 255}, 2), kPentagramAt);
    Record(0, 5, kFireErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15});
    const Groups none;
    EXPECT_EQ(g_PentagramMixSystem.PentagramRefine(kUser, 19, kPentagramAt, none.g, 0), 1);
    EXPECT_EQ(UsedRecords(), 0);
    EXPECT_FALSE(User().pInventory[kPentagramAt].IsItem());
    EXPECT_EQ(Logged("[PentagramRefine] [account][hero] Refine(Mix) success. Source Item Delete - ItemType:6344"), 1);
}

// Row 19 has an entry per element 1-5 only: a source without element, or of an element 6-15 (the low four bits of its
// socket bonus), is deleted and makes nothing.
TEST_F(PentagramRequests, TheElementRowMakesNothingForASourceWithoutOneOfTheFiveElements)
{
    struct Case
    {
        uint8_t element;
        int result;
        size_t made;
    };
    for (const Case& c : {Case{2, 1, 2}, Case{0, 0, 0}, Case{6, 0, 0}, Case{15, 0, 0}})
    {
        SCOPED_TRACE(testing::Message() << "element " << int(c.element));
        std::vector<int> codes;
        SetItemCreateObserverForTest([&](const ItemSerialRequest& r) { codes.push_back(r.item.itemCode); });
        Put(Pentagram(kPentagram, {254, 255, 255, 255, 255}, c.element), kPentagramAt);
        const int missing = Logged("Refine(Mix) Fail!!! - MainAttribute Not Exist!");
        const Groups none;
        EXPECT_EQ(g_PentagramMixSystem.PentagramRefine(kUser, 19, kPentagramAt, none.g, 0), c.result);
        SetItemCreateObserverForTest({});
        EXPECT_EQ(codes, std::vector<int>(c.made, kWaterErrtel));
        EXPECT_FALSE(User().pInventory[kPentagramAt].IsItem());
        EXPECT_EQ(Logged("Refine(Mix) Fail!!! - MainAttribute Not Exist!") - missing, c.result == 1 ? 0 : 1);
        User().lpUserData->PentagramMixLock = 0;
    }
}

// ---- upgrades ------------------------------------------------------------------------------------------------

namespace
{
PentagramUpgradeRequest LevelRequest(int target, int rank, int mode = 0)
{
    PentagramUpgradeRequest r;
    r.kind = 0;
    r.targetLevel = static_cast<uint8_t>(target);
    r.rank = static_cast<uint8_t>(rank);
    r.specialMode = static_cast<uint8_t>(mode);
    r.jewelPos = kErrtelAt;
    std::memset(r.groups, 255, sizeof r.groups);
    r.groups[0][0] = 50;
    return r;
}
} // namespace

TEST_F(PentagramRequests, ALevelUpgradeRaisesTheOptionAndSpendsTheDust)
{
    Put(Errtel(kFireErrtel, kRankOne), kErrtelAt);
    Put(Make(kDust, 0, 0, 5), 50);
    std::array<uint8_t, 47> f{};
    f[0] = 0xC1, f[1] = 47, f[2] = 0xEC, f[3] = 0x03, f[4] = 0, f[5] = 1, f[6] = 1, f[7] = 0, f[8] = kErrtelAt;
    std::memset(f.data() + 9, 255, 38);
    f[11] = 50;
    CGPentagramJewelUpgradeRecv(f.data(), static_cast<int>(f.size()), kUser);
    EXPECT_EQ(Sent(0xEC, 0x03), (std::vector<std::vector<uint8_t>>{Frame({0xC1, 7, 0xEC, 0x03, 1, 1, kErrtelAt})}));
    EXPECT_EQ(User().pInventory[kErrtelAt].m_Socket[0], 0x11);
    EXPECT_EQ(User().pInventory[kErrtelAt].m_Level, 1);
    EXPECT_FLOAT_EQ(User().pInventory[50].m_Durability, 4.0f);
    EXPECT_EQ(User().Money, 1000000 - 2000);
    EXPECT_EQ(User().lpUserData->PentagramMixLock, 0);
}

TEST_F(PentagramRequests, ALevelUpgradeForAnotherTargetIsRefusedAndUnlocks)
{
    Put(Errtel(kFireErrtel, {0x21, 255, 255, 255, 255}), kErrtelAt);
    Put(Make(kDust, 0, 0, 5), 50);
    EXPECT_EQ(g_PentagramMixSystem.PentagramJewel_UpgradeInInventory(kUser, LevelRequest(4, 1)), 252);
    EXPECT_EQ(User().lpUserData->PentagramMixLock, 0);
    EXPECT_EQ(User().Money, 1000000);
    EXPECT_EQ(User().pInventory[kErrtelAt].m_Socket[0], 0x21);
}

TEST_F(PentagramRequests, BothCharmsAtOnceAreRefused)
{
    Put(Errtel(kFireErrtel, kRankOne), kErrtelAt);
    Put(Make(kDust, 0, 0, 5), 50);
    Put(Make(kLuckyCharm), 51);
    Put(Make(kChaosCharm), 52);
    PentagramUpgradeRequest r = LevelRequest(1, 1);
    r.luckyCharmPos = 51;
    r.chaosCharmPos = 52;
    EXPECT_EQ(g_PentagramMixSystem.PentagramJewel_UpgradeInInventory(kUser, r), 250);
    EXPECT_TRUE(User().pInventory[51].IsItem());
}

TEST_F(PentagramRequests, TheTwoLevelJumpStopsAtLevelTen)
{
    Put(Errtel(kFireErrtel, {0x91, 255, 255, 255, 255}, 1, 9), kErrtelAt);
    Put(Make(kDust, 0, 0, 5), 50);
    EXPECT_EQ(g_PentagramMixSystem.PentagramJewel_UpgradeInInventory(kUser, LevelRequest(10, 1, 20)), 1);
    EXPECT_EQ(User().pInventory[kErrtelAt].m_Socket[0], 0xA1);
    EXPECT_EQ(User().pInventory[kErrtelAt].m_Level, 10);
    // No level lies above 10: the errtel is left as it is.
    EXPECT_EQ(g_PentagramMixSystem.PentagramJewel_UpgradeInInventory(kUser, LevelRequest(11, 1)), 251);
    EXPECT_EQ(User().pInventory[kErrtelAt].m_Socket[0], 0xA1);
}

TEST_F(PentagramRequests, AFailedLevelUpgradeWithoutAMendingCharmLosesTheErrtel)
{
    // The rate of level 2 is 0.
    Put(Errtel(kFireErrtel, {0x11, 255, 255, 255, 255}, 1, 1), kErrtelAt);
    Put(Make(kDust, 0, 0, 1), 50);
    EXPECT_EQ(g_PentagramMixSystem.PentagramJewel_UpgradeInInventory(kUser, LevelRequest(2, 1)), 0);
    EXPECT_FALSE(User().pInventory[kErrtelAt].IsItem());
    EXPECT_FALSE(User().pInventory[50].IsItem()) << "the dust is spent either way";

    Put(Errtel(kFireErrtel, {0x11, 255, 255, 255, 255}, 1, 1), kErrtelAt);
    Put(Make(kDust, 0, 0, 1), 50);
    Put(Make(kChaosCharm), 52);
    PentagramUpgradeRequest r = LevelRequest(2, 1);
    r.chaosCharmPos = 52;
    EXPECT_EQ(g_PentagramMixSystem.PentagramJewel_UpgradeInInventory(kUser, r), 0);
    EXPECT_EQ(User().pInventory[kErrtelAt].m_Socket[0], 0x01) << "kept at level 0";
    EXPECT_FALSE(User().pInventory[52].IsItem());
}

TEST_F(PentagramRequests, ARankUpgradeNeedsEveryOptionAtLevelSeven)
{
    // Rank 3 reached, its option at level 7; the rank-2 option is at level 6.
    Put(Errtel(kFireErrtel, {0x71, 0x62, 0x73, 255, 255}, 3), kErrtelAt);
    Put(Errtel(kFireErrtel, {0x71, 0x72, 0x73, 255, 255}, 3), 51);
    PentagramUpgradeRequest r;
    r.kind = 1;
    r.jewelPos = kErrtelAt;
    std::memset(r.groups, 255, sizeof r.groups);
    r.groups[0][0] = 51;
    EXPECT_EQ(g_PentagramMixSystem.PentagramJewel_UpgradeInInventory(kUser, r), 250);
    EXPECT_TRUE(User().pInventory[51].IsItem());
}

TEST_F(PentagramRequests, ARankUpgradeSacrificesTheTwinForANewOption)
{
    Put(Errtel(kFireErrtel, {0x71, 255, 255, 255, 255}, 1, 7), kErrtelAt);
    Put(Errtel(kFireErrtel, {0x71, 255, 255, 255, 255}, 1, 7), 51);
    PentagramUpgradeRequest r;
    r.kind = 1;
    r.jewelPos = kErrtelAt;
    std::memset(r.groups, 255, sizeof r.groups);
    r.groups[0][0] = kErrtelAt;
    EXPECT_EQ(g_PentagramMixSystem.PentagramJewel_UpgradeInInventory(kUser, r), 251) << "not the errtel itself";
    r.groups[0][0] = 51;
    itemtest::SeedNextDraws({[](int v) { return v % 10000 < 6000; }});
    EXPECT_EQ(g_PentagramMixSystem.PentagramJewel_UpgradeInInventory(kUser, r), 1);
    const CItem& e = User().pInventory[kErrtelAt];
    EXPECT_EQ(e.m_Socket[1], 2) << "option 2 of rank 2, level 0";
    EXPECT_EQ(e.m_SocketBonus >> 4, 2);
    EXPECT_EQ(e.m_Level, 0);
    EXPECT_FALSE(User().pInventory[51].IsItem());
    EXPECT_EQ(User().Money, 1000000 - 5000);
}

TEST_F(PentagramRequests, AnErrtelOfFiveRanksHasNoNextRankAndKeepsItsZen)
{
    const std::array<uint8_t, 5> full = {0x71, 0x72, 0x73, 0x71, 0x72};
    Put(Errtel(kFireErrtel, full, 5), kErrtelAt);
    Put(Errtel(kFireErrtel, full, 5), 51);
    PentagramUpgradeRequest r;
    r.kind = 1;
    r.jewelPos = kErrtelAt;
    std::memset(r.groups, 255, sizeof r.groups);
    r.groups[0][0] = 51;
    EXPECT_EQ(g_PentagramMixSystem.PentagramJewel_UpgradeInInventory(kUser, r), 252);
    EXPECT_EQ(User().Money, 1000000);
    EXPECT_TRUE(User().pInventory[51].IsItem());
    EXPECT_EQ(User().lpUserData->PentagramMixLock, 0);
}
