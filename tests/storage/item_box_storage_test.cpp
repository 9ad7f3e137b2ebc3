// The companion and event inventories: a first load makes the row with an empty box, a save is loaded
// back byte for byte, positions the stored value does not cover stay empty.
#include "ks_storage_fixture.h"

namespace
{
struct Box
{
    uint8_t loadHead;
    uint8_t saveHead;
    int size;
    std::string table;
    std::string column;
};

const Box kPexi{0xF1, 0xF2, 3264, "PetWarehouse", "Items"};
const Box kEvent{0xE6, 0xE7, 1024, "T_Event_Inventory", "Inventory"};

struct ItemBoxStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_PEXI_INVENTORY, KS_CONN_EVENT_INVENTORY});
    }

    Bytes Load(const Box& box, const std::string& name = "Tess")
    {
        Bytes f = C1Frame(box.loadHead, 28);
        PutText(f, 3, "acc1");
        PutText(f, 14, name);
        PutLe<int16_t>(f, 26, 0x1234);
        return Ask(f, box.loadHead);
    }
    void Save(const Box& box, const Bytes& items, const std::string& name = "Tess", int cut = 0)
    {
        Bytes f = C2Frame(box.saveHead, 26 + box.size - cut);
        PutText(f, 4, "acc1");
        PutText(f, 15, name);
        std::memcpy(f.data() + 26, items.data(), static_cast<size_t>(box.size - cut));
        Dispatch(f);
    }
    // The load answer: the box, then (companion only) SubEquip, then the object index.
    static Bytes Answer(const Box& box, const Bytes& items, uint8_t subEquip)
    {
        Bytes a = C2Frame(box.loadHead, box.size + (box.loadHead == 0xF1 ? 8 : 6));
        std::memcpy(a.data() + 4, items.data(), items.size());
        if (box.loadHead == 0xF1)
            a[3268] = subEquip;
        PutLe<int16_t>(a, a.size() - 2, 0x1234);
        return a;
    }
};

TEST_F(ItemBoxStorage, AFirstLoadMakesTheRowWithAnEmptyBox)
{
    for (const Box& box : {kPexi, kEvent})
    {
        const Bytes empty(static_cast<size_t>(box.size), 0xFF);
        EXPECT_EQ(Load(box), Answer(box, empty, 0)) << box.table;
        EXPECT_EQ(Sql("SELECT length(" + box.column + ") || ':' || get_byte(" + box.column + ", 0) FROM vyronline." +
                      box.table + " WHERE Name = 'Tess' AND AccountID = 'acc1'"),
                  std::to_string(box.size) + ":255");
    }
    EXPECT_EQ(Sql("SELECT DbVersion || ',' || SubEquip FROM vyronline.PetWarehouse"), "3,0");
}

TEST_F(ItemBoxStorage, ASavedBoxLoadsBackByteForByte)
{
    for (const Box& box : {kPexi, kEvent})
    {
        Load(box);
        const Bytes items = Pattern(static_cast<size_t>(box.size), box.saveHead);
        Save(box, items);
        EXPECT_EQ(Load(box), Answer(box, items, 0)) << box.table;
    }
    Sql("UPDATE vyronline.PetWarehouse SET SubEquip = 1");
    EXPECT_EQ(Load(kPexi)[3268], 1);
}

TEST_F(ItemBoxStorage, ASaveWithoutARowChangesNothing)
{
    for (const Box& box : {kPexi, kEvent})
    {
        Save(box, Pattern(static_cast<size_t>(box.size), 1), "Nobody");
        EXPECT_EQ(Sql("SELECT count(*) FROM vyronline." + box.table), "0") << box.table;
    }
}

TEST_F(ItemBoxStorage, PositionsAShortOrNullValueDoesNotCoverStayEmpty)
{
    for (const Box& box : {kPexi, kEvent})
    {
        Load(box);
        Sql("UPDATE vyronline." + box.table + " SET " + box.column + " = decode('" + std::string(64, 'a') +
            "', 'hex')");
        Bytes expected(static_cast<size_t>(box.size), 0xFF);
        std::fill(expected.begin(), expected.begin() + 32, 0xAA);
        EXPECT_EQ(Load(box), Answer(box, expected, 0)) << box.table;
        Sql("UPDATE vyronline." + box.table + " SET " + box.column + " = NULL");
        EXPECT_EQ(Load(box), Answer(box, Bytes(static_cast<size_t>(box.size), 0xFF), 0)) << box.table;
    }
}

TEST_F(ItemBoxStorage, AShortSaveIsRefusedAndWritesNothing)
{
    for (const Box& box : {kPexi, kEvent})
    {
        Load(box);
        Save(box, Pattern(static_cast<size_t>(box.size), 9), "Tess", 1);
        EXPECT_EQ(Sql("SELECT get_byte(" + box.column + ", 0) FROM vyronline." + box.table), "255") << box.table;
    }
    EXPECT_EQ(log.Count("error-L2"), 2);
}
}
