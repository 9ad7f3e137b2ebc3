// The older events kept at the storage service: the chip, lotto and transfer requests a client sends (what
// reaches the storage link, what is answered at once) and the storage answers of the relay, byte for byte.
#include "tests/world/protocol/ground_items_fixture.h"
#include "world/handlers/links/legacy_event_relay.h"
#include "world/data/user_data.h"
#include "world/handlers/client/event_chip_requests.h"

#include <cstring>

using namespace groundtest;

namespace
{
constexpr int kChip = ItemCode(14, 21);
constexpr int kStorageLink = 0;

constexpr const char* kChipItems = R"(<?xml version="1.0" encoding="utf-8"?>
<ItemList>
  <Section Index="14">
    <Item Index="21" Width="1" Height="1" Serial="1" Drop="1" Name="Event Chip" Durability="1" Dump="1"/>
  </Section>
</ItemList>
)";

class LegacyEventRelayTest : public GroundItemsTest
{
protected:
    static constexpr int kBag = INVENTORY_BAG_START;

    void SetUp() override
    {
        GroundItemsTest::SetUp();
        ASSERT_EQ(1, OpenItemScript(dir_.Write("Items/ChipItems.xml", kChipItems)));
    }

    void Chips(int count, int level = 0)
    {
        for (int k = 0; k < count; ++k)
            Carry(Make(kChip, level, 0xA00 + static_cast<uint64_t>(k)), kBag + k);
    }
    int ChipsLeft() const
    {
        int n = 0;
        for (int position = 0; position < INVENTORY_SIZE; ++position)
            n += gObj[kUser].pInventory[position].m_Code == kChip ? 1 : 0;
        return n;
    }
    void Client(void (*handler)(const uint8_t*, int, int), Bytes request)
    {
        sent_.clear();
        handler(request.data(), static_cast<int>(request.size()), kUser);
    }
    // A BE answer of the size the relay reads, the user's index at 4.
    Bytes Answer(uint8_t sub, int size)
    {
        Bytes frame(static_cast<size_t>(size), 0);
        frame[0] = 0xC1;
        frame[1] = static_cast<uint8_t>(size);
        frame[2] = 0xBE;
        frame[3] = sub;
        const int32_t index = kUser;
        std::memcpy(frame.data() + 4, &index, sizeof(index));
        return frame;
    }
    void Relay(const Bytes& frame)
    {
        sent_.clear();
        KsEventRelayCore(frame[3], frame.data(), static_cast<int>(frame.size()));
    }
};

TEST_F(LegacyEventRelayTest, ASecondChipRegistrationWaitsForTheFirstAnswer)
{
    Chips(2);
    Client(CGEventChipRegisterRecv, {0xC1, 5, 0x95, 0, 0});
    EXPECT_EQ(Relayed(kStorageLink, 0xBE, 0x02).size(), 1u);
    EXPECT_TRUE(SentTo(kUser, 0x95).empty());

    Client(CGEventChipRegisterRecv, {0xC1, 5, 0x95, 0, 1});
    EXPECT_EQ(SentTo(kUser, 0x95), std::vector<Bytes>({{0xC1, 0x08, 0x95, 0, 0xFF, 0xFF, 0xFF, 0xFF}}));
    EXPECT_EQ(LoggedCount("Not Found EventChip (RegEventchip) #1 1"), 1);
    EXPECT_EQ(Relayed(kStorageLink, 0xBE, 0x02).size(), 1u) << "the second request does not reach the storage";

    // The answer takes the chip away, tells its count and frees the next request.
    Bytes answer = Answer(0x02, 24);
    answer[8] = kBag;
    answer[20] = 1;
    answer[22] = 5;
    Relay(answer);
    EXPECT_EQ(ChipsLeft(), 1);
    EXPECT_EQ(SentTo(kUser, 0x28), std::vector<Bytes>({{0xC1, 0x05, 0x28, kBag, 1}}));
    EXPECT_EQ(SentTo(kUser, 0x95), std::vector<Bytes>({{0xC1, 0x08, 0x95, 0, 5, 0, 0, 0}}));
    EXPECT_EQ(gObj[kUser].EventChipBusy, 0);
}

// A registration of kind 2 to 4 is taken and does nothing: no answer, nothing asked of the storage service, and
// the next registration is not refused as waiting for an answer that never comes.
TEST_F(LegacyEventRelayTest, ARegistrationOfAnotherKindAsksNothingAndLeavesTheNextOneFree)
{
    Chips(1);
    for (uint8_t kind : {2, 3, 4})
    {
        Client(CGEventChipRegisterRecv, {0xC1, 5, 0x95, kind, 0});
        EXPECT_TRUE(sent_.empty()) << +kind;
    }
    EXPECT_TRUE(Relayed(kStorageLink, 0xBE).empty());
    Client(CGEventChipRegisterRecv, {0xC1, 5, 0x95, 0, 0});
    EXPECT_EQ(Relayed(kStorageLink, 0xBE, 0x02).size(), 1u);
    EXPECT_EQ(LoggedCount("Not Found EventChip (RegEventchip) #1"), 0);
}

// Ten chips make a lotto number, nine do not: asked for by the client, and again when the answer comes.
TEST_F(LegacyEventRelayTest, TenChipsMakeALottoNumber)
{
    const Bytes none = {0xC1, 0x0A, 0x96, 0, 0xFF, 0xFF, 0, 0, 0, 0};
    Chips(9);
    Client(CGEventChipNumberRecv, {0xC1, 3, 0x96});
    EXPECT_EQ(SentTo(kUser, 0x96), std::vector<Bytes>({none}));
    EXPECT_TRUE(Relayed(kStorageLink, 0xBE, 0x03).empty());

    Bytes answer = Answer(0x03, 24);
    const int32_t number = 12345678;
    std::memcpy(answer.data() + 20, &number, sizeof(number));
    Relay(answer);
    EXPECT_EQ(SentTo(kUser, 0x96), std::vector<Bytes>({none}));
    EXPECT_EQ(ChipsLeft(), 9) << "nine chips are not spent";

    Carry(Make(kChip, 0, 0xB00), kBag + 9);
    Client(CGEventChipNumberRecv, {0xC1, 3, 0x96});
    EXPECT_EQ(Relayed(kStorageLink, 0xBE, 0x03).size(), 1u);
    Relay(answer);
    EXPECT_EQ(ChipsLeft(), 0);
    // 12 / 345 / 678
    EXPECT_EQ(SentTo(kUser, 0x96), std::vector<Bytes>({{0xC1, 0x0A, 0x96, 0, 12, 0, 0x59, 0x01, 0xA6, 0x02}}));
}

TEST_F(LegacyEventRelayTest, TheLottoSerialAnswerGivesItsGiftOrItsResult)
{
    struct Case
    {
        uint8_t result;
        int32_t gift;
        uint8_t shown;
        int32_t zen;
        const char* name;
    };
    const Case cases[] = {
        {7, 0, 4, 0, ""},              // a result past 5 shows 4
        {3, 0, 3, 0, ""},
        {0, 8, 0, 30000, "30,000 Zen"}, // gifts 8-10 each add 30000 zen
        {0, 9, 0, 30000, "30,000 Zen"},
        {0, 10, 0, 30000, "30,000 Zen"},
        {0, 6, 0, 500000, "500,000 Zen"},
        {0, 51, 2, 0, ""}, // no such gift
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.gift);
        User().Money = 1000;
        Bytes answer = Answer(0x08, 24);
        answer[19] = c.result;
        std::memcpy(answer.data() + 20, &c.gift, sizeof(c.gift));
        Relay(answer);
        Bytes expected(68, 0);
        expected[0] = 0xC1;
        expected[1] = 68;
        expected[2] = 0x9D;
        expected[3] = c.shown;
        std::memcpy(expected.data() + 4, c.name, std::strlen(c.name));
        EXPECT_EQ(SentTo(kUser, 0x9D), std::vector<Bytes>({expected}));
        EXPECT_EQ(User().Money, 1000 + c.zen);
    }
}

TEST_F(LegacyEventRelayTest, TheBloodCastleCountGoesOnlyToTheCharacterItNames)
{
    Bytes answer(33, 0);
    answer[0] = 0xC1;
    answer[1] = 33;
    answer[2] = 0xBD;
    answer[3] = 0x02;
    std::memcpy(answer.data() + 4, User().AccountID, std::strlen(User().AccountID));
    std::memcpy(answer.data() + 14, "someone", 7);
    const int32_t index = kUser;
    std::memcpy(answer.data() + 28, &index, sizeof(index));
    answer[32] = 3;
    sent_.clear();
    KsAnsBloodCastleEnterCount(answer.data(), static_cast<int>(answer.size()));
    EXPECT_TRUE(SentTo(kUser, 0x9F).empty());

    std::memset(answer.data() + 14, 0, 10);
    std::memcpy(answer.data() + 14, User().Name, std::strlen(User().Name));
    KsAnsBloodCastleEnterCount(answer.data(), static_cast<int>(answer.size()));
    EXPECT_EQ(SentTo(kUser, 0x9F), std::vector<Bytes>({{0xC1, 0x05, 0x9F, 0x02, 3}}));
}

TEST_F(LegacyEventRelayTest, ACharacterTransferNeedsTheAccountsPersonalNumber)
{
    std::strcpy(User().lpUserData->PersonalCode, "1234567");
    Bytes wrong = {0xC1, 13, 0x99};
    for (char ch : std::string("7654321"))
        wrong.push_back(static_cast<uint8_t>(ch));
    wrong.resize(13, 0);
    Client(CGCharacterTransferRecv, wrong);
    EXPECT_EQ(SentTo(kUser, 0x99), std::vector<Bytes>({{0xC1, 0x04, 0x99, 0x00}}));
    EXPECT_TRUE(Relayed(kStorageLink, 0xCF).empty());
    EXPECT_EQ(User().lpUserData->CharTransferInProgress, 0);

    Bytes right = {0xC1, 13, 0x99};
    for (char ch : std::string("1234567"))
        right.push_back(static_cast<uint8_t>(ch));
    right.resize(13, 0);
    Client(CGCharacterTransferRecv, right);
    ASSERT_EQ(Relayed(kStorageLink, 0xCF).size(), 1u);
    const Bytes transfer = Relayed(kStorageLink, 0xCF)[0];
    EXPECT_EQ(transfer.size(), 0x10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(transfer.data() + 3)), User().AccountID);
    EXPECT_EQ(transfer[14] | (transfer[15] << 8), kUser);
    EXPECT_EQ(User().lpUserData->CharTransferInProgress, 1);
}

// An answer shorter than what its handler reads is dropped with a log line.
TEST_F(LegacyEventRelayTest, AShortAnswerIsDropped)
{
    Bytes answer = Answer(0x15, 40);
    Relay(answer);
    EXPECT_EQ(LoggedCount("BE 15 answer of 40 bytes is shorter than its 90"), 1);
}
} // namespace
