// A load whose read fails is answered as a failure, never as an empty box: the companion and event inventories,
// the warehouse, the character list, the quest kill counters, the episode quests and the lucky items get the short
// load-failed frame; the character load its result 0, the period-item list an end marked as failed, and the loads
// whose answer has room for it a mark of its own (option data, helper data, custom quest step, chat block list,
// card game, bomb hunt board, labyrinth, hunting record of the day, unfinished mining, each cash-shop periodic item
// time, the companion conditions, the pentagram jewels, the personal-shop prices, the castle's NPC list); a pet
// whose level cannot be read is left out.
// Each read is made to fail by taking away what it reads, with a stored box in place that an empty answer would
// let the world server overwrite.
#include "ks_storage_fixture.h"

#include "common/load_failed_frame.h"

#include <functional>

namespace
{
constexpr int16_t kIndex = 0x1234;

Bytes LoadFailed(uint8_t head)
{
    return {0xC1, 0x06, head, kLoadFailedMark, static_cast<uint8_t>(kIndex & 0xFF), static_cast<uint8_t>(kIndex >> 8)};
}

Bytes BoxLoad(uint8_t head, const std::string& name)
{
    Bytes f = C1Frame(head, 28);
    PutText(f, 3, "test1");
    PutText(f, 14, name);
    PutLe<int16_t>(f, 26, kIndex);
    return f;
}

Bytes AccountRequest(uint8_t head, int size)
{
    Bytes f = C1Frame(head, size);
    PutText(f, 3, "test1");
    PutLe<uint16_t>(f, 14, static_cast<uint16_t>(kIndex));
    return f;
}

Bytes PeriodList()
{
    Bytes f = C1Frame(0xD0, 20);
    f[3] = 0x03;
    PutLe<uint32_t>(f, 4, 77);
    PutLe<uint16_t>(f, 8, static_cast<uint16_t>(kIndex));
    PutText(f, 10, "Aldric");
    return f;
}

// A C1 request of the head and sub with the asker's index (16 or 32 bits) and the character's name at their offsets.
Bytes Request(uint8_t head, int sub, int size, size_t indexAt, bool wideIndex, size_t nameAt, size_t accountAt = 0)
{
    Bytes f = C1Frame(head, size);
    if (sub >= 0)
        f[3] = static_cast<uint8_t>(sub);
    if (wideIndex)
        PutLe<int32_t>(f, indexAt, kIndex);
    else
        PutLe<int16_t>(f, indexAt, kIndex);
    PutText(f, nameAt, "Aldric");
    if (accountAt != 0)
        PutText(f, accountAt, "test1");
    return f;
}

Bytes HelperRequest()
{
    Bytes f = C2Frame(0x17, 544);
    PutLe<int32_t>(f, 4, kIndex);
    PutText(f, 8, "test1");
    PutText(f, 19, "Aldric");
    return f;
}

Bytes LabyrinthRequest()
{
    Bytes f = C2Frame(0x77, 32);
    PutText(f, 5, "test1");
    PutText(f, 16, "Aldric");
    PutLe<int32_t>(f, 28, kIndex);
    return f;
}

Bytes HuntingDayRequest()
{
    Bytes f = Request(0xBC, 0x14, 44, 28, true, 15, 4);
    f[32] = 7;
    PutLe<int32_t>(f, 36, 2026);
    f[40] = 1;
    f[41] = 3;
    return f;
}

Bytes PetLevelsRequest()
{
    Bytes f = C2Frame(0x56, 24 + 16);
    PutText(f, 4, "test1");
    PutLe<int16_t>(f, 16, kIndex);
    f[18] = 1;
    f[19] = 1;
    f[24] = 12;
    PutLe<uint64_t>(f, 24 + 8, 5000);
    return f;
}

// The periodic times of one cash-shop item: kind 4, serial 901.
Bytes PeriodicTimes()
{
    Bytes f = C2Frame(0x18, 28);
    f[4] = 0x05;
    PutLe<uint16_t>(f, 6, static_cast<uint16_t>(kIndex));
    PutText(f, 8, "test1");
    f[19] = 1;
    f[20] = 4;
    PutLe<int32_t>(f, 24, 901);
    return f;
}

// The initial data of the castle of group 7, with its cycle of 14 days.
constexpr int kCastleGroup = 7;
Bytes CastleData()
{
    Bytes f = C1Frame(0x81, 12);
    PutLe<uint16_t>(f, 4, kCastleGroup);
    PutLe<int32_t>(f, 8, 14);
    return f;
}

constexpr int kQuestConnections[] = {6, 7}; // the kill counters, the custom quest step
constexpr int kChatBlockConnection = 45;
constexpr int kBombHuntConnection = 2;
constexpr int kHuntingRecordConnection = 3;
constexpr int kLabyrinthConnection = 11;
constexpr int kCashShopConnection = 12;
constexpr int kCompanionConnection = 4;

struct StorageLoadFailures : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_PEXI_INVENTORY, KS_CONN_EVENT_INVENTORY, KS_CONN_WAREHOUSE, KS_CONN_CHARACTER, KS_CONN_ACCOUNT,
              KS_CONN_OPTION_DATA, KS_CONN_PERIOD, KS_CONN_HELPER_DATA, KS_CONN_QUEST_EXP, KS_CONN_LUCKY_ITEM,
              KS_CONN_PET_ITEM, KS_CONN_CARD_GAME, kQuestConnections[0], kQuestConnections[1], kChatBlockConnection,
              kBombHuntConnection, kHuntingRecordConnection, kLabyrinthConnection, KS_CONN_MINE,
              kCashShopConnection, kCompanionConnection, KS_CONN_PENTAGRAM});
        const std::string items = "decode(repeat('01', 64), 'hex')";
        Sql("INSERT INTO vyronline.PetWarehouse (AccountID, Name, Items) VALUES ('test1', 'Aldric', " + items + ")");
        Sql("INSERT INTO vyronline.T_Event_Inventory (AccountID, Name, Inventory) VALUES ('test1', 'Aldric', " + items +
            ")");
        Sql("INSERT INTO vyronline.warehouse (AccountID, Money, Items) VALUES ('test1', 500, " + items + ")");
        Sql("INSERT INTO vyronline.OptionData (Name, SkillKey) VALUES ('Aldric', decode(repeat('01', 20), 'hex'))");
        Sql("INSERT INTO vyronline.HelperData (Name, Data) VALUES ('Aldric', " + items + ")");
        Sql("INSERT INTO vyronline.T_LabyrinthInfo (AccountID, Name, VisitedList) VALUES ('test1', 'Aldric', " + items +
            ")");
        Sql("INSERT INTO vyronline.T_MineSystem_UPTUserInfo (CharacterName, TwinkleType, CurrentStage) VALUES "
            "('Aldric', 605, 3)");
        Sql("INSERT INTO vyronline.CashShopPeriodicItem (ItemSerial, Time) VALUES (901, 3)");
        Sql("INSERT INTO vyronline.T_PexiConditionInfo (Name, SlotIndex, ConditionType, Value) VALUES ('Aldric', 0, "
            "5, 40)");
        Sql("INSERT INTO vyronline.T_PentagramInfo (UserGUID, AccountID, Name, JewelPos, JewelIndex, ItemType) VALUES "
            "(0, 'test1', 'Aldric', 0, 3, 12)");
        // The crywolf states, the battle core's joined check.
        Open({KS_CONN_CRYWOLF, KS_CONN_BATTLE_CORE});
        Sql("INSERT INTO vyronline.CrywolfInfo (ServerGroup, CRYWOLF_STATE, CRYWOLF_OCCUFY) VALUES (4, 3, 1)");
        Sql("INSERT INTO vyronline.Zolt_BattleCore_Join (AccountID, Name, ServerGroup, RegisterState, RegisterMonth, "
            "RegisterDay) VALUES ('test1', 'Aldric', 4, 1, 5, 17)");

        // The personal-shop prices and the castle NPCs.
        Open({KS_CONN_PSHOP, KS_CONN_CASTLE_SIEGE});
        Sql("INSERT INTO vyronline.T_PShopItemValueInfo (AccountID, Name, ItemInvenNum, ItemSerial, Money) VALUES "
            "('test1', 'Aldric', 204, 5001, 150)");
        Sql("INSERT INTO vyronline.VyrCastle_DATA (MAP_SVR_GROUP, SIEGE_START_DATE, SIEGE_END_DATE) VALUES (" +
            std::to_string(kCastleGroup) + ", current_date, current_date + 14)");
        Sql("INSERT INTO vyronline.VyrCastle_NPC VALUES (" + std::to_string(kCastleGroup) +
            ", 277, 1, 2, 3, 1000, 900, 10, 20, 1)");
    }
};

// The crywolf states of server group 4.
Bytes CrywolfStates()
{
    Bytes f = C1Frame(0xB1, 6);
    PutLe<uint16_t>(f, 4, 4);
    return f;
}

// Is Aldric registered for the battlefield of server group 4?
Bytes BattlefieldJoined()
{
    Bytes f = C1Frame(0xF3, 41);
    f[3] = 0x01;
    PutLe<int32_t>(f, 4, kIndex);
    PutText(f, 8, "test1");
    PutText(f, 19, "Aldric");
    PutLe<int32_t>(f, 32, 4);
    f[40] = 1;
    return f;
}

TEST_F(StorageLoadFailures, AReadThatFailsIsAnsweredAsAFailureNeverAsAnEmptyBox)
{
    struct Case
    {
        const char* what;
        std::string breakIt;
        std::string mendIt;
        Bytes request;
        uint8_t answerHead;
        std::function<void(const Bytes& answer)> check;
        std::function<void(const Bytes& answer)> read = {}; // the answer once mended; by default not a failure
    };
    const auto loadFailed = [](uint8_t head) {
        return [head](const Bytes& a) { EXPECT_EQ(a, LoadFailed(head)); };
    };
    // The byte of the answer (of the size) that marks it.
    const auto marked = [](size_t size, size_t at, int mark) {
        return [=](const Bytes& a) {
            ASSERT_EQ(a.size(), size);
            EXPECT_EQ(a[at], mark) << "the mark at " << at;
        };
    };
    const auto renameFunction = [](const std::string& name, bool back) {
        return "ALTER FUNCTION vyronline." + name + (back ? "_gone" : "") + " RENAME TO " + name + (back ? "" : "_gone");
    };
    const Case cases[] = {
        {"companion inventory, its items", "ALTER TABLE vyronline.PetWarehouse RENAME COLUMN Items TO Items_gone",
         "ALTER TABLE vyronline.PetWarehouse RENAME COLUMN Items_gone TO Items", BoxLoad(0xF1, "Aldric"), 0xF1,
         loadFailed(0xF1)},
        {"companion inventory, its row", "ALTER TABLE vyronline.PetWarehouse RENAME TO PetWarehouse_gone",
         "ALTER TABLE vyronline.PetWarehouse_gone RENAME TO PetWarehouse", BoxLoad(0xF1, "Aldric"), 0xF1,
         loadFailed(0xF1)},
        {"event inventory, its items",
         "ALTER TABLE vyronline.T_Event_Inventory RENAME COLUMN Inventory TO Inventory_gone",
         "ALTER TABLE vyronline.T_Event_Inventory RENAME COLUMN Inventory_gone TO Inventory", BoxLoad(0xE6, "Aldric"),
         0xE6, loadFailed(0xE6)},
        {"warehouse, its items", "ALTER TABLE vyronline.warehouse RENAME COLUMN Items TO Items_gone",
         "ALTER TABLE vyronline.warehouse RENAME COLUMN Items_gone TO Items", AccountRequest(0x08, 16), 0x08,
         loadFailed(0x08)},
        {"warehouse, its row", "ALTER TABLE vyronline.warehouse RENAME COLUMN pw TO pw_gone",
         "ALTER TABLE vyronline.warehouse RENAME COLUMN pw_gone TO pw", AccountRequest(0x08, 16), 0x08,
         loadFailed(0x08)},
        {"character list", "ALTER TABLE vyronline.AccountCharacter RENAME TO AccountCharacter_gone",
         "ALTER TABLE vyronline.AccountCharacter_gone RENAME TO AccountCharacter", AccountRequest(0x01, 20), 0x01,
         loadFailed(0x01)},
        {"character load, its inventory", "ALTER TABLE vyronline.Character RENAME COLUMN Inventory TO Inventory_gone",
         "ALTER TABLE vyronline.Character RENAME COLUMN Inventory_gone TO Inventory", BoxLoad(0x06, "Aldric"), 0x06,
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 8384u);
             EXPECT_EQ(a[4], 0) << "result";
             EXPECT_EQ(GetLe<int16_t>(a, 6), kIndex);
             EXPECT_EQ(GetText(a, 8, 10), "test1");
             EXPECT_EQ(GetText(a, 19, 10), "Aldric");
         },
         [](const Bytes& a) { EXPECT_EQ(a.at(4), 1); }},
        {"period-item list",
         "ALTER FUNCTION vyronline.Zolt_PeriodItemSelectEx(integer, varchar) RENAME TO Zolt_PeriodItemSelectEx_gone",
         "ALTER FUNCTION vyronline.Zolt_PeriodItemSelectEx_gone(integer, varchar) RENAME TO Zolt_PeriodItemSelectEx",
         PeriodList(), 0xD0,
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 12u) << "the list's end";
             EXPECT_EQ(a[3], 0x04);
             EXPECT_EQ(a[6], 1) << "marked as failed";
         },
         [](const Bytes& a) { EXPECT_EQ(a.at(6), 0); }},
        {"option data, its row", "ALTER TABLE vyronline.OptionData RENAME TO OptionData_gone",
         "ALTER TABLE vyronline.OptionData_gone RENAME TO OptionData", BoxLoad(0x06, "Aldric"), 0x60,
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 60u);
             EXPECT_EQ(a[3], 1) << "marked as failed";
             EXPECT_EQ(GetLe<int32_t>(a, 4), kIndex);
             EXPECT_EQ(GetText(a, 8, 10), "Aldric");
         },
         marked(60, 3, 0)},
        {"option data, its skill keys", "ALTER TABLE vyronline.OptionData RENAME COLUMN SkillKey TO SkillKey_gone",
         "ALTER TABLE vyronline.OptionData RENAME COLUMN SkillKey_gone TO SkillKey", BoxLoad(0x06, "Aldric"), 0x60,
         marked(60, 3, 1), marked(60, 3, 0)},
        {"helper data, its row", "ALTER TABLE vyronline.HelperData RENAME TO HelperData_gone",
         "ALTER TABLE vyronline.HelperData_gone RENAME TO HelperData", HelperRequest(), 0x17, marked(544, 30, 2),
         marked(544, 30, 0)},
        {"helper data, its value", "ALTER TABLE vyronline.HelperData RENAME COLUMN Data TO Data_gone",
         "ALTER TABLE vyronline.HelperData RENAME COLUMN Data_gone TO Data", HelperRequest(), 0x17, marked(544, 30, 2),
         marked(544, 30, 0)},
        {"custom quest step", "ALTER TABLE vyronline.CustomQuest RENAME TO CustomQuest_gone",
         "ALTER TABLE vyronline.CustomQuest_gone RENAME TO CustomQuest", Request(0xB8, 0x01, 17, 4, false, 6), 0xB8,
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 24u);
             EXPECT_EQ(GetLe<int32_t>(a, 20), -1) << "the step of an unread quest";
         },
         [](const Bytes& a) { EXPECT_EQ(GetLe<int32_t>(a, 20), 0); }},
        {"quest kill counters", renameFunction("QUEST_PLAYER_INFOLOAD", false),
         renameFunction("QUEST_PLAYER_INFOLOAD", true), Request(0x13, -1, 18, 4, true, 8), 0x14, loadFailed(0x14)},
        {"episode quests", renameFunction("Zolt_QuestExpUserInfoLoad_Fir", false),
         renameFunction("Zolt_QuestExpUserInfoLoad_Fir", true), Request(0xF7, -1, 19, 4, true, 8), 0xF6,
         loadFailed(0xF6)},
        {"lucky items", renameFunction("Zolt_LuckyItemSelect", false), renameFunction("Zolt_LuckyItemSelect", true),
         Request(0xD0, 0x20, 17, 4, false, 6), 0xD4, loadFailed(0xD4)},
        {"pet levels", "ALTER TABLE vyronline.T_PetItem_Info RENAME TO T_PetItem_Info_gone",
         "ALTER TABLE vyronline.T_PetItem_Info_gone RENAME TO T_PetItem_Info", PetLevelsRequest(), 0x56,
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 20u) << "the pet left out";
             EXPECT_EQ(a[19], 0);
         },
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 20u + 32u);
             EXPECT_EQ(a[19], 1);
         }},
        {"chat block list", renameFunction("YX_ChattingBlockUserLoad", false),
         renameFunction("YX_ChattingBlockUserLoad", true), Request(0x6E, -1, 19, 4, true, 8), 0x6E,
         [](const Bytes& a) { EXPECT_EQ(a.at(12), 1) << "marked as failed"; },
         [](const Bytes& a) { EXPECT_EQ(a.at(12), 0); }},
        {"card game", renameFunction("YX_SetSelectVyrRummy", false), renameFunction("YX_SetSelectVyrRummy", true),
         Request(0xE8, 0x00, 28, 26, false, 15, 4), 0xE8, marked(146, 8, 0xFF), marked(146, 8, 0)},
        {"bomb hunt board", renameFunction("YX_BombHuntSetSelect", false), renameFunction("YX_BombHuntSetSelect", true),
         Request(0xE8, 0x20, 32, 28, true, 15, 4), 0xE8, marked(68, 8, 2), marked(68, 8, 1)},
        {"labyrinth, its visited list",
         "ALTER TABLE vyronline.T_LabyrinthInfo RENAME COLUMN VisitedList TO VisitedList_gone",
         "ALTER TABLE vyronline.T_LabyrinthInfo RENAME COLUMN VisitedList_gone TO VisitedList", LabyrinthRequest(),
         0x77, [](const Bytes& a) { EXPECT_EQ(a.at(12), 2) << "a failure"; },
         [](const Bytes& a) { EXPECT_EQ(a.at(12), 1) << "read: an unfinished labyrinth without missions"; }},
        {"hunting record of the day", renameFunction("YX_HuntingRecordLoad_Current", false),
         renameFunction("YX_HuntingRecordLoad_Current", true), HuntingDayRequest(), 0xBC, marked(96, 13, 0xFF),
         marked(96, 13, 0)},
        {"unfinished mining", renameFunction("Zolt_MineSystem_Select_UPTUserInfo", false),
         renameFunction("Zolt_MineSystem_Select_UPTUserInfo", true), Request(0x4C, 0x01, 18, 4, false, 6), 0x4C,
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 24u);
             EXPECT_EQ(a[6], 2) << "unread, not \"no record\"";
             EXPECT_EQ(GetText(a, 7, 11), "Aldric") << "whose it is";
         },
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 24u);
             EXPECT_EQ(a[6], 1) << "the record";
             EXPECT_EQ(GetLe<int16_t>(a, 18), 605);
             EXPECT_EQ(GetLe<int32_t>(a, 20), 3);
         }},
        {"cash-shop periodic item time", "ALTER TABLE vyronline.CashShopPeriodicItem RENAME TO CashShopPeriodicItem_gone",
         "ALTER TABLE vyronline.CashShopPeriodicItem_gone RENAME TO CashShopPeriodicItem", PeriodicTimes(), 0x18,
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 32u);
             EXPECT_EQ(a[21], 1) << "the entry marked unread";
             EXPECT_EQ(GetLe<int32_t>(a, 24), 901);
         },
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 32u);
             EXPECT_EQ(Slice(a, 20, 12), (Bytes{4, 0, 0, 0, 0x85, 3, 0, 0, 3, 0, 0, 0})) << "as read";
         }},
        {"companion conditions", renameFunction("YX_PexiConditionInfoGetLoad", false),
         renameFunction("YX_PexiConditionInfoGetLoad", true), Request(0x4E, 0x24, 18, 16, false, 4), 0x4E,
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 14u);
             EXPECT_EQ(Slice(a, 6, 8), (Bytes{0xFF, 0, 0, 0, 0xFF, 1, 0, 0})) << "every entry marked unread";
         },
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 14u);
             EXPECT_EQ(Slice(a, 6, 8), (Bytes{5, 0, 40, 0, 0, 0, 0, 0})) << "as read";
         }},
        {"pentagram jewels", renameFunction("Zolt_PentagramInfoSelect", false),
         renameFunction("Zolt_PentagramInfoSelect", true), Request(0xE0, -1, 38, 4, true, 27, 16), 0xE0,
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 13u);
             EXPECT_EQ(a[4], 0xFF) << "the count of an unread list";
         },
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 13u + 17u);
             EXPECT_EQ(a[4], 1);
             EXPECT_EQ(a[13 + 1], 3) << "the stored jewel";
         }},
        // The crywolf states, the battle core's joined check.
        {"crywolf states", renameFunction("YX_CW_InfoLoad", false), renameFunction("YX_CW_InfoLoad", true),
         CrywolfStates(), 0xB1, [](const Bytes& a) { EXPECT_EQ(a, (Bytes{0xC1, 12, 0xB1, 2, 0, 0, 0, 0, 0, 0, 0, 0})); },
         [](const Bytes& a) { EXPECT_EQ(a, (Bytes{0xC1, 12, 0xB1, 1, 3, 0, 0, 0, 1, 0, 0, 0})) << "as read"; }},
        {"battlefield registration", renameFunction("Zolt_BattleCore_GetUserInfo", false),
         renameFunction("Zolt_BattleCore_GetUserInfo", true), BattlefieldJoined(), 0xF3,
         [](const Bytes& a) {
             EXPECT_EQ(a, (Bytes{0xC1, 16, 0xF3, 0x01, 0x34, 0x12, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}))
                 << "unread, not \"not registered\" (0)";
         },
         [](const Bytes& a) {
             EXPECT_EQ(a, (Bytes{0xC1, 16, 0xF3, 0x01, 0x34, 0x12, 0, 0, 1, 1, 5, 17, 1, 0, 0, 0})) << "as read";
         }},

        // personal-shop prices, castle NPC list
        {"personal-shop prices", renameFunction("Zolt_PShopItemValueInfoLoad", false),
         renameFunction("Zolt_PShopItemValueInfoLoad", true), Request(0xE9, -1, 32, 28, true, 14, 3), 0xE9,
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 1040u);
             EXPECT_EQ(a[4], 0xFF) << "the count of unread prices";
             EXPECT_EQ(GetLe<int32_t>(a, 8), kIndex);
         },
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 1040u);
             EXPECT_EQ(a[4], 1);
             EXPECT_EQ(GetLe<int32_t>(a, 16), 204) << "the stored price's position";
             EXPECT_EQ(GetLe<int32_t>(a, 32), 150) << "the stored price";
         }},
        {"castle NPC list", renameFunction("YX_CS_GetCastleNpcInfo", false),
         renameFunction("YX_CS_GetCastleNpcInfo", true), CastleData(), 0x81,
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 64u);
             EXPECT_EQ(GetLe<int32_t>(a, 4), 1) << "the castle row was read";
             EXPECT_EQ(GetLe<int32_t>(a, 56), -1) << "the count of an unread NPC list";
         },
         [](const Bytes& a) {
             ASSERT_EQ(a.size(), 64u + 28u);
             EXPECT_EQ(GetLe<int32_t>(a, 4), 1);
             EXPECT_EQ(GetLe<int32_t>(a, 56), 1);
             EXPECT_EQ(GetLe<int32_t>(a, 64), 277) << "the stored NPC";
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Sql(c.breakIt);
        const Bytes answer = Ask(c.request, c.answerHead);
        Sql(c.mendIt);
        ASSERT_FALSE(answer.empty()) << "answered";
        c.check(answer);
        // Mended, the same load is answered as read.
        const Bytes again = Ask(c.request, c.answerHead);
        ASSERT_FALSE(again.empty()) << "answered once mended";
        EXPECT_NE(again, LoadFailed(c.answerHead));
        if (c.read)
            c.read(again);
    }
    std::string stored;
    for (int i = 0; i < 64; ++i)
        stored += "01";
    for (const char* read : {"SELECT encode(Items, 'hex') FROM vyronline.PetWarehouse WHERE Name = 'Aldric'",
                             "SELECT encode(Items, 'hex') FROM vyronline.warehouse WHERE AccountID = 'test1'"})
        EXPECT_EQ(Sql(read), stored) << "the stored box is as it was: " << read;
    EXPECT_EQ(Sql("SELECT TwinkleType || ',' || CurrentStage FROM vyronline.T_MineSystem_UPTUserInfo"), "605,3");
    EXPECT_EQ(Sql("SELECT ItemSerial || ',' || Time FROM vyronline.CashShopPeriodicItem"), "901,3");
    EXPECT_EQ(Sql("SELECT Value FROM vyronline.T_PexiConditionInfo WHERE Name = 'Aldric'"), "40");
    EXPECT_EQ(Sql("SELECT JewelIndex || ',' || ItemType FROM vyronline.T_PentagramInfo"), "3,12");
    // The crywolf states, the battle core's joined check.
    EXPECT_EQ(Sql("SELECT CRYWOLF_STATE || ',' || CRYWOLF_OCCUFY FROM vyronline.CrywolfInfo"), "3,1");
    EXPECT_EQ(Sql("SELECT ItemSerial || ',' || Money FROM vyronline.T_PShopItemValueInfo"), "5001,150");
    EXPECT_EQ(Sql("SELECT NPC_NUMBER || ',' || NPC_HP FROM vyronline.VyrCastle_NPC"), "277,900");
}
} // namespace
