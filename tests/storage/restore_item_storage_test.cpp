// Restorable items (the buy-back list, saved with the character and loaded back with its version) and
// the reward storage (items added, listed, checked and deleted).
#include "ks_storage_fixture.h"

namespace
{
constexpr int kList = 230; // five records of 46 bytes

Bytes ClearedList()
{
    Bytes list(kList, 0);
    for (int i = 0; i < 5; ++i)
        std::fill(list.begin() + i * 46 + 14, list.begin() + i * 46 + 46, 0xFF);
    return list;
}

struct RestoreItemStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_RESTORE_ITEM, KS_CONN_REWARD_STORAGE});
    }

    static Bytes RestoreFrame(uint8_t sub, int size)
    {
        Bytes f = C2Frame(0x6F, size);
        f[4] = sub;
        PutLe<int32_t>(f, 8, 44);
        PutText(f, 12, "acc1");
        PutText(f, 23, "Tess");
        return f;
    }
    void SaveList(const Bytes& list, int cut = 0)
    {
        Bytes f = RestoreFrame(0x00, 34 + kList - cut);
        std::memcpy(f.data() + 34, list.data(), static_cast<size_t>(kList - cut));
        Dispatch(f);
    }
    Bytes LoadList() { return Ask(RestoreFrame(0x01, 36), 0x6F); }
    static Bytes ListAnswer(uint8_t result, const Bytes& list, uint8_t version)
    {
        Bytes a = C2Frame(0x6F, 13 + kList + 1);
        a[4] = 0x00;
        PutLe<int32_t>(a, 8, 44);
        a[12] = result;
        std::memcpy(a.data() + 13, list.data(), kList);
        a[13 + kList] = version;
        return a;
    }

    static Bytes RewardFrame(uint8_t sub, int size)
    {
        Bytes f = C1Frame(0x4F, size);
        f[3] = sub;
        PutLe<int32_t>(f, 4, 45);
        PutText(f, 8, "acc1");
        PutText(f, 19, "Tess");
        return f;
    }
    static Bytes Item(uint16_t code)
    {
        Bytes i(40, 0);
        i[0] = 2;  // storage type
        i[1] = 5;  // source
        i[2] = 77; // ignored
        PutLe<uint16_t>(i, 4, code);
        i[6] = 9;
        i[7] = 255;
        for (int k = 8; k <= 14; ++k)
            i[static_cast<size_t>(k)] = static_cast<uint8_t>(k);
        PutLe<uint16_t>(i, 16, 300);
        i[18] = 4;
        PutLe<int32_t>(i, 20, 12345); // ignored
        PutLe<int64_t>(i, 24, 1700000000);
        PutLe<int64_t>(i, 32, 0);
        return i;
    }
    Bytes Add(uint16_t code)
    {
        Bytes f = RewardFrame(0x01, 72);
        Bytes i = Item(code);
        std::memcpy(f.data() + 32, i.data(), 40);
        return Ask(f, 0x4F);
    }
    Bytes Check(uint16_t code, uint32_t guid, int32_t auth)
    {
        Bytes f = RewardFrame(0x02, 40);
        PutLe<uint16_t>(f, 30, code);
        PutLe<uint32_t>(f, 32, guid);
        PutLe<int32_t>(f, 36, auth);
        return Ask(f, 0x4F);
    }
};

TEST_F(RestoreItemStorage, ARestoreListIsAnsweredWithItsVersionOrTheMissingRow)
{
    EXPECT_EQ(LoadList(), ListAnswer(5, ClearedList(), 255)) << "no list and no version row";
    EXPECT_TRUE(log.Has("error-L3 : [RestoreItem] - SelectRestoreItem #5 [acc1][Tess] restore_item_storage.cpp"));

    const Bytes list = Pattern(kList, 11);
    SaveList(list);
    EXPECT_EQ(LoadList(), ListAnswer(0, list, 3));
    EXPECT_EQ(Sql("SELECT length(Inventory) || ':' || DbVersion FROM vyronline.T_RestoreItem_Inventory"), "230:3");

    Sql("UPDATE vyronline.T_RestoreItem_Inventory SET Inventory = NULL");
    EXPECT_EQ(LoadList(), ListAnswer(0, ClearedList(), 3)) << "a missing list is five cleared records";

    Sql("DROP FUNCTION vyronline.YX_GetLoadRestoreInventory");
    EXPECT_EQ(LoadList()[12], 1);
    EXPECT_TRUE(log.Has("SelectRestoreItem #1 [acc1][Tess]"));
}

TEST_F(RestoreItemStorage, AShortRestoreSaveIsRefusedAndStoresNothing)
{
    SaveList(Pattern(kList, 3), 80); // a list of 150 bytes
    EXPECT_EQ(log.Count("error-L2"), 1);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_RestoreItem_Inventory"), "0");
}

TEST_F(RestoreItemStorage, RewardItemsAreAddedListedCheckedAndDeleted)
{
    Bytes list = Ask(RewardFrame(0x00, 30), 0x4F);
    Bytes empty = C2Frame(0x4F, 36);
    empty[4] = 0x00;
    PutLe<int32_t>(empty, 8, 45);
    PutText(empty, 12, "acc1");
    PutText(empty, 23, "Tess");
    EXPECT_EQ(list, empty);

    Bytes added = Add(7422);
    ASSERT_EQ(added.size(), 72u);
    const int32_t auth = GetLe<int32_t>(added, 32 + 20);
    Bytes expected = RewardFrame(0x01, 72);
    Bytes item = Item(7422);
    item[2] = 0; // the storage's first number
    PutLe<int32_t>(item, 20, auth);
    std::memcpy(expected.data() + 32, item.data(), 40);
    EXPECT_EQ(added, expected);
    EXPECT_EQ(Add(7424)[32 + 2], 1);

    list = Ask(RewardFrame(0x00, 30), 0x4F);
    ASSERT_EQ(list.size(), 36u + 80);
    EXPECT_EQ(list[35], 2);
    EXPECT_EQ(Slice(list, 36, 40), item);

    Bytes ok = RewardFrame(0x02, 44);
    PutLe<uint16_t>(ok, 32, 7422);
    PutLe<uint32_t>(ok, 36, 0);
    PutLe<int32_t>(ok, 40, auth);
    EXPECT_EQ(Check(7422, 0, auth), ok);
    EXPECT_EQ(Check(7422, 0, auth + 1)[30], 1);

    Bytes del = C1Frame(0x4F, 36);
    del[3] = 0x03;
    PutLe<uint16_t>(del, 26, 7422);
    PutLe<uint32_t>(del, 28, 0);
    PutLe<int32_t>(del, 32, auth);
    Dispatch(del);
    EXPECT_EQ(Check(7422, 0, auth)[30], 1);
    EXPECT_EQ(Ask(RewardFrame(0x00, 30), 0x4F)[35], 1);
}

TEST_F(RestoreItemStorage, ARewardStorageThatFailsSaysSo)
{
    Sql("DROP FUNCTION vyronline.Zolt_VuziruvCase_AddItem");
    Sql("CREATE FUNCTION vyronline.Zolt_VuziruvCase_AddItem(p_account varchar, p_name varchar, "
        "p_storage_type integer, p_source integer, p_item integer, p_level integer, p_durability integer, "
        "p_op1 integer, p_op2 integer, p_op3 integer, p_excellent integer, p_set integer, p_sockets integer, "
        "p_attribute integer, p_evo_type integer, p_evo_index integer, p_receive bigint, p_expire bigint) "
        "RETURNS TABLE (\"Other\" integer) LANGUAGE sql AS $$ SELECT 1 $$");
    Bytes added = Add(7422);
    EXPECT_EQ(added[30], 1);
    EXPECT_EQ(added[32 + 2], 255);
    EXPECT_EQ(GetLe<int32_t>(added, 32 + 20), -1);
    Sql("DROP FUNCTION vyronline.Zolt_VuziruvCase_GetItemList");
    Bytes list = Ask(RewardFrame(0x00, 30), 0x4F);
    EXPECT_EQ(list[34], 1);
    EXPECT_EQ(list[35], 0);
}
}
