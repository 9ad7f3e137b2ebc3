// The features' records saved with a character are kept as the character's save is: with the storage link down
// they wait and go out in their order once it is back, a newer save of each taking the older one's place, and they go
// again when it drops before the service confirmed them. The writes and reads of those records outside the save keep
// their place behind them, or take the place of a save they make needless.
#include "feature_records.h"
#include "link_fixture.h"

#include "platform/local_time.h"
#include "support/frame_text.h"
#include "support/temp_dir.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/crafting/lucky_item_system.h"
#include "world/data/items/item_add_option.h"
#include "world/data/object_data.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/data/user_data.h"
#include "world/economy/hunting_record.h"
#include "world/economy/play_time_event.h"
#include "world/economy/restore_item.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/siege/unity_battle_field.h"
#include "world/events/world/bomb_hunt.h"
#include "world/items/pentagram_item.h"
#include "world/items/pentagram_records.h"
#include "world/items/period_item.h"
#include "world/quests/quest_info.h"
#include "world/wire/links/character_messages.h"
#include "world/wire/links/character_save.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/links/lucky_item_requests.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/pet_item_requests.h"
#include "world/wire/links/warehouse_requests.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace links_test;

namespace
{
using feature_records::FeaturesOn;
using feature_records::GiveRaven;
using feature_records::kRecordedMap;
using feature_records::SetJewel;
constexpr int kUser = kFirstUser;

// The head and (-1: none) the sub of a frame to the storage service.
using Head = std::pair<int, int>;

Head HeadOf(const Bytes& f)
{
    const bool c2 = f[0] == 0xC2;
    const size_t subAt = c2 ? 4 : 3;
    return {f[c2 ? 3 : 2], f.size() > subAt ? f[subAt] : -1};
}

bool Is(const Bytes& f, Head head)
{
    const Head got = HeadOf(f);
    return got.first == head.first && (head.second < 0 || got.second == head.second);
}

class FeatureSavesKeptTest : public LinksFixture
{
protected:
    void SetUp() override
    {
        LinksFixture::SetUp();
        OnLoop([this] {
            features_ = std::make_unique<FeaturesOn>();
            ASSERT_EQ(gObjAdd(41, "10.0.0.9", kUser), kUser);
            OBJECT_DATA& o = gObj[kUser];
            std::strcpy(o.AccountID, "tester");
            std::strcpy(o.Name, "Aldric");
            o.Connected = PLAYER_PLAYING;
            o.MapNumber = kRecordedMap;
        });
    }
    void TearDown() override
    {
        OnLoop([this] { features_.reset(); });
        LinksFixture::TearDown();
    }
    static void EverythingToSave() { feature_records::EverythingToSave(gObj[kUser]); }
    // The user's bomb hunt loaded and over, its reward not taken yet.
    static OBJECT_DATA& BombHuntOver()
    {
        OBJECT_DATA& o = gObj[kUser];
        o.lpBombHunt->Clear();
        o.lpBombHunt->InfoLoaded = 1;
        o.lpBombHunt->GameState = BOMB_GAME_OVER;
        return o;
    }

    size_t Waiting()
    {
        return OnLoopValue<size_t>([] { return KestrinSaveQueueFrames(); });
    }
    // The next frames to the storage service, as many as asked.
    std::vector<Bytes> Read(size_t count)
    {
        std::vector<Bytes> frames;
        while (frames.size() < count)
        {
            auto frame = kestrin_.ReadFrame();
            if (!frame)
            {
                ADD_FAILURE() << frames.size() << " of " << count << " frames came";
                break;
            }
            frames.push_back(std::move(*frame));
        }
        return frames;
    }

    std::unique_ptr<FeaturesOn> features_;
};

// What a character save sends to the storage service, in its order (the gens records go on the extended link).
const struct Record
{
    const char* what;
    Head head;
} kCharacterSave[] = {
    {"the character", {0x07, -1}},
    {"the pets' levels", {0x57, -1}},
    {"the companion inventory", {0xF2, -1}},
    {"the companions' condition progress", {0x4E, 0x23}},
    {"the worn lucky pieces", {0xD0, 0x24}},
    {"the quest's kill counters", {0x14, -1}},
    {"the episode quests", {0xF6, -1}},
    {"the bomb hunt board", {0xE8, 0x21}},
    {"the event inventory", {0xE7, -1}},
    {"the day's hunting record", {0xBC, 0x11}},
    {"whether the hunting record is open", {0xBC, 0x13}},
    {"the jewels of the inventory", {0xE1, -1}},
    {"the jewels of the warehouse", {0xE1, -1}},
    {"the period items' times", {0x18, 0x34}},
    {"the sold items", {0x6F, 0x00}},
    {"the event maps' entry counts", {0xEF, 0xFC}},
};
} // namespace

TEST_F(FeatureSavesKeptTest, CharacterSavesWhileTheLinkIsDownKeepEveryRecordAndSendThemInOrderTwiceIfNeedBe)
{
    OnLoop([] {
        EverythingToSave();
        EXPECT_EQ(GJSetCharacterInfo(&gObj[kUser], kUser, 0), 1);
        gObj[kUser].Money = 777;
        EXPECT_EQ(GJSetCharacterInfo(&gObj[kUser], kUser, 0), 1);
    });
    // Each record's newer save takes the older one's place: one of each waits, nothing is lost.
    ASSERT_EQ(Waiting(), std::size(kCharacterSave));

    ConnectStorageAccepted();
    const std::vector<Bytes> sent = Read(std::size(kCharacterSave));
    ASSERT_EQ(sent.size(), std::size(kCharacterSave));
    for (size_t i = 0; i < sent.size(); ++i)
    {
        const Record& r = kCharacterSave[i];
        EXPECT_TRUE(Is(sent[i], r.head)) << r.what << " #" << i << ": head " << HeadOf(sent[i]).first << " sub "
                                         << HeadOf(sent[i]).second;
    }
    KsCharacterLinkMsg::CharacterSave character{};
    ASSERT_EQ(sent[0].size(), sizeof(character));
    std::memcpy(&character, sent[0].data(), sizeof(character));
    EXPECT_EQ(character.money, 777) << "the newer character save";
    EXPECT_NE(sent[11], sent[12]) << "the two places' jewels are two records: neither took the other's place";
    EXPECT_TRUE(kestrin_.Quiet());

    // The link drops before the service confirmed them: they go again first on the next one, as they were.
    kestrin_.Drop();
    ASSERT_TRUE(WaitFor([this] { return !OnLoopValue<bool>([] { return KestrinLinkReady(); }); }));
    ConnectStorageAccepted();
    EXPECT_EQ(Read(sent.size()), sent);
}

// A board deleted for its reward, a jewel taken out and another set, a lucky piece smelted, the entry counts reset:
// kept with the saves of their records, so that no save goes behind the change that followed it; a change that writes
// the whole record a save wrote takes its place.
TEST_F(FeatureSavesKeptTest, TheChangesOfTheSavedRecordsWaitWithTheSavesInTheirOrder)
{
    struct Step
    {
        const char* what;
        void (*run)();
        std::vector<Head> sent;
    };
    const Step steps[] = {
        {"the bomb hunt's last board, then its delete for the reward",
         [] {
             OBJECT_DATA& o = BombHuntOver();
             g_BombHuntMng.GDReqBombHuntSave(o);
             g_BombHuntMng.CGReqBombHuntReward(kUser);
         },
         {{0xE8, 0x22}}},
        {"the jewels, one taken out, one set",
         [] {
             SetJewel(gObj[kUser], PENTAGRAM_INVENTORY_TABLE);
             gPentagramSystem.GDSavePentagramJewelInfo(kUser, PENTAGRAM_INVENTORY_TABLE);
             gPentagramSystem.GDDelPentagramJewelInfo(kUser, PENTAGRAM_INVENTORY_TABLE, 0);
             const uint8_t ranks[10] = {};
             gPentagramSystem.GDInsertPentagramJewelInfo(kUser, PENTAGRAM_INVENTORY_TABLE, 1, 12, 221, 1, 0, ranks);
         },
         {{0xE2, -1}, {0xE3, -1}}},
        {"the worn lucky pieces, one smelted, one put in the bag",
         [] {
             gObj[kUser].lpUserData->LuckyItemsLoaded = 1;
             GDReqLuckyItemInsertMany(kUser);
             GDReqLuckyItemDelete(kUser, 0x1000, 70);
             GDReqLuckyItemInsert(0x1000, 71, 5, kUser);
         },
         {{0xD0, 0x24}, {0xD0, 0x23}, {0xD0, 0x22}}},
        {"the entry counts, then the reset of every character's",
         [] {
             gObj[kUser].EnterCount.Loaded = 1;
             g_EventMapPointIntegration.Set_EventMapEnterCount(&gObj[kUser]);
             g_EventMapPointIntegration.ResetAllEnterCount();
         },
         {{0xEF, 0xFC}, {0xEF, 0x0A}}},
    };
    std::vector<std::pair<const char*, Head>> expected;
    for (const Step& step : steps)
    {
        OnLoop(step.run);
        for (const Head& head : step.sent)
            expected.emplace_back(step.what, head);
    }
    ASSERT_EQ(Waiting(), expected.size());
    ConnectStorageAccepted();
    const std::vector<Bytes> sent = Read(expected.size());
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_TRUE(Is(sent[i], expected[i].second))
            << expected[i].first << " #" << i << ": head " << HeadOf(sent[i]).first << " sub " << HeadOf(sent[i]).second;
    EXPECT_TRUE(kestrin_.Quiet());
}

// The storage service reads nothing meanwhile, so that saves wait for room on the link: a request that reads a
// record, asked right after its save, goes behind it and not ahead.
TEST_F(FeatureSavesKeptTest, AReadOfASavedRecordGoesBehindItsWaitingSave)
{
    struct Case
    {
        const char* what;
        void (*save)();
        void (*read)();
        Head saved;
        Head asked;
    };
    const Case cases[] = {
        {"the entry counts, asked again at an event's gate",
         [] {
             gObj[kUser].EnterCount.Loaded = 1;
             g_EventMapPointIntegration.Set_EventMapEnterCount(&gObj[kUser]);
         },
         [] { g_EventMapPointIntegration.Get_EventMapEnterCount(kUser); }, {0xEF, 0xFC}, {0xEF, 0xFB}},
        {"the day's hunting, asked when the helper starts",
         [] {
             gObj[kUser].lpUserData->Hunting.Today[0].MapIndex = kRecordedMap;
             g_HuntingRecord.GDReqHuntingRecordInfoSave(kUser);
         },
         [] { g_HuntingRecord.MacroStart(kUser); }, {0xBC, 0x11}, {0xBC, 0x14}},
        {"the hunting records, asked for the window",
         [] {
             gObj[kUser].lpUserData->Hunting.Today[0].MapIndex = kRecordedMap;
             g_HuntingRecord.GDReqHuntingRecordInfoSave(kUser);
         },
         [] {
             uint8_t window[9] = {0xC1, 9, 0xEC, 0x50, kRecordedMap};
             const int32_t asked = kUser;
             std::memcpy(window + 5, &asked, sizeof asked);
             CHuntingRecord::CGReqWindow(window, sizeof window, kUser);
         },
         {0xBC, 0x11}, {0xBC, 0x10}},
        {"the quest's kill counters, asked again when they were wrong",
         [] {
             gObj[kUser].QuestMonsterKill.Loaded = 1;
             CQuestUtil::GDReqQuestMonKillInfoSave(gObj[kUser]);
         },
         [] { CQuestUtil::GDReqQuestMonKillInfo(gObj[kUser]); }, {0x14, -1}, {0x13, -1}},
        {"the pets' levels, copied for the battlefield",
         [] {
             GiveRaven(gObj[kUser]);
             GDSetPetItemInfo(kUser, 0);
         },
         [] { GDReqCopyPetItemInfo(kUser); }, {0x57, -1}, {0xF4, -1}},
    };
    ConnectStorageAccepted();
    OnLoop([&] {
        for (size_t n = 0; KestrinSaveQueueFrames() == 0 && n < kSaveQueueMaxUnconfirmed; ++n)
        {
            const Bytes filler = CharacterSaveFrame("filler" + std::to_string(n), 1);
            ASSERT_TRUE(KestrinSaveSend(filler.data(), static_cast<int>(filler.size()), ""));
        }
    });
    ASSERT_EQ(Waiting(), 1u);
    for (const Case& c : cases)
        OnLoop([&] {
            c.save();
            c.read();
        });

    // The service reads again: past the fillers, each save and then its read.
    std::vector<Bytes> after;
    while (after.size() < 2 * std::size(cases))
    {
        auto frame = kestrin_.ReadFrame();
        ASSERT_TRUE(frame.has_value()) << after.size() << " frames came after the fillers";
        const bool filler = frame->size() == sizeof(KsCharacterLinkMsg::CharacterSave) &&
                            std::memcmp(frame->data() + 15, "filler", 6) == 0;
        if (!filler && !IsConfirmation(*frame))
            after.push_back(std::move(*frame));
    }
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].what);
        EXPECT_TRUE(Is(after[2 * i], cases[i].saved)) << "head " << HeadOf(after[2 * i]).first;
        EXPECT_TRUE(Is(after[2 * i + 1], cases[i].asked)) << "head " << HeadOf(after[2 * i + 1]).first;
    }
    EXPECT_TRUE(kestrin_.Quiet());
}

namespace
{
// What a period item record buys: a buff of the item (14,72) and the table that gives its effects.
constexpr const char* kPeriodBuffXml = R"(<?xml version="1.0"?>
<BuffEffectManager><General>
  <Buff Index="91" EffectType="91" ItemType="14" ItemIndex="72" Name="Item buff" Type="1"/>
</General></BuffEffectManager>)";
constexpr const char* kPeriodOptionXml = R"(<ItemOptionManager><Section ID="6">
  <Item Cat="14" Index="72" Option1="1" Value1="15" Option2="3" Value2="4" Time="1800"/>
</Section></ItemOptionManager>)";
constexpr int kBuffItem = 14 * 512 + 72;
constexpr int kCorvin = kUser + 1;

std::string KeptSavesFile()
{
    const char* root = std::getenv("PROJECT_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/tests/support/kept_saves.txt";
}
} // namespace

// Every save this server keeps until the storage service confirmed it, as its own senders build it: the storage
// service's tests store each of these frames twice (tests/storage/kept_saves_twice_test.cpp), from the file they
// are compared with here. KEPT_SAVES_WRITE=1 writes the file anew from what the senders build now.
TEST_F(FeatureSavesKeptTest, EveryKeptSaveIsTheFrameTheStorageServiceIsShownTwice)
{
    TempDir dir;
    const CBuffScriptLoader buffs = gBuffScriptLoader;
    const CItemAddOption options = gItemAddOption;
    const std::time_t moment = platform::MakeLocalTime(2026, 5, 4, 23, 59, 30);
    struct Step
    {
        const char* what;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"bomb hunt board deleted for its reward",
         [] {
             BombHuntOver();
             g_BombHuntMng.CGReqBombHuntReward(kUser);
         }},
        {"errtel taken out, errtel set",
         [] {
             gPentagramSystem.GDDelPentagramJewelInfo(kUser, PENTAGRAM_INVENTORY_TABLE, 0);
             const uint8_t ranks[10] = {};
             gPentagramSystem.GDInsertPentagramJewelInfo(kUser, PENTAGRAM_INVENTORY_TABLE, 1, 12, 221, 1, 0, ranks);
         }},
        {"lucky piece smelted, lucky piece in the bag",
         [] {
             gObj[kUser].lpUserData->LuckyItemsLoaded = 1;
             GDReqLuckyItemDelete(kUser, 0x1000, 70);
             GDReqLuckyItemInsert(0x1000, 71, 5, kUser);
         }},
        {"period item, a period item ended, period buff",
         [] {
             // The items first: the buff's new figures take out time-limited items that have no record.
             OBJECT_DATA& o = gObj[kUser];
             ASSERT_EQ(gPeriodItemEx.AddPeriodItem(&o, 0, 901, 600), 1);
             ASSERT_EQ(gPeriodItemEx.AddPeriodItem(&o, 0, 902, 60), 1);
             ASSERT_EQ(gPeriodItemEx.RemovePeriodInfo(&o, PERIOD_TYPE_ITEM, 0, 902), 1);
             ASSERT_EQ(gPeriodItemEx.AddPeriodItem(&o, kBuffItem, 0, 600), 1);
         }},
        // Before the character's own save: a joint save takes the place of the waiting saves of the two.
        {"joint save of a hand-over", [] { EXPECT_EQ(GJSetCharacterPairInfo(gObj[kUser], gObj[kCorvin]), 1); }},
        {"character with its records", [] { EXPECT_EQ(GJSetCharacterInfo(&gObj[kUser], kUser, 0), 1); }},
        {"inventory", [] { GDInventorySaveSend(&gObj[kUser]); }},
        {"warehouse and its money",
         [] {
             OBJECT_DATA& o = gObj[kUser];
             o.WarehouseSave = 1;
             o.WarehouseMoney = 4321;
             GDSetWarehouseList(kUser);
             GDWarehouseMoneySaveSend(kUser);
         }},
        {"player kill", [] { GDReqSavePlayerKill(kCorvin, kUser); }},
        {"entry counts reset", [] { g_EventMapPointIntegration.ResetAllEnterCount(); }},
        {"move with its records", [] { EXPECT_EQ(GJSetCharacterMoveInfo(gObj[kUser], kUser, 77), 1); }},
        {"play time",
         [] {
             OBJECT_DATA& o = gObj[kUser];
             o.PlayTimeLoaded = 1;
             o.PlayTimeGrade = 2;
             o.PlayTime = 700;
             g_PlayTimeEvent.SetSettings({1, 14, 10, 3600});
             g_PlayTimeEvent.GDReqSavePlayTime(kUser);
             g_PlayTimeEvent.SetSettings({});
         }},
        {"another server's entry counts",
         [] {
             OBJECT_DATA& c = gObj[kCorvin];
             c.EnterCount = {};
             c.EnterCount.Loaded = 1;
             c.EnterCount.BloodCastle = 2;
             c.EnterCount.DevilSquare = 1;
             g_EventMapPointIntegration.Set_EventMapEnterCount(&c);
         }},
    };
    // The link is ready, so that each step's frames go out as it makes them: a waiting save would give its place
    // to a newer one of the same records, and the file holds every frame once.
    ConnectStorageAccepted();
    OnLoop([&] {
        platform::SetTimeForTest(moment);
        gBuffScriptLoader.Load(dir.Write("BuffEffectManager.xml", kPeriodBuffXml));
        gItemAddOption.LoadScript(dir.Write("ItemOptionManager.xml", kPeriodOptionXml));
        ASSERT_EQ(gObjAdd(42, "10.0.0.10", kCorvin), kCorvin);
        OBJECT_DATA& a = gObj[kUser];
        std::strcpy(a.AccountID, "test1");
        OBJECT_DATA& c = gObj[kCorvin];
        std::strcpy(c.AccountID, "test2");
        std::strcpy(c.Name, "Corvin");
        c.Connected = PLAYER_PLAYING;
        EverythingToSave();
        a.EnterCount.BloodCastle = 3;
        a.pInventory[42] = a.pInventory[41];
        a.pInventory[42].m_Serial = 902;
        gPeriodItemEx.Initialize();
        ASSERT_GE(gPeriodItemEx.AddUser(&a), 0);
    });
    std::vector<std::string> lines;
    for (const Step& step : steps)
    {
        OnLoop([&] {
            if (std::string(step.what) == "character with its records")
                EverythingToSave(); // the bomb hunt under way again, after its reward
            step.run();
        });
        size_t count = 0;
        while (!kestrin_.Quiet())
        {
            auto frame = kestrin_.ReadFrame();
            ASSERT_TRUE(frame.has_value()) << step.what;
            // What goes out directly (the bomb hunt's log) is no kept save.
            const bool bombHuntLog = (*frame)[0] == 0xC1 && (*frame)[2] == 0xE8 && (*frame)[3] == 0x23;
            if (IsConfirmation(*frame) || bombHuntLog)
                continue;
            lines.push_back(frame_text::Line(std::string(step.what) + " #" + std::to_string(count++), *frame));
        }
        EXPECT_GT(count, 0u) << step.what;
    }
    OnLoop([&] {
        gPeriodItemEx.RemoveUser(&gObj[kUser]);
        platform::SetTimeForTest(std::nullopt);
        gBuffScriptLoader = buffs;
        gItemAddOption = options;
    });
    const std::string file = KeptSavesFile();
    if (std::getenv("KEPT_SAVES_WRITE") != nullptr)
    {
        std::ofstream out(file);
        out << "# The frames of every save a world server keeps until the storage service confirmed it, as its "
               "senders build them\n# (tests/world/links/feature_saves_kept_test.cpp writes them with "
               "KEPT_SAVES_WRITE=1).\n";
        for (const std::string& line : lines)
            out << line << "\n";
        return;
    }
    std::vector<std::string> kept;
    for (const auto& [label, bytes] : frame_text::Read(file))
        kept.push_back(frame_text::Line(label, bytes));
    ASSERT_EQ(kept.size(), lines.size()) << file << ": KEPT_SAVES_WRITE=1 writes it from what is built now";
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(kept[i], lines[i]) << file << " line " << i + 3 << ": KEPT_SAVES_WRITE=1 writes it anew";
}
