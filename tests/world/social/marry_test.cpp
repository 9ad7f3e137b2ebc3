// Marriage: the proposal's place and time rules, the acceptance and the divorce.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/base/language_system.h"
#include "world/social/marry.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"

namespace
{
class MarryTest : public ClientMessagesTest
{
protected:
    static constexpr int A = kFirstUser;     // Aldric, male
    static constexpr int B = kFirstUser + 1; // Brenna, female
    static constexpr int C = kFirstUser + 2; // Corvin, male

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        const char* source = std::getenv("PROJECT_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const std::string data = std::string(source) + "/data/Data/";
        ASSERT_TRUE(gLanguage.LoadFrom(data + "LangBase.xml", data + "Langs/"));
        Marry.LoadData(dir_.Write("MarriageSystem.xml", R"(<MarrySystem Enable="1" ReqLevel="50" ReqMoney="0x100">
            <Location MapNumber="0" StartX="100" StartY="100" EndX="104" EndY="104" />
            <WeddingSettings Homosexual="no" ReqSpecialItem="0" />
            <WeddingGift Enable="0" />
            <DivorceSettings Allow="true" ReqSpecialItem="0" />
        </MarrySystem>)"));
        const struct
        {
            int index;
            const char* name;
            uint8_t cls;
        } people[] = {{A, "Aldric", 1}, {B, "Brenna", 2}, {C, "Corvin", 4}};
        for (const auto& p : people)
        {
            OBJECT_DATA& o = Player(p.index, p.name);
            o.Class = p.cls;
            o.Level = 60;
            o.Money = 1000;
        }
    }
    void TearDown() override
    {
        gLanguage.LoadFrom(dir_.Write("NoLang.xml", "<LanguageSystem DefaultLang=\"0\" />"), dir_.File(""));
        ClientMessagesTest::TearDown();
    }
    static std::string Text(int number) { return gLanguage.GetText(number); }
    static void Stand(int index, int x, int y)
    {
        gObj[index].X = static_cast<int16_t>(x);
        gObj[index].Y = static_cast<int16_t>(y);
    }
};

TEST_F(MarryTest, TheFileIsReadWithItsNumberAndSwitchForms)
{
    EXPECT_TRUE(Marry.Enabled);
    EXPECT_EQ(Marry.ReqMoney, 0x100);
    EXPECT_FALSE(Marry.Homosexual);
    EXPECT_TRUE(Marry.DivorceAllowed);
    EXPECT_EQ(Marry.EndX, 104);
}

TEST_F(MarryTest, AProposalNeedsBothInsideTheWeddingRectangle)
{
    struct Case
    {
        int x;
        int y;
        int answer;
    };
    for (const Case& c : {Case{104, 104, 381}, Case{100, 100, 381}, Case{105, 104, 378}, Case{99, 100, 378}})
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        sent_.clear();
        Stand(A, 102, 102);
        Stand(B, c.x, c.y);
        Marry.MarryRequestCommand(A, B);
        EXPECT_EQ(Notices(A), std::vector<std::string>{Text(c.answer)});
    }
}

TEST_F(MarryTest, ProposalsFollowTheirRulesInOrder)
{
    Stand(A, 102, 102);
    Stand(B, 102, 102);
    Stand(C, 102, 102);
    struct Case
    {
        const char* what;
        int from;
        int to;
        void (*arrange)();
        int answer;
    };
    const Case cases[] = {
        {"to oneself", A, A, [] {}, 393},
        {"two men", A, C, [] {}, 375},
        {"a married target", A, B, [] { gObj[B].Married = 1; }, 374},
        {"a poor target", A, B, [] { gObj[B].Money = 0xFF; }, 376},
        {"a young proposer", A, B, [] { gObj[A].Level = 49; }, 377},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        sent_.clear();
        for (int i : {A, B, C})
        {
            gObj[i].Married = 0;
            gObj[i].Money = 1000;
            gObj[i].Level = 60;
        }
        c.arrange();
        Marry.MarryRequestCommand(c.from, c.to);
        EXPECT_EQ(Notices(c.from), std::vector<std::string>{Text(c.answer)});
        EXPECT_EQ(gObj[c.to].MarryRequested, 0);
    }
}

TEST_F(MarryTest, TheAcceptanceCountsSixtySecondsAndMarriesBoth)
{
    for (uint32_t wait : {60000u, 60001u})
    {
        SCOPED_TRACE(wait);
        sent_.clear();
        for (int i : {A, B})
        {
            Stand(i, 102, 102);
            gObj[i].Married = 0;
            gObj[i].MarryName[0] = 0;
            gObj[i].Money = 1000;
        }
        Marry.MarryRequestCommand(A, B);
        EXPECT_EQ(Notices(B), std::vector<std::string>{"Aldric asks to marry you. Accept within a minute."});
        Advance(wait);
        const bool married = Marry.AcceptMarriageCommand(B);
        EXPECT_EQ(married, wait == 60000u);
        if (!married)
        {
            EXPECT_EQ(Notices(B).back(), Text(383));
            EXPECT_EQ(gObj[B].MarryRequested, 0);
            continue;
        }
        EXPECT_STREQ(gObj[A].MarryName, "Brenna");
        EXPECT_STREQ(gObj[B].MarryName, "Aldric");
        EXPECT_EQ(gObj[A].Money, 1000 - 0x100);
        EXPECT_EQ(gObj[B].Money, 1000 - 0x100);
        EXPECT_EQ(SentTo(A, 0xF3, 0x40), (std::vector<Bytes>{{0xC1, 0x07, 0xF3, 0x40, 0, 102, 102}}));
        EXPECT_EQ(Notices(C), std::vector<std::string>{"Aldric and Brenna are married now!"});
    }
}

// The wedding and divorce item lists are a price only when the settings require them: otherwise the rings the
// players carry stay with them.
TEST_F(MarryTest, TheListedItemsAreTakenOnlyWhenTheSettingsRequireThem)
{
    ASSERT_EQ(1, OpenItemScript(dir_.Write("Items/Rings.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<ItemList><Section Index="13"><Item Index="20" Width="1" Height="1" Name="Wedding Ring" Durability="1" /></Section>
</ItemList>)")));
    const auto giveRing = [](int index) {
        CItem item;
        item.Build(ItemCode(13, 20), 0, 0, 0, 0, 0, 0, nullptr, 255, 0);
        return gObjInventoryInsertItemAt(index, item, 20, false);
    };
    for (int i : {A, B})
        std::fill_n(gObj[i].pInventoryMap, INVENTORY_GRID_BYTES, GRID_FREE); // an empty bag
    for (const bool required : {false, true})
    {
        SCOPED_TRACE(required);
        const std::string req = required ? "1" : "0";
        Marry.LoadData(dir_.Write("Rings.xml", R"(<MarrySystem Enable="1" ReqLevel="50" ReqMoney="0">
            <Location MapNumber="0" StartX="100" StartY="100" EndX="104" EndY="104" />
            <WeddingSettings Homosexual="no" ReqSpecialItem=")" + req + R"(">
                <Item Side="1" ItemCat="13" ItemIndex="20" ItemCount="1" />
                <Item Side="2" ItemCat="13" ItemIndex="20" ItemCount="1" /></WeddingSettings>
            <WeddingGift Enable="0" />
            <DivorceSettings Allow="true" ReqSpecialItem=")" + req + R"(">
                <Item ItemCat="13" ItemIndex="20" ItemCount="1" /></DivorceSettings>
        </MarrySystem>)"));
        for (int i : {A, B})
        {
            Stand(i, 102, 102);
            gObj[i].Married = 0;
            gObj[i].MarryName[0] = 0;
            ASSERT_EQ(20, giveRing(i));
        }
        sent_.clear();
        Marry.MarryRequestCommand(A, B);
        ASSERT_TRUE(Marry.AcceptMarriageCommand(B));
        for (int i : {A, B})
        {
            EXPECT_EQ(gObj[i].pInventory[20].IsItem(), !required) << gObj[i].Name;
            EXPECT_EQ(SentTo(i, 0x28).size(), required ? 1u : 0u) << gObj[i].Name;
        }
        if (required)
        {
            ASSERT_EQ(20, giveRing(A));
        }
        sent_.clear();
        Marry.DivorceCommand(A);
        EXPECT_EQ(gObj[A].Married, 0);
        EXPECT_EQ(gObj[A].pInventory[20].IsItem(), !required);
        for (int i : {A, B})
            gObjInventoryDeleteItem(i, 20);
    }
}

TEST_F(MarryTest, AProposalWhoseProposerLeftIsNoProposal)
{
    Stand(A, 102, 102);
    Stand(B, 102, 102);
    Marry.MarryRequestCommand(A, B);
    // Aldric leaves and Corvin takes his slot.
    std::strcpy(gObj[A].Name, "Corvin");
    sent_.clear();
    EXPECT_FALSE(Marry.AcceptMarriageCommand(B));
    EXPECT_EQ(Notices(B), std::vector<std::string>{Text(382)});
    EXPECT_EQ(gObj[A].Married, 0);
    EXPECT_EQ(gObj[B].MarryRequested, 0);
}

TEST_F(MarryTest, ADivorceFreesBothSpousesOnThisServer)
{
    gObj[A].Married = gObj[B].Married = 1;
    std::strcpy(gObj[A].MarryName, "Brenna");
    std::strcpy(gObj[B].MarryName, "Aldric");
    Marry.DivorceCommand(A);
    EXPECT_EQ(Notices(A), std::vector<std::string>{Text(392)});
    EXPECT_EQ(Notices(B), std::vector<std::string>{Text(392)});
    EXPECT_EQ(gObj[A].Married, 0);
    EXPECT_EQ(gObj[B].MarryName[0], 0);
    sent_.clear();
    Marry.DivorceCommand(A);
    EXPECT_EQ(Notices(A), std::vector<std::string>{Text(390)});
}
} // namespace
