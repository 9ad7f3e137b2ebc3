// The character list, creation, deletion and load answers as the world server handles them, the list
// request, and the character save and inventory list it sends.
#include "tests/world/items/item_test_data.h"
#include "tests/world/protocol/protocol_fixture.h"
#include "world/app/character_save_steps.h"
#include "world/base/config_ardo.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/handlers/links/character_answers.h"
#include "world/wire/links/character_messages.h"
#include "world/wire/links/character_save.h"
#include "world/wire/links/pellam_requests.h"
#include "world/handlers/links/character_setup.h"
#include "world/wire/client/inventory_list_senders.h"
#include "world/data/moments.h"
#include "world/data/skills/magic_inf.h"

#include <memory>

namespace KM = KsCharacterLinkMsg;

namespace
{
class CharacterAnswerTest : public ProtocolFixture
{
protected:
    Bytes ListAnswer(int index, const char* account, const std::vector<KM::CharListEntry>& entries,
                     uint32_t securityCode = 0, uint8_t classFlags = 0) const
    {
        KM::CharListAnswer head{};
        head.h.set(KM::kCharList, static_cast<uint16_t>(sizeof(head) + entries.size() * sizeof(KM::CharListEntry)));
        head.index = static_cast<int16_t>(index);
        head.count = static_cast<uint8_t>(entries.size());
        head.securityCode = securityCode;
        head.classFlags = classFlags;
        std::memcpy(head.account, account, std::strlen(account));
        head.moveCount = 3;
        head.warehouseExpansion = 1;
        Bytes f(reinterpret_cast<const uint8_t*>(&head), reinterpret_cast<const uint8_t*>(&head) + sizeof(head));
        for (const KM::CharListEntry& e : entries)
            f.insert(f.end(), reinterpret_cast<const uint8_t*>(&e), reinterpret_cast<const uint8_t*>(&e) + sizeof(e));
        return f;
    }
    static KM::CharListEntry Entry(uint8_t slot, const char* name, uint16_t level, uint8_t classByte, uint16_t resets)
    {
        KM::CharListEntry e{};
        std::memset(&e, 0, sizeof(e));
        e.slot = slot;
        std::memcpy(e.name, name, std::strlen(name));
        e.level = level;
        e.classByte = classByte;
        e.controlCode = 0;
        std::memset(e.equipment, 0xFF, sizeof(e.equipment));
        e.guildStatus = 255;
        e.resets = resets;
        return e;
    }
    void Answer(void (*handler)(const uint8_t*, int), const Bytes& f) { handler(f.data(), static_cast<int>(f.size())); }
};
} // namespace

TEST_F(CharacterAnswerTest, ListGoesToTheClientWithItsCountsAndCompletedClassFlags)
{
    const int user = LoggedIn(kFirstUser);
    gObj[user].CharListMark = 1;
    gConfigArdo.MGCreateLevel[0] = 220;
    gConfigArdo.DLCreateLevel[0] = 250;
    gConfigArdo.SUCreateType[0] = 1; // the summoner is not given by level
    gConfigArdo.SUCreateLevel[0] = 1;
    gConfigArdo.RFCreateLevel[0] = 300;
    gConfigArdo.GLCreateLevel[0] = 300;
    Answer(DGAnsCharList,
           ListAnswer(user, "tester", {Entry(0, "Aldric", 230, 0x11, 3), Entry(2, "Brenna", 5, 0x20, 0)}));

    const auto resets = SentTo(user, 0xFA, 0x0A);
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0], (Bytes{0xC1, 0x0E, 0xFA, 0x0A, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const auto lists = SentTo(user, 0xF3, 0x00);
    ASSERT_EQ(lists.size(), 1u);
    const Bytes& list = lists[0];
    ASSERT_EQ(list.size(), 9u + 2 * 36);
    EXPECT_EQ(Bytes(list.begin() + 4, list.begin() + 9), (Bytes{0, 3, 2, 5, 1}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.data() + 10)), "Aldric");
    EXPECT_EQ(list[9 + 12], 230);
    EXPECT_EQ(list[9 + 14], 0x10); // the list mark
    EXPECT_EQ(list[9 + 15], 0x18); // class 1, evolution step 1
    EXPECT_EQ(list[9 + 36], 2);    // the second entry's slot

    EXPECT_EQ(SentTo(user, 0xDE, 0x00), (std::vector<Bytes>{{0xC1, 0x05, 0xDE, 0x00, 0x04}}));
    EXPECT_EQ(gObj[user].ClassCreateFlags, 0x04);
    EXPECT_EQ(gObj[user].ClassLevelFlags, 0x05);
    const auto colours = SentTo(user, 0xFA, 0x12);
    ASSERT_EQ(colours.size(), 1u) << "the chat colours come with the list";
    EXPECT_EQ(colours[0].size(), 0x1Fu);
    EXPECT_EQ(SentTo(user, 0xFA, 0xA9).size(), 1u);
    EXPECT_EQ(SentTo(user, 0xF3, 0xFA).size(), 1u);
    EXPECT_EQ(gObj[user].lpUserData->AccountUnlocked, 1);
    EXPECT_EQ(gObj[user].WarehouseExpansion, 1);
    EXPECT_EQ(gObj[user].CharDeleteAllowed, 1);
    gConfigArdo.SUCreateType[0] = 0;
}

TEST_F(CharacterAnswerTest, EmptyListStillSendsEveryMessageAndASecurityCodeLocksTheAccount)
{
    const int user = LoggedIn(kFirstUser);
    Answer(DGAnsCharList, ListAnswer(user, "tester", {}, 4321));
    EXPECT_EQ(SentTo(user, 0xFA, 0x0A)[0], (Bytes{0xC1, 0x0E, 0xFA, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(SentTo(user, 0xF3, 0x00)[0].size(), 9u);
    EXPECT_EQ(SentTo(user, 0xDE, 0x00).size(), 1u);
    EXPECT_EQ(gObj[user].lpUserData->AccountUnlocked, 0);
    EXPECT_EQ(SentTo(user, 0x0D).size(), 1u); // text 534
}

TEST_F(CharacterAnswerTest, AnswersThatDoNotMatchTheirUserAreRefused)
{
    const int user = LoggedIn(kFirstUser);
    Answer(DGAnsCharList, ListAnswer(user, "someone", {}));
    EXPECT_TRUE(Logged("Requested character list doesn't match the user (tester)someone"));
    EXPECT_TRUE(SentTo(user, 0xF3, 0x00).empty());

    Bytes shortList = ListAnswer(user, "tester", {Entry(0, "Aldric", 3, 0, 0)});
    shortList.resize(shortList.size() - 1);
    Answer(DGAnsCharList, shortList);
    EXPECT_TRUE(SentTo(user, 0xF3, 0x00).empty());

    KM::CharCreateAnswer create{};
    create.h.set(KM::kCharCreate, sizeof(create));
    create.index = static_cast<int16_t>(user);
    std::memcpy(create.account, "intruder", 8);
    const auto* raw = reinterpret_cast<const uint8_t*>(&create);
    Answer(DGAnsCharCreate, Bytes(raw, raw + sizeof(create)));
    EXPECT_TRUE(Logged("Request to create character doesn't match the user intruder"));
    EXPECT_TRUE(SentTo(user, 0xF3, 0x01).empty());
}

TEST_F(CharacterAnswerTest, CreationAnswerCarriesTheEquipmentOnlyWhenCreated)
{
    const int user = LoggedIn(kFirstUser);
    for (uint8_t result : {uint8_t{1}, uint8_t{2}})
    {
        KM::CharCreateAnswer create{};
        create.h.set(KM::kCharCreate, sizeof(create));
        create.result = result;
        create.index = static_cast<int16_t>(user);
        std::memcpy(create.account, "tester", 6);
        std::memcpy(create.name, "Nova", 4);
        create.slot = 2;
        create.classByte = 0x21;
        std::memset(create.equipment, 0xAB, sizeof(create.equipment));
        create.level = 1;
        const auto* raw = reinterpret_cast<const uint8_t*>(&create);
        Answer(DGAnsCharCreate, Bytes(raw, raw + sizeof(create)));
        const Bytes out = SentTo(user, 0xF3, 0x01).back();
        ASSERT_EQ(out.size(), 44u);
        EXPECT_EQ(out[4], result);
        EXPECT_EQ(out[15], 2);
        EXPECT_EQ(out[16], 1);
        EXPECT_EQ(out[18], 0x28);
        EXPECT_EQ(out[19], result == 1 ? 0xAB : 0);
        EXPECT_EQ(out[42], result == 1 ? 0xAB : 0);
        EXPECT_EQ(out[43], 0);
    }
}

TEST_F(CharacterAnswerTest, ListRequestNeedsAnAcceptedAccountAndTheStorageService)
{
    const int early = Connect(kFirstUser);
    DGCharListRequestSend(early);
    EXPECT_TRUE(Logged("error-L2 : User who is not authenticated requested character list??"));
    const int user = LoggedIn(kFirstUser + 1);
    DGCharListRequestSend(user);
    EXPECT_TRUE(Logged("[tester] Character list refused: no storage service"));
    DGCharListRequestSend(kTotal + 3);
    EXPECT_TRUE(Logged("error : character_answers"));
}

namespace
{
class CharacterLoadTest : public CharacterAnswerTest
{
protected:
    Bytes Load(int index, const char* account, const char* name) const
    {
        auto s = std::make_unique<StoredCharacterRecord>();
        std::memset(s.get(), 0, sizeof(*s));
        s->h.set(KM::kCharLoad, sizeof(*s));
        s->result = 1;
        s->index = static_cast<int16_t>(index);
        std::memcpy(s->AccountID, account, std::strlen(account));
        std::memcpy(s->Name, name, std::strlen(name));
        s->cLevel = 10;
        std::memset(s->Inventory, 0xFF, sizeof(s->Inventory));
        const auto* raw = reinterpret_cast<const uint8_t*>(s.get());
        return Bytes(raw, raw + sizeof(*s));
    }
};
} // namespace

TEST_F(CharacterLoadTest, RefusalsBeforeTheCharacterIsBuilt)
{
    const int user = LoggedIn(kFirstUser);
    Answer(JGGetCharacterInfo, Load(user, "other", "Nova"));
    EXPECT_TRUE(Logged("Request to receive character information doesn't match the user other"));

    Bytes empty = Load(user, "tester", "Nova");
    empty[4] = 0;
    Answer(JGGetCharacterInfo, empty);
    EXPECT_TRUE(Logged("error : Nova Character data setting fail tester"));

    Bytes blocked = Load(user, "tester", "Nova");
    blocked[offsetof(StoredCharacterRecord, CtlCode)] = 1;
    Answer(JGGetCharacterInfo, blocked);
    EXPECT_TRUE(Logged("error-L1 : Load Block Character infomation"));

    Bytes cut = Load(user, "tester", "Nova");
    cut.resize(8000);
    Answer(JGGetCharacterInfo, cut);
    EXPECT_TRUE(Logged("JGGetCharacterInfo"));
    EXPECT_EQ(gObj[user].Connected, PLAYER_LOGGED);
    EXPECT_TRUE(SentTo(user, 0xF3, 0x03).empty());
}

TEST_F(CharacterLoadTest, ACopiedCharacterIsKickedAndThePlayingOneUntouched)
{
    const int playing = LoggedIn(kFirstUser, "owner");
    gObj[playing].Connected = PLAYER_PLAYING;
    std::strcpy(gObj[playing].Name, "Nova");
    const int newcomer = LoggedIn(kFirstUser + 1, "tester");
    Answer(JGGetCharacterInfo, Load(newcomer, "tester", "Nova"));
    EXPECT_TRUE(Logged("[Anti-HACK][JGGetCharacterInfo] Attempted Character-Copy by double logging [Nova][tester]"));
    EXPECT_TRUE(Kicked(newcomer));
    EXPECT_FALSE(Kicked(playing));
    EXPECT_EQ(gObj[playing].Connected, PLAYER_PLAYING);
    EXPECT_EQ(gObj[newcomer].Connected, PLAYER_LOGGED);

    // The same account playing another character counts as well.
    std::strcpy(gObj[playing].AccountID, "tester");
    std::strcpy(gObj[playing].Name, "Other");
    sent_.clear();
    Answer(JGGetCharacterInfo, Load(newcomer, "tester", "Nova"));
    EXPECT_TRUE(Kicked(newcomer));
}

TEST_F(CharacterLoadTest, NoCharacterEntersWhileTheStorageServiceIsAway)
{
    const int user = LoggedIn(kFirstUser);
    Answer(JGGetCharacterInfo, Load(user, "tester", "Nova"));
    EXPECT_TRUE(Logged("[tester][Nova] Character load refused: no storage service"));
    EXPECT_EQ(gObj[user].Connected, PLAYER_LOGGED);
    EXPECT_TRUE(SentTo(user, 0xF3, 0x03).empty());
}

TEST_F(CharacterLoadTest, AnExpiredItemLeavesTheInventoryWithItsCellsFreed)
{
    TempDir items;
    itemtest::LoadFixtureItems(items);
    const int user = LoggedIn(kFirstUser);
    std::memset(gObj[user].pInventoryMap, GRID_FREE, INVENTORY_MAP_SIZE); // as the set-up leaves it
    CItem sword;
    sword.m_Durability = 20;
    sword.Build(itemtest::kSword, 0, 0, 0, 0, 0, 0, nullptr, 0, 3); // time-limited and expired
    sword.m_Serial = 99;
    constexpr int kPosition = 12 + 8 * 2 + 1;
    ASSERT_EQ(gObjInventoryInsertItemAt(user, sword, kPosition, false), kPosition);
    ASSERT_EQ(gObj[user].pInventoryMap[2 * 8 + 1], GRID_TAKEN);

    RemoveExpiredPeriodItems(gObj[user]);
    EXPECT_FALSE(gObj[user].pInventory[kPosition].IsItem());
    for (int row = 2; row < 2 + 4; ++row) // the sword is 1 x 4
        EXPECT_EQ(gObj[user].pInventoryMap[row * 8 + 1], GRID_FREE) << row;
    // The cells take another item again.
    CItem other;
    other.m_Durability = 20;
    other.Build(itemtest::kSword, 0, 0, 0, 0, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(gObjInventoryInsertItemAt(user, other, kPosition, false), kPosition);
}

TEST(CharacterSave, StoredSkillEntriesReadBackTheirSkill)
{
    const struct
    {
        int skill;
        int level;
        uint8_t bytes[3];
    } cases[] = {{-1, 0, {0xFF, 0, 0}},  {17, 2, {17, 16, 0}},       {255, 0, {255, 0, 0}},
                 {256, 1, {0xFF, 9, 1}}, {510, 0, {0xFF, 1, 255}}, {511, 0, {0xFF, 2, 1}},
                 {766, 3, {0xFF, 27, 1}}};
    for (const auto& c : cases)
    {
        CMagicInf magic;
        magic.m_Skill = c.skill;
        magic.m_Level = static_cast<uint8_t>(c.level);
        uint8_t out[3];
        EncodeStoredSkill(magic, out);
        EXPECT_EQ(Bytes(out, out + 3), Bytes(c.bytes, c.bytes + 3)) << c.skill;
    }
    // 255 reads back as an empty entry: the stored form has no room for it.
    for (int skill = 1; skill <= 799; ++skill)
    {
        if (skill == 255)
            continue;
        CMagicInf magic;
        magic.m_Skill = skill;
        uint8_t out[3];
        EncodeStoredSkill(magic, out);
        ASSERT_EQ(StoredSkillNumber(out), skill);
    }
}

TEST_F(CharacterAnswerTest, SaveCarriesTheCharacterAndStopsAfterAMoveSave)
{
    const int user = LoggedIn(kFirstUser);
    OBJECT_DATA& obj = gObj[user];
    std::strcpy(obj.Name, "Nova");
    obj.Level = 12;
    obj.StoredClass = 0x21;
    obj.Experience = 5000;
    obj.Money = 777;
    obj.MapNumber = 3;
    obj.X = 171;
    obj.Y = 90;
    obj.Life = 88.9;
    obj.lpUserData->Resets = 4;
    obj.DailyQuestNumber = 12;
    obj.DailyQuestState = 1;
    obj.DailyQuestKills = 3;
    auto save = std::make_unique<KM::CharacterSave>();
    BuildCharacterSave(obj, *save);
    const auto* raw = reinterpret_cast<const uint8_t*>(save.get());
    EXPECT_EQ(raw[0], 0xC2);
    EXPECT_EQ((raw[1] << 8) | raw[2], 8360);
    EXPECT_EQ(raw[3], 0x07);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw + 4)), "tester");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw + 15)), "Nova");
    EXPECT_EQ(raw[30], 0x21);
    EXPECT_EQ(save->life, 88u);
    EXPECT_EQ(save->money, 777);
    EXPECT_EQ(save->map, 3);
    EXPECT_EQ(save->x, 171);
    EXPECT_EQ(save->resets, 4);
    EXPECT_EQ(raw[100], 0xFF); // an empty inventory position
    // the daily quest goes to the QuestIndex, QuestState and QuestVar columns, its kills included
    EXPECT_EQ(save->dailyQuestNumber, 12);
    EXPECT_EQ(save->dailyQuestState, 1);
    EXPECT_EQ(save->dailyQuestKills, 3);

    obj.MapServerMoveSaved = 1;
    EXPECT_EQ(GJSetCharacterInfo(&obj, user, 0), 0) << "nothing is sent after the move's save";
    EXPECT_TRUE(Logged("[MapServerMng] GJSetCharacterInfo() - Inventory Already Saved [tester][Nova] (5)"));
}

TEST_F(CharacterAnswerTest, InventoryListHoldsOnlyListedItems)
{
    const int user = LoggedIn(kFirstUser);
    GCInventoryListSend(user);
    EXPECT_EQ(SentTo(user, 0xF3, 0x10), (std::vector<Bytes>{{0xC4, 0x00, 0x06, 0xF3, 0x10, 0x00}}));
    CItem& sword = gObj[user].pInventory[12];
    sword.m_Code = ItemCode(0, 1);
    sword.m_Listed = 1;
    CItem& hidden = gObj[user].pInventory[13];
    hidden.m_Code = ItemCode(0, 2);
    hidden.m_Listed = 0;
    GCInventoryListSend(user);
    const Bytes list = SentTo(user, 0xF3, 0x10).back();
    ASSERT_EQ(list.size(), 6u + 13);
    EXPECT_EQ(list[5], 1);
    EXPECT_EQ(list[6], 12);
}

// A character's save sends the features' records of him in one order: the companions, the lucky pieces, the
// quests, the faction, the bomb hunt, the event inventory, the hunting record, the errtels, the cash shop's period
// items, the sold items and the event maps' entry counts.
TEST(CharacterSaveSteps, TheFeaturesRecordsGoOutInTheirOrder)
{
    using Step = void (*)(OBJECT_DATA&, int);
    const Step order[] = {CompanionsOnCharacterSave,     LuckyItemsOnCharacterSave,    QuestsOnCharacterSave,
                          GensOnCharacterSave,           BombHuntOnCharacterSave,      EventInventoryOnCharacterSave,
                          HuntingRecordOnCharacterSave,  PentagramOnCharacterSave,     CashShopOnCharacterSave,
                          RestoreItemsOnCharacterSave,   EventMapsOnCharacterSave};
    ASSERT_EQ(gMomentCharacterSaveDue.count, std::size(order));
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(gMomentCharacterSaveDue.callbacks[i], order[i]) << "step " << i;
}
