// An item serial stored in one character is never stored in a second: the save that would put it there keeps
// that item out (logged) and the item stays with its stored holder; a holder that gave it up, or a joint save
// of giver and taker, lets it go; a deleted holder lets go of everything.
#include "ks_storage_fixture.h"

#include "storage/core/item_serial_holders.h"

#include <map>

namespace
{
constexpr uint64_t kSword = 0x1234500000077ULL; // serial halves 0x00012345 and 0x00000077
constexpr uint64_t kAxe = 0x99;
constexpr uint64_t kSeed = 0xABC;

// A 32-byte stored item of code 1 at a position, with its serial split as the stored form keeps it.
void PutItem(Bytes& inventory, int position, uint64_t serial)
{
    uint8_t* r = inventory.data() + position * 32;
    std::memset(r, 0, 32);
    r[0] = 0x01;
    r[2] = 20;
    for (int b = 0; b < 4; ++b)
    {
        r[3 + b] = static_cast<uint8_t>(serial >> (56 - 8 * b));
        r[16 + b] = static_cast<uint8_t>(serial >> (24 - 8 * b));
    }
    std::memset(r + 20, 0xFF, 12);
}

Bytes Inventory(const std::map<int, uint64_t>& items)
{
    Bytes inventory(7584, 0xFF);
    for (const auto& [position, serial] : items)
        PutItem(inventory, position, serial);
    return inventory;
}

Bytes Save(const std::string& account, const std::string& name, const Bytes& inventory)
{
    Bytes f = C2Frame(0x07, 8360);
    PutText(f, 4, account);
    PutText(f, 15, name);
    std::memcpy(f.data() + 100, inventory.data(), inventory.size());
    std::memset(f.data() + 7684, 0xFF, 450);
    return f;
}

Bytes Pair(const Bytes& first, const Bytes& second)
{
    Bytes f = C2Frame(0x0A, 4 + 2 * 8360);
    std::memcpy(f.data() + 4, first.data(), first.size());
    std::memcpy(f.data() + 4 + 8360, second.data(), second.size());
    return f;
}

Bytes InventorySave(const std::string& name, const Bytes& inventory)
{
    Bytes f = C2Frame(0x11, 7599);
    PutText(f, 4, name);
    std::memcpy(f.data() + 15, inventory.data(), inventory.size());
    return f;
}

struct SerialHolders : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_CHARACTER, KS_CONN_ACCOUNT});
    }
    std::string Holder(uint64_t serial)
    {
        return Sql("SELECT Name FROM vyronline.ItemSerialHolder WHERE Serial = " + std::to_string(serial));
    }
    // The serials of the character's stored inventory.
    std::vector<uint64_t> Stored(const std::string& name)
    {
        const std::string hex = Sql("SELECT encode(Inventory, 'hex') FROM vyronline.Character WHERE Name = '" + name +
                                    "'");
        Bytes blob;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            blob.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        return ItemSerialHolders::SerialsOf(blob.data(), static_cast<int>(blob.size()));
    }
};

TEST_F(SerialHolders, TheSerialsOfAStoredInventoryLeaveOutEmptyPositionsAndTheNoSerials)
{
    Bytes inventory = Inventory({{0, kSword}, {5, kAxe}, {7, 0}, {9, ~uint64_t{0}}, {12, kAxe}});
    EXPECT_EQ(ItemSerialHolders::SerialsOf(inventory.data(), static_cast<int>(inventory.size())),
              (std::vector<uint64_t>{kAxe, kSword}));
}

// Each case: the saves in their order, then who stores the sword and who holds it.
TEST_F(SerialHolders, AnItemStaysWithItsLastStoredHolderUntilThatOneLetsItGo)
{
    struct Case
    {
        const char* what;
        std::vector<Bytes> saves;
        std::vector<std::string> storing; // characters whose stored inventory has the sword
        const char* holder;
        int keptOut; // save lines that kept the sword out
    };
    const Bytes aldricWith = Save("test1", "Aldric", Inventory({{12, kSword}, {20, kSeed}}));
    const Bytes aldricWithout = Save("test1", "Aldric", Inventory({{20, kSeed}}));
    const Bytes corvinWith = Save("test2", "Corvin", Inventory({{12, kSword}, {30, kAxe}}));
    const Bytes corvinWithout = Save("test2", "Corvin", Inventory({{30, kAxe}}));
    const Case cases[] = {
        {"a taker saved before the giver: kept out, the giver keeps it",
         {aldricWith, corvinWith},
         {"Aldric"},
         "Aldric",
         1},
        {"the giver saved without it first: the taker takes it", {aldricWith, aldricWithout, corvinWith}, {"Corvin"},
         "Corvin", 0},
        {"a joint save of giver and taker", {aldricWith, corvinWithout, Pair(aldricWithout, corvinWith)}, {"Corvin"},
         "Corvin", 0},
        {"a joint save with the taker first", {aldricWith, corvinWithout, Pair(corvinWith, aldricWithout)},
         {"Corvin"}, "Corvin", 0},
        {"the taker's inventory save is kept out as well", {aldricWith, InventorySave("Corvin", Inventory({{12, kSword}}))},
         {"Aldric"}, "Aldric", 1},
        {"a kept-out taker gets it once the giver let go", {aldricWith, corvinWith, aldricWithout, corvinWith},
         {"Corvin"}, "Corvin", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Sql("DELETE FROM vyronline.ItemSerialHolder");
        Sql("UPDATE vyronline.Character SET Inventory = NULL WHERE Name IN ('Aldric', 'Corvin')");
        protocol = std::make_unique<CKestrinProtocol>(peers, settings, tables, serials);
        Open({KS_CONN_CHARACTER, KS_CONN_ACCOUNT});
        const int before = log.Count("it is stored with [Aldric]");
        for (const Bytes& save : c.saves)
            Dispatch(save);
        std::vector<std::string> storing;
        for (const char* name : {"Aldric", "Corvin"})
        {
            const auto serials = Stored(name);
            if (std::find(serials.begin(), serials.end(), kSword) != serials.end())
                storing.push_back(name);
        }
        EXPECT_EQ(storing, c.storing);
        EXPECT_EQ(Holder(kSword), c.holder);
        EXPECT_EQ(log.Count("it is stored with [Aldric]") - before, c.keptOut);
        // What the taker carries besides is stored with him.
        if (std::string(c.what).find("inventory save") == std::string::npos)
        {
            EXPECT_EQ(Holder(kAxe), "Corvin");
        }
    }
    EXPECT_TRUE(log.Has("[ItemSerialHolder] save of [Corvin] keeps out the item at 12 (code 1) serial 320254236426359: "
                        "it is stored with [Aldric]"));
}

TEST_F(SerialHolders, AJointSaveWithACharacterOfAnotherAccountStoresNeither)
{
    Dispatch(Save("test1", "Aldric", Inventory({{12, kSword}})));
    Dispatch(Pair(Save("test1", "Aldric", Inventory({})), Save("test1", "Corvin", Inventory({{12, kSword}}))));
    EXPECT_EQ(Stored("Aldric"), (std::vector<uint64_t>{kSword}));
    EXPECT_EQ(Holder(kSword), "Aldric");
    EXPECT_TRUE(log.Has("[test1] save refused: character [Corvin] belongs to account [test2]"));
    EXPECT_TRUE(log.Has("[Aldric][Corvin] joint save not stored: neither character was written"));
}

TEST_F(SerialHolders, ADeletedHolderLetsGoOfItsItems)
{
    Dispatch(Save("test1", "Brenna", Inventory({{12, kSword}})));
    ASSERT_EQ(Holder(kSword), "Brenna");
    Bytes del = C1Frame(0x05, 38);
    PutText(del, 6, "test1");
    PutText(del, 17, "Brenna");
    ASSERT_EQ(Ask(del, 0x05)[3], 1) << "deleted";
    EXPECT_EQ(Holder(kSword), "");
    Dispatch(Save("test2", "Corvin", Inventory({{12, kSword}})));
    EXPECT_EQ(Holder(kSword), "Corvin");
    EXPECT_EQ(Stored("Corvin"), (std::vector<uint64_t>{kSword}));
}
} // namespace

namespace
{
// The claim is skipped only where the table already says what the save would: a character without rows (read once at
// start-up) that carries no serial, or one whose held serials (read at its load, or left by its last save) are those
// it carries.
TEST_F(SerialHolders, OnlyASaveWhoseSerialsTheTableAlreadyHoldsSkipsTheStatement)
{
    Dispatch(Save("test1", "Aldric", Inventory({{12, kSword}, {20, kSeed}})));
    ItemSerialHolders fresh; // as a Kestrin that has just started
    CQuery& q = protocol->Query(KS_CONN_CHARACTER);
    ASSERT_TRUE(fresh.ReadHolderNames(q));
    struct Case
    {
        const char* name;
        std::map<int, uint64_t> items;
        bool skips;
    };
    const Case beforeLoad[] = {
        {"Corvin", {}, true},
        {"Corvin", {{12, kAxe}}, false},
        {"Aldric", {{12, kSword}, {20, kSeed}}, false}, // holds something, not known what until its load
    };
    const Case afterLoad[] = {
        {"Aldric", {{12, kSword}, {20, kSeed}}, true},
        {"Aldric", {{20, kSeed}}, false},
        {"Aldric", {}, false},
    };
    for (const Case& c : beforeLoad)
    {
        Bytes inventory = Inventory(c.items);
        EXPECT_EQ(fresh.Begin(c.name, inventory.data(), 7584).unchanged, c.skips) << c.name << " " << c.items.size();
    }
    fresh.ReadHeld(q, "Aldric");
    for (const Case& c : afterLoad)
    {
        Bytes inventory = Inventory(c.items);
        EXPECT_EQ(fresh.Begin(c.name, inventory.data(), 7584).unchanged, c.skips) << c.name << " " << c.items.size();
    }
}
} // namespace
