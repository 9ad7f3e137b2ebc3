// The card game: a game started with its cards, updated card by card, loaded back, deleted and logged.
#include "ks_storage_fixture.h"

namespace
{
struct CardGameStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_CARD_GAME});
    }

    static Bytes Frame(uint8_t sub, int size)
    {
        Bytes f = C1Frame(0xE8, size);
        f[3] = sub;
        PutText(f, 4, "acc1");
        PutText(f, 15, "Tess");
        return f;
    }
    // Card i: colour i % 3, number i % 8 + 1, position i, sequence i, status 0.
    static Bytes CardBytes(int i) { return {uint8_t(i % 3), uint8_t(i % 8 + 1), uint8_t(i), uint8_t(i), 0}; }
    void Start(uint8_t special, uint8_t gameType = 2)
    {
        const int cards = 24 + special;
        Bytes f = Frame(0x01, 30 + 5 * cards);
        f[28] = gameType;
        f[29] = special;
        for (int i = 0; i < cards; ++i)
        {
            Bytes c = CardBytes(i);
            std::memcpy(f.data() + 30 + 5 * i, c.data(), 5);
        }
        Dispatch(f);
    }
    Bytes Load()
    {
        Bytes f = Frame(0x00, 28);
        PutLe<int16_t>(f, 26, 0x0A0B);
        return Ask(f, 0xE8);
    }
    // (sequence, position, status) of every stored card in sequence order.
    std::string Cards()
    {
        return Sql("SELECT string_agg(Sequence || ':' || Position || ':' || Status, ',' ORDER BY Sequence) FROM "
                   "vyronline.T_VyrRummyCard");
    }
};

TEST_F(CardGameStorage, ACharacterWithoutAGameGetsUnusedCards)
{
    Bytes expected(146, 0xFF);
    Bytes head = {0xC1, 146, 0xE8, 0x00, 0x0B, 0x0A, 0, 0, 0, 0, 0};
    std::copy(head.begin(), head.end(), expected.begin());
    EXPECT_EQ(Load(), expected);
}

TEST_F(CardGameStorage, AStartedGameLoadsBackWithItsCards)
{
    Start(3);
    Bytes expected = C1Frame(0xE8, 146);
    expected[3] = 0x00;
    PutLe<int16_t>(expected, 4, 0x0A0B);
    expected[8] = 1;
    expected[9] = 2;
    expected[10] = 3;
    for (int i = 0; i < 27; ++i)
    {
        Bytes c = CardBytes(i);
        // The answer's card record: colour, number, position, sequence, status.
        std::memcpy(expected.data() + 11 + 5 * i, c.data(), 5);
    }
    EXPECT_EQ(Load(), expected);

    Dispatch(Frame(0x04, 26));
    EXPECT_EQ(Load()[8], 0);
    Start(0);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_VyrRummyCard"), "24");
}

TEST_F(CardGameStorage, UpdatesWriteThreeOrFourCardsAndTheSingleSteps)
{
    Start(0);
    auto update = [this](uint8_t flag) {
        Bytes f = Frame(0x02, 31 + 12);
        PutLe<int16_t>(f, 26, 250);
        f[28] = 2;
        f[29] = 0;
        f[30] = flag;
        for (int i = 0; i < 4; ++i)
        {
            f[static_cast<size_t>(31 + 3 * i)] = static_cast<uint8_t>(i);     // sequence
            f[static_cast<size_t>(32 + 3 * i)] = static_cast<uint8_t>(20 + i); // position
            f[static_cast<size_t>(33 + 3 * i)] = static_cast<uint8_t>(flag + 1);
        }
        Dispatch(f);
    };
    update(2);
    EXPECT_EQ(Cards().substr(0, 33), "0:20:3,1:21:3,2:22:3,3:3:0,4:4:0,");
    update(1);
    EXPECT_EQ(Cards().substr(0, 34), "0:20:2,1:21:2,2:22:2,3:23:2,4:4:0,");
    EXPECT_EQ(GetLe<int16_t>(Load(), 6), 250);

    Bytes single = Frame(0x03, 29);
    single[26] = 4;
    single[27] = 7; // status
    single[28] = 9; // position
    Dispatch(single);
    Bytes moved = Frame(0x05, 29);
    moved[26] = 5;
    moved[27] = 8; // position, at most 9
    moved[28] = 1; // status
    Dispatch(moved);
    moved[26] = 6;
    moved[27] = 10;
    Dispatch(moved);
    EXPECT_EQ(Cards().substr(0, 41), "0:20:2,1:21:2,2:22:2,3:23:2,4:9:7,5:8:1,6");
    EXPECT_EQ(Cards().substr(41, 6), ":6:0,7");

    Bytes score = Frame(0x07, 28);
    PutLe<uint16_t>(score, 26, 1234);
    Dispatch(score);
    EXPECT_EQ(Sql("SELECT AccountID || ':' || Name || ':' || Score FROM vyronline.T_VyrRummyLog"), "acc1:Tess:1234");
}

TEST_F(CardGameStorage, AStartIsStoredWholeOrNotAtAll)
{
    FailWrites("T_VyrRummyCard", "INSERT", "NEW.Sequence = 5");
    Start(1);
    AllowWrites("T_VyrRummyCard");
    EXPECT_EQ(Sql("SELECT (SELECT count(*) FROM vyronline.T_VyrRummyCard) + (SELECT count(*) FROM "
                  "vyronline.T_VyrRummyInfo)"),
              "0");
    Start(4); // more than 27 cards
    Bytes shortStart = Frame(0x01, 30 + 5 * 23);
    Dispatch(shortStart);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_VyrRummyInfo"), "0");
    EXPECT_EQ(log.Count("error-L2"), 2);
}
}
