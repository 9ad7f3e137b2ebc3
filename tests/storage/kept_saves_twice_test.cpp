// The saves a world server keeps until the storage service confirmed them, as that server's senders build them
// (support/kept_saves.txt, which the world server's tests compare with what they build now). Sent twice, as a link
// that drops before its confirmation sends them again: the second time stores nothing the first did not, and a
// reset of the entry counts sent again keeps what another server stored since. Sent by a world server after
// another one loaded the characters (its players moved on while its link was away): nothing of the characters or
// their account is stored, the kill, which is no one's, is.
#include "ks_storage_fixture.h"
#include "support/frame_text.h"

#include <map>

namespace
{
constexpr int kFirst = 0;  // the world server that kept the saves, code 0
constexpr int kSecond = 1; // another one, code 1
constexpr const char* kBetweenPasses = "another server's entry counts";
constexpr uint64_t kRaven = 0x0102; // the pet whose level the saves carry

// Each table the kept saves write, as a text to compare (the columns a store sets, none it stamps).
const std::pair<const char*, const char*> kTables[] = {
    {"characters", "SELECT Name, cLevel, Money, MapNumber, MapPosX, MapPosY, md5(Inventory), md5(MagicList), "
                   "md5(Quest) FROM vyronline.Character WHERE Name IN ('Aldric', 'Corvin') ORDER BY Name"},
    {"item serial holders", "SELECT Serial, Name FROM vyronline.ItemSerialHolder ORDER BY Serial"},
    {"warehouse", "SELECT Money, pw, md5(Items) FROM vyronline.warehouse WHERE AccountID = 'test1'"},
    {"pets", "SELECT ItemSerial, Pet_Level, Pet_Exp FROM vyronline.T_PetItem_Info ORDER BY ItemSerial"},
    {"companion inventory", "SELECT Name, md5(Items) FROM vyronline.PetWarehouse ORDER BY Name"},
    {"companion conditions", "SELECT * FROM vyronline.T_PexiConditionInfo ORDER BY Name, SlotIndex"},
    {"period items", "SELECT Name, ItemType, ItemCode, Serial, Duration, BuyDate, ExpireDate, UsedInfo FROM "
                     "vyronline.T_PeriodItemInfo ORDER BY id"},
    {"lucky pieces", "SELECT * FROM vyronline.T_LuckyItemInfo ORDER BY Name, ItemCode, ItemSerial"},
    {"quest kill counters", "SELECT * FROM vyronline.T_QuestKillCount ORDER BY Name"},
    {"episode quests", "SELECT Name, Episode, QuestSwitch, ProgState, StartDate, EndDate, md5(AskIndex), "
                       "md5(AskValue), md5(AskState) FROM vyronline.T_QuestExpInfo ORDER BY Name, Episode"},
    {"bomb hunt", "SELECT * FROM vyronline.T_BombHunt ORDER BY AccountID, Name"},
    {"event inventory", "SELECT Name, md5(Inventory) FROM vyronline.T_Event_Inventory ORDER BY Name"},
    {"hunting records", "SELECT * FROM vyronline.T_HuntingRecord ORDER BY AccountID, Name, MapIndex"},
    {"hunting record open", "SELECT * FROM vyronline.T_HuntingRecordOpen ORDER BY AccountID, Name"},
    {"errtels", "SELECT * FROM vyronline.T_PentagramInfo ORDER BY AccountID, Name, JewelPos, JewelIndex"},
    {"cash-shop period times", "SELECT * FROM vyronline.CashShopPeriodicItem ORDER BY ItemSerial"},
    {"sold items", "SELECT AccountID, Name, DbVersion, md5(Inventory) FROM vyronline.T_RestoreItem_Inventory"},
    {"entry counts", "SELECT Name, BloodCastle, ChaosCastle, DevilSquare, DoppelGanger, ImperialGuardian, "
                     "IllusionTempleRenewal FROM vyronline.T_EventMapEnterLimit ORDER BY Name"},
    {"player kills", "SELECT Victim, Killer, KillDate FROM vyronline.C_PlayerKiller_Info ORDER BY 1, 2, 3"},
    {"play time", "SELECT AccountID, PlayTime, Grade FROM vyronline.T_PlayTimeEvent ORDER BY AccountID"},
};

using Tables = std::map<std::string, std::string>;

struct KeptSavesTwice : StorageDbFixture
{
    void SetUp() override
    {
        settings.LinkKey = kTestLinkKey;
        StorageDbFixture::SetUp();
        if (!Ready())
            return;
        for (int step = 1; step <= KS_STORAGE_CONNECTIONS; ++step)
            ASSERT_EQ(protocol->OpenConnection(step), 1) << "connection " << step;
        peers.Add(kSecond, ST_KESTRIN, 0, 1);
        for (int slot : {kFirst, kSecond})
            Dispatch(KsRegistration(static_cast<uint8_t>(slot)), slot);
        // The rows the whole-record saves write over, as a load or an earlier save made them.
        Sql("INSERT INTO vyronline.warehouse (AccountID) VALUES ('test1')");
        Sql("INSERT INTO vyronline.T_Event_Inventory (AccountID, Name) VALUES ('test1', 'Aldric')");
        Sql("INSERT INTO vyronline.PetWarehouse (AccountID, Name) VALUES ('test1', 'Aldric')");
        Sql("INSERT INTO vyronline.T_PetItem_Info (ItemSerial, Pet_Level, Pet_Exp) VALUES (" + std::to_string(kRaven) +
            ", 4, 900)");
        Sql("INSERT INTO vyronline.ItemSerialHolder (Serial, Name) VALUES (" + std::to_string(kRaven) + ", 'Aldric')");
        const frame_text::Labelled all = frame_text::Read(std::string(std::getenv("PROJECT_SOURCE_DIR")) +
                                                          "/tests/support/kept_saves.txt");
        for (const auto& [label, frame] : all)
            (label.rfind(kBetweenPasses, 0) == 0 ? between : kept).push_back(frame);
        ASSERT_GT(kept.size(), 60u);
        ASSERT_EQ(between.size(), 1u);
    }
    Tables Snapshot()
    {
        Tables t;
        for (const auto& [name, sql] : kTables)
            t[name] = Sql(sql);
        return t;
    }
    void SendAll(int slot)
    {
        for (const Bytes& frame : kept)
            Dispatch(frame, slot);
    }
    // The character load of a world server (C1 1C 06): it holds the character and its account from then on.
    void Load(int slot, const char* account, const char* name)
    {
        Bytes load = C1Frame(0x06, 28);
        PutText(load, 3, account);
        PutText(load, 14, name);
        Dispatch(load, slot);
        ASSERT_EQ(GetLe<uint8_t>(peers.Last(0x06), 4), 1) << name;
    }

    std::vector<Bytes> kept;
    std::vector<Bytes> between;
};
} // namespace

TEST_F(KeptSavesTwice, EveryKeptSaveSentAgainStoresWhatItStoredTheFirstTime)
{
    const Tables before = Snapshot();
    SendAll(kFirst);
    const Tables first = Snapshot();
    for (const auto& [name, sql] : kTables)
        EXPECT_NE(first.at(name), before.at(name)) << name << ": the saves store something";

    // Meanwhile another server stores a character's entry counts; then the link drops and everything goes again.
    Dispatch(between[0], kSecond);
    const std::string counts = Sql(kTables[17].second);
    ASSERT_NE(counts, first.at("entry counts"));
    SendAll(kFirst);
    const Tables second = Snapshot();
    for (const auto& [name, sql] : kTables)
        EXPECT_EQ(second.at(name), name == std::string("entry counts") ? counts : first.at(name)) << name;
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_PeriodItemInfo WHERE Name = 'Aldric' AND ItemCode = 7240"), "1")
        << "the period buff once";
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.C_PlayerKiller_Info"), "1") << "the kill once";
}

TEST_F(KeptSavesTwice, SavesOfCharactersAnotherServerLoadedSinceAreRefusedAndTheKillIsStored)
{
    Load(kSecond, "test1", "Aldric");
    Load(kSecond, "test2", "Corvin");
    const Tables before = Snapshot();
    SendAll(kFirst);
    const Tables after = Snapshot();
    for (const auto& [name, sql] : kTables)
    {
        if (name == std::string("player kills"))
        {
            EXPECT_NE(after.at(name), before.at(name)) << "the kill happened, whoever holds the characters";
        }
        else if (name != std::string("entry counts")) // the reset of every character's is no one's
        {
            EXPECT_EQ(after.at(name), before.at(name)) << name;
        }
    }
    EXPECT_TRUE(log.Has("[Kestrin] Valdor(0) save 0x07 of character [Aldric] refused: Valdor(1) loaded it since"));
    EXPECT_TRUE(log.Has("[Kestrin] Valdor(0) save 0x09 of account [test1] refused: Valdor(1) loaded it since"));
    EXPECT_TRUE(log.Has("[Kestrin] Valdor(0) save 0x57 of character [Aldric] refused: Valdor(1) loaded it since"));
    EXPECT_TRUE(log.Has("[Kestrin] Valdor(0) save 0x79 of account [test1] refused: Valdor(1) loaded it since"));
    // The move that waited for its save is called off: the answer says not stored, with the move's ticket.
    const Bytes moved = peers.Last(0x0C);
    ASSERT_EQ(moved.size(), 22u);
    EXPECT_EQ(moved[3], 0);
    EXPECT_EQ(GetLe<uint32_t>(moved, 8), 77u);
    EXPECT_EQ(GetText(moved, 12, 10), "Aldric");

    // The server that holds them stores them.
    SendAll(kSecond);
    const Tables held = Snapshot();
    for (const auto& [name, sql] : kTables)
    {
        if (name != std::string("player kills"))
        {
            EXPECT_NE(held.at(name), before.at(name)) << name;
        }
    }
}
