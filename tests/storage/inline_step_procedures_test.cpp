// Every one-statement step of the storage dispatcher run against a database with storage/sql/ applied:
// the procedure or table it names exists, takes the frame's values and changes what the step says.
#include "ks_storage_fixture.h"

#include <functional>

namespace
{
struct Step
{
    const char* name;
    std::function<Bytes()> frame;
    const char* setup; // SQL run first, may be empty
    const char* check; // SQL whose result shows the step's effect
    const char* expected;
};

// A C1 frame of the head and sub code (sub < 0: none) with a character or account text at the offsets.
Bytes Frame(uint8_t head, int sub, int size, std::initializer_list<std::pair<size_t, const char*>> texts = {})
{
    Bytes f = C1Frame(head, size);
    if (sub >= 0)
        f[3] = static_cast<uint8_t>(sub);
    for (const auto& [at, text] : texts)
        PutText(f, at, text);
    return f;
}

template <class T>
Bytes With(Bytes f, size_t at, T value)
{
    PutLe<T>(f, at, value);
    return f;
}

const Step kSteps[] = {
    {"cash shop item delete",
     [] { return With<int32_t>(Frame(0x18, 0x33, 32, {{6, "acc1"}}), 28, 901); },
     "INSERT INTO vyronline.CashShopInventory (AccountID, BaseItemCode) VALUES ('acc1', 901), ('acc1', 902)",
     "SELECT string_agg(BaseItemCode::text, ',') FROM vyronline.CashShopInventory", "902"},
    // A code from another account's box deletes nothing.
    {"cash shop item delete of another account",
     [] { return With<int32_t>(Frame(0x18, 0x33, 32, {{6, "acc1"}}), 28, 902); },
     "INSERT INTO vyronline.CashShopInventory (AccountID, BaseItemCode) VALUES ('acc1', 901), ('acc2', 902)",
     "SELECT string_agg(BaseItemCode::text, ',' ORDER BY BaseItemCode) FROM vyronline.CashShopInventory",
     "901,902"},
    {"companion condition save",
     [] {
         Bytes f = Frame(0x4E, 0x23, 24, {{4, "Tess"}});
         f[16] = 3; // condition type and slot of each entry
         f[17] = 0;
         f[20] = 5;
         f[21] = 1;
         return With<uint16_t>(With<uint16_t>(f, 18, 500), 22, 19); // both entries are stored
     },
     "INSERT INTO vyronline.T_PexiConditionInfo VALUES ('Tess', 1, 5, 2)",
     "SELECT string_agg(SlotIndex || ':' || ConditionType || ':' || Value, ',' ORDER BY SlotIndex) FROM "
     "vyronline.T_PexiConditionInfo",
     "0:3:500,1:5:19"},
    {"companion condition delete", [] { return Frame(0x4E, 0x25, 16, {{4, "Tess"}}); },
     "INSERT INTO vyronline.T_PexiConditionInfo VALUES ('Tess', 0, 1, 2), ('Ann', 0, 1, 2)",
     "SELECT string_agg(Name, ',') FROM vyronline.T_PexiConditionInfo", "Ann"},
    {"reward storage item delete",
     [] { return With<int32_t>(With<uint16_t>(Frame(0x4F, 0x03, 36), 26, 7422), 32, 99); },
     "INSERT INTO vyronline.T_VuziruvCase (AccountID, Name, ItemGUID, StorageType, RewardSource, ItemID, AuthCode) "
     "VALUES ('acc1', 'Tess', 0, 2, 5, 7422, 99), ('acc1', 'Tess', 1, 2, 5, 7422, 98)",
     "SELECT string_agg(AuthCode::text, ',') FROM vyronline.T_VuziruvCase", "98"},
    {"custom quest delete", [] { return Frame(0xB8, 0x03, 17, {{6, "Tess"}}); },
     "INSERT INTO vyronline.CustomQuest (Name, Quest) VALUES ('Tess', 2)",
     "SELECT count(*) FROM vyronline.CustomQuest", "0"},
    {"custom quest flag", [] { return With<int32_t>(Frame(0xB8, 0x04, 24, {{6, "Tess"}}), 20, 3); }, "",
     "SELECT CustomQuestOn FROM vyronline.Character WHERE Name = 'Tess'", "3"},
    {"gift flag",
     [] {
         Bytes f = Frame(0xB8, 0x05, 18, {{6, "Tess"}});
         f[17] = 1;
         return f;
     },
     "", "SELECT GiftItem FROM vyronline.Character WHERE Name = 'Tess'", "1"},
    {"lucky item insert",
     [] {
         Bytes f = With<uint32_t>(Frame(0xD0, 0x22, 42, {{8, "Tess"}}), 4, 4001);
         f = With<uint16_t>(f, 24, 0x1A00);
         f = With<int64_t>(f, 32, 5000000001);
         return With<uint16_t>(f, 40, 220);
     },
     "", "SELECT ItemCode || ':' || ItemSerial || ':' || DurabilitySmall FROM vyronline.T_LuckyItemInfo",
     "6656:5000000001:220"},
    {"lucky item delete",
     [] { return With<int64_t>(With<uint16_t>(Frame(0xD0, 0x23, 32, {{6, "Tess"}}), 18, 6656), 24, 5000000001); },
     "INSERT INTO vyronline.T_LuckyItemInfo (UserGUID, Name, ItemCode, ItemSerial) VALUES (1, 'Tess', 6656, "
     "5000000001), (1, 'Tess', 6656, 7)",
     "SELECT string_agg(ItemSerial::text, ',') FROM vyronline.T_LuckyItemInfo", "7"},
    {"extended class",
     [] {
         Bytes f = Frame(0xD4, -1, 18, {{6, "acc1"}});
         f[17] = 2;
         return f;
     },
     "", "SELECT ExtClass FROM vyronline.AccountCharacter WHERE Id = 'acc1'", "2"},
    {"coin add",
     [] {
         Bytes f = Frame(0xD7, -1, 24, {{6, "acc1"}});
         f[17] = 1; // goblin points
         return With<float>(f, 20, 12.5f);
     },
     "", "SELECT QuellC || ':' || DuziriPoint || ':' || QuellP FROM vyronline.T_InGameShop_Point", "0:12.5:0"},
    {"warehouse expansion",
     [] {
         Bytes f = Frame(0xDA, -1, 16, {{3, "acc1"}});
         f[14] = 2;
         f[15] = 1;
         return f;
     },
     "", "SELECT WarehouseExpansion FROM vyronline.AccountCharacter WHERE Id = 'acc1'", "1"},
    {"pentagram jewel delete",
     [] {
         Bytes f = With<uint32_t>(Frame(0xE2, -1, 32, {{8, "acc1"}, {19, "Tess"}}), 4, 4001);
         f[30] = 1;
         f[31] = 4;
         return f;
     },
     "INSERT INTO vyronline.T_PentagramInfo (UserGUID, AccountID, Name, JewelPos, JewelIndex) VALUES "
     "(4001, 'acc1', 'Tess', 1, 4), (4001, 'acc1', 'Tess', 1, 5)",
     "SELECT string_agg(JewelIndex::text, ',') FROM vyronline.T_PentagramInfo", "5"},
    {"period buff insert",
     [] {
         Bytes f = With<uint16_t>(Frame(0xE4, 0x01, 40, {{6, "Tess"}}), 18, 163);
         f[20] = 9;
         f[21] = 0xFE; // -2
         f = With<int32_t>(f, 24, 3600);
         return With<int64_t>(f, 32, 1900000000);
     },
     "",
     "SELECT BuffIndex || ':' || EffectType1 || ':' || EffectType2 || ':' || Duration || ':' || ExpireDate FROM "
     "vyronline.PeriodBuffInfo",
     "163:9:-2:3600:1900000000"},
    {"period buff delete", [] { return With<uint16_t>(Frame(0xE4, 0x02, 20, {{8, "Tess"}}), 6, 163); },
     "INSERT INTO vyronline.PeriodBuffInfo (Name, BuffIndex) VALUES ('Tess', 163), ('Tess', 164)",
     "SELECT string_agg(BuffIndex::text, ',') FROM vyronline.PeriodBuffInfo", "164"},
    {"card update",
     [] {
         Bytes f = Frame(0xE8, 0x03, 29, {{4, "acc1"}, {15, "Tess"}});
         f[26] = 2; // sequence
         f[27] = 4; // status
         f[28] = 6; // position
         return f;
     },
     "INSERT INTO vyronline.T_VyrRummyCard VALUES ('Tess', 2, 0, 1, 0, 0)",
     "SELECT Position || ':' || Status FROM vyronline.T_VyrRummyCard", "6:4"},
    {"card game delete", [] { return Frame(0xE8, 0x04, 26, {{4, "acc1"}, {15, "Tess"}}); },
     "INSERT INTO vyronline.T_VyrRummyInfo (AccountID, Name) VALUES ('acc1', 'Tess'); INSERT INTO "
     "vyronline.T_VyrRummyCard VALUES ('Tess', 2, 0, 1, 0, 0)",
     "SELECT (SELECT count(*) FROM vyronline.T_VyrRummyInfo) + (SELECT count(*) FROM vyronline.T_VyrRummyCard)", "0"},
    {"card move",
     [] {
         Bytes f = Frame(0xE8, 0x05, 29, {{4, "acc1"}, {15, "Tess"}});
         f[26] = 2; // sequence
         f[27] = 9; // position
         f[28] = 1; // status
         return f;
     },
     "INSERT INTO vyronline.T_VyrRummyCard VALUES ('Tess', 2, 0, 1, 0, 0)",
     "SELECT Position || ':' || Status FROM vyronline.T_VyrRummyCard", "9:1"},
    {"card game log", [] { return With<uint16_t>(Frame(0xE8, 0x07, 28, {{4, "acc1"}, {15, "Tess"}}), 26, 640); },
     "", "SELECT Score FROM vyronline.T_VyrRummyLog", "640"},
    {"personal-shop price delete",
     [] { return With<int32_t>(Frame(0xEC, -1, 32, {{3, "acc1"}, {14, "Tess"}}), 28, 12); },
     "INSERT INTO vyronline.T_PShopItemValueInfo (AccountID, Name, ItemInvenNum) VALUES ('acc1', 'Tess', 12), "
     "('acc1', 'Tess', 13)",
     "SELECT string_agg(ItemInvenNum::text, ',') FROM vyronline.T_PShopItemValueInfo", "13"},
    {"personal-shop item move",
     [] { return With<int32_t>(With<int32_t>(Frame(0xED, -1, 36, {{3, "acc1"}, {14, "Tess"}}), 28, 12), 32, 40); },
     "INSERT INTO vyronline.T_PShopItemValueInfo (AccountID, Name, ItemInvenNum, Money) VALUES "
     "('acc1', 'Tess', 12, 500)",
     "SELECT ItemInvenNum || ':' || Money FROM vyronline.T_PShopItemValueInfo", "40:500"},
    {"event-map entry reset", [] { return Frame(0xEF, 0x0A, 4); },
     "INSERT INTO vyronline.T_EventMapEnterLimit (Name, DevilSquare) VALUES ('Tess', 3)",
     "SELECT DevilSquare FROM vyronline.T_EventMapEnterLimit", "0"},
    {"arca battle registrations delete", [] { return Frame(0xF8, 0x3D, 4); },
     "INSERT INTO vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO (G_Number, G_Name) VALUES (5, 'Wolves'); INSERT INTO "
     "vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO (G_Number, Name) VALUES (5, 'Tess')",
     "SELECT (SELECT count(*) FROM vyronline.Zolt_ARCA_BATTLE_GUILD_JOIN_INFO) + (SELECT count(*) FROM "
     "vyronline.Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO)",
     "0"},
    {"arca battle marks of a guild delete", [] { return With<int32_t>(Frame(0xF8, 0x53, 12), 8, 5); },
     "INSERT INTO vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG (G_Number, MarkCnt) VALUES (5, 10), (6, 11)",
     "SELECT string_agg(G_Number::text, ',') FROM vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG", "6"},
    {"arca battle marks delete", [] { return Frame(0xF8, 0x55, 4); },
     "INSERT INTO vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG (G_Number, MarkCnt) VALUES (5, 10), (6, 11)",
     "SELECT count(*) FROM vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG", "0"},
    {"arca battle mark count", [] { return With<int32_t>(With<int32_t>(Frame(0xF8, 0xFD, 12), 4, 5), 8, 33); },
     "INSERT INTO vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG (G_Number, MarkCnt) VALUES (5, 10)",
     "SELECT MarkCnt FROM vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG", "33"},
    {"arca battle join reset", [] { return Frame(0xF8, 0xFE, 4); },
     "INSERT INTO vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG (G_Number, MarkCnt) VALUES (5, 10)",
     "SELECT count(*) FROM vyronline.Zolt_ARCA_BATTLE_GUILDMARK_REG", "0"},
    {"battlefield chaos castle reward",
     [] {
         Bytes f = Frame(0xF9, 0x02, 16, {{4, "Copy"}});
         f[15] = 1;
         return f;
     },
     "INSERT INTO vyronline.Zolt_BattleCore_RealName VALUES ('Copy', 'Tess', 40)",
     "SELECT Kind || ':' || Name || ':' || ServerGroup || ':' || RewardType FROM vyronline.Zolt_BattleCore_Reward",
     "3:Tess:2:1"},
    {"chaos castle final save",
     [] {
         Bytes f = With<int32_t>(Frame(0xF9, 0xA1, 41, {{4, "Tess"}}), 16, 25);
         f = With<int32_t>(With<int32_t>(f, 20, 32), 24, 350);
         f = With<int64_t>(f, 32, 9000000000);
         f[40] = 2;
         return f;
     },
     "", "SELECT TournamentType || ':' || Points || ':' || Level || ':' || Experience FROM "
         "vyronline.T_ChaosCastleFinal_Score",
     "2:25:350:9000000000"},
    {"chaos castle final renew",
     [] {
         Bytes f = Frame(0xF9, 0xA4, 5);
         f[4] = 1;
         return f;
     },
     "INSERT INTO vyronline.T_ChaosCastleFinal_Score (Name, TournamentType, Points) VALUES ('Tess', 1, 9)",
     "SELECT mRank || ':' || mName || ':' || mPoint FROM vyronline.T_ChaosCastleFinal_Rank", "1:Tess:9"},
    {"battlefield chaos castle final reward",
     [] {
         Bytes f = Frame(0xF9, 0xB0, 17, {{4, "Copy"}});
         f[15] = 3;
         f[16] = 0;
         return f;
     },
     "INSERT INTO vyronline.Zolt_BattleCore_RealName VALUES ('Copy', 'Tess', 40)",
     "SELECT Kind || ':' || Stage || ':' || RewardType FROM vyronline.Zolt_BattleCore_Reward", "1:3:0"},
    {"block code", [] {
         Bytes f = Frame(0xFA, -1, 16, {{5, "Tess"}});
         f[3] = 0;
         f[4] = 8;
         return f;
     },
     "", "SELECT CtlCode FROM vyronline.Character WHERE Name = 'Tess'", "8"},
    {"monster kill count", [] { return With<int32_t>(Frame(0xFC, -1, 20, {{4, "Tess"}}), 16, 44); },
     "INSERT INTO vyronline.Zolt_MonsterKillCount (Name, MonsterClass, KillCount) VALUES ('Tess', 44, 2)",
     "SELECT KillCount FROM vyronline.Zolt_MonsterKillCount WHERE MonsterClass = 44", "3"},
    {"battlefield devil square final reward",
     [] {
         Bytes f = Frame(0xFD, 0x08, 17, {{4, "Copy"}});
         f[15] = 2;
         f[16] = 1;
         return f;
     },
     "INSERT INTO vyronline.Zolt_BattleCore_RealName VALUES ('Copy', 'Tess', 40)",
     "SELECT Kind || ':' || Stage || ':' || RewardType FROM vyronline.Zolt_BattleCore_Reward", "2:2:1"},
    {"player-killer record", [] { return Frame(0xFE, -1, 26, {{4, "Tess"}, {15, "Ann"}}); }, "",
     "SELECT Victim || ':' || Killer FROM vyronline.C_PlayerKiller_Info", "Tess:Ann"},
    {"event inventory save",
     [] {
         Bytes f = C2Frame(0xE7, 26 + 1024);
         PutText(f, 15, "Tess");
         f[26] = 0x11;
         return f;
     },
     "INSERT INTO vyronline.T_Event_Inventory (AccountID, Name) VALUES ('acc1', 'Tess')",
     "SELECT get_byte(Inventory, 0) FROM vyronline.T_Event_Inventory", "17"},
};

struct InlineStepProcedures : StorageDbFixture, ::testing::WithParamInterface<Step>
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({4, 7, 8, 12, KS_CONN_ACCOUNT, KS_CONN_ARCA_BATTLE, KS_CONN_PENTAGRAM, KS_CONN_CASH_POINT,
              KS_CONN_PERIOD, KS_CONN_EVENT_CHIPS, KS_CONN_LUCKY_ITEM, KS_CONN_CHAOS_CASTLE_FINAL, KS_CONN_CARD_GAME,
              KS_CONN_PSHOP, KS_CONN_EVENT_INVENTORY, KS_CONN_REWARD_STORAGE, KS_CONN_BATTLE_CORE, KS_CONN_AUTO_QUERY});
        Sql("INSERT INTO vyronline.Character (Name, AccountID) VALUES ('Tess', 'acc1')");
        Sql("INSERT INTO vyronline.AccountCharacter (Id) VALUES ('acc1')");
    }
};

TEST_P(InlineStepProcedures, RunsAgainstTheSchema)
{
    const Step& step = GetParam();
    if (*step.setup)
        Sql(step.setup);
    CQuery::SetDisplayAllQueries(true); // the failure line of a statement shows with it
    Dispatch(step.frame());
    EXPECT_EQ(log.Count("[SQL Error]"), 0);
    EXPECT_EQ(log.Count("error-L2"), 0);
    EXPECT_EQ(Sql(step.check), step.expected);
}

std::string StepName(const ::testing::TestParamInfo<Step>& info)
{
    std::string name;
    bool upper = true;
    for (const char* p = info.param.name; *p; ++p)
    {
        if (std::isalnum(static_cast<unsigned char>(*p)))
        {
            name.push_back(upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p);
            upper = false;
        }
        else
            upper = true;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Steps, InlineStepProcedures, ::testing::ValuesIn(kSteps), StepName);
}
