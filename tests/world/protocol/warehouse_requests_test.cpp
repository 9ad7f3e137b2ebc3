// Warehouse zen, closing and the lock code: deposits and withdrawals with the limit and the fee, the close that
// comes too soon, and the password kinds with the personal code.
#include "tests/world/protocol/client_messages_fixture.h"

#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/warehouse_fee.h"
#include "world/handlers/client/warehouse_requests.h"

#include <cstring>

namespace
{
class WarehouseRequestsTest : public ClientMessagesTest
{
protected:
    static constexpr int kUser = kFirstUser;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        gConfigread.FreeWarehouse = 0;
        gConfigArdo.EnableWarehouseLock = 1;
        OBJECT_DATA& u = Player(kUser, "Keeper");
        u.Level = 100; // a fee of 400
        u.mLevel = 0;
        u.WarehousePW = 0;
        u.WarehouseLock = 0;
        u.m_IfState.use = 1;
        u.m_IfState.type = 6;
        u.m_IfState.state = 1;
        u.WarehouseOpen = 1;
        u.WarehouseTick = tick_;
        std::strcpy(u.lpUserData->PersonalCode, "1234567");
        Advance(1000);
        sent_.clear();
    }
    OBJECT_DATA& User() { return gObj[kUser]; }
    void Money(uint8_t direction, uint32_t amount)
    {
        Bytes body = {direction, 0, 0, 0, 0};
        PutLE32(&body[1], amount);
        const Bytes frame = C1(0x81, -1, body);
        CGWarehouseMoneyInOutRecv(frame.data(), static_cast<int>(frame.size()), kUser);
    }
    Bytes MoneyAnswer() const
    {
        const auto answers = SentTo(kUser, 0x81);
        return answers.size() == 1 ? answers[0] : Bytes{};
    }
    void Password(uint8_t kind, uint16_t pass, const char* code)
    {
        Bytes body(23, 0);
        body[0] = kind;
        body[1] = static_cast<uint8_t>(pass);
        body[2] = static_cast<uint8_t>(pass >> 8);
        std::memcpy(&body[3], code, std::strlen(code));
        const Bytes frame = C1(0x83, -1, body);
        CGWarehousePasswordRecv(frame.data(), static_cast<int>(frame.size()), kUser);
    }
    static Bytes Answer(uint8_t result, int32_t warehouse, int32_t money)
    {
        Bytes f = {0xC1, 0x0C, 0x81, result, 0, 0, 0, 0, 0, 0, 0, 0};
        PutLE32(&f[4], static_cast<uint32_t>(warehouse));
        PutLE32(&f[8], static_cast<uint32_t>(money));
        return f;
    }
};
} // namespace

TEST_F(WarehouseRequestsTest, ZenMovesWithinTheLimitAndTheFeeComesFromWhereOneZenStays)
{
    ASSERT_EQ(CalcWarehouseFee(100, 0, 0), 400);
    const struct
    {
        const char* name;
        uint8_t direction;
        uint32_t amount;
        int32_t money, warehouse;           // before
        int32_t moneyAfter, warehouseAfter; // after
        bool done;
    } cases[] = {
        {"a deposit", 0, 500, 1000, 0, 500, 500, true},
        {"a deposit past the warehouse limit", 0, 2, 10, 999999999, 10, 999999999, false},
        {"a deposit of nothing", 0, 0, 10, 0, 10, 0, false},
        {"a deposit above the money", 0, 11, 10, 0, 10, 0, false},
        {"the fee from the inventory", 1, 1000, 0, 1000, 600, 0, true},
        {"the fee from the warehouse", 1, 300, 0, 1000, 300, 300, true},
        {"no side keeps one zen: undone", 1, 100, 0, 500, 0, 500, false},
        {"a withdrawal above the warehouse zen", 1, 501, 0, 500, 0, 500, false},
        {"a withdrawal past the purse's maximum, the fee payable from the warehouse", 1, 999999000, 2000000000,
         1000000000, 2000000000, 1000000000, false},
        {"a withdrawal that just fills the purse", 1, 1000000000, 999999999, 1000000000, 1999999999 - 400, 0, true},
    };
    for (const auto& c : cases)
    {
        User().Money = c.money;
        User().WarehouseMoney = c.warehouse;
        sent_.clear();
        Money(c.direction, c.amount);
        EXPECT_EQ(User().Money, c.moneyAfter) << c.name;
        EXPECT_EQ(User().WarehouseMoney, c.warehouseAfter) << c.name;
        EXPECT_EQ(MoneyAnswer(), c.done ? Answer(1, c.warehouseAfter, c.moneyAfter) : Answer(0, 0, 0)) << c.name;
    }
}

TEST_F(WarehouseRequestsTest, AnUndoneWithdrawalIsToldAndALockedWarehouseGivesNothing)
{
    User().WarehouseMoney = 500;
    Money(1, 100);
    EXPECT_EQ(SentTo(kUser, 0x0D).size(), 1u); // text 154 with the fee
    EXPECT_EQ(User().WarehouseMoney, 500);

    sent_.clear();
    User().WarehouseLock = 1;
    User().WarehouseMoney = 5000;
    Money(1, 1000);
    EXPECT_EQ(User().WarehouseMoney, 5000);
    EXPECT_EQ(MoneyAnswer(), Answer(0, 0, 0));
    EXPECT_EQ(SentTo(kUser, 0x0D).size(), 1u); // text 155
}

TEST_F(WarehouseRequestsTest, ZenWithoutAnOpenWarehouseIsRefused)
{
    User().m_IfState.type = 3;
    User().Money = 1000;
    Money(0, 10);
    EXPECT_EQ(MoneyAnswer(), Answer(0, 0, 0));
    EXPECT_EQ(User().Money, 1000);
    EXPECT_TRUE(Logged("error-L1 : used not Warehouse"));
}

TEST_F(WarehouseRequestsTest, ACloseSoonerThanAHundredMillisecondsDisconnects)
{
    User().WarehouseTick = tick_ - 50;
    CGWarehouseUseEnd(nullptr, 0, kUser);
    EXPECT_TRUE(Logged("[WarehouseTickCount] error: "));
    EXPECT_TRUE(SentTo(kUser, 0x82).empty());
    EXPECT_EQ(User().WarehouseOpen, 1);
}

TEST_F(WarehouseRequestsTest, AClosedWindowAnswersAndClears)
{
    CGWarehouseUseEnd(nullptr, 0, kUser);
    EXPECT_EQ(SentTo(kUser, 0x82), std::vector<Bytes>{Bytes({0xC1, 0x03, 0x82})});
    EXPECT_EQ(User().WarehouseOpen, 0);
    EXPECT_EQ(User().m_IfState.use, 0u);
    // Nothing was loaded into this hand-made warehouse: the save refuses itself.
    EXPECT_TRUE(Logged("WareHouse Save Fail : Not Open"));
}

TEST_F(WarehouseRequestsTest, ThePasswordKindsCheckTheLockAndThePersonalCode)
{
    const struct
    {
        const char* name;
        uint8_t lockBefore;
        int16_t passBefore;
        uint8_t kind;
        uint16_t pass;
        const char* code;
        int answer; // -1 none
        uint8_t lockAfter;
        int16_t passAfter;
    } cases[] = {
        {"set with the right code", 0, 0, 1, 4321, "1234567", 0x0C, 0, 4321},
        {"set with a wrong code", 0, 0, 1, 4321, "7654321", 0x0D, 0, 0},
        {"set while locked", 1, 1111, 1, 4321, "1234567", 0x0B, 1, 1111},
        {"unlock with the password", 1, 1111, 0, 1111, "", 0x0C, 0, 1111},
        {"unlock with a wrong password", 1, 1111, 0, 2222, "", 0x0A, 1, 1111},
        {"unlock while not locked", 0, 1111, 0, 1111, "", -1, 0, 1111},
        {"remove with the right code", 1, 1111, 2, 0, "1234567", 0x00, 0, 0},
        {"remove with a wrong code keeps it", 1, 1111, 2, 0, "0000000", 0x0D, 1, 1111},
    };
    for (const auto& c : cases)
    {
        User().WarehouseLock = c.lockBefore;
        User().WarehousePW = c.passBefore;
        sent_.clear();
        Password(c.kind, c.pass, c.code);
        const auto answers = SentTo(kUser, 0x83);
        if (c.answer < 0)
        {
            EXPECT_TRUE(answers.empty()) << c.name;
        }
        else
        {
            EXPECT_EQ(answers, std::vector<Bytes>{Bytes({0xC1, 0x04, 0x83, static_cast<uint8_t>(c.answer)})})
                << c.name;
        }
        EXPECT_EQ(User().WarehouseLock, c.lockAfter) << c.name;
        EXPECT_EQ(User().WarehousePW, c.passAfter) << c.name;
    }
}
