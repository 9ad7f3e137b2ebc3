// A box or record the storage service could not read (its load answered as failed) is never loaded, so never
// saved back over what is stored; the same one answered as read is, which shows the save would have gone out.
#include "link_fixture.h"

#include "tests/support/temp_dir.h"

#include "common/load_failed_frame.h"
#include "common/map_server_table.h"
#include "world/crafting/lucky_item_system.h"
#include "world/economy/cash_shop.h"
#include "world/economy/cash_shop_protocol.h"
#include "world/economy/mine_system.h"
#include "world/economy/pexi_system.h"
#include "world/economy/personal_store.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/events/siege/castle_siege.h"
#include "world/economy/vyr_helper.h"
#include "world/items/pentagram_item.h"
#include "world/items/pentagram_records.h"
#include "world/events/siege/unity_battle_field.h"
#include "world/handlers/links/event_feature_answers.h"
#include "world/handlers/links/event_inventory_answers.h"
#include "world/handlers/links/gens_answers.h"
#include "world/handlers/links/service_links.h"
#include "world/wire/links/warehouse_requests.h"
#include "world/data/object_data.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/handlers/client/duel_gens_requests.h"
#include "world/quests/custom_quest.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/social/gens_system.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>

using namespace links_test;

namespace
{
Bytes Failed(uint8_t head, int index)
{
    const LoadFailedFrame f = MakeLoadFailedFrame(head, static_cast<int16_t>(index));
    const auto* p = reinterpret_cast<const uint8_t*>(&f);
    return Bytes(p, p + sizeof(f));
}

// A C2 answer of the size, all boxes empty, with the index where its record keeps it.
Bytes Loaded(uint8_t head, int size, int indexAt, int index, const char* account = nullptr, int accountAt = 0)
{
    Bytes f(static_cast<size_t>(size), 0xFF);
    f[0] = 0xC2;
    f[1] = static_cast<uint8_t>(size >> 8);
    f[2] = static_cast<uint8_t>(size & 0xFF);
    f[3] = head;
    f[static_cast<size_t>(indexAt)] = static_cast<uint8_t>(index);
    f[static_cast<size_t>(indexAt) + 1] = static_cast<uint8_t>(index >> 8);
    if (account != nullptr)
    {
        std::memset(f.data() + accountAt, 0, 12);
        std::memcpy(f.data() + accountAt, account, std::strlen(account));
    }
    return f;
}

// A C1 or C2 answer of the head (and sub) and size, zeros but for the named bytes.
Bytes Answer(bool c2, uint8_t head, int sub, int size, std::initializer_list<std::pair<int, uint8_t>> bytes)
{
    Bytes f(static_cast<size_t>(size), 0);
    f[0] = c2 ? 0xC2 : 0xC1;
    if (c2)
    {
        f[1] = static_cast<uint8_t>(size >> 8);
        f[2] = static_cast<uint8_t>(size & 0xFF);
    }
    else
        f[1] = static_cast<uint8_t>(size);
    f[c2 ? 3 : 2] = head;
    if (sub >= 0)
        f[c2 ? 4 : 3] = static_cast<uint8_t>(sub);
    for (const auto& [at, value] : bytes)
        f[static_cast<size_t>(at)] = value;
    return f;
}

void PutName(Bytes& f, int at, const char* name)
{
    std::memcpy(f.data() + at, name, std::strlen(name));
}

// The frame to the storage service has the head and (unless -1) the sub.
bool IsFrame(const Bytes& f, std::pair<int, int> head)
{
    const bool c2 = f[0] == 0xC2;
    const size_t subAt = c2 ? 4 : 3;
    return f[c2 ? 3 : 2] == head.first && (head.second < 0 || (f.size() > subAt && f[subAt] == head.second));
}

struct Box
{
    const char* what;
    uint8_t head;        // of the load and its answer
    Bytes loaded;        // the answer of a load that was read
    uint8_t saveHead;    // what the save of the box sends
    const char* refused; // the log line of the failed load
    uint8_t OBJECT_DATA::*loadedFlag;
    void (*save)(OBJECT_DATA& obj);
};

class StorageLoadFailureTest : public LinksFixture
{
protected:
    void SetUp() override
    {
        LinksFixture::SetUp();
        gConfigArdo.IsEventInventoryOpen = 1;
        ConnectStorage();
        ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
        ASSERT_TRUE(WaitFor([] { return KestrinLinkReady(); }));
        OnLoop([] {
            ASSERT_EQ(gObjAdd(41, "10.0.0.9", kFirstUser), kFirstUser);
            OBJECT_DATA& obj = gObj[kFirstUser];
            std::strcpy(obj.AccountID, "tester");
            std::strcpy(obj.Name, "Aldric");
            obj.Connected = PLAYER_PLAYING;
            obj.m_IfState.use = 1;
            obj.m_IfState.type = 6; // the warehouse window, waiting for its list
            obj.m_IfState.state = 0;
            obj.WarehouseRequested = 1;
        });
    }
    void TearDown() override
    {
        g_MineSystem.ClearTwinklesForTest();
        g_MineSystem.ClearUnreadForTest();
        gPentagramSystem.ClearUnreadForTest();
        gConfigArdo.IsEventInventoryOpen = 0;
        gConfigread.ServerType = serverType_;
        g_CastleSiege.Clear();
        const TempDir files;
        g_MapServerManager.LoadData(files.Write("Empty.xml", "<MapServer><ServerList /></MapServer>").c_str());
        LinksFixture::TearDown();
    }
    const int serverType_ = gConfigread.ServerType;
    // The first frame the storage service gets within a short while, or none.
    std::optional<Bytes> NextToStorage() { return kestrin_.ReadFrame(400); }
};

TEST_F(StorageLoadFailureTest, ABoxAnsweredAsFailedIsNeverSavedAndOneAnsweredAsReadIs)
{
    const int i = kFirstUser;
    const Box boxes[] = {
        {"companion inventory", 0xF1, Loaded(0xF1, 3272, 3270, i), 0xF2,
         "[PexiInvenItem] [tester][Aldric] could not be read by the storage service: not loaded",
         &OBJECT_DATA::PexiInventoryLoaded, [](OBJECT_DATA& o) { GDReqSavePexiInvenItem(&o); }},
        {"event inventory", 0xE6, Loaded(0xE6, 1030, 1028, i), 0xE7,
         "[EventInvenItem] [tester][Aldric] could not be read by the storage service: not loaded",
         &OBJECT_DATA::EventInventoryLoaded, [](OBJECT_DATA& o) { GDReqSaveEventInvenItem(&o); }},
        {"warehouse", 0x08, Loaded(0x08, 7708, 16, i, "tester", 4), 0x09,
         "[tester][Aldric] warehouse could not be read by the storage service: not opened",
         &OBJECT_DATA::WarehouseSave, [](OBJECT_DATA& o) { GDSetWarehouseList(o.m_Index); }},
    };
    for (const Box& box : boxes)
    {
        SCOPED_TRACE(box.what);
        ASSERT_TRUE(kestrin_.Send(Failed(box.head, i)));
        ASSERT_TRUE(WaitLogged(box.refused));
        OnLoop([&] { box.save(gObj[i]); });
        const auto unloaded = NextToStorage();
        EXPECT_FALSE(unloaded.has_value()) << "saved although not loaded: head " << int{(*unloaded)[3]};

        EXPECT_EQ(OnLoopValue<int>([&] { return gObj[i].*box.loadedFlag; }), 0);
        ASSERT_TRUE(kestrin_.Send(box.loaded));
        ASSERT_TRUE(WaitFor([&] { return OnLoopValue<int>([&] { return gObj[i].*box.loadedFlag; }) == 1; }));
        OnLoop([&] { box.save(gObj[i]); });
        bool saved = false;
        for (auto f = NextToStorage(); f.has_value() && !saved; f = NextToStorage())
            saved = (*f)[0] == 0xC2 && (*f)[3] == box.saveHead;
        EXPECT_TRUE(saved) << "the loaded box is saved";
    }
    // The failed warehouse list left the window it was waiting for, and a new request may go out.
    EXPECT_TRUE(Logged("[tester][Aldric] WareHouse Save Fail : Not Open"));
}

// The records of a character that are saved back whole: a failed load leaves them unloaded and unsaved.
TEST_F(StorageLoadFailureTest, ARecordAnsweredAsFailedIsNeverSavedAndOneAnsweredAsReadIs)
{
    const int i = kFirstUser;
    const auto index = [](Bytes f, int at, int bytes) {
        for (int b = 0; b < bytes; ++b)
            f[static_cast<size_t>(at + b)] = static_cast<uint8_t>(kFirstUser >> (8 * b));
        return f;
    };
    const auto optionData = [&](uint8_t failed) {
        Bytes f = index(Answer(false, 0x60, failed, 60, {}), 4, 4);
        PutName(f, 8, "Aldric");
        return f;
    };
    const auto helperData = [&](uint8_t noData) {
        Bytes f = index(Answer(true, 0x17, -1, 544, {{30, noData}}), 4, 4);
        PutName(f, 8, "tester");
        PutName(f, 19, "Aldric");
        return f;
    };
    const auto customStep = [&](int32_t step) {
        Bytes f = index(Answer(false, 0xB8, 0x01, 24, {}), 4, 2);
        PutName(f, 6, "Aldric");
        std::memcpy(f.data() + 20, &step, sizeof step);
        return f;
    };
    struct Record
    {
        const char* what;
        Bytes failed;
        const char* refused;
        Bytes loaded;
        std::function<bool(const USER_DATA&)> isLoaded;
        std::function<void()> save;
        std::pair<int, int> saveHead;
        std::function<void()> ask = {}; // the load's request, when the world server keeps what it asked
    };
    const auto mineCheck = [&](uint8_t found) {
        Bytes f = index(Answer(false, 0x4C, 0x01, 24, {{6, found}}), 4, 2);
        if (found == 2)
            PutName(f, 7, "Aldric");
        return f;
    };
    const auto conditions = [&](uint8_t type) {
        return index(Answer(false, 0x4E, 0x24, 14, {{6, type}, {10, type}, {11, 1}}), 4, 2);
    };
    const auto jewels = [&](uint8_t count) { return index(Answer(true, 0xE0, -1, 13, {{4, count}}), 5, 4); };
    constexpr int kTwinkle = 1;
    constexpr int kPeriodPosition = 12;
    const auto periodTimes = [&](uint8_t unread, uint8_t state) {
        Bytes f = index(Answer(true, 0x18, 0x05, 32, {{19, 1}, {20, kPeriodPosition}, {21, unread}, {28, state}}), 6, 2);
        PutName(f, 8, "tester");
        const int32_t serial = 901;
        std::memcpy(f.data() + 24, &serial, sizeof serial);
        return f;
    };
    // personal-shop prices, castle NPC list
    const auto shopPrices = [&](uint8_t count) { return index(Answer(true, 0xE9, -1, 1040, {{4, count}}), 8, 4); };
    constexpr int kShopPosition = 204;
    constexpr int16_t castleGroup = 3;
    TempDir castleFiles;
    const auto castleData = [&](int32_t npcCount) {
        Bytes f = Answer(true, 0x81, -1, 64, {{4, 1}, {12, 1}, {13, 1}, {16, 1}, {17, 15}});
        std::memcpy(f.data() + 8, &castleGroup, sizeof castleGroup);
        const uint16_t year = 2026;
        std::memcpy(f.data() + 10, &year, sizeof year);
        std::memcpy(f.data() + 14, &year, sizeof year);
        std::memcpy(f.data() + 56, &npcCount, sizeof npcCount);
        return f;
    };
    // The castle's data is asked (again): the load of the castle-siege world, or a reload.
    const auto askCastleData = [] {
        gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
        g_CastleSiege.MapSvrGroup = castleGroup;
        g_CastleSiege.DataLoadState = CASTLESIEGE_DATALOAD_2;
    };
    // This server in the castle's group.
    const auto castleWorld = [&castleFiles, askCastleData] {
        g_MapServerManager.LoadData(
            castleFiles
                .Write("MapServerInfo.xml", "<MapServer><ServerList><Server Code=\"" +
                                                std::to_string(gConfigread.ServerCode) + "\" Group=\"" +
                                                std::to_string(castleGroup) +
                                                "\" Initiation=\"1\" IP=\"127.0.0.1\" Port=\"55901\" />"
                                                "</ServerList></MapServer>")
                .c_str());
        askCastleData();
    };
    const Record records[] = {
        {"option data", optionData(1), "[tester][Aldric] option data could not be read by the storage service: not loaded",
         optionData(0), [](const USER_DATA& u) { return u.OptionDataUnread == 0; },
         [] {
             Bytes keys = Answer(false, 0xF3, 0x30, 36, {});
             GCSkillKeyRecv(keys.data(), static_cast<int>(keys.size()), kFirstUser);
         },
         {0x60, -1}},
        {"helper data", helperData(2), "[tester][Aldric] helper data could not be read by the storage service: not loaded",
         helperData(0), [](const USER_DATA& u) { return u.HelperDataUnread == 0; },
         [] {
             Bytes settings(5 + HELPER_SETTINGS_SIZE, 0);
             g_VyrHelper.CGReqSaveData(settings.data(), static_cast<int>(settings.size()), kFirstUser);
         },
         {0x1F, -1}},
        {"custom quest step", customStep(-1),
         "[CUSTOM QUEST][tester][Aldric] step could not be read by the storage service: not loaded", customStep(3),
         [](const USER_DATA& u) { return u.CustomQuestLoaded == 1; },
         [] { g_CustomQuest.GDReqCustomQuestSave(kFirstUser); }, {0xB8, 0x02}},
        {"episode quests", Failed(0xF6, i),
         "[QuestExp] [tester][Aldric] episode quests could not be read by the storage service: not loaded",
         index(Answer(true, 0xF6, -1, 12, {}), 8, 4), [](const USER_DATA& u) { return u.QuestDataLoaded == 1; },
         [] {
             gObj[kFirstUser].lpUserData->QuestInfo[1].episode = 1;
             AllQuestInfoSave(kFirstUser);
         },
         {0xF6, -1}},
        {"lucky items", Failed(0xD4, i),
         "[LuckyItem] [tester][Aldric] lucky items could not be read by the storage service: not loaded",
         index(Answer(true, 0xD4, -1, 8, {}), 4, 2), [](const USER_DATA& u) { return u.LuckyItemsLoaded == 1; },
         [] { GDReqLuckyItemInsert(0x1000, 71, 5, kFirstUser); }, {0xD0, 0x22}},
        {"unfinished mining", mineCheck(2),
         "[MineSystem] [tester][Aldric] unfinished mining could not be read by the storage service: no mining until it "
         "is read",
         mineCheck(0), [](const USER_DATA&) { return !g_MineSystem.IsStoredMiningUnread(kFirstUser); },
         [] {
             // A twinkle held at log-out: its stage would be kept over the stored one.
             g_MineSystem.SetTwinkleForTest(MINE_TWINKLE{kTwinkle, 605, kFirstUser, 2, 1, 0});
             g_MineSystem.CheckIsUPTUserWhenDisconnect(kFirstUser);
         },
         {0x4C, 0x00}},
        {"cash-shop periodic item time", periodTimes(1, 0),
         "[CashShop] [tester][Aldric] periodic item time [Pos:12][Serial:901] could not be read by the storage "
         "service: not loaded",
         periodTimes(0, 3),
         [](const USER_DATA&) {
             return !g_CashShop.IsPeriodTimeUnloaded(kFirstUser, 901) &&
                    gObj[kFirstUser].pInventory[kPeriodPosition].m_Period == 3;
         },
         [] { GDCashShopPeriodicItemSave(kFirstUser); }, {0x18, 0x34},
         [] {
             CItem& item = gObj[kFirstUser].pInventory[kPeriodPosition];
             item.m_Code = 0;
             item.m_Serial = 901;
             item.m_Period = 3;
             GDCashShopPeriodicItemReq(kFirstUser);
         }},
        {"companion conditions", conditions(0xFF),
         "[PexiSystem] [tester][Aldric] condition progress could not be read by the storage service: not loaded",
         conditions(0), [](const USER_DATA&) { return gObj[kFirstUser].PexiConditionLoaded == 1; },
         [] { GDReqSavePexiConditionInfo(&gObj[kFirstUser]); }, {0x4E, 0x23}},
        {"pentagram jewels", jewels(0xFF),
         "[PentagramJewel] [tester][Aldric] jewel list 0 could not be read by the storage service: not loaded",
         jewels(0),
         [](const USER_DATA&) {
             return !gPentagramSystem.IsJewelListUnread(kFirstUser, PENTAGRAM_INVENTORY_TABLE) &&
                    gPentagramSystem.FreeJewelIndex(kFirstUser, PENTAGRAM_INVENTORY_TABLE) >= 0;
         },
         [] {
             // A jewel set meanwhile: saved, it would take the place of a stored one of its index.
             PentagramJewelRecord& r = PentagramJewelTable(gObj[kFirstUser], PENTAGRAM_INVENTORY_TABLE)[0];
             r = PentagramJewelRecord{};
             r.Box = PENTAGRAM_INVENTORY_TABLE;
             r.JewelIndex = 0;
             gPentagramSystem.GDSavePentagramJewelInfo(kFirstUser, PENTAGRAM_INVENTORY_TABLE);
         },
         {0xE1, -1}},
        // personal-shop prices, castle NPC list
        {"personal-shop prices", shopPrices(0xFF),
         "[PShop] [tester][Aldric] stored prices could not be read by the storage service: not loaded", shopPrices(0),
         [](const USER_DATA&) { return gObj[kFirstUser].PersonalShopPricesLoaded == 1; },
         [] {
             // The shop opens with an item that keeps no stored price: saved, it would store price 0.
             CItem& item = gObj[kFirstUser].pInventory[kShopPosition];
             item.m_Code = 0;
             item.m_Serial = 5001;
             CPersonalStore::SaveStoredPrices(kFirstUser);
         },
         {0xEB, -1}, [] { CPersonalStore::RequestStoredPrices(kFirstUser); }},
        {"castle NPC list", castleData(-1),
         "[CastleSiege] the castle's NPC list could not be read by the storage service", castleData(0),
         [](const USER_DATA&) { return g_CastleSiege.StorageDataLoadOK == 1 && g_CastleSiege.NpcListUnread == 0; },
         [askCastleData] {
             // The castle's NPC update: it replaces every stored NPC row with the list held.
             g_CastleSiege.StoreDbNpc();
             askCastleData();
         },
         {0x89, -1}, castleWorld},
    };
    const auto loaded = [&](const Record& r) {
        return OnLoopValue<bool>([&] { return r.isLoaded(*gObj[i].lpUserData); });
    };
    for (const Record& r : records)
    {
        SCOPED_TRACE(r.what);
        if (r.ask)
            OnLoop(r.ask);
        ASSERT_TRUE(kestrin_.Send(r.failed));
        ASSERT_TRUE(WaitLogged(r.refused));
        EXPECT_FALSE(loaded(r));
        OnLoop(r.save);
        for (auto f = NextToStorage(); f.has_value(); f = NextToStorage())
            EXPECT_FALSE(IsFrame(*f, r.saveHead)) << "saved although not loaded";

        ASSERT_TRUE(kestrin_.Send(r.loaded));
        ASSERT_TRUE(WaitFor([&] { return loaded(r); }));
        OnLoop(r.save);
        bool saved = false;
        for (auto f = NextToStorage(); f.has_value() && !saved; f = NextToStorage())
            saved = IsFrame(*f, r.saveHead);
        EXPECT_TRUE(saved) << "the loaded record is saved";
    }
}

// The gens membership: one the storage service could not read shows the user in no faction; joining or leaving on
// it is refused (and the record asked again) until a read answers, and no contribution is saved over it.
TEST_F(StorageLoadFailureTest, AGensMembershipAnsweredAsUnreadLetsTheUserNeitherJoinNorLeaveUntilItIsRead)
{
    const int i = kFirstUser;
    ASSERT_TRUE(OnLoopValue<bool>([] { return ConnectQuorinLink(gConfigread.QuorinIP); }));
    ASSERT_TRUE(quorin_.Accept());
    ASSERT_TRUE(quorin_.ReadFrame().has_value()) << "the log-in";
    const auto info = [&](int32_t notRegistered) {
        Bytes f = Answer(false, 0xF8, 0x02, 28, {{8, static_cast<uint8_t>(i)}, {12, 40}});
        std::memcpy(f.data() + 16, &notRegistered, sizeof notRegistered);
        OnLoop([&] { QuorinAnsGensInfo(f.data(), static_cast<int>(f.size())); });
    };
    const auto tries = [&] {
        OnLoop([&] {
            OBJECT_DATA& o = gObj[i];
            o.Level = 60;
            o.PartyNumber = -1;
            o.lpUserData->ContributePoint = 40;
            const Bytes join = {0xC1, 0x05, 0xF8, 0x01, 1};
            CGGensJoinRecv(join.data(), static_cast<int>(join.size()), i);
            o.TargetNpcNumber = -1;
            CGGensLeaveRecv(nullptr, 4, i);
            g_GensSystem.GDReqSaveContribution(&o);
        });
        std::vector<Bytes> frames;
        for (auto f = quorin_.ReadFrame(400); f.has_value(); f = quorin_.ReadFrame(400))
            frames.push_back(*f);
        return frames;
    };
    const auto has = [](const std::vector<Bytes>& frames, int sub) {
        return std::any_of(frames.begin(), frames.end(), [&](const Bytes& f) { return IsFrame(f, {0xF8, sub}); });
    };

    info(2);
    EXPECT_TRUE(WaitLogged("[GensSystem] [tester][Aldric] gens membership could not be read by the storage service: "
                           "not loaded"));
    const std::vector<Bytes> unread = tries();
    EXPECT_FALSE(has(unread, 0x03)) << "joined as one in no faction";
    EXPECT_FALSE(has(unread, 0x07)) << "a contribution saved over the stored one";
    EXPECT_TRUE(has(unread, 0x01)) << "the membership asked again";
    EXPECT_TRUE(Logged("[GensSystem] [tester][Aldric] Gens join refused: the stored membership is not read"));
    EXPECT_TRUE(Logged("[GensSystem] [tester][Aldric] Gens leave refused: the stored membership is not read"));

    info(1); // read: no record
    const std::vector<Bytes> read = tries();
    EXPECT_TRUE(has(read, 0x03)) << "the join goes out once the membership is read";
    EXPECT_FALSE(has(read, 0x01));
}

// The battlefield registration: one the storage service could not read is neither registered nor not. The
// battlefield's own check does not send its player away on it, and a join (which would copy the character over its
// battlefield copy) is refused, the registration asked again, until a read answers.
TEST_F(StorageLoadFailureTest, ABattlefieldRegistrationAnsweredAsUnreadIsNeitherTakenNorJoinedOver)
{
    const int i = kFirstUser;
    const auto registration = [&](uint8_t result, uint8_t mode) {
        const uint8_t state = result == 1 ? 1 : 0; // an unread registration comes with state 0
        Bytes f = Answer(false, 0xF3, 0x01, 16, {{4, static_cast<uint8_t>(i)}, {8, result}, {9, state}, {12, mode}});
        OnLoop([&] { DGAnsUBFAccountUserInfo(f.data(), static_cast<int>(f.size())); });
    };
    const auto joinFrames = [&] {
        OnLoop([&] {
            gObj[i].m_IfState.use = 0;
            GDReqJoinUnityBattleField(i);
        });
        std::vector<Bytes> frames;
        for (auto f = NextToStorage(); f.has_value(); f = NextToStorage())
            frames.push_back(*f);
        return frames;
    };
    const auto has = [](const std::vector<Bytes>& frames, int sub) {
        return std::any_of(frames.begin(), frames.end(), [&](const Bytes& f) { return IsFrame(f, {0xF3, sub}); });
    };
    const int serverType = gConfigread.ServerType;

    // On the battlefield, the timer's check (mode 1).
    gConfigread.ServerType = SERVER_TYPE_BATTLEFIELD;
    OnLoop([&] { gObj[i].lpUserData->BattlefieldRegistered = 1; });
    const int closeCount = OnLoopValue<int>([&] { return gObj[i].CloseCount; });
    registration(2, 1);
    EXPECT_TRUE(WaitLogged("[DGAnsUBFAccountUserInfo][tester][Aldric] the registration could not be read by the "
                           "storage service: left as it was"));
    EXPECT_FALSE(Logged("LogOut, Because Not Resister State")) << "sent away on a failed read";
    EXPECT_EQ(OnLoopValue<int>([&] { return gObj[i].CloseCount; }), closeCount) << "closing";
    EXPECT_EQ(OnLoopValue<int>([&] { return gObj[i].lpUserData->BattlefieldRegistered; }), 1);
    gConfigread.ServerType = serverType;

    // At home, the client's check (mode 0): no join on it.
    OnLoop([&] { gObj[i].lpUserData->BattlefieldRegistered = 0; });
    registration(2, 0);
    const std::vector<Bytes> unread = joinFrames();
    EXPECT_FALSE(has(unread, 0x02)) << "joined over a registration that was not read";
    EXPECT_TRUE(has(unread, 0x01)) << "the registration asked again";
    EXPECT_TRUE(Logged("The stored registration is not read: asked again."));

    registration(0, 0); // read: not registered
    EXPECT_TRUE(has(joinFrames(), 0x02)) << "the join goes out once the registration is read";
}

TEST_F(StorageLoadFailureTest, AFailedWarehouseLoadClosesTheWaitingWindowAndAllowsANewRequest)
{
    ASSERT_TRUE(kestrin_.Send(Failed(0x08, kFirstUser)));
    ASSERT_TRUE(WaitLogged("warehouse could not be read by the storage service: not opened"));
    OnLoop([] {
        const OBJECT_DATA& o = gObj[kFirstUser];
        EXPECT_EQ(o.WarehouseRequested, 0);
        EXPECT_EQ(o.m_IfState.use, 0);
        EXPECT_EQ(o.WarehouseSave, 0);
    });
}
} // namespace
