#include "inventory_fixture.h"
#include "option_test_data.h"
#include "platform/local_time.h"
#include "world/items/period_item.h"
#include "world/items/period_item_protocol.h"
#include "world/app/vyr_timer.h"

#include "common/log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace optiontest;

namespace
{
bool RingHas(const std::string& text)
{
    for (const RingLine& line : gLog.PaintRing())
    {
        if (std::string(line.text).find(text) != std::string::npos)
            return true;
    }
    return false;
}

using Frame = std::vector<uint8_t>;

class PeriodItemTest : public InventoryFixture
{
protected:
    static constexpr std::time_t kNow = 1700000000;
    static constexpr int kBag = 12;

    static void SetUpTestSuite()
    {
        InventoryFixture::SetUpTestSuite();
        LoadOptionItems(*dir_);
    }
    void SetUp() override
    {
        InventoryFixture::SetUp();
        savedPlayers_ = gConfigread.PlayerCount;
        gConfigread.PlayerCount = 1;
        platform::SetTimeForTest(kNow);
        User().DBNumber = 4242;
        period_.Initialize();
        period_.SetStorageSender([this](const void* f, int n) {
            storage_.emplace_back(static_cast<const uint8_t*>(f), static_cast<const uint8_t*>(f) + n);
            return true;
        });
        period_.SetClientSender([this](int, const void* f, int n) {
            client_.emplace_back(static_cast<const uint8_t*>(f), static_cast<const uint8_t*>(f) + n);
            return true;
        });
    }
    void TearDown() override
    {
        platform::SetTimeForTest(std::nullopt);
        gConfigread.PlayerCount = savedPlayers_;
        InventoryFixture::TearDown();
    }
    CItem& Put(int position, int code, uint64_t serial)
    {
        CItem item = MakeItem(code);
        item.m_Serial = serial;
        User().pInventory[position] = item;
        return User().pInventory[position];
    }
    int Count() const { return period_.GetRecord(period_.RecordIndexOf(&gObj[kUser]))->Count; }
    template <typename T>
    static const T& As(const Frame& f)
    {
        EXPECT_EQ(sizeof(T), f.size());
        return *reinterpret_cast<const T*>(f.data());
    }
    Frame Entry(uint8_t type, int code, uint64_t serial, int64_t expiry, uint32_t db = 4242)
    {
        PeriodItemListEntry e{};
        e.h.set(PERIOD_ITEM_HEAD, PERIOD_SUB_LIST_ENTRY, sizeof(e));
        e.DBNumber = db;
        e.ObjectIndex = kUser;
        e.Type = type;
        e.Serial = serial;
        e.ExpiryDate = expiry;
        e.ItemCode = static_cast<uint16_t>(code);
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&e);
        return Frame(p, p + sizeof(e));
    }

    CPeriodItemEx period_;
    std::vector<Frame> storage_;
    std::vector<Frame> client_;
    int savedPlayers_ = 0;
};

TEST_F(PeriodItemTest, AddThenExpireOnTheSweep)
{
    OBJECT_DATA& u = User();
    ASSERT_EQ(0, period_.AddUser(&u));
    EXPECT_EQ(-1, period_.AddUser(&u)); // one record per user slot
    CItem& item = Put(kBag, kBlade, 77);
    ASSERT_EQ(1, period_.AddPeriodItem(&u, kBlade, 77, 60));
    EXPECT_EQ(PERIOD_TIME_LIMITED, item.m_Period);
    EXPECT_EQ(1, Count());
    ASSERT_EQ(1u, storage_.size());
    const auto& insert = As<PeriodItemInsertRequest>(storage_[0]);
    EXPECT_EQ(0xD0, insert.h.headcode);
    EXPECT_EQ(PERIOD_SUB_INSERT, insert.h.subcode);
    EXPECT_EQ(64, insert.h.size);
    EXPECT_EQ(4242u, insert.DBNumber);
    EXPECT_EQ(PERIOD_TYPE_ITEM, insert.Type);
    EXPECT_EQ(77u, insert.Serial);
    EXPECT_EQ(60u, insert.Duration);
    EXPECT_EQ(kNow, insert.SetDate);
    EXPECT_EQ(kNow + 60, insert.ExpiryDate);
    EXPECT_STREQ("hero", insert.Name);

    platform::SetTimeForTest(kNow + 60); // the expiry second itself: not yet
    period_.CheckExpiredPeriodItem();
    EXPECT_EQ(1, Count());
    EXPECT_EQ(1u, storage_.size());

    platform::SetTimeForTest(kNow + 61);
    period_.CheckExpiredPeriodItem();
    EXPECT_EQ(0, Count());
    EXPECT_EQ(PERIOD_TIME_LIMITED | PERIOD_EXPIRED, item.m_Period);
    EXPECT_FLOAT_EQ(0.0f, item.m_Durability);
    EXPECT_EQ(0, item.m_DamageMax);
    EXPECT_TRUE(item.IsItem()); // disabled, not deleted
    ASSERT_EQ(2u, storage_.size());
    const auto& drop = As<PeriodItemDeleteRequest>(storage_[1]);
    EXPECT_EQ(PERIOD_SUB_DELETE, drop.h.subcode);
    EXPECT_EQ(77u, drop.Serial);
    EXPECT_EQ(PERIOD_TYPE_ITEM, drop.Type);
    EXPECT_EQ(kBlade, drop.ItemCode);
    EXPECT_TRUE(RingHas("[PeriodItemEx][Remove PeriodItem] Expire PeriodItem Data. User Id : account(1), Name : hero"));

    EXPECT_EQ(1, period_.RemoveUser(&u));
    EXPECT_EQ(-1, period_.RecordIndexOf(&u));
    EXPECT_EQ(-1, period_.SetPeriodItemInfo(&u, kBlade, 77, 60));
    EXPECT_EQ(0, period_.RemoveUser(&u));
}

// The sweep reads the entries only of records with something due: on a record filled, emptied by force and
// taken again while the clock runs, every sweep frees exactly the entries a look at all of them finds
// expired.
TEST_F(PeriodItemTest, TheSweepRemovesWhatALookAtEveryEntryFindsExpired)
{
    OBJECT_DATA& u = User();
    ASSERT_EQ(0, period_.AddUser(&u));
    std::mt19937 rng(26);
    const auto rand = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    std::time_t now = kNow;
    uint64_t serial = 1000;
    size_t removals = 0;
    for (int step = 0; step < 400; ++step)
    {
        const int op = rand(0, 9);
        const int position = kBag + rand(0, 39);
        if (op < 5)
        {
            Put(position, kBlade, ++serial);
            period_.SetPeriodItemInfo(&u, kBlade, serial, rand(1, 400));
        }
        else if (op == 5)
            period_.ForceRemoveItem(&u, kBlade, u.pInventory[position].m_Serial);
        else if (op == 6 && rand(0, 4) == 0)
        {
            period_.RemoveUser(&u);
            period_.AddUser(&u);
        }
        now += rand(0, 5) == 0 ? rand(0, 300) : rand(0, 2);
        platform::SetTimeForTest(now);

        std::vector<uint64_t> expected;
        const PeriodItemUserRecord* record = period_.GetRecord(period_.RecordIndexOf(&u));
        ASSERT_NE(record, nullptr);
        for (const PeriodItemEntry& e : record->Entries)
            if (e.InUse != 0 && e.ExpiryDate < now)
                expected.push_back(e.Serial);
        std::vector<uint64_t> before;
        for (const PeriodItemEntry& e : record->Entries)
            before.push_back(e.InUse != 0 ? e.Serial : 0);
        period_.CheckExpiredPeriodItem();
        std::vector<uint64_t> removed;
        for (int i = 0; i < MAX_PERIOD_ITEM_ENTRY; ++i)
            if (before[static_cast<size_t>(i)] != 0 && record->Entries[i].InUse == 0)
                removed.push_back(before[static_cast<size_t>(i)]);
        ASSERT_EQ(removed, expected) << "step " << step;
        removals += removed.size();
    }
    EXPECT_GT(removals, 30u); // the sweeps did find items due
}

TEST_F(PeriodItemTest, ForcedRemovalAndTheClientList)
{
    OBJECT_DATA& u = User();
    period_.AddUser(&u);
    Put(kBag, kBlade, 1);
    Put(kBag + 1, kShield, 2);
    ASSERT_EQ(0, period_.SetPeriodItemInfo(&u, kBlade, 1, 100));
    ASSERT_EQ(1, period_.SetPeriodItemInfo(&u, kShield, 2, 200));
    EXPECT_EQ(0, period_.ForceRemoveItem(&u, kBlade, 0));   // no serial
    EXPECT_EQ(0, period_.ForceRemoveItem(&u, kBlade, 99));  // not in the inventory
    EXPECT_EQ(1, period_.ForceRemoveItem(&u, kBlade, 1));
    EXPECT_EQ(PERIOD_SUB_DELETE, As<PeriodItemDeleteRequest>(storage_.back()).h.subcode);
    EXPECT_EQ(1, Count());

    client_.clear();
    period_.SendPeriodItemList(&u);
    ASSERT_EQ(2u, client_.size()); // the start and exactly the remaining entry
    const auto& start = As<PeriodItemListStart>(client_[0]);
    EXPECT_EQ(0xD2, start.h.headcode);
    EXPECT_EQ(0x11, start.h.subcode);
    EXPECT_EQ(1, start.Count);
    const auto& info = As<PeriodItemInfo>(client_[1]);
    EXPECT_EQ(0x12, info.h.subcode);
    EXPECT_EQ(kShield, info.ItemCode);
    EXPECT_EQ(kBag + 1, info.Position);
    EXPECT_EQ(static_cast<uint32_t>(kNow + 200), info.ExpiryDate);
}

TEST_F(PeriodItemTest, EntryLimitsAndItemsWithoutRecord)
{
    OBJECT_DATA& u = User();
    period_.AddUser(&u);
    EXPECT_EQ(-2, period_.SetPeriodItemInfo(&u, kBlade, 5, 10)); // not in the inventory: undone
    EXPECT_EQ(0, Count());
    Put(kBag, kBlade, 5);
    for (int i = 0; i < MAX_PERIOD_ITEM_ENTRY; ++i)
        ASSERT_EQ(i, period_.SetPeriodItemInfo(&u, kBlade, 5, 10));
    EXPECT_EQ(-1, period_.SetPeriodItemInfo(&u, kBlade, 5, 10)); // all 30 in use

    period_.RemoveUser(&u);
    period_.AddUser(&u);
    CItem& listed = Put(kBag, kBlade, 5);
    CItem& orphan = Put(kBag + 2, kShield, 6);
    CItem& plain = Put(kBag + 4, kArmour, 7);
    period_.SetPeriodItemInfo(&u, kBlade, 5, 10);
    orphan.m_Period = PERIOD_TIME_LIMITED;
    period_.CheckItemsWithoutRecord(&u);
    EXPECT_EQ(PERIOD_TIME_LIMITED, listed.m_Period);
    EXPECT_EQ(PERIOD_TIME_LIMITED | PERIOD_EXPIRED, orphan.m_Period); // disabled, not deleted
    EXPECT_TRUE(orphan.IsItem());
    EXPECT_EQ(0, plain.m_Period);
}

TEST_F(PeriodItemTest, StorageAnswers)
{
    OBJECT_DATA& u = User();
    period_.AddUser(&u);
    CItem& blade = Put(kBag, kBlade, 9);
    blade.m_Period = PERIOD_TIME_LIMITED;

    Frame missing = Entry(PERIOD_TYPE_ITEM, kShield, 31, kNow + 500);
    period_.SelectItemList(missing.data(), missing.size());
    EXPECT_EQ(0, Count()); // the item is gone: logged as failed, no entry
    EXPECT_TRUE(RingHas("[PeriodItemEx][SelectItemList] Failed User Id : account(1)"));
    Frame stale = Entry(PERIOD_TYPE_ITEM, kBlade, 9, kNow + 500, 1);
    period_.SelectItemList(stale.data(), stale.size());
    EXPECT_EQ(0, Count()); // another character's answer
    Frame shortFrame = Entry(PERIOD_TYPE_ITEM, kBlade, 9, kNow + 500);
    period_.SelectItemList(shortFrame.data(), shortFrame.size() - 1);
    EXPECT_EQ(0, Count());
    EXPECT_TRUE(RingHas("[PeriodItemEx] period item entry of 47 bytes refused"));
    Frame entry = Entry(PERIOD_TYPE_ITEM, kBlade, 9, kNow + 500);
    period_.SelectItemList(entry.data(), entry.size());
    ASSERT_EQ(1, Count());
    const PeriodItemUserRecord* record = period_.GetRecord(0);
    EXPECT_EQ(500, record->Entries[0].Duration);
    EXPECT_EQ(kNow + 500, record->Entries[0].ExpiryDate);

    PeriodItemInsertAnswer answer{};
    answer.h.set(PERIOD_ITEM_HEAD, PERIOD_SUB_INSERT, sizeof(answer));
    answer.ObjectIndex = kUser;
    answer.Type = PERIOD_TYPE_ITEM;
    answer.ItemCode = kBlade;
    answer.Serial = 9;
    client_.clear();
    period_.InsertAnswer(reinterpret_cast<const uint8_t*>(&answer), sizeof(answer));
    ASSERT_EQ(1u, client_.size());
    EXPECT_EQ(kBag, As<PeriodItemInfo>(client_[0]).Position);
    answer.Result = 1; // not stored: nothing happens
    period_.InsertAnswer(reinterpret_cast<const uint8_t*>(&answer), sizeof(answer));
    EXPECT_EQ(1u, client_.size());

    PeriodItemExpiredList expired{};
    expired.h.set(PERIOD_ITEM_HEAD, PERIOD_SUB_LIST, sizeof(expired));
    expired.ObjectIndex = kUser;
    expired.Count = 200; // more than the list holds: read as 90
    expired.ItemCode[0] = kBlade;
    expired.Serial[0] = 9;
    period_.SetExpiredItemList(reinterpret_cast<const uint8_t*>(&expired), sizeof(expired));
    EXPECT_EQ(PERIOD_TIME_LIMITED | PERIOD_EXPIRED, blade.m_Period);
    period_.SetExpiredItemList(reinterpret_cast<const uint8_t*>(&expired), 100);
    EXPECT_TRUE(RingHas("[PeriodItemEx] expired item list of 100 bytes refused"));
}

TEST_F(PeriodItemTest, TimedBuffsNeedTheBuffTable)
{
    OBJECT_DATA& u = User();
    period_.AddUser(&u);
    EXPECT_EQ(0, period_.AddPeriodItem(&u, ItemCode(14, 72), 0, 60)); // no buff record for the code
    EXPECT_TRUE(storage_.empty());
    u.Connected = PLAYER_CONNECTED;
    Put(kBag, kBlade, 3);
    EXPECT_EQ(0, period_.AddPeriodItem(&u, kBlade, 3, 60)); // not an entered user
}
}

TEST_F(PeriodItemTest, TheEventTimerEndsAnExpiredItemWhileItsOwnerPlays)
{
    // The running server's instance, driven by its 100 ms event timer (1004).
    CPeriodItemEx& running = gPeriodItemEx;
    running.Initialize();
    running.SetStorageSender([this](const void* f, int n) {
        storage_.emplace_back(static_cast<const uint8_t*>(f), static_cast<const uint8_t*>(f) + n);
        return true;
    });
    running.SetClientSender([](int, const void*, int) { return true; });
    OBJECT_DATA& u = User();
    ASSERT_EQ(0, running.AddUser(&u));
    CItem& item = Put(kBag, kBlade, 77);
    ASSERT_EQ(1, running.AddPeriodItem(&u, kBlade, 77, 60));

    gVyrTimer.QueueACallback(1004);
    EXPECT_EQ(PERIOD_TIME_LIMITED, item.m_Period) << "not yet expired";
    platform::SetTimeForTest(kNow + 61);
    gVyrTimer.QueueACallback(1004);
    EXPECT_EQ(PERIOD_TIME_LIMITED | PERIOD_EXPIRED, item.m_Period);
    EXPECT_FLOAT_EQ(0.0f, item.m_Durability);
    ASSERT_EQ(2u, storage_.size());
    EXPECT_EQ(PERIOD_SUB_DELETE, As<PeriodItemDeleteRequest>(storage_[1]).h.subcode);

    running.RemoveUser(&u);
    running.SetStorageSender({});
    running.SetClientSender({});
}
