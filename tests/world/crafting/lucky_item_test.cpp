// Lucky items on the sample tickets: the loader's refusals, the level and option draws at their edges, the
// ticket exchange and the smelting in the box and on a bag position, the repair by the smelting stone, the
// client message's bounds and the storage answer that gives the pieces their lucky durability back.
#include "tests/world/crafting/mix_fixture.h"

#include "platform/crt_random.h"
#include "storage/core/period_item_messages.h"
#include "world/crafting/lucky_item_system.h"
#include "world/base/random.h"

#include <cstring>

namespace
{
constexpr int kMailTicket = ItemCode(14, 200);
constexpr int kKnightMail = ItemCode(8, 63); // the class-1 entry of the mail ticket
constexpr int kStone = ItemCode(14, 160);
constexpr int kKnight = 1;

class LuckyItemTest : public MixFixture
{
public:
    void SetUp() override
    {
        MixFixture::SetUp();
        g_LuckyItemSystem.ClearForTest();
        g_LuckyItemSystem.LoadLuckyItemInfo(SampleData("Items/LuckyItem/LuckyItemInfo_First.xml"));
        g_LuckyItemSystem.LoadLuckyItemInfo(SampleData("Items/LuckyItem/LuckyItemInfo_Second.xml"));
        User().Class = kKnight;
    }
    void TearDown() override
    {
        g_LuckyItemSystem.ClearForTest();
        MixFixture::TearDown();
    }
    static CItem Make(int code, float durability = 0, uint64_t serial = 0)
    {
        CItem item;
        item.m_Durability = 0;
        item.Build(code, 0, 0, 0, 0, 0, 0, nullptr, 0xFF, 0);
        item.m_Durability = durability > 0 ? durability : item.m_MaxDurability;
        item.m_Serial = serial;
        return item;
    }
    int ToBag(const CItem& item)
    {
        const int position = gObjInventoryInsertItem(kUser, item);
        EXPECT_GE(position, 12);
        return position;
    }
    // The first draw of the C runtime generator modulo 100 is the roll.
    static void SeedRand(int roll)
    {
        for (uint32_t seed = 1;; ++seed)
        {
            platform::srand(seed);
            if (platform::rand() % 100 == roll)
            {
                platform::srand(seed);
                return;
            }
        }
    }
};

TEST_F(LuckyItemTest, TheSampleTicketsAndTheLoadersRefusals)
{
    EXPECT_TRUE(g_LuckyItemSystem.IsLuckyTicket(kMailTicket));
    EXPECT_TRUE(g_LuckyItemSystem.IsLuckyTicket(ItemCode(14, 201)));
    EXPECT_TRUE(g_LuckyItemSystem.IsLuckyEquipment(kKnightMail));
    EXPECT_FALSE(g_LuckyItemSystem.IsLuckyEquipment(kMailTicket));
    EXPECT_NE(g_LuckyItemSystem.GetTicketInfoForClass(kMailTicket, kKnight), nullptr);
    EXPECT_EQ(g_LuckyItemSystem.GetTicketInfoForClass(kMailTicket, 5), nullptr);

    g_LuckyItemSystem.ClearForTest();
    const std::string bad = dir_.Write("Bad.xml", R"(<LuckyItem>
      <TicketSettings><Item Cat="40" Index="1" ListID="1"/><Item Cat="14" Index="200" ListID="1"/></TicketSettings>
      <TicketItemList><List ID="1"><Item Cat="8" Index="63" CharClass="1"/></List></TicketItemList>
      <SmeltDrawSettings><List ID="7"><Range MinDurability="0" MaxDurability="9" SmeltRate="5"/></List>
      </SmeltDrawSettings></LuckyItem>)");
    g_LuckyItemSystem.LoadLuckyItemInfo(bad);
    EXPECT_TRUE(Logged("Error: Wrong Item in " + bad + " file (Cat: 40 Index: 1)"));
    EXPECT_TRUE(Logged("Error: " + bad + " file - wrong List ID (7)"));
    EXPECT_TRUE(g_LuckyItemSystem.IsLuckyTicket(kMailTicket)) << "the good ticket of the file stays";

    const std::string orphan = dir_.Write("Orphan.xml", R"(<LuckyItem>
      <TicketSettings><Item Cat="14" Index="201" ListID="1"/></TicketSettings>
      <TicketItemList><List ID="2"><Item Cat="7" Index="63" CharClass="1"/></List></TicketItemList></LuckyItem>)");
    g_LuckyItemSystem.LoadLuckyItemInfo(orphan);
    EXPECT_TRUE(Logged("Load LuckyItem Script Error ItemType 2"));
    EXPECT_TRUE(Logged("Error - (" + orphan + ") LoadLuckyItemEquipment fail (ListID: 2)"));
    EXPECT_FALSE(g_LuckyItemSystem.IsLuckyTicket(ItemCode(14, 201))) << "nothing of an abandoned file is kept";
}

TEST_F(LuckyItemTest, TheLevelAndOptionDrawsAtTheEdgesOfTheirRates)
{
    const auto nextDraw = [](uint32_t seed) {
        LargeRandomSeed(seed);
        const int64_t r = LargeRandomNext() % 1000000;
        LargeRandomSeed(seed);
        return r;
    };
    const LUCKY_LEVEL_DRAW levels[LUCKY_LEVELS] = {{5, 300000}, {7, 200000}};
    const int32_t options[LUCKY_OPTION_RATES] = {900000, 100000};
    int aboveSum = 0;
    for (uint32_t seed = 1; seed < 200; ++seed)
    {
        const int64_t r = nextDraw(seed);
        EXPECT_EQ(CLuckyItemSystem::DrawItemLevel(levels), r <= 300000 ? 5 : r <= 500000 ? 7 : 0) << r;
        nextDraw(seed);
        EXPECT_EQ(CLuckyItemSystem::DrawItemOption(options), r <= 900000 ? 0 : 1) << r;
        aboveSum += r > 500000 ? 1 : 0;
    }
    EXPECT_GT(aboveSum, 0) << "draws above the sum give level 0";
}

TEST_F(LuckyItemTest, TheExchangeInTheBoxOnATableOfBoxes)
{
    struct Case
    {
        const char* name;
        std::vector<int> box;
        int charClass;
        bool fullBag;
        int code; // the refusal's code, or -1 for the piece asked for
    };
    const Case cases[] = {
        {"the knight's mail", {kMailTicket}, kKnight, false, -1},
        {"no entry for the class", {kMailTicket}, 5, false, 32},
        {"two items", {kMailTicket, kStone}, kKnight, false, 32},
        {"no ticket", {kStone}, kKnight, false, 32},
        {"no 4 x 4 room in the bag", {kMailTicket}, kKnight, true, 241},
    };
    for (const Case& c : cases)
    {
        g_MixSystem.ClearChaosBox(kUser);
        sent_.clear();
        requests_.clear();
        User().ChaosLock = 0;
        User().Class = static_cast<uint16_t>(c.charClass);
        std::fill(User().pInventoryMap, User().pInventoryMap + INVENTORY_GRID_BYTES - 1,
                  c.fullBag ? GRID_TAKEN : GRID_FREE);
        for (size_t i = 0; i < c.box.size(); ++i)
            PutItem(static_cast<int>(i), Make(c.box[i]));
        Mix(51);
        if (c.code >= 0)
        {
            EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(static_cast<uint8_t>(c.code))}) << c.name;
            EXPECT_TRUE(requests_.empty()) << c.name;
            EXPECT_EQ(User().ChaosLock, 0) << c.name;
            continue;
        }
        EXPECT_TRUE(Answers().empty()) << c.name;
        ASSERT_EQ(requests_.size(), 1u) << c.name;
        EXPECT_EQ(requests_[0].destination, ITEM_CREATE_CHAOS_BOX);
        EXPECT_EQ(requests_[0].item.itemCode, kKnightMail);
        EXPECT_EQ(requests_[0].item.durability, 255);
        EXPECT_LE(requests_[0].item.level, 3);
        EXPECT_LE(requests_[0].item.option, 2);
        EXPECT_EQ(requests_[0].item.lootIndex, kUser);
        EXPECT_EQ(User().ChaosLock, 1) << "the storage answer places the piece and ends the run";
        EXPECT_TRUE(Logged("[LuckyItem] - Exchange End [Mixer][Mixer][1] ItemName[Fortune Mail] ItemNum[" +
                           std::to_string(kKnightMail) + "]"));
    }
}

TEST_F(LuckyItemTest, TheExchangeAndTheSmeltingOnABagPosition)
{
    const int ticket = ToBag(Make(kMailTicket));
    const Bytes exchange = C1(0x70, 0, {static_cast<uint8_t>(ticket)});
    User().Class = 5;
    CGLuckyItemRecv(exchange.data(), static_cast<int>(exchange.size()), kUser);
    EXPECT_EQ(SentTo(kUser, 0x70), std::vector<Bytes>{Bytes({0xC1, 0x08, 0x70, 0x00, 0x02, 0, 0, 0})});
    EXPECT_TRUE(User().pInventory[ticket].IsItem());

    User().Class = kKnight;
    sent_.clear();
    CGLuckyItemRecv(exchange.data(), static_cast<int>(exchange.size()), kUser);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].destination, ITEM_CREATE_INVENTORY);
    EXPECT_EQ(requests_[0].item.itemCode, kKnightMail);
    EXPECT_FALSE(User().pInventory[ticket].IsItem()) << "the ticket is used up";
    EXPECT_EQ(SentTo(kUser, 0x28), std::vector<Bytes>{Bytes({0xC1, 0x05, 0x28, static_cast<uint8_t>(ticket), 1})});
    EXPECT_EQ(User().ChaosLock, 0);

    // A worn-out piece smelts at 10 %: a roll of 9 succeeds, a roll of 10 fails; either way it is gone.
    for (const int roll : {9, 10})
    {
        requests_.clear();
        const int piece = ToBag(Make(kKnightMail, 20, 0x77));
        const Bytes smelt = C1(0x70, 1, {static_cast<uint8_t>(piece)});
        SeedRand(roll);
        CGLuckyItemRecv(smelt.data(), static_cast<int>(smelt.size()), kUser);
        EXPECT_FALSE(User().pInventory[piece].IsItem()) << roll;
        EXPECT_EQ(requests_.size(), roll < 10 ? 1u : 0u) << roll;
        if (!requests_.empty())
        {
            EXPECT_EQ(requests_[0].item.itemCode, kStone);
        }
        EXPECT_TRUE(Logged("[LuckyItem] - Gamble Smelting iRand " + std::to_string(roll) + " iRandRate 10 Dur 20"));
        EXPECT_TRUE(Logged("[LuckyItem] GDReqLuckyItemDelete [Mixer][Mixer] ItemCode[" + std::to_string(kKnightMail) +
                           "] Serial[119]"));
    }

    // Outside the bag, or of another kind: nothing happens.
    sent_.clear();
    requests_.clear();
    for (const Bytes& frame : {C1(0x70, 0, {237}), C1(0x70, 2, {static_cast<uint8_t>(ticket)})})
        CGLuckyItemRecv(frame.data(), static_cast<int>(frame.size()), kUser);
    EXPECT_TRUE(sent_.empty());
    EXPECT_TRUE(requests_.empty());
}

TEST_F(LuckyItemTest, SmeltingInTheBoxMakesTheStoneOrEmptiesTheBox)
{
    PutItem(0, Make(kKnightMail, 200, 0x55));
    SeedRand(79); // below 80 % at durability 200
    Mix(52);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].item.itemCode, kStone);
    EXPECT_EQ(requests_[0].item.durability, 1);
    EXPECT_EQ(requests_[0].destination, ITEM_CREATE_CHAOS_BOX);

    g_MixSystem.ClearChaosBox(kUser);
    requests_.clear();
    sent_.clear();
    User().ChaosLock = 0; // as the storage answer would leave it
    PutItem(0, Make(kKnightMail, 200, 0x56));
    SeedRand(80);
    Mix(52);
    EXPECT_TRUE(requests_.empty());
    EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(0)});
    EXPECT_EQ(BoxItems(), 0);
    EXPECT_EQ(User().ChaosLock, 0);

    sent_.clear();
    PutItem(0, Make(kMailTicket));
    Mix(52);
    EXPECT_EQ(Answers(), std::vector<Bytes>{Refusal(0)}) << "a ticket is no lucky equipment";
    EXPECT_EQ(BoxItems(), 1);
}

TEST_F(LuckyItemTest, TheRepairFillsUpToTheAttributeDurability)
{
    const int full = ItemAttribute[kKnightMail].Durability;
    struct Case
    {
        int code;
        float durability;
        bool repaired;
        float after;
        const char* line;
    };
    const Case cases[] = {
        {kKnightMail, 10, true, static_cast<float>(full), "- Success - "},
        {kKnightMail, static_cast<float>(full), true, static_cast<float>(full), "- Success - "},
        {kKnightMail, static_cast<float>(full + 1), false, static_cast<float>(full + 1),
         "- Fail - Equipment Full Durability"},
        {kKnightMail, 0.5f, false, 0.5f, "- Fail - Durability Zero"},
        {ItemCode(8, 0), 10, false, 10, "- Fail - Not LuckyItem Equipment"},
    };
    for (const Case& c : cases)
    {
        const int stone = ToBag(Make(kStone));
        CItem piece = Make(c.code);
        piece.m_Durability = c.durability;
        const int target = ToBag(piece);
        EXPECT_EQ(g_LuckyItemSystem.RepairLuckyItem(kUser, stone, target), c.repaired) << c.durability;
        EXPECT_EQ(User().pInventory[target].m_Durability, c.after) << c.durability;
        EXPECT_TRUE(Logged(std::string("[LuckyItem][RepaireItemUsed] ") + c.line)) << c.durability;
        gObjInventoryDeleteItem(kUser, stone);
        gObjInventoryDeleteItem(kUser, target);
    }
    EXPECT_FALSE(g_LuckyItemSystem.RepairLuckyItem(kUser, 0, 204)) << "the personal shop is outside the repair";
}

TEST_F(LuckyItemTest, TheStorageListGivesThePiecesTheirLuckyDurabilityAndDeletesWhatIsNoLongerHeld)
{
    const int held = ToBag(Make(kKnightMail, 0, 0x900));
    namespace P = KsPeriodItemMsg;
    const auto answer = [](std::vector<P::LuckyEntry> entries, int declared) {
        Bytes frame(sizeof(P::DGLuckyListHead) + entries.size() * sizeof(P::LuckyEntry));
        P::DGLuckyListHead head{};
        head.h.set(P::kLuckyListHead, static_cast<uint16_t>(frame.size()));
        head.index = kUser;
        head.count = static_cast<uint8_t>(declared);
        std::memcpy(frame.data(), &head, sizeof(head));
        std::memcpy(frame.data() + sizeof(head), entries.data(), entries.size() * sizeof(P::LuckyEntry));
        return frame;
    };
    P::LuckyEntry mine{};
    mine.itemCode = kKnightMail;
    mine.serial = 0x900;
    mine.durability = 37;
    P::LuckyEntry gone = mine;
    gone.serial = 0x901;
    const Bytes list = answer({gone, mine}, 2);
    g_LuckyItemSystem.DGAnsLuckyItemList(list.data(), static_cast<int>(list.size()));
    EXPECT_EQ(User().pInventory[held].m_WearCounter, 37);
    EXPECT_EQ(LoggedCount("GDReqLuckyItemDelete"), 1);
    EXPECT_TRUE(Logged("GDReqLuckyItemDelete [Mixer][Mixer] ItemCode[" + std::to_string(kKnightMail) +
                       "] Serial[2305]"));

    const Bytes short_ = answer({mine}, 3);
    g_LuckyItemSystem.DGAnsLuckyItemList(short_.data(), static_cast<int>(short_.size()));
    EXPECT_TRUE(Logged("[LuckyItem] DGAnsLuckyItemList refused: 3 entries in 32 bytes"));
}
} // namespace
