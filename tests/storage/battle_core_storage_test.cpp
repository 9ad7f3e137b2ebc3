// The cross-server battlefield in the storage service: registration, copies and their real names,
// cancellation with the battlefield account's slot, rewards owed and taken, pets copied.
#include "ks_storage_fixture.h"

namespace
{
struct BattleCoreStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_BATTLE_CORE});
        Sql("INSERT INTO vyronline.Character (Name, AccountID) VALUES ('Tess', 'acc1')");
    }

    static Bytes Sub(uint8_t sub, int size)
    {
        Bytes f = C1Frame(0xF3, size);
        f[3] = sub;
        return f;
    }
    Bytes Join(const std::string& name = "Tess")
    {
        Bytes f = Sub(0x02, 49);
        PutText(f, 4, "acc1");
        PutText(f, 15, name);
        PutText(f, 26, name);
        PutLe<int32_t>(f, 40, 61);
        PutLe<uint16_t>(f, 44, 2);
        f[46] = 1;
        f[47] = 5;
        f[48] = 17;
        return Ask(f, 0xF3);
    }
    Bytes Check()
    {
        Bytes f = Sub(0x01, 41);
        PutLe<int32_t>(f, 4, 61);
        PutText(f, 8, "acc1");
        PutText(f, 19, "Tess");
        PutLe<int32_t>(f, 32, 2);
        f[40] = 1;
        return Ask(f, 0xF3);
    }
    Bytes Copy(uint8_t promotion = 0)
    {
        Bytes f = Sub(0x03, 33);
        PutLe<int32_t>(f, 4, 61);
        PutText(f, 8, "acc1");
        PutText(f, 19, "Tess");
        PutLe<uint16_t>(f, 30, 2);
        f[32] = promotion;
        return Ask(f, 0xF3);
    }
    Bytes Cancel()
    {
        Bytes f = Sub(0x07, 34);
        PutText(f, 4, "acc1");
        PutText(f, 15, "Tess");
        PutLe<int32_t>(f, 28, 61);
        PutLe<uint16_t>(f, 32, 2);
        return Ask(f, 0xF3);
    }
    Bytes Rewards(uint8_t kind)
    {
        Bytes f = Sub(0x06, 35);
        PutLe<int32_t>(f, 4, 61);
        PutLe<int32_t>(f, 8, 2);
        f[12] = kind;
        PutText(f, 13, "acc1");
        PutText(f, 24, "Tess");
        return Ask(f, 0xF3);
    }
    static Bytes Answer(uint8_t sub, int size, uint8_t result, uint8_t second = 0, int16_t value = 0)
    {
        Bytes a = Sub(sub, size);
        PutLe<int32_t>(a, 4, 61);
        a[8] = result;
        a[9] = second;
        PutLe<int16_t>(a, 10, value);
        return a;
    }
};

TEST_F(BattleCoreStorage, ARegistrationIsAnsweredAndFoundAgain)
{
    Bytes unregistered = Sub(0x01, 16);
    PutLe<int32_t>(unregistered, 4, 61);
    unregistered[12] = 1;
    EXPECT_EQ(Check(), unregistered);

    EXPECT_EQ(Join(), Answer(0x02, 12, 1));
    Bytes registered = unregistered;
    registered[8] = 1;
    registered[9] = 1;
    registered[10] = 5;
    registered[11] = 17;
    EXPECT_EQ(Check(), registered);
}

TEST_F(BattleCoreStorage, ACopyIsNamedBackAndItsCancelClearsTheBattlefieldSlot)
{
    EXPECT_EQ(Copy(), Answer(0x03, 12, 0)) << "nothing to copy without a registration";
    Join();
    EXPECT_EQ(Copy(1), Answer(0x03, 12, 1));
    EXPECT_EQ(Sql("SELECT coalesce(GameID1, '-') FROM battlecore.AccountCharacter WHERE Id = 'acc1'"), "Tess");

    Bytes ask = Sub(0x08, 13);
    PutLe<int32_t>(ask, 4, 61);
    PutText(ask, 8, "Tess");
    Bytes real = Sub(0x08, 40);
    PutLe<int32_t>(real, 4, 61);
    PutText(real, 8, "Tess");
    PutText(real, 19, "Tess");
    PutLe<int32_t>(real, 32, 40);
    EXPECT_EQ(Ask(ask, 0xF3), real);

    EXPECT_EQ(Cancel(), Answer(0x07, 12, 1, 1));
    EXPECT_EQ(Sql("SELECT coalesce(GameID1, '-') FROM battlecore.AccountCharacter WHERE Id = 'acc1'"), "-");
    EXPECT_EQ(GetLe<int32_t>(Ask(ask, 0xF3), 32), -1) << "the copy is gone";

    Bytes again = Join();
    EXPECT_EQ(again[8], 3) << "a cancellation less than a day old";
    EXPECT_GT(GetLe<int16_t>(again, 10), 32000);
    EXPECT_EQ(Cancel(), Answer(0x07, 12, 0, 0));
}

TEST_F(BattleCoreStorage, ACancelWhoseCopyIsInNoSlotStillAnswersDone)
{
    Join();
    Copy();
    Sql("UPDATE battlecore.AccountCharacter SET GameID1 = 'Other'");
    EXPECT_EQ(Cancel(), Answer(0x07, 12, 1, 1));
    EXPECT_EQ(Sql("SELECT GameID1 FROM battlecore.AccountCharacter"), "Other");
}

TEST_F(BattleCoreStorage, ACancelThatFailsHalfWayKeepsTheRegistration)
{
    Join();
    Copy();
    Sql("DROP FUNCTION vyronline.Zolt_BattleCore_DeleteCharacter");
    EXPECT_EQ(Cancel(), Answer(0x07, 12, 255, 255));
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Zolt_BattleCore_Join"), "1");
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Zolt_BattleCore_Cancel"), "0");
}

TEST_F(BattleCoreStorage, RewardsWrittenByTheBattlefieldAreOwedUntilTaken)
{
    Join();
    Copy();
    auto reward = [this](uint8_t head, uint8_t sub, uint8_t tournament, uint8_t type) {
        Bytes f = C1Frame(head, 17);
        f[3] = sub;
        PutText(f, 4, "Tess");
        f[15] = tournament;
        f[16] = type;
        Dispatch(f);
    };
    reward(0xF9, 0xB0, 1, 0);
    reward(0xF9, 0xB0, 1, 1);
    reward(0xF9, 0xB0, 3, 1);
    reward(0xF9, 0xB0, 2, 7); // an unknown reward type does not count
    reward(0xFD, 0x08, 2, 0);
    Bytes cc = C1Frame(0xF9, 16);
    cc[3] = 0x02;
    PutText(cc, 4, "Tess");
    cc[15] = 1;
    Dispatch(cc);

    Bytes ccf = Sub(0x06, 20);
    PutLe<int32_t>(ccf, 4, 61);
    ccf[8] = 1;
    ccf[9] = 1;
    ccf[10] = 1;  // stage 1
    ccf[12] = 1;  // stage 3
    ccf[13] = 1;  // stage 1, type 0
    ccf[14] = 1;  // stage 1, type 1
    ccf[18] = 1;  // stage 3, type 1
    EXPECT_EQ(Rewards(1), ccf);
    EXPECT_EQ(Slice(Rewards(2), 8, 12), (Bytes{2, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Slice(Rewards(3), 8, 12), (Bytes{3, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    Bytes none = Sub(0x06, 20);
    PutLe<int32_t>(none, 4, 61);
    none[8] = 4;
    EXPECT_EQ(Rewards(4), none);

    Bytes taken = Sub(0x05, 36);
    PutLe<int32_t>(taken, 4, 61);
    PutLe<int32_t>(taken, 8, 2);
    PutText(taken, 12, "acc1");
    PutText(taken, 23, "Tess");
    taken[35] = 1;
    EXPECT_EQ(Ask(taken, 0xF3), Answer(0x05, 12, 1));
    EXPECT_EQ(Rewards(1)[9], 0);
    taken[35] = 9;
    EXPECT_EQ(Ask(taken, 0xF3), Answer(0x05, 12, 0)) << "an unknown kind runs nothing";
}

TEST_F(BattleCoreStorage, RewardRowsCountUpToTheFirstThatIsNoResult)
{
    Sql("CREATE OR REPLACE FUNCTION vyronline.Zolt_BattleCore_GetCCFReward(p_account varchar, p_name varchar, "
        "p_group integer) "
        "RETURNS TABLE (\"Result\" integer, \"RewardGain\" integer, \"RewardType\" integer, \"Stage\" integer) "
        "LANGUAGE sql AS $$ VALUES (1, 0, 0, 1), (0, 0, 0, 2), (1, 0, 1, 3) $$");
    EXPECT_EQ(Slice(Rewards(1), 9, 10), (Bytes{1, 1, 0, 0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(BattleCoreStorage, PetsOfACopyAreCopiedTogether)
{
    Sql("INSERT INTO vyronline.T_PetItem_Info (ItemSerial, Pet_Level, Pet_Exp) VALUES (900, 7, 1234)");
    auto pets = [this](std::initializer_list<int64_t> serials, int claimed) {
        Bytes f = C2Frame(0xF4, static_cast<int>(32 + 16 * serials.size()));
        PutText(f, 4, "acc1");
        f[20] = static_cast<uint8_t>(claimed);
        PutLe<int32_t>(f, 28, 2);
        size_t at = 32;
        for (int64_t s : serials)
        {
            f[at] = 5;
            PutLe<int64_t>(f, at + 8, s);
            at += 16;
        }
        Dispatch(f);
    };
    pets({900, 901}, 3);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.Zolt_BattleCore_PetItemInfo"), "0");
    EXPECT_EQ(log.Count("error-L2"), 1);
    pets({900, 901}, 2);
    EXPECT_EQ(Sql("SELECT string_agg(ItemSerial || ':' || ServerGroup || ':' || Pet_Level || ':' || Pet_Exp, ',' "
                  "ORDER BY ItemSerial) FROM vyronline.Zolt_BattleCore_PetItemInfo"),
              "900:2:7:1234,901:2:1:0");
}
}
