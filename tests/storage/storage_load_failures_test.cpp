// A load whose read fails is answered as a failure, never as an empty box: the companion and event inventories,
// the warehouse and the character list get the short load-failed frame, the character load its result 0, the
// period-item list an end marked as failed. Each read is made to fail by taking away what it reads, with a stored
// box in place that an empty answer would let the world server overwrite.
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

struct StorageLoadFailures : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_PEXI_INVENTORY, KS_CONN_EVENT_INVENTORY, KS_CONN_WAREHOUSE, KS_CONN_CHARACTER, KS_CONN_ACCOUNT,
              KS_CONN_OPTION_DATA, KS_CONN_PERIOD});
        const std::string items = "decode(repeat('01', 64), 'hex')";
        Sql("INSERT INTO vyronline.PetWarehouse (AccountID, Name, Items) VALUES ('test1', 'Aldric', " + items + ")");
        Sql("INSERT INTO vyronline.T_Event_Inventory (AccountID, Name, Inventory) VALUES ('test1', 'Aldric', " + items +
            ")");
        Sql("INSERT INTO vyronline.warehouse (AccountID, Money, Items) VALUES ('test1', 500, " + items + ")");
    }
};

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
    };
    const auto loadFailed = [](uint8_t head) {
        return [head](const Bytes& a) { EXPECT_EQ(a, LoadFailed(head)); };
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
         }},
        {"period-item list",
         "ALTER FUNCTION vyronline.Zolt_PeriodItemSelectEx(integer, varchar) RENAME TO Zolt_PeriodItemSelectEx_gone",
         "ALTER FUNCTION vyronline.Zolt_PeriodItemSelectEx_gone(integer, varchar) RENAME TO Zolt_PeriodItemSelectEx",
         PeriodList(), 0xD0, [](const Bytes& a) {
             ASSERT_EQ(a.size(), 12u) << "the list's end";
             EXPECT_EQ(a[3], 0x04);
             EXPECT_EQ(a[6], 1) << "marked as failed";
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
        EXPECT_NE(again, LoadFailed(c.answerHead));
        if (c.answerHead == 0x06)
        {
            EXPECT_EQ(again[4], 1);
        }
        if (c.answerHead == 0xD0)
        {
            EXPECT_EQ(again[6], 0);
        }
    }
    std::string stored;
    for (int i = 0; i < 64; ++i)
        stored += "01";
    for (const char* read : {"SELECT encode(Items, 'hex') FROM vyronline.PetWarehouse WHERE Name = 'Aldric'",
                             "SELECT encode(Items, 'hex') FROM vyronline.warehouse WHERE AccountID = 'test1'"})
        EXPECT_EQ(Sql(read), stored) << "the stored box is as it was: " << read;
}
} // namespace
