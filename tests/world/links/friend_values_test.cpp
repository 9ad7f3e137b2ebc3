// Friends and friend mail as the world server answers them itself, the mail fee, the cash-shop balances and
// the pet values of a storage answer.
#include "tests/world/protocol/protocol_fixture.h"
#include "world/data/items/item.h"
#include "world/wire/links/account_value_requests.h"
#include "world/handlers/links/account_values.h"
#include "world/handlers/links/friend_answers.h"
#include "world/handlers/links/friend_requests.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/handlers/links/pet_items.h"

namespace
{
class FriendTest : public ProtocolFixture
{
protected:
    // The client's C1 C5 mail: window id 77, the recipient, a text of the given length.
    static Bytes Mail(const char* recipient, int textLength)
    {
        Bytes f(static_cast<size_t>(54 + textLength), 'x');
        std::fill(f.begin(), f.begin() + 54, 0);
        f[0] = 0xC2;
        f[3] = 0xC5;
        f[4] = 77;
        std::memcpy(f.data() + 8, recipient, std::strlen(recipient));
        f[52] = static_cast<uint8_t>(textLength);
        f[53] = static_cast<uint8_t>(textLength >> 8);
        return f;
    }
};
} // namespace

TEST_F(FriendTest, AMailIsRefusedHereForWantOfMoneyOrForItsLength)
{
    struct Case
    {
        const char* what;
        int32_t money;
        int textLength;
        const char* recipient;
        int result; // -1: no answer made here (the mail goes to the service)
    };
    const Case cases[] = {
        {"a full text", 1000, 1000, "Corvin", -1},
        {"one byte too long", 1000, 1001, "Corvin", 0},
        {"no recipient", 5000, 10, "", 0},
        {"999 zen", 999, 10, "Corvin", 7},
    };
    const int user = Playing(kFirstUser, "Aldric");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        sent_.clear();
        gObj[user].Money = c.money;
        const Bytes f = Mail(c.recipient, c.textLength);
        CGFriendMailSend(f.data(), static_cast<int>(f.size()), user);
        const auto answers = SentTo(user, 0xC5);
        if (c.result < 0)
        {
            EXPECT_TRUE(answers.empty());
            continue;
        }
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], (Bytes{0xC1, 0x08, 0xC5, static_cast<uint8_t>(c.result), 77, 0, 0, 0}));
        EXPECT_EQ(gObj[user].Money, c.money) << "a refused mail costs nothing";
    }
}

TEST_F(FriendTest, TheFeeIsTakenWhenTheServiceReportsTheMailSentAndOnlyFromEnoughMoney)
{
    const int user = Playing(kFirstUser, "Aldric");
    Bytes answer = C1Frame(0x70, 24);
    answer[4] = static_cast<uint8_t>(user);
    std::memcpy(answer.data() + 6, "Aldric", 6);
    answer[16] = 1;
    for (auto [before, after] : {std::pair{2500, 1500}, std::pair{900, 900}})
    {
        gObj[user].Money = before;
        QuorinAnsFriendMailSend(answer.data(), static_cast<int>(answer.size()));
        EXPECT_EQ(gObj[user].Money, after);
    }
    std::memcpy(answer.data() + 6, "brovan", 6);
    sent_.clear();
    QuorinAnsFriendMailSend(answer.data(), static_cast<int>(answer.size()));
    EXPECT_TRUE(sent_.empty());
    EXPECT_TRUE(Logged("Pellam Send Mail result : (1)"));
}

TEST_F(FriendTest, AFriendRequestForOnesOwnNameIsAnsweredHere)
{
    const int user = Playing(kFirstUser, "Aldric");
    const Bytes f = C1(0xC1, -1, {'A', 'l', 'd', 'r', 'i', 'c', 0, 0, 0, 0});
    CGFriendAddRequest(f.data(), static_cast<int>(f.size()), user);
    ASSERT_EQ(SentTo(user, 0xC1).size(), 1u);
    EXPECT_EQ(SentTo(user, 0xC1)[0], (Bytes{0xC1, 15, 0xC1, 5, 'A', 'l', 'd', 'r', 'i', 'c', 0, 0, 0, 0, 255}));
    EXPECT_TRUE(Logged("error-L3 : [Aldric] Friend add : Not self"));
}

TEST_F(FriendTest, ASecondListRequestWaitsForTheFirst)
{
    const int user = Playing(kFirstUser, "Aldric");
    CGFriendListRequest(user);
    EXPECT_EQ(gObj[user].FriendListState, 2);
    CGFriendListRequest(user);
    EXPECT_TRUE(Logged("error-L3 : [tester][Aldric] Fennick Online Request "));
}

TEST_F(FriendTest, TheBalancesArriveCutTowardZero)
{
    const int user = Playing(kFirstUser, "Aldric");
    Bytes f = C1Frame(0xD1, 32);
    f[4] = static_cast<uint8_t>(user);
    const float p = 3.99f, c = 12.9f, d = 0.5f;
    std::memcpy(f.data() + 20, &p, 4);
    std::memcpy(f.data() + 24, &c, 4);
    std::memcpy(f.data() + 28, &d, 4);
    DGInGameShopPointRecv(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(gObj[user].lpUserData->QuellP, 3);
    EXPECT_EQ(gObj[user].lpUserData->QuellC, 12);
    EXPECT_EQ(gObj[user].lpUserData->DuziriPoint, 0);
}

TEST_F(FriendTest, PetValuesGoOnlyToTheItemOfTheSameSerialAndAStrangerIsClosed)
{
    const int user = Playing(kFirstUser, "Aldric");
    CItem& bag = gObj[user].pInventory[20];
    bag.m_Code = 13 * 512 + 5;
    bag.m_Serial = 0x55;
    Bytes f(20 + 2 * 32, 0);
    f[0] = 0xC2;
    f[2] = static_cast<uint8_t>(f.size());
    f[3] = 0x56;
    std::memcpy(f.data() + 4, "tester", 6);
    f[16] = static_cast<uint8_t>(user);
    f[19] = 2;
    const uint64_t serials[] = {0x55, 0x66};
    const uint8_t positions[] = {20, 21};
    for (int i = 0; i < 2; ++i)
    {
        uint8_t* e = f.data() + 20 + i * 32;
        e[0] = positions[i];
        std::memcpy(e + 8, &serials[i], 8);
        e[16] = 7;
        const int64_t exp = 1234;
        std::memcpy(e + 24, &exp, 8);
    }
    PetItemInfoRecv(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(bag.m_PetLevel, 7);

    bag.m_Serial = 0x77; // another item now lies there
    f[20 + 16] = 3;
    PetItemInfoRecv(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(bag.m_PetLevel, 7);

    std::memcpy(f.data() + 4, "someone", 7);
    PetItemInfoRecv(f.data(), static_cast<int>(f.size()));
    EXPECT_TRUE(Logged("Request to receive petitem infomation doesn't match the user someone"));
}

// An answer naming an equipped position (below 12) recalculates the character once, whether or not that position
// still holds the pet of the serial; one naming only bag positions does not.
TEST_F(FriendTest, APetAnswerNamingAnEquippedPositionRecalculatesTheCharacterOnce)
{
    const int user = Playing(kFirstUser, "Aldric");
    const auto answer = [user](std::initializer_list<uint8_t> positions) {
        Bytes f(20 + positions.size() * 32, 0);
        f[0] = 0xC2;
        f[2] = static_cast<uint8_t>(f.size());
        f[3] = 0x56;
        std::memcpy(f.data() + 4, "tester", 6);
        f[16] = static_cast<uint8_t>(user);
        f[19] = static_cast<uint8_t>(positions.size());
        size_t at = 20;
        for (const uint8_t position : positions)
        {
            f[at] = position;
            const uint64_t serial = 0x77;
            std::memcpy(f.data() + at + 8, &serial, 8);
            at += 32;
        }
        return f;
    };
    const struct
    {
        const char* what;
        Bytes frame;
        size_t recalculations;
    } cases[] = {
        {"an equipped position whose pet is gone, and a bag position", answer({8, 20}), 1},
        {"bag positions only", answer({20, 21}), 0},
    };
    for (const auto& c : cases)
    {
        sent_.clear();
        PetItemInfoRecv(c.frame.data(), static_cast<int>(c.frame.size()));
        EXPECT_EQ(SentTo(user, 0x26, 0xFE).size(), c.recalculations) << c.what;
    }
}

TEST_F(FriendTest, AListOfMoreFriendsThanTheClientHoldsShowsTheFirstHundredEightyTwo)
{
    const int user = Playing(kFirstUser, "Aldric");
    for (int count : {3, 200})
    {
        sent_.clear();
        const int size = 20 + 11 * count;
        Bytes f(static_cast<size_t>(size), 0);
        f[0] = 0xC2;
        f[1] = static_cast<uint8_t>(size >> 8);
        f[2] = static_cast<uint8_t>(size);
        f[3] = 0x60;
        f[4] = static_cast<uint8_t>(user);
        std::memcpy(f.data() + 6, "Aldric", 6);
        f[16] = static_cast<uint8_t>(count);
        f[18] = 255;
        QuorinAnsFriendList(f.data(), size);
        const auto lists = SentTo(user, 0xC0);
        ASSERT_EQ(lists.size(), 1u);
        const int shown = std::min(count, 182);
        EXPECT_EQ(lists[0].size(), static_cast<size_t>(11 * shown + 7));
        EXPECT_EQ(lists[0][6], shown);
        EXPECT_EQ(gObj[user].lpUserData->ListedServerCode, -1);
    }
}

TEST_F(FriendTest, ValueRequestsForAnIndexOutsideTheUsersSendNothingAndReadNothing)
{
    for (int index : {-1, 0, kTotal, 40000})
    {
        GDReqAddCoin(index, 0, 0.5f);
        GDReqSetExpansion(index, 2, 1);
        GDReqSetExtClass(index, 1);
        GDReqSetSecurityCode(index, 1234);
        DGInGameShopPointRecv(C1Frame(0xD1, 32).data(), 32);
    }
    EXPECT_TRUE(sent_.empty());
}
