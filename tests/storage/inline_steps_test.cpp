// The storage dispatcher's own one-statement steps, on a database of their own.
#include "ks_storage_fixture.h"

#include <cmath>
#include <cstring>

namespace
{
struct InlineStepsTest : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({7, 8, 21, 27, 35, 47});
        Sql("INSERT INTO vyronline.Character (Name, AccountID) VALUES ('Hero', 'test1')");
    }
};

Bytes NamedFrame(uint8_t head, int size, int sub, size_t nameAt, const std::string& name)
{
    Bytes f = C1Frame(head, size);
    if (sub >= 0)
        f[3] = static_cast<uint8_t>(sub);
    PutText(f, nameAt, name);
    return f;
}

TEST_F(InlineStepsTest, CharacterColumnsAndCustomQuestRows)
{
    Sql("INSERT INTO vyronline.CustomQuest (Name, Quest) VALUES ('Hero', 3), ('Other', 4)");
    Bytes quest = NamedFrame(0xB8, 24, 0x04, 6, "Hero");
    PutLe<int32_t>(quest, 20, 7);
    Dispatch(quest);
    Bytes gift = NamedFrame(0xB8, 18, 0x05, 6, "Hero");
    gift[17] = 1;
    Dispatch(gift);
    Dispatch(NamedFrame(0xB8, 17, 0x03, 6, "Hero"));
    EXPECT_EQ(Sql("SELECT CustomQuestOn || ',' || GiftItem FROM vyronline.Character WHERE Name = 'Hero'"), "7,1");
    EXPECT_EQ(Sql("SELECT string_agg(Name, ',') FROM vyronline.CustomQuest"), "Other");
}

TEST_F(InlineStepsTest, TextsFromTheFrameAreValuesNotStatement)
{
    Bytes kill = C1Frame(0xFE, 26);
    PutText(kill, 4, "O'Ne;--");
    PutText(kill, 15, "Killer");
    Dispatch(kill);
    EXPECT_EQ(Sql("SELECT Victim || '/' || Killer FROM vyronline.C_PlayerKiller_Info"), "O'Ne;--/Killer");
}

TEST_F(InlineStepsTest, EventInventoryBlobAndTableResets)
{
    Sql("INSERT INTO vyronline.T_Event_Inventory (Name) VALUES ('Hero')");
    Sql("INSERT INTO vyronline.T_EventMapEnterLimit (Name, BloodCastle, ChaosCastle) VALUES ('Hero', 2, 3)");
    Sql("INSERT INTO vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG (G_Number, MarkCnt) VALUES (5, 1)");
    Sql("INSERT INTO vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO (G_Number) VALUES (5)");

    Bytes inventory = C2Frame(0xE7, 26 + 1024);
    PutText(inventory, 15, "Hero");
    Bytes items = Pattern(1024, 3);
    std::memcpy(inventory.data() + 26, items.data(), items.size());
    Dispatch(inventory);
    EXPECT_EQ(Sql("SELECT length(Inventory) || ':' || get_byte(Inventory, 1023) FROM vyronline.T_Event_Inventory"),
              "1024:" + std::to_string(items[1023]));

    Bytes marks = C1Frame(0xF8, 12);
    marks[3] = 0xFD;
    PutLe<int32_t>(marks, 4, 5);
    PutLe<int32_t>(marks, 8, 9);
    Dispatch(marks);
    EXPECT_EQ(Sql("SELECT MarkCnt FROM vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG"), "9");

    Bytes reset = C1Frame(0xEF, 4);
    reset[3] = 0x0A;
    Dispatch(reset);
    EXPECT_EQ(Sql("SELECT BloodCastle + ChaosCastle FROM vyronline.T_EventMapEnterLimit"), "0");

    Bytes joins = C1Frame(0xF8, 4);
    joins[3] = 0xFE;
    Dispatch(joins);
    EXPECT_EQ(Sql("SELECT (SELECT count(*) FROM vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO) + "
                  "(SELECT count(*) FROM vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG)"),
              "0");
}

TEST_F(InlineStepsTest, ShortFramesAreRefusedBeforeAnyField)
{
    Bytes quest = NamedFrame(0xB8, 20, 0x04, 6, "Hero");
    Dispatch(quest);
    Bytes inventory = C2Frame(0xE7, 26 + 1000);
    PutText(inventory, 15, "Hero");
    Dispatch(inventory);
    EXPECT_EQ(log.Count("error-L2"), 2);
    EXPECT_EQ(Sql("SELECT CustomQuestOn FROM vyronline.Character WHERE Name = 'Hero'"), "0");
}

TEST_F(InlineStepsTest, ACoinAmountThatIsNoFiniteNumberIsRefused)
{
    Open({KS_CONN_CASH_POINT});
    auto coins = [this](float amount) {
        Bytes f = NamedFrame(0xD7, 24, -1, 6, "test1");
        f[17] = 1;
        std::memcpy(f.data() + 20, &amount, sizeof amount);
        Dispatch(f);
    };
    for (float amount : {std::nanf(""), HUGE_VALF, -HUGE_VALF})
    {
        const int before = log.Count("is not finite, refused");
        coins(amount);
        EXPECT_EQ(log.Count("is not finite, refused"), before + 1) << amount;
    }
    EXPECT_EQ(log.Count("Statement refused"), 0) << "refused before a statement was made";
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_InGameShop_Point"), "0");
    coins(12.5f);
    EXPECT_EQ(Sql("SELECT DuziriPoint FROM vyronline.T_InGameShop_Point"), "12.5");
}

TEST_F(InlineStepsTest, WhisperResponseGoesOnlyToAStorageServiceSlot)
{
    peers.Add(3, ST_KESTRIN);
    peers.Add(4, ST_PELLAM);
    auto answerTo = [this](int32_t target) {
        Bytes f = C1Frame(0xC3, 13);
        f[3] = 0x02;
        PutLe<int32_t>(f, 4, target);
        PutLe<int32_t>(f, 8, 0x11223344);
        f[12] = 7;
        peers.Clear();
        Dispatch(f);
        return peers.All();
    };
    auto sent = answerTo(3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].slot, 3);
    EXPECT_EQ(sent[0].bytes, (Bytes{0xC1, 12, 0xC3, 0x03, 0x44, 0x33, 0x22, 0x11, 7, 0, 0, 0}));
    for (int32_t target : {4, 5, -1, 1000})
        EXPECT_TRUE(answerTo(target).empty()) << "slot " << target;
}

TEST_F(InlineStepsTest, CompanionSubEquipmentAnswerEchoesTheRequest)
{
    Bytes f = C1Frame(0x4E, 32);
    f[3] = 0x00;
    PutText(f, 4, "test1");
    PutText(f, 15, "Hero");
    PutLe<int32_t>(f, 28, 0x01020304);
    Bytes answer = Ask(f, 0x4E);
    EXPECT_EQ(answer, (Bytes{0xC1, 12, 0x4E, 0x00, 0x04, 0x03, 0x02, 0x01, 1, 0, 0, 0}))
        << "the companion connection is closed: the slot cannot be opened";
    Open({4});
    answer = Ask(f, 0x4E);
    EXPECT_EQ(answer, (Bytes{0xC1, 12, 0x4E, 0x00, 0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0}));
    EXPECT_EQ(Sql("SELECT SubEquipOpen FROM vyronline.T_PexiSubEquip WHERE AccountID = 'test1' AND Name = 'Hero'"),
              "1");
}
}
