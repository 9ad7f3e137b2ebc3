// The character family on a real database: list, creation, load, save and load back, deletion,
// and the refusals (another account's character, a bad name, a full account).
#include "common/named_log_file.h"
#include "ks_storage_fixture.h"
#include "platform/path.h"
#include "support/temp_dir.h"

namespace
{
struct CharStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_CHARACTER, KS_CONN_ACCOUNT, KS_CONN_OPTION_DATA});
    }

    Bytes List(const std::string& account, uint16_t index = 0x1234)
    {
        Bytes f = C1Frame(0x01, 20);
        PutText(f, 3, account);
        PutLe<uint16_t>(f, 14, index);
        return Ask(f, 0x01);
    }
    Bytes Create(const std::string& account, const std::string& name, uint8_t classByte = 0x10)
    {
        Bytes f = C1Frame(0x04, 40);
        PutLe<uint16_t>(f, 12, 0x0102);
        PutText(f, 14, account);
        PutText(f, 25, name);
        f[36] = classByte;
        return Ask(f, 0x04);
    }
    Bytes Delete(const std::string& account, const std::string& name)
    {
        Bytes f = C1Frame(0x05, 38);
        PutLe<uint16_t>(f, 4, 0x0203);
        PutText(f, 6, account);
        PutText(f, 17, name);
        return Ask(f, 0x05);
    }
    Bytes Load(const std::string& account, const std::string& name, uint16_t index = 0x8001)
    {
        Bytes f = C1Frame(0x06, 28);
        PutText(f, 3, account);
        PutText(f, 14, name);
        PutLe<uint16_t>(f, 26, index);
        return Ask(f, 0x06);
    }
    Bytes SeedInventory()
    {
        Bytes inv(7584, 0xFF);
        const uint8_t item[32] = {0x01, 0x18, 0x16, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                  0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                  0xFF, 0xFF, 0xFF, 0xFF};
        std::memcpy(inv.data(), item, 32);
        return inv;
    }
};

// One field of the save and where the load answer carries it.
struct Carried
{
    const char* field;
    size_t saveAt;
    size_t loadAt;
    size_t width;
};
const Carried kCarried[] = {
    {"cLevel", 26, 32, 2},        {"mLevel", 28, 34, 2},          {"Class", 30, 30, 1},
    {"LevelUpPoint", 32, 36, 4},  {"mlPoint", 36, 40, 4},         {"Experience", 40, 48, 8},
    {"mlExperience", 48, 64, 8},  {"mlNextExp", 64, 72, 8},       {"Money", 72, 80, 4},
    {"Strength", 76, 84, 2},      {"Dexterity", 78, 86, 2},       {"Vitality", 80, 88, 2},
    {"Energy", 82, 90, 2},        {"Life", 84, 92, 4},            {"MaxLife", 88, 96, 4},
    {"Mana", 92, 100, 4},         {"MaxMana", 96, 104, 4},        {"Inventory", 100, 108, 7584},
    {"MagicList", 7684, 7692, 450}, {"MapNumber", 8134, 8142, 2}, {"MapPosX", 8136, 8144, 1},
    {"MapPosY", 8137, 8145, 1},   {"MapDir", 8138, 8146, 1},      {"PkCount", 8140, 8148, 4},
    {"PkLevel", 8144, 8152, 4},   {"PkTime", 8148, 8156, 4},      {"Quest", 8152, 8171, 100},
    {"Leadership", 8254, 8272, 2}, {"ChatLimitTime", 8256, 8274, 2}, {"FruitAddPoint", 8258, 8276, 2},
    {"FruitSubPoint", 8260, 8278, 2}, {"reset column", 8264, 8280, 4}, {"MarryName", 8268, 8284, 10},
    {"Married", 8279, 8295, 1},   {"WinDuels", 8280, 8300, 4},    {"LoseDuels", 8284, 8304, 4},
    {"BlockChatTime", 8288, 8320, 8}, {"PenaltyMask", 8296, 8328, 4}, {"Ruud", 8300, 8308, 4},
    {"PlayGuide", 8304, 8312, 1}, {"grand reset", 8308, 8332, 4}, {"bonus STR", 8312, 8336, 4},
    {"bonus AGI", 8316, 8340, 4}, {"bonus HP", 8320, 8344, 4},    {"bonus MP", 8324, 8348, 4},
    {"bonus CMD", 8328, 8352, 4}, {"custom quest", 8332, 8356, 4}, {"gift", 8336, 8360, 4},
    {"AutoReset", 8340, 8364, 4}, {"QuestIndex", 8344, 8368, 4},  {"QuestState", 8348, 8372, 4},
    {"QuestVar", 8352, 8376, 4},
};

Bytes SaveFrame(const std::string& account, const std::string& name)
{
    Bytes f = C2Frame(0x07, 8360);
    PutText(f, 4, account);
    PutText(f, 15, name);
    PutLe<int16_t>(f, 26, 321);
    PutLe<int16_t>(f, 28, 45);
    f[30] = 0x21;
    PutLe<int32_t>(f, 32, 77);
    PutLe<int32_t>(f, 36, 12);
    PutLe<int64_t>(f, 40, 123456789012LL);
    PutLe<int64_t>(f, 48, 98765432109LL);
    PutLe<int64_t>(f, 64, 5555555555LL);
    PutLe<int32_t>(f, 72, 2000000000);
    PutLe<uint16_t>(f, 76, 65000);
    PutLe<uint16_t>(f, 78, 1500);
    PutLe<uint16_t>(f, 80, 900);
    PutLe<uint16_t>(f, 82, 32768);
    PutLe<uint32_t>(f, 84, 1234);
    PutLe<uint32_t>(f, 88, 4000000000u);
    PutLe<uint32_t>(f, 92, 77);
    PutLe<uint32_t>(f, 96, 980);
    Bytes inv = Pattern(7584, 3), magic = Pattern(450, 11), quest = Pattern(100, 29);
    std::memcpy(f.data() + 100, inv.data(), inv.size());
    std::memcpy(f.data() + 7684, magic.data(), magic.size());
    PutLe<uint16_t>(f, 8134, 3);
    f[8136] = 180;
    f[8137] = 42;
    f[8138] = 5;
    PutLe<int32_t>(f, 8140, 6);
    PutLe<int32_t>(f, 8144, 4);
    PutLe<int32_t>(f, 8148, 3600);
    std::memcpy(f.data() + 8152, quest.data(), quest.size());
    PutLe<uint16_t>(f, 8254, 400);
    PutLe<uint16_t>(f, 8256, 15);
    PutLe<uint16_t>(f, 8258, 20);
    PutLe<uint16_t>(f, 8260, 2);
    PutLe<int32_t>(f, 8264, 7);
    PutText(f, 8268, "O'Neil");
    f[8279] = 1;
    PutLe<int32_t>(f, 8280, 10);
    PutLe<int32_t>(f, 8284, 3);
    PutLe<int64_t>(f, 8288, 1700000000123LL);
    PutLe<int32_t>(f, 8296, 0x41);
    PutLe<int32_t>(f, 8300, 999999);
    f[8304] = 1;
    for (int i = 0; i < 12; ++i)
        PutLe<int32_t>(f, 8308 + 4 * static_cast<size_t>(i), 100 + i);
    return f;
}
}

TEST_F(CharStorage, AnAccountAskedTheFirstTimeGetsItsRowOnceAndNoEntries)
{
    for (int round = 0; round < 2; ++round)
    {
        Bytes a = List("newbie");
        ASSERT_EQ(a.size(), 32u) << round;
        EXPECT_EQ(a[0], 0xC2);
        EXPECT_EQ(GetLe<uint16_t>(a, 4), 0x1234);
        EXPECT_EQ(a[6], 0);
        EXPECT_EQ(GetText(a, 17, 10), "newbie");
    }
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.AccountCharacter WHERE Id = 'newbie'"), "1");
    EXPECT_EQ(log.Count("[newbie] - no charactes"), 1);
}

TEST_F(CharStorage, TheListShowsPreviewsGuildStatusResetsAndLeavesShortNamesOut)
{
    Sql("UPDATE vyronline.AccountCharacter SET GameID3 = 'Bob', WarehouseExpansion = 2, SecCode = 4321, "
        "ExtClass = 5, MoveCnt = 1 WHERE Id = 'test1'");
    Sql("INSERT INTO vyronline.GuildMember (Name, G_Name, G_Status) VALUES ('Brenna', 'Lions', 128)");
    Sql("UPDATE vyronline.Character SET RESETS = 3 WHERE Name = 'Aldric'");
    Bytes a = List("test1");
    ASSERT_EQ(a.size(), 32u + 2 * 84u);
    EXPECT_EQ(a[1], 0x00);
    EXPECT_EQ(a[2], 200);
    EXPECT_EQ(a[6], 2);
    EXPECT_EQ(GetLe<uint32_t>(a, 12), 4321u);
    EXPECT_EQ(a[16], 5);
    EXPECT_EQ(a[28], 1);
    EXPECT_EQ(a[30], 2);

    const size_t aldric = 32, brenna = 32 + 84;
    EXPECT_EQ(a[aldric], 0);
    EXPECT_EQ(GetText(a, aldric + 1, 10), "Aldric");
    EXPECT_EQ(GetText(a, aldric + 12, 11), "Aldric");
    EXPECT_EQ(GetLe<uint16_t>(a, aldric + 26), 12);
    EXPECT_EQ(a[aldric + 28], 16);
    Bytes preview = Slice(a, aldric + 30, 48);
    EXPECT_EQ(Slice(preview, 0, 4), (Bytes{0x01, 0x18, 0x00, 0x00}));
    EXPECT_EQ(Slice(preview, 4, 44), Bytes(44, 0xFF));
    EXPECT_EQ(a[aldric + 78], 255);
    EXPECT_EQ(GetLe<uint16_t>(a, aldric + 80), 3);

    // Brenna has no inventory at all: her preview is empty, not Aldric's.
    EXPECT_EQ(a[brenna], 1);
    EXPECT_EQ(GetText(a, brenna + 1, 10), "Brenna");
    EXPECT_EQ(Slice(a, brenna + 30, 48), Bytes(48, 0xFF));
    EXPECT_EQ(a[brenna + 78], 128);
}

TEST_F(CharStorage, CreationTakesTheFirstFreeSlotAndRefusesBadOrTakenNames)
{
    List("test3");
    struct Case
    {
        const char* name;
        int result;
        int position;
    };
    const Case cases[] = {
        {"Dorian", 1, 0},   {"Elowen", 1, 1},  {"dorian", 0, 2},  {"Bad Name", 0, 0},
        {"O'Hara", 0, 0},   {"Per%cent", 0, 0}, {"Abc", 0, 2},
    };
    for (const Case& c : cases)
    {
        Bytes a = Create("test3", c.name, 0x20);
        ASSERT_EQ(a.size(), 56u) << c.name;
        EXPECT_EQ(a[3], c.result) << c.name;
        EXPECT_EQ(GetLe<uint16_t>(a, 4), 0x0102);
        EXPECT_EQ(GetText(a, 6, 10), "test3");
        EXPECT_EQ(a[29], 0x20);
        if (c.result == 1)
        {
            EXPECT_EQ(GetText(a, 17, 10), c.name);
            EXPECT_EQ(a[28], c.position) << c.name;
            EXPECT_EQ(GetLe<uint16_t>(a, 54), 1) << c.name;
        }
        else
            EXPECT_EQ(GetLe<uint16_t>(a, 54), 0) << c.name;
    }
    EXPECT_EQ(Sql("SELECT GameID1 || ',' || GameID2 FROM vyronline.AccountCharacter WHERE Id = 'test3'"),
              "Dorian,Elowen");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Character WHERE AccountID = 'test3'"), "2");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Character WHERE Name IN ('Bad Name', 'O''Hara', 'Abc')"), "0");

    // A full account: result 2 with index and account, no name and no slot.
    Sql("UPDATE vyronline.AccountCharacter SET GameID3 = 'Fx03', GameID4 = 'Fx04', GameID5 = 'Fx05' WHERE Id = "
        "'test3'");
    Bytes full = Create("test3", "Gareth");
    EXPECT_EQ(full[3], 2);
    EXPECT_EQ(GetLe<uint16_t>(full, 4), 0x0102);
    EXPECT_EQ(Slice(full, 17, 12), Bytes(12, 0));
    EXPECT_TRUE(log.Has("[test3] cannot create character - no empty slot"));
}

TEST_F(CharStorage, ALoadAnswersTheStoredCharacterAndItsOptionData)
{
    Bytes a = Load("test1", "Aldric", 0x8001);
    ASSERT_EQ(a.size(), 8384u);
    EXPECT_EQ(a[4], 1);
    EXPECT_EQ(GetLe<uint16_t>(a, 6), 0x8001);
    EXPECT_EQ(GetText(a, 8, 10), "test1");
    EXPECT_EQ(GetText(a, 19, 10), "Aldric");
    EXPECT_EQ(a[30], 16);
    EXPECT_EQ(GetLe<uint16_t>(a, 32), 12);
    EXPECT_EQ(GetLe<int32_t>(a, 80), 15000);
    EXPECT_EQ(GetLe<uint16_t>(a, 84), 40);
    EXPECT_EQ(GetLe<int32_t>(a, 92), 140);
    EXPECT_EQ(Slice(a, 108, 7584), SeedInventory());
    EXPECT_EQ(Slice(a, 7692, 450), Bytes(450, 0)); // no skills stored: zeros
    EXPECT_EQ(GetLe<uint16_t>(a, 8142), 0);
    EXPECT_EQ(a[8144], 125);
    EXPECT_EQ(Sql("SELECT GameIDC FROM vyronline.AccountCharacter WHERE Id = 'test1'"), "Aldric");

    // The option data follows: object index sign-extended, no row so no name.
    Bytes o = peers.Last(0x60);
    ASSERT_EQ(o.size(), 60u);
    EXPECT_EQ(GetLe<int32_t>(o, 4), static_cast<int16_t>(0x8001));
    EXPECT_EQ(Slice(o, 8, 52), Bytes(52, 0));

    // Another account's character, or a name in no slot of the account: nothing is sent.
    EXPECT_TRUE(Load("test1", "Corvin").empty());
    EXPECT_TRUE(log.Has("[ERROR] Char NOT EXIST (Name:Corvin),"));
    EXPECT_TRUE(peers.All().empty());
}

TEST_F(CharStorage, ASaveIsLoadedBackByteForByteWithSkillsAndOptions)
{
    Bytes save = SaveFrame("test1", "Aldric");
    save[8252] = 1;
    Dispatch(save);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_CurCharName WHERE Name = 'Aldric'"), "1");
    EXPECT_EQ(Sql("SELECT MarryName FROM vyronline.Character WHERE Name = 'Aldric'"), "O'Neil");

    // The keys and options, saved by head 0x60, come back with the next load.
    Bytes opt = C1Frame(0x60, 56);
    PutText(opt, 3, "Aldric");
    Bytes keys = Pattern(20, 5);
    std::memcpy(opt.data() + 14, keys.data(), 20);
    for (int i = 0; i < 6; ++i)
        opt[34 + static_cast<size_t>(i)] = static_cast<uint8_t>(10 + i);
    PutLe<int32_t>(opt, 40, 0x01020304);
    opt[44] = 1;
    PutLe<int16_t>(opt, 46, 7);
    opt[48] = 1;
    Dispatch(opt);

    Bytes a = Load("test1", "Aldric");
    ASSERT_EQ(a.size(), 8384u);
    for (const Carried& c : kCarried)
        EXPECT_EQ(Slice(a, c.loadAt, c.width), Slice(save, c.saveAt, c.width)) << c.field;
    EXPECT_EQ(a[8160], 0); // no game-master record

    Bytes o = peers.Last(0x60);
    ASSERT_EQ(o.size(), 60u);
    EXPECT_EQ(GetText(o, 8, 10), "Aldric");
    EXPECT_EQ(Slice(o, 19, 20), keys);
    EXPECT_EQ(Slice(o, 39, 6), (Bytes{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(GetLe<int32_t>(o, 48), 0x01020304);
    EXPECT_EQ(o[52], 1);
    EXPECT_EQ(GetLe<uint16_t>(o, 54), 7);
    EXPECT_EQ(o[56], 1);

    // A save without the name-record flag does not touch T_CurCharName.
    save[8252] = 0;
    Dispatch(save);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_CurCharName"), "1");
}

TEST_F(CharStorage, SavesOneAfterAnotherEachStoreTheirOwnValues)
{
    // The save's statements are prepared once and keep their marks bound: a value of one save, a longer or
    // shorter text above all, must never show in the next one's row.
    struct Case
    {
        const char* name;
        int32_t money;
        const char* marryName;
        uint32_t life;
        uint8_t seed;
    };
    const Case cases[] = {
        {"Aldric", 100, "Ysolde123", 1000, 5}, {"Brenna", 2000000000, "", 7, 9},
        {"Aldric", -5, "O'Neil", 4000000000u, 13}, {"Brenna", 0, "Ysolde123", 0, 17},
        {"Aldric", 42, "", 65536, 21},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name + std::string(" ") + c.marryName);
        Bytes save = SaveFrame("test1", c.name);
        PutLe<int32_t>(save, 72, c.money);
        std::fill(save.begin() + 8268, save.begin() + 8278, 0);
        PutText(save, 8268, c.marryName);
        PutLe<uint32_t>(save, 84, c.life);
        Bytes inv = Pattern(7584, c.seed);
        std::memcpy(save.data() + 100, inv.data(), inv.size());
        Dispatch(save);
        Bytes a = Load("test1", c.name);
        ASSERT_EQ(a.size(), 8384u);
        for (const Carried& f : kCarried)
            EXPECT_EQ(Slice(a, f.loadAt, f.width), Slice(save, f.saveAt, f.width)) << f.field;
    }
}

TEST_F(CharStorage, ASaveForACharacterOfAnotherAccountIsRefused)
{
    Bytes save = SaveFrame("test1", "Corvin");
    Dispatch(save);
    EXPECT_TRUE(log.Has("[test1] save refused: character [Corvin] belongs to account [test2]"));
    EXPECT_EQ(Sql("SELECT cLevel || ',' || Money || ',' || coalesce(length(Inventory), 0) FROM vyronline.Character "
                  "WHERE Name = 'Corvin'"),
              "1,0,0");
    // A character that does not exist: nothing changes and nothing is logged.
    Dispatch(SaveFrame("test1", "Nobody"));
    EXPECT_EQ(log.Count("save refused"), 1);
}

TEST_F(CharStorage, AMovesSaveIsAnsweredWithWhetherItWasStored)
{
    struct Case
    {
        const char* what;
        const char* name;
        uint8_t stored;
    };
    const Case cases[] = {
        {"the account's character", "Aldric", 1},
        {"another account's character", "Corvin", 0},
        {"a character that does not exist", "Nobody", 0},
    };
    const Bytes save = SaveFrame("test1", "Aldric");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // C2 20B4 0C: the slot, the move's ticket, then the character save.
        Bytes f = C2Frame(0x0C, 8372);
        PutLe<uint16_t>(f, 4, 0x0123);
        PutLe<uint32_t>(f, 8, 0xA1B2C3D4u);
        Bytes own = SaveFrame("test1", c.name);
        std::memcpy(f.data() + 12, own.data(), own.size());
        Bytes expected = {0xC1, 22, 0x0C, c.stored, 0x23, 0x01, 0, 0, 0xD4, 0xC3, 0xB2, 0xA1};
        expected.resize(22, 0);
        PutText(expected, 12, c.name);
        EXPECT_EQ(Ask(f, 0x0C), expected);
    }
    // What the answer said was stored is what the next load finds.
    const Bytes a = Load("test1", "Aldric");
    ASSERT_EQ(a.size(), 8384u);
    for (const Carried& f : kCarried)
        EXPECT_EQ(Slice(a, f.loadAt, f.width), Slice(save, f.saveAt, f.width)) << f.field;
    EXPECT_EQ(Sql("SELECT cLevel || ',' || Money FROM vyronline.Character WHERE Name = 'Corvin'"), "1,0");
}

TEST_F(CharStorage, AConfirmationOfSavesIsAnsweredAsItCameWithItsOwnSize)
{
    // C1 14 0D: the account, three free bytes, the ticket; a longer frame is answered as the 20 bytes that were read.
    for (const uint8_t size : {uint8_t{20}, uint8_t{26}})
    {
        Bytes f(size, 0);
        f[0] = 0xC1;
        f[1] = size;
        f[2] = 0x0D;
        PutText(f, 3, "test1");
        PutLe<uint32_t>(f, 16, 0xA1B2C3D4u);
        Bytes expected(f.begin(), f.begin() + 20);
        expected[1] = 20;
        EXPECT_EQ(Ask(f, 0x0D), expected) << int{size};
    }
}

TEST_F(CharStorage, ASaveCommitsAllOrNothing)
{
    // The name record fails: the character row and its blobs stay as they were.
    FailWrites("T_CurCharName", "INSERT");
    Bytes save = SaveFrame("test1", "Aldric");
    save[8252] = 1;
    Dispatch(save);
    EXPECT_EQ(Sql("SELECT cLevel || ',' || Money FROM vyronline.Character WHERE Name = 'Aldric'"), "12,15000");
    Bytes a = Load("test1", "Aldric");
    ASSERT_EQ(a.size(), 8384u);
    EXPECT_EQ(Slice(a, 108, 7584), SeedInventory());
    EXPECT_EQ(Slice(a, 7692, 450), Bytes(450, 0));
}

TEST_F(CharStorage, TheInventorySaveWritesTheBlob)
{
    Bytes f = C2Frame(0x11, 7599);
    PutText(f, 4, "Brenna");
    Bytes inv = Pattern(7584, 9);
    std::memcpy(f.data() + 15, inv.data(), inv.size());
    Dispatch(f);
    Bytes a = Load("test1", "Brenna");
    ASSERT_EQ(a.size(), 8384u);
    EXPECT_EQ(Slice(a, 108, 7584), inv);
}

TEST_F(CharStorage, TheControlCodeTravelsOnlyWithARunningGameMasterRecord)
{
    Sql("UPDATE vyronline.Character SET CtlCode = 32 WHERE Name = 'Aldric'");
    Bytes a = Load("test1", "Aldric");
    EXPECT_EQ(a[8160], 0);
    Sql("INSERT INTO vyronline.T_GMSystem (Name, AuthorityMask, Expiry) VALUES ('Aldric', 7, CURRENT_DATE + 5)");
    a = Load("test1", "Aldric");
    EXPECT_EQ(a[8160], 32);
    EXPECT_EQ(GetLe<int32_t>(a, 8164), 7);
    EXPECT_EQ(GetLe<uint16_t>(a, 8168), 5);
    Sql("UPDATE vyronline.T_GMSystem SET Expiry = CURRENT_DATE WHERE Name = 'Aldric'");
    a = Load("test1", "Aldric");
    EXPECT_EQ(a[8160], 0);
    EXPECT_EQ(GetLe<int32_t>(a, 8164), 0);
}

TEST_F(CharStorage, DeletionClearsTheSlotAndRefusesAnotherAccountsCharacter)
{
    Bytes a = Delete("test1", "Brenna");
    ASSERT_EQ(a.size(), 18u);
    EXPECT_EQ(a[3], 1);
    EXPECT_EQ(GetLe<uint16_t>(a, 4), 0x0203);
    EXPECT_EQ(Sql("SELECT coalesce(GameID2, '-') FROM vyronline.AccountCharacter WHERE Id = 'test1'"), "-");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Character WHERE Name = 'Brenna'"), "0");

    EXPECT_EQ(Delete("test1", "Corvin")[3], 0);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Character WHERE Name = 'Corvin'"), "1");
    EXPECT_EQ(Delete("", "Aldric")[3], 0);
    EXPECT_EQ(Delete("test1", "Nobody")[3], 0);

    // A character of the account in no slot: deleted, no slot cleared.
    Sql("INSERT INTO vyronline.Character (Name, AccountID) VALUES ('Stray', 'test1')");
    EXPECT_EQ(Delete("test1", "Stray")[3], 1);
    EXPECT_EQ(Sql("SELECT GameID1 FROM vyronline.AccountCharacter WHERE Id = 'test1'"), "Aldric");
}

TEST_F(CharStorage, CreationAndDeletionKeepNothingHalfDoneWhenTheSlotCannotBeWritten)
{
    List("test3");
    FailWrites("AccountCharacter", "UPDATE");
    // The character row is written first, then the slot fails: neither stays.
    Bytes made = Create("test3", "Halvard");
    ASSERT_EQ(made.size(), 56u);
    EXPECT_EQ(made[3], 0);
    EXPECT_EQ(GetLe<uint16_t>(made, 54), 0);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Character WHERE Name = 'Halvard'"), "0");
    EXPECT_EQ(Sql("SELECT coalesce(GameID1, '-') FROM vyronline.AccountCharacter WHERE Id = 'test3'"), "-");
    EXPECT_TRUE(log.Has("[test3] character [Halvard] not created"));
    // The character is deleted first, then its slot fails: both stay.
    Bytes gone = Delete("test1", "Brenna");
    ASSERT_EQ(gone.size(), 18u);
    EXPECT_EQ(gone[3], 0);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Character WHERE Name = 'Brenna'"), "1");
    EXPECT_EQ(Sql("SELECT GameID2 FROM vyronline.AccountCharacter WHERE Id = 'test1'"), "Brenna");
    EXPECT_TRUE(log.Has("[test1] character [Brenna] not deleted"));
    AllowWrites("AccountCharacter");

    // An account whose row was never made has no slot to take the character.
    EXPECT_EQ(Create("unlisted", "Ingrid")[3], 0);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Character WHERE Name = 'Ingrid'"), "0");
    // With nothing in the way both go through.
    EXPECT_EQ(Create("test3", "Halvard")[3], 1);
    EXPECT_EQ(Delete("test1", "Brenna")[3], 1);
    EXPECT_EQ(Sql("SELECT GameID1 FROM vyronline.AccountCharacter WHERE Id = 'test3'"), "Halvard");
}

TEST_F(CharStorage, AnOptionSaveIsOneChange)
{
    auto save = [this](uint8_t gameOption, uint8_t keySeed) {
        Bytes f = C1Frame(0x60, 56);
        PutText(f, 3, "Corvin");
        Bytes keys = Pattern(20, keySeed);
        std::memcpy(f.data() + 14, keys.data(), keys.size());
        f[34] = gameOption;
        Dispatch(f);
    };
    auto stored = [this] {
        return Sql("SELECT coalesce(string_agg(GameOption || ':' || encode(SkillKey, 'hex'), ','), '-') FROM "
                   "vyronline.OptionData WHERE Name = 'Corvin'");
    };
    // The key bytes fail after the row was inserted: no row stays.
    FailWrites("OptionData", "UPDATE", "NEW.SkillKey IS NOT NULL");
    save(3, 1);
    EXPECT_EQ(stored(), "-");
    AllowWrites("OptionData");
    save(3, 1);
    std::string first = stored();
    EXPECT_EQ(first.substr(0, 2), "3:");
    // The settings of a later save fail with its keys: the earlier save stays whole.
    FailWrites("OptionData", "UPDATE", "NEW.GameOption = 9");
    save(9, 2);
    EXPECT_EQ(stored(), first);
}

TEST_F(CharStorage, AMapNumberBeyondSixteenBitsSignedIsSavedWithTheRestOfTheCharacter)
{
    for (uint16_t map : {uint16_t{32768}, uint16_t{65535}})
    {
        Bytes save = SaveFrame("test1", "Aldric");
        PutLe<uint16_t>(save, 8134, map);
        PutLe<int32_t>(save, 72, 4321 + map);
        Dispatch(save);
        EXPECT_EQ(Sql("SELECT MapNumber || ',' || Money FROM vyronline.Character WHERE Name = 'Aldric'"),
                  std::to_string(map) + "," + std::to_string(4321 + map));
    }
}

namespace
{
// One stored column of the character: where the save carries it, where the load answers it, and a value of
// its width that no other column shares. battlefield: the battlefield's storage keeps the column too.
enum class OnBattlefield
{
    Stored,
    Kept,        // neither stored nor answered: the load carries 0
    KeptMissing, // neither stored nor read: the load carries what a missing column reads as (-1)
};
struct StoredColumn
{
    const char* column;
    size_t saveAt;
    size_t loadAt;
    size_t width;
    int64_t value;
    OnBattlefield battlefield;
};
constexpr OnBattlefield kBoth = OnBattlefield::Stored;
const StoredColumn kStoredColumns[] = {
    {"cLevel", 26, 32, 2, 301, kBoth},
    {"mLevel", 28, 34, 2, 302, kBoth},
    {"Class", 30, 30, 1, 33, kBoth},
    {"LevelUpPoint", 32, 36, 4, 70003, kBoth},
    {"mlPoint", 36, 40, 4, 70004, kBoth},
    {"Experience", 40, 48, 8, 5000000005LL, kBoth},
    {"mlExperience", 48, 64, 8, 5000000006LL, kBoth},
    {"mlNextExp", 64, 72, 8, 5000000007LL, kBoth},
    {"Money", 72, 80, 4, 70008, kBoth},
    {"Strength", 76, 84, 2, 309, kBoth},
    {"Dexterity", 78, 86, 2, 310, kBoth},
    {"Vitality", 80, 88, 2, 311, kBoth},
    {"Energy", 82, 90, 2, 312, kBoth},
    {"Life", 84, 92, 4, 70013, kBoth},
    {"MaxLife", 88, 96, 4, 70014, kBoth},
    {"Mana", 92, 100, 4, 70015, kBoth},
    {"MaxMana", 96, 104, 4, 70016, kBoth},
    {"MapNumber", 8134, 8142, 2, 217, kBoth}, // the load answers its low byte only
    {"MapPosX", 8136, 8144, 1, 18, kBoth},
    {"MapPosY", 8137, 8145, 1, 19, kBoth},
    {"MapDir", 8138, 8146, 1, 20, kBoth},
    {"PkCount", 8140, 8148, 4, 70021, kBoth},
    {"PkLevel", 8144, 8152, 4, 70022, kBoth},
    {"PkTime", 8148, 8156, 4, 70023, kBoth},
    {"Leadership", 8254, 8272, 2, 324, kBoth},
    {"ChatLimitTime", 8256, 8274, 2, 325, kBoth},
    {"FruitAddPoint", 8258, 8276, 2, 326, kBoth},
    {"FruitSubPoint", 8260, 8278, 2, 327, kBoth},
    {"RESETS", 8264, 8280, 4, 70028, kBoth},
    {"Married", 8279, 8295, 1, 29, kBoth},
    {"WinDuels", 8280, 8300, 4, 70030, kBoth},
    {"LoseDuels", 8284, 8304, 4, 70031, kBoth},
    {"BlockChatTime", 8288, 8320, 8, 5000000032LL, kBoth},
    {"PenaltyMask", 8296, 8328, 4, 70033, kBoth},
    {"Ruud", 8300, 8308, 4, 70034, OnBattlefield::Kept},
    {"PlayGuide", 8304, 8312, 1, 35, OnBattlefield::Kept},
    {"GRANDRESET", 8308, 8332, 4, 70036, kBoth},
    {"GRBonusSTR", 8312, 8336, 4, 70037, kBoth},
    {"GRBonusAGI", 8316, 8340, 4, 70038, kBoth},
    {"GRBonusVIT", 8320, 8344, 4, 70039, kBoth},
    {"GRBonusENE", 8324, 8348, 4, 70040, kBoth},
    {"GRBonusCMD", 8328, 8352, 4, 70041, kBoth},
    {"CustomQuestOn", 8332, 8356, 4, 70042, kBoth},
    {"GiftItem", 8336, 8360, 4, 70043, kBoth},
    {"AutoReset", 8340, 8364, 4, 70044, OnBattlefield::KeptMissing},
    {"QuestIndex", 8344, 8368, 4, 70045, OnBattlefield::KeptMissing},
    {"QuestState", 8348, 8372, 4, 70046, OnBattlefield::KeptMissing},
    {"QuestVar", 8352, 8376, 4, 70047, OnBattlefield::KeptMissing},
};

Bytes ValueBytes(int64_t value, size_t width)
{
    Bytes b(width);
    std::memcpy(b.data(), &value, width);
    return b;
}

struct CharColumns : CharStorage
{
    Bytes DistinctSave()
    {
        Bytes save = SaveFrame("test1", "Aldric");
        for (const StoredColumn& c : kStoredColumns)
            std::memcpy(save.data() + c.saveAt, &c.value, c.width);
        std::fill(save.begin() + 8268, save.begin() + 8278, 0);
        PutText(save, 8268, "Ysolde");
        return save;
    }
    std::string Stored(const char* column)
    {
        return Sql(std::string("SELECT ") + column + " FROM vyronline.Character WHERE Name = 'Aldric'");
    }
};
}

TEST_F(CharColumns, EveryColumnIsStoredAndLoadedBackAsSaved)
{
    Bytes save = DistinctSave();
    Dispatch(save);
    for (const StoredColumn& c : kStoredColumns)
        EXPECT_EQ(Stored(c.column), std::to_string(c.value)) << c.column;
    EXPECT_EQ(Stored("MarryName"), "Ysolde");
    Bytes a = Load("test1", "Aldric");
    ASSERT_EQ(a.size(), 8384u);
    for (const StoredColumn& c : kStoredColumns)
        EXPECT_EQ(Slice(a, c.loadAt, c.width), ValueBytes(c.value, c.width)) << c.column;
    EXPECT_EQ(GetText(a, 8284, 10), "Ysolde");
    EXPECT_EQ(Slice(a, 108, 7584), Slice(save, 100, 7584));
    EXPECT_EQ(Slice(a, 7692, 450), Slice(save, 7684, 450));
    EXPECT_EQ(Slice(a, 8171, 100), Slice(save, 8152, 100));
    EXPECT_EQ(a[8296], 0); // InventoryExpansion as seeded
}

TEST_F(CharColumns, TheBattlefieldStorageKeepsTheColumnsItDoesNotCarry)
{
    settings.KSBattleCore = 1;
    std::vector<std::string> before;
    for (const StoredColumn& c : kStoredColumns)
        before.push_back(Stored(c.column));
    Dispatch(DistinctSave());
    for (size_t i = 0; i < std::size(kStoredColumns); ++i)
    {
        const StoredColumn& c = kStoredColumns[i];
        EXPECT_EQ(Stored(c.column), c.battlefield == kBoth ? std::to_string(c.value) : before[i]) << c.column;
    }
    Bytes a = Load("test1", "Aldric");
    ASSERT_EQ(a.size(), 8384u);
    for (const StoredColumn& c : kStoredColumns)
    {
        const int64_t loaded = c.battlefield == kBoth ? c.value : c.battlefield == OnBattlefield::Kept ? 0 : -1;
        EXPECT_EQ(Slice(a, c.loadAt, c.width), ValueBytes(loaded, c.width)) << c.column;
    }
    EXPECT_EQ(GetText(a, 8284, 10), "Ysolde");
}

namespace
{
// One stored option of a character: where its save carries it, where the option answer of the load does,
// and the values of a first save (the row is inserted) and of a second (it is updated).
struct OptionColumn
{
    const char* column;
    size_t saveAt;
    size_t loadAt;
    size_t width;
    int32_t inserted;
    int32_t updated;
};
const OptionColumn kOptionColumns[] = {
    {"GameOption", 34, 39, 1, 11, 111},     {"Qkey", 35, 40, 1, 12, 112},
    {"Wkey", 36, 41, 1, 13, 113},           {"Ekey", 37, 42, 1, 14, 114},
    {"ChatWindow", 38, 43, 1, 15, 115},     {"Rkey", 39, 44, 1, 16, 116},
    {"QWERLevel", 40, 48, 4, 70017, 90017}, {"EnableChangeMode", 44, 52, 1, 18, 118},
    {"PlayGuideLvL", 46, 54, 2, 319, 519},  {"PlayGuideCheck", 48, 56, 1, 20, 120},
};
}

TEST_F(CharStorage, EveryOptionColumnIsStoredAndLoadedBackOnInsertAndOnUpdate)
{
    for (bool update : {false, true})
    {
        SCOPED_TRACE(update ? "updated" : "inserted");
        Bytes f = C1Frame(0x60, 56);
        PutText(f, 3, "Aldric");
        const Bytes keys = Pattern(20, update ? 7 : 3);
        std::memcpy(f.data() + 14, keys.data(), keys.size());
        for (const OptionColumn& c : kOptionColumns)
        {
            const int32_t value = update ? c.updated : c.inserted;
            std::memcpy(f.data() + c.saveAt, &value, c.width);
        }
        Dispatch(f);
        for (const OptionColumn& c : kOptionColumns)
            EXPECT_EQ(Sql(std::string("SELECT ") + c.column + " FROM vyronline.OptionData WHERE Name = 'Aldric'"),
                      std::to_string(update ? c.updated : c.inserted))
                << c.column;
        Load("test1", "Aldric");
        Bytes o = peers.Last(0x60);
        ASSERT_EQ(o.size(), 60u);
        EXPECT_EQ(o[3], 0);
        EXPECT_EQ(GetText(o, 8, 10), "Aldric");
        EXPECT_EQ(Slice(o, 19, 20), keys);
        for (const OptionColumn& c : kOptionColumns)
            EXPECT_EQ(Slice(o, c.loadAt, c.width), ValueBytes(update ? c.updated : c.inserted, c.width)) << c.column;
    }
}

TEST_F(CharStorage, ASaveWithTheSerialsItsCharacterHoldsIsOneStatementThatNamesTheOwner)
{
    // The first save claims the inventory's serials; the next with the same items has nothing to claim.
    Dispatch(SaveFrame("test1", "Aldric"));
    TempDir dir;
    const std::string folder = dir.File("SQL_LOG");
    platform::CreateDirectory(folder);
    CNamedLogFile sqlLog("SQL", folder, "Kestrin", CNamedLogFile::kDefaultSizeLimit, 600000);
    CQuery::SetSqlLog(&sqlLog);
    Bytes save = SaveFrame("test1", "Aldric");
    PutLe<int32_t>(save, 72, 31337);
    Dispatch(save);
    sqlLog.Flush();
    CQuery::SetSqlLog(nullptr);
    std::string text;
    ASSERT_TRUE(platform::ReadFile(sqlLog.Path(), text));
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at + 11, end - at - 11)); // after "[hh:mm:ss] "
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_EQ(lines[0].rfind("UPDATE Character SET cLevel=321, ", 0), 0u) << lines[0];
    const std::string tail = ", Inventory=?, MagicList=?, Quest=? WHERE Name='Aldric' AND AccountID='test1'";
    ASSERT_GE(lines[0].size(), tail.size());
    EXPECT_EQ(lines[0].substr(lines[0].size() - tail.size()), tail);
    EXPECT_EQ(Sql("SELECT Money FROM vyronline.Character WHERE Name = 'Aldric'"), "31337");
    Bytes a = Load("test1", "Aldric");
    ASSERT_EQ(a.size(), 8384u);
    for (const Carried& c : kCarried)
        EXPECT_EQ(Slice(a, c.loadAt, c.width), Slice(save, c.saveAt, c.width)) << c.field;
}
