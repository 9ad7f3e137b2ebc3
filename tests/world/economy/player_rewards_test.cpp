// The reward storage, lucky coins, online-time coins, the play-time event, the news rotation, the play guide
// and the gift's excellent list, on a playing user of the protocol fixture.
#include "tests/world/protocol/client_messages_fixture.h"

#include "platform/local_time.h"
#include "world/economy/custom_gift_item.h"
#include "world/economy/economy_storage_answers.h"
#include "world/economy/lucky_coin.h"
#include "world/economy/news_system.h"
#include "world/economy/online_time_reward.h"
#include "world/economy/play_guide.h"
#include "world/economy/play_time_event.h"
#include "world/economy/vuziruv_case.h"
#include "world/data/economy/vuziruv_case_data.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/data/user_data.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"

#include <cstring>
#include <fstream>
#include <random>
#include <tuple>
#include <vector>

namespace
{
constexpr int kUser = 5; // the fixture's first user, checked in SetUp
constexpr int64_t kNow = 1800000000;

std::string SampleData(const std::string& relative)
{
    const char* root = std::getenv("PROJECT_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/data/Data/" + relative;
}

class PlayerRewardsTest : public ClientMessagesTest
{
protected:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        ASSERT_EQ(kUser, kFirstUser);
        if (OpenItemScript(SampleData("Items/ItemList.xml")) != 1)
            GTEST_SKIP() << "the sample item list is not found (PROJECT_SOURCE_DIR)";
        platform::SetTimeForTest(kNow);
        OBJECT_DATA& o = Player(kUser, "Rewarded");
        o.CloseCount = -1;
        std::fill_n(o.pInventoryMap, INVENTORY_GRID_BYTES, GRID_FREE);
        sent_.clear();
    }
    void TearDown() override
    {
        platform::SetTimeForTest(std::nullopt);
        g_PlayTimeEvent.SetSettings({});
        ClientMessagesTest::TearDown();
    }
    OBJECT_DATA& User() { return gObj[kUser]; }
    // A 40-byte stored row of the reward storage messages.
    static Bytes Row(uint8_t storage, uint8_t guid, int code, int64_t expire)
    {
        Bytes r(40, 0);
        r[0] = storage;
        r[1] = 9;
        r[2] = guid;
        PutLE16(&r[4], code);
        PutLE32(&r[20], 7000u + guid);
        std::memcpy(&r[24], &kNow, 8);
        std::memcpy(&r[32], &expire, 8);
        return r;
    }
    void ListAnswer(const std::vector<Bytes>& rows, int user = kUser, const char* name = "Rewarded")
    {
        Bytes f(36, 0);
        f[0] = 0xC2;
        f[3] = 0x4F;
        PutLE32(&f[8], static_cast<uint32_t>(user));
        std::memcpy(&f[12], name, std::strlen(name));
        f[35] = static_cast<uint8_t>(rows.size());
        for (const Bytes& r : rows)
            f.insert(f.end(), r.begin(), r.end());
        f[1] = static_cast<uint8_t>(f.size() >> 8);
        f[2] = static_cast<uint8_t>(f.size() & 0xFF);
        DGAnsVuziruvCaseList(f.data(), static_cast<int>(f.size()));
    }
    static void AddAnswer(const Bytes& row, int user = kUser)
    {
        Bytes add(72, 0);
        add[0] = 0xC1;
        add[1] = 72;
        add[2] = 0x4F;
        add[3] = 0x01;
        PutLE32(&add[4], static_cast<uint32_t>(user));
        std::copy(row.begin(), row.end(), add.begin() + 32);
        DGAnsVuziruvCaseAddItem(add.data(), static_cast<int>(add.size()));
    }
    int UsedEntries(int storage) const
    {
        int used = 0;
        for (const VUZIRUV_CASE_ENTRY& e : gObj[kUser].lpUserData->VuziruvCase[storage - 1])
            used += e.StorageType != 0 ? 1 : 0;
        return used;
    }
};

// ---- reward storage ------------------------------------------------------------------------------------------

TEST_F(PlayerRewardsTest, AListOf46ItemsWarnsThatTheStorageFillsUp)
{
    std::vector<Bytes> rows;
    for (int i = 0; i < 46; ++i)
        rows.push_back(Row(1, static_cast<uint8_t>(i), ItemCode(14, 13), kNow + 30 * 86400));
    ListAnswer(rows);
    EXPECT_EQ(User().lpUserData->VuziruvCaseLoaded, 1);
    EXPECT_EQ(UsedEntries(1), 46);
    EXPECT_TRUE(Logged("Received item list (Character:0) (Server:46)"));
    const auto lists = SentTo(kUser, 0x4F, 0x00);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].size(), 6u + 46 * 28);
    EXPECT_EQ(SentTo(kUser, 0x4F, 0x04), (std::vector<Bytes>{{0xC1, 0x05, 0x4F, 0x04, 0x00}}));
}

TEST_F(PlayerRewardsTest, ARewardBeforeTheListArrivesIsNotAskedFor)
{
    VUZIRUV_CASE_ITEM item;
    item.StorageType = 1;
    item.ItemID = ItemCode(14, 13);
    g_VuziruvCase.GDReqAddItemToStorage(kUser, item, 7);
    EXPECT_FALSE(Logged("Request to Add item to Storage"));
    ListAnswer({});
    item.StorageType = 3;
    g_VuziruvCase.GDReqAddItemToStorage(kUser, item, 7);
    EXPECT_FALSE(Logged("Request to Add item to Storage"));
    item.StorageType = 2;
    g_VuziruvCase.GDReqAddItemToStorage(kUser, item, 7);
    EXPECT_TRUE(Logged("(Storage Type: 2) (Reward Source: 0) (ItemID: 7181) (ExpireDays: 7)"));
}

TEST_F(PlayerRewardsTest, AnAddAnswerForAFullStorageShowsNothingNew)
{
    std::vector<Bytes> rows;
    for (int i = 0; i < 50; ++i)
        rows.push_back(Row(2, static_cast<uint8_t>(i), ItemCode(14, 13), kNow + 86400 * 30));
    ListAnswer(rows);
    sent_.clear();
    AddAnswer(Row(2, 77, ItemCode(14, 14), kNow + 86400));
    EXPECT_TRUE(Logged("Failed to Add Item to Storage - No space in array"));
    EXPECT_TRUE(SentTo(kUser, 0x4F).empty());
}

TEST_F(PlayerRewardsTest, TakingAnItemAnswersEachRefusalAndKeepsTheItem)
{
    ListAnswer({Row(1, 4, ItemCode(14, 13), kNow + 86400)});
    const auto take = [&](uint16_t code, uint8_t guid, uint8_t exists) {
        sent_.clear();
        Bytes a(44, 0);
        a[0] = 0xC1;
        a[1] = 44;
        a[2] = 0x4F;
        a[3] = 0x02;
        PutLE32(&a[4], kUser);
        a[30] = exists;
        PutLE16(&a[32], code);
        PutLE32(&a[36], guid);
        PutLE32(&a[40], 7000u + guid);
        DGAnsVuziruvCaseUseItem(a.data(), static_cast<int>(a.size()));
        const auto answers = SentTo(kUser, 0x4F, 0x02);
        return answers.size() == 1 ? answers[0][4] : -1;
    };
    EXPECT_EQ(take(ItemCode(14, 14), 4, 1), 2);
    EXPECT_EQ(take(ItemCode(14, 13), 4, 0), 3);
    User().m_IfState.use = 1;
    EXPECT_EQ(take(ItemCode(14, 13), 4, 1), 5);
    EXPECT_EQ(UsedEntries(1), 1);
    User().m_IfState.use = 0;
    EXPECT_EQ(take(ItemCode(14, 13), 4, 1), 0);
    EXPECT_EQ(UsedEntries(1), 0);
}

TEST_F(PlayerRewardsTest, AnExpiredItemLeavesAtTheNextSweep)
{
    ListAnswer({Row(1, 1, ItemCode(14, 13), kNow + 1), Row(2, 2, ItemCode(14, 14), kNow + 600)});
    sent_.clear();
    g_VuziruvCase.CheckExpiredItems();
    EXPECT_TRUE(SentTo(kUser, 0x4F, 0x03).empty());
    platform::SetTimeForTest(kNow + 2);
    g_VuziruvCase.CheckExpiredItems();
    const auto removed = SentTo(kUser, 0x4F, 0x03);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0][4], 1);
    EXPECT_EQ(UsedEntries(1), 0);
    EXPECT_EQ(UsedEntries(2), 1);
}

// The sweep passes over the users with nothing due without reading their entries: on random storages filled
// by list and add answers while the clock runs, every sweep removes exactly what a look at every entry of
// every user finds expired, in that order.
TEST_F(PlayerRewardsTest, TheSweepRemovesWhatALookAtEveryEntryFindsExpired)
{
    std::mt19937 rng(26);
    const auto rand = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const char* names[kPlayers] = {"Rewarded", "Second", "Third", "Fourth"};
    for (int u = 1; u < kPlayers; ++u)
        Player(kFirstUser + u, names[u]).CloseCount = -1;
    int64_t now = kNow;
    const auto row = [&](int guid) {
        Bytes r = Row(static_cast<uint8_t>(rand(1, 2)), static_cast<uint8_t>(guid), ItemCode(14, 13),
                      now + rand(-3600, 3 * 86400));
        PutLE32(&r[20], static_cast<uint32_t>(rand(1, 1 << 30)));
        return r;
    };
    using Removal = std::tuple<int, int, uint32_t, uint32_t>; // user, storage type, guid, auth code
    size_t removals = 0;
    for (int step = 0; step < 300; ++step)
    {
        const int user = kFirstUser + rand(0, kPlayers - 1);
        const int op = rand(0, 9);
        if (op < 2)
        {
            std::vector<Bytes> rows(static_cast<size_t>(rand(0, 70))); // beyond 50 a storage is full
            for (size_t i = 0; i < rows.size(); ++i)
                rows[i] = row(static_cast<int>(i));
            ListAnswer(rows, user, names[user - kFirstUser]);
        }
        else if (op < 6)
            AddAnswer(row(rand(0, 255)), user);
        else if (op == 6)
            gObj[user].Connected = gObj[user].Connected == PLAYER_PLAYING ? PLAYER_LOGGED : PLAYER_PLAYING;
        now += rand(0, 4) == 0 ? rand(0, 40000) : rand(0, 3);
        platform::SetTimeForTest(now);

        std::vector<Removal> expected;
        for (int i = kFirstUser; i < kTotal; ++i)
        {
            const OBJECT_DATA& o = gObj[i];
            if (o.Connected != PLAYER_PLAYING || o.lpUserData->VuziruvCaseLoaded == 0)
                continue;
            for (const auto& storage : o.lpUserData->VuziruvCase)
                for (const VUZIRUV_CASE_ENTRY& e : storage)
                    if (e.StorageType != 0 && static_cast<int64_t>(e.ExpireTime) < now)
                        expected.emplace_back(i, e.StorageType, e.ItemGUID, static_cast<uint32_t>(e.AuthCode));
        }
        sent_.clear();
        g_VuziruvCase.CheckExpiredItems();
        std::vector<Removal> removed;
        for (const SentFrame& f : sent_)
            if (f.frame.size() == 16 && f.frame[2] == 0x4F && f.frame[3] == 0x03)
                removed.emplace_back(f.index, f.frame[4], GetLE32(&f.frame[12]), GetLE32(&f.frame[8]));
        ASSERT_EQ(removed, expected) << "step " << step;
        removals += removed.size();
    }
    EXPECT_GT(removals, 50u); // the worlds did expire items
}

// ---- lucky coins -----------------------------------------------------------------------------------------------

class LuckyCoinTest : public PlayerRewardsTest
{
protected:
    void PutCoins(int position, int count)
    {
        CItem coin;
        coin.m_Durability = static_cast<float>(count);
        coin.Build(LUCKY_COIN_CODE, 0, 0, 0, 0, 0, 0, nullptr, 0xFF, 0);
        ASSERT_EQ(gObjInventoryInsertItemAt(kUser, coin, position, false), position);
    }
    static Bytes Answer(uint8_t sub, uint8_t result, uint8_t position, int32_t number, uint32_t count)
    {
        Bytes f(sub == 0x02 ? 28 : 24, 0);
        f[0] = 0xC1;
        f[1] = static_cast<uint8_t>(f.size());
        f[2] = 0x1A;
        f[3] = sub;
        PutLE16(&f[4], kUser);
        std::memcpy(&f[6], "Rewarded", 8);
        f[17] = result;
        if (sub == 0x00)
            PutLE32(&f[20], count);
        else if (sub == 0x01)
        {
            f[18] = position;
            PutLE32(&f[20], count);
        }
        else
        {
            PutLE32(&f[20], static_cast<uint32_t>(number));
            PutLE32(&f[24], count);
        }
        return f;
    }
};

TEST_F(LuckyCoinTest, RegisteringTakesOneCoinOfTheStack)
{
    PutCoins(12, 3);
    EXPECT_EQ(CLuckyCoin::FindCoinPosition(User()), 12);
    const Bytes a = Answer(0x01, 0, 12, 0, 5);
    DGLuckyCoinRegisterRecv(a.data(), static_cast<int>(a.size()));
    EXPECT_EQ(SentTo(kUser, 0xBF, 0x0C), (std::vector<Bytes>{{0xC1, 12, 0xBF, 0x0C, 1, 0, 0, 0, 6, 0, 0, 0}}));
    EXPECT_EQ(User().pInventory[12].m_Durability, 2.0f);
}

TEST_F(LuckyCoinTest, ACoinThatLeftThePositionIsNotRegistered)
{
    PutCoins(12, 1);
    gObjInventoryDeleteItem(kUser, 12);
    CItem other;
    other.m_Durability = 1;
    other.Build(ItemCode(14, 13), 0, 0, 0, 0, 0, 0, nullptr, 0xFF, 0);
    ASSERT_EQ(gObjInventoryInsertItemAt(kUser, other, 12, false), 12);
    const Bytes a = Answer(0x01, 0, 12, 0, 5);
    DGLuckyCoinRegisterRecv(a.data(), static_cast<int>(a.size()));
    EXPECT_EQ(SentTo(kUser, 0xBF, 0x0C), (std::vector<Bytes>{{0xC1, 12, 0xBF, 0x0C, 0, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(User().pInventory[12].m_Code, ItemCode(14, 13));
}

TEST_F(LuckyCoinTest, ExchangeAnswersByTheNumberAndTheCount)
{
    for (const auto& [number, count, expected] :
         {std::tuple{15, 100u, 4}, std::tuple{20, 19u, 0}, std::tuple{-5, 100u, 0}})
    {
        sent_.clear();
        const Bytes a = Answer(0x02, 0, 0, number, count);
        DGLuckyCoinExchangeRecv(a.data(), static_cast<int>(a.size()));
        const auto answers = SentTo(kUser, 0xBF, 0x0D);
        ASSERT_EQ(answers.size(), 1u) << number;
        EXPECT_EQ(answers[0][4], expected) << number;
    }
}

TEST_F(LuckyCoinTest, AnAnswerForAnotherAccountKicks)
{
    Bytes a = Answer(0x00, 0, 0, 0, 3);
    std::memcpy(&a[6], "Stranger", 8);
    DGLuckyCoinCountRecv(a.data(), static_cast<int>(a.size()));
    EXPECT_TRUE(Logged("[DGLuckyCoinCountRecv] Invalid Account"));
    EXPECT_TRUE(SentTo(kUser, 0xBF, 0x0B).empty());
}

// ---- online time, play time -------------------------------------------------------------------------------------

TEST_F(PlayerRewardsTest, OnlineCoinsComeEveryIntervalAndAnIntervalOfZeroGivesNothing)
{
    const auto load = [&](int interval, int offTrade) {
        std::ofstream(dir_.File("Online.xml"))
            << "<RewardCoin><QLOnlineTime Enable=\"1\" DisableOffTrade=\"" << offTrade
            << "\" QuellCount=\"5\" Interval=\"" << interval << "\"/></RewardCoin>";
        LoadOnlineTimeRewardCoinFrom(dir_.File("Online.xml"));
    };
    USER_DATA& u = *User().lpUserData;
    load(0, 0);
    User().OnlineQuellSeconds = 60;
    OnlineTimeRewardQuell(kUser);
    EXPECT_EQ(u.QuellC, 0);
    load(60, 1);
    User().OffTrade = 1;
    OnlineTimeRewardQuell(kUser);
    EXPECT_EQ(u.QuellC, 0);
    User().OffTrade = 0;
    User().OnlineQuellSeconds = 59;
    OnlineTimeRewardQuell(kUser);
    EXPECT_EQ(u.QuellC, 0);
    User().OnlineQuellSeconds = 60;
    OnlineTimeRewardQuell(kUser);
    EXPECT_EQ(u.QuellC, 5);
    EXPECT_EQ(User().OnlineQuellSeconds, 0);
    EXPECT_EQ(SentTo(kUser, 0x0D).size(), 1u);
}

TEST_F(PlayerRewardsTest, ThePlayTimeBoxKeepsThreeDaysInTheRewardStorage)
{
    g_PlayTimeEvent.SetSettings({1, 14, 10, 3600});
    ListAnswer({});
    OBJECT_DATA& o = User();
    o.PlayTimeLoaded = 1;
    o.PlayTime = 50399;
    o.PlayTimeTick = tick_ - 1000;
    g_PlayTimeEvent.Tick(kUser);
    EXPECT_EQ(o.PlayTimeGrade, 0); // 50400 is not above 14 x 3600
    // With the storage link away the grade waits for it (the box would be lost); the time counts on.
    o.PlayTimeTick = tick_ - 1000;
    g_PlayTimeEvent.Tick(kUser);
    EXPECT_EQ(o.PlayTimeGrade, 0);
    EXPECT_EQ(o.PlayTime, 50401u);
    EXPECT_FALSE(Logged("PlaytTimeEvent 1 Reward"));
    SetKestrinLinkReadyForTest(true);
    o.PlayTimeTick = tick_ - 1000;
    g_PlayTimeEvent.Tick(kUser);
    EXPECT_EQ(o.PlayTimeGrade, 1);
    EXPECT_TRUE(Logged("PlaytTimeEvent 1 Reward Rewarded, Grad: 1"));
    EXPECT_TRUE(Logged("(Storage Type: 1) (Reward Source: 17) (ItemID: 7522) (ExpireDays: 3)"));
    // The last grade gives the big box and starts again.
    o.PlayTimeGrade = 9;
    o.PlayTime = 10 * 50400;
    o.PlayTimeTick = tick_ - 1000;
    g_PlayTimeEvent.Tick(kUser);
    EXPECT_TRUE(Logged("(ItemID: 7523) (ExpireDays: 3)"));
    EXPECT_EQ(o.PlayTimeGrade, 0);
    EXPECT_EQ(o.PlayTime, 0u);
    SetKestrinLinkReadyForTest(std::nullopt);
    KestrinSaveQueueClear();
}

// ---- news and play guide ------------------------------------------------------------------------------------

TEST_F(PlayerRewardsTest, NewsGoOutInTurnAfterTheirRepeatTimes)
{
    std::ofstream(dir_.File("News.xml")) << "<NewsSystem Enable=\"1\"><News Message=\"first\" Type=\"0\" "
                                            "RepeatTime=\"60\"/><News Message=\"second\" Type=\"1\" "
                                            "RepeatTime=\"300\"/></NewsSystem>";
    CNotice news;
    news.LoadNewsSystem(dir_.File("News.xml"));
    const auto texts = [&] {
        std::vector<std::string> out;
        for (const Bytes& f : SentTo(kUser, 0x0D))
            out.emplace_back(reinterpret_cast<const char*>(&f[13]));
        return out;
    };
    news.Tick();
    EXPECT_EQ(texts(), (std::vector<std::string>{"first"}));
    platform::SetTickCountForTest(tick_ + 299000);
    news.Tick();
    EXPECT_EQ(texts().size(), 1u);
    platform::SetTickCountForTest(tick_ + 300000);
    news.Tick();
    platform::SetTickCountForTest(tick_ + 359000);
    news.Tick();
    platform::SetTickCountForTest(tick_ + 360000);
    news.Tick();
    EXPECT_EQ(texts(), (std::vector<std::string>{"first", "second", "first"}));
}

TEST_F(PlayerRewardsTest, ThePlayGuideFollowsTheLevelAndItsConfirmation)
{
    std::ofstream(dir_.File("Guide.xml")) << "<PlayGuide><Info Level=\"1\"/><Info Level=\"50\"/>"
                                             "<Info Level=\"150\"/></PlayGuide>";
    CPlayGuide guide;
    guide.LoadPlayGuide(dir_.File("Guide.xml"));
    OBJECT_DATA& o = User();
    o.Level = 49;
    EXPECT_TRUE(guide.SearchGuideOption(&o));
    EXPECT_EQ(SentTo(kUser, 0x6D).back(), (Bytes{0xC1, 0x06, 0x6D, 0x00, 1, 0}));
    o.Level = 50;
    guide.SearchGuideOption(&o);
    EXPECT_EQ(SentTo(kUser, 0x6D).back(), (Bytes{0xC1, 0x06, 0x6D, 0x00, 50, 0}));
    const Bytes click = {0xC1, 0x06, 0x6D, 0x00, 50, 0};
    CGZedorazadPlayGuideOptionButtonClickRecv(click.data(), 6, kUser);
    EXPECT_EQ(o.PlayGuideCheck, 1);
    sent_.clear();
    o.Level = 60;
    guide.SearchGuideOption(&o);
    EXPECT_TRUE(SentTo(kUser, 0x6D).empty());
    o.Level = 420;
    o.ChangeUp = 2;
    o.mLevel = 30;
    guide.SearchGuideOption(&o);
    EXPECT_EQ(SentTo(kUser, 0x6D).back(), (Bytes{0xC1, 0x06, 0x6D, 0x00, 150, 0}));
}

// ---- the gift's excellent list --------------------------------------------------------------------------------

TEST_F(PlayerRewardsTest, TheGiftExcellentListSetsBitsAndSocketOptions)
{
    std::ofstream(dir_.File("Items.xml"))
        << "<GiftItems><Info Class=\"0\" Enable=\"1\"><Item Cat=\"0\" Index=\"0\" Excellent=\"1;3;9\"/>"
           "<Item Cat=\"0\" Index=\"0\" Excellent=\"-3;2\"/></Info></GiftItems>";
    CustomGiftItem gift;
    gift.LoadGiftItems(dir_.File("Items.xml"));
    ASSERT_EQ(gift.Items.size(), 2u);
    uint8_t sockets[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(CustomGiftItem::ExcellentOf(gift.Items[0], ItemCode(0, 0), sockets), 0x10 | 0x04);
    EXPECT_EQ(sockets[0], 9);
    EXPECT_EQ(sockets[1], 0xFF);
    uint8_t none[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(CustomGiftItem::ExcellentOf(gift.Items[1], ItemCode(0, 0), none), 0x08);
}
TEST_F(PlayerRewardsTest, TheGiftGreetingGoesOnlyToACharacterThatHasNotClaimedIt)
{
    struct Case
    {
        const char* what;
        bool enabled;
        uint8_t claimed;
        bool greeted;
    };
    const Case cases[] = {
        {"gift on, not claimed", true, 0, true},
        {"gift on, claimed", true, 1, false},
        {"gift off", false, 0, false},
    };
    CustomGiftItem gift;
    gift.Messages[4] = "Welcome";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        sent_.clear();
        gift.EnableGift = c.enabled;
        gObj[kUser].GiftItemFlag = c.claimed;
        gift.SendGreeting(kUser);
        const auto frames = SentTo(kUser, 0xFA, 0x10);
        ASSERT_EQ(frames.size(), c.greeted ? 1u : 0u);
        if (c.greeted)
        {
            const std::string text(frames[0].begin(), frames[0].end());
            EXPECT_NE(text.find("[GIFTITEM]"), std::string::npos);
            EXPECT_NE(text.find("Welcome"), std::string::npos);
        }
    }
}
} // namespace
