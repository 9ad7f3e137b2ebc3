// The chat block list of a character: entries in their slots, removal, and the battlefield storage.
#include "ks_storage_fixture.h"

namespace
{
struct ChatBlockStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({45});
    }
    void Change(uint8_t sub, int8_t slotNum, const std::string& blocked)
    {
        Bytes f = C1Frame(0x6E, 32);
        f[3] = sub;
        PutText(f, 8, "Tess");
        f[20] = static_cast<uint8_t>(slotNum);
        PutText(f, 21, blocked);
        Dispatch(f);
    }
    Bytes List()
    {
        Bytes f = C1Frame(0x6E, 19);
        PutLe<int32_t>(f, 4, 0x01020304);
        PutText(f, 8, "Tess");
        return Ask(f, 0x6E);
    }
};

TEST_F(ChatBlockStorage, BlockedNamesStandInTheirSlots)
{
    Bytes empty = List();
    ASSERT_EQ(empty.size(), 284u);
    EXPECT_EQ(Slice(empty, 0, 24), (Bytes{0xC2, 0x01, 0x1C, 0x6E, 0, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          0, 0, 0}));
    EXPECT_EQ(Slice(empty, 24, 260), Bytes(260, 0));

    Change(0x01, 3, "Ann");
    Change(0x01, 7, "Bram");
    Change(0x01, 9, "Cora");
    Change(0x02, 0, "Cora");
    Bytes list = List();
    EXPECT_EQ(list[23], 2);
    for (int slotNum = 0; slotNum < 20; ++slotNum)
    {
        Bytes entry = Slice(list, 24 + 13 * static_cast<size_t>(slotNum), 13);
        if (slotNum == 3 || slotNum == 7)
        {
            EXPECT_EQ(entry[0], 1) << slotNum;
            EXPECT_EQ(entry[1], slotNum);
            EXPECT_EQ(GetText(entry, 2, 11), slotNum == 3 ? "Ann" : "Bram");
        }
        else
            EXPECT_EQ(entry, Bytes(13, 0)) << slotNum;
    }
}

TEST_F(ChatBlockStorage, TheBattlefieldStorageIgnoresTheList)
{
    settings.KSBattleCore = 1;
    Change(0x01, 3, "Ann");
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_ChattingBlockUser"), "0");
}
}
