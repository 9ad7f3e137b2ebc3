// The set-up of a playing character from the stored character: refusals, placement rules, repaired
// figures written back into the answer, the skill list and the inventory.
#include "tests/world/objects/character_setup_fixture.h"
#include "tests/world/objects/terrain_fixture.h"
#include "tests/world/items/item_test_data.h"
#include "tests/world/log_capture.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/data/items/box_grid.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/period_item.h"
#include "world/wire/links/character_messages.h"
#include "world/wire/links/character_save.h"
#include "world/handlers/links/character_setup.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"
#include "world/data/user_data.h"
#include "tests/support/temp_dir.h"
#include "common/map_server_table.h"
#include "world/objects/gate.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using character_setup_fixture::kFirstUser;

class CharacterSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        character_setup_fixture::AllocateTable();
        log_.emplace();
        SetClientPacketObserverForTest([this](int, const uint8_t* f, int n) { sent_.emplace_back(f, f + n); });
        gObjSetExperienceTable();
        log_->Clear();
        character_setup_fixture::LogInAccount();
        stored_ = character_setup_fixture::StoredCharacter();
    }
    void TearDown() override
    {
        if (savedSkills_)
            gMagicDamage = *savedSkills_;
        SetClientPacketObserverForTest({});
        log_.reset();
        gObjFreeTable();
    }
    bool Logged(const std::string& part) const { return log_->Contains(part); }
    std::vector<int> Skills() const
    {
        std::vector<int> out;
        for (int i = 0; i < MAX_MAGIC; ++i)
            if (gObj[kFirstUser].Magic[i].IsMagic())
                out.push_back(gObj[kFirstUser].Magic[i].m_Skill);
        std::sort(out.begin(), out.end());
        return out;
    }
    void SetSkill(int entry, int skill, int level = 0)
    {
        uint8_t* e = stored_->MagicList + 3 * entry;
        if (skill > 255)
        {
            e[0] = 0xFF;
            e[1] = static_cast<uint8_t>(level * 8 + (skill - 1) / 255);
            e[2] = static_cast<uint8_t>(skill - 255 * ((skill - 1) / 255));
        }
        else
        {
            e[0] = static_cast<uint8_t>(skill);
            e[1] = static_cast<uint8_t>(level * 8);
            e[2] = 0;
        }
    }

    // A skill table of the test's own, put back when the test ends.
    void LoadSkillTable(const std::string& xml)
    {
        savedSkills_ = std::make_unique<CMagicDamage>(gMagicDamage);
        gMagicDamage = CMagicDamage{};
        gMagicDamage.LoadSkillTable(dir_.Write("SkillList.xml", xml));
    }

    std::unique_ptr<StoredCharacterRecord> stored_;
    std::unique_ptr<CMagicDamage> savedSkills_;
    TempDir dir_;
    std::optional<LogCapture> log_;
    std::vector<std::vector<uint8_t>> sent_;
};
} // namespace

TEST(CharacterSetup, StoredSkillEntriesAndClassBytes)
{
    const struct
    {
        uint8_t b[3];
        int skill;
    } cases[] = {{{0xFF, 0, 0}, -1}, {{17, 0, 0}, 17}, {{17, 5 << 3, 0}, 17}, {{0xFF, 1, 1}, 256},
                 {{0xFF, (2 << 3) | 2, 5}, 515}, {{0xFF, 3, 34}, 799}};
    for (const auto& c : cases)
        EXPECT_EQ(StoredSkillNumber(c.b), c.skill);
    for (int b = 0; b < 256; ++b)
    {
        const int cls = b >> 4;
        const int stage = b & 15;
        const bool three = cls <= 2 || cls == 5;
        const bool expected = cls <= 7 && (stage == 0 || stage == 2 || (stage == 1 && three));
        EXPECT_EQ(IsStoredClassByte(static_cast<uint8_t>(b)), expected) << b;
    }
}

TEST_F(CharacterSetupTest, RefusesWhatCannotPlay)
{
    OBJECT_DATA& obj = gObj[kFirstUser];
    obj.Connected = PLAYER_CONNECTED;
    EXPECT_FALSE(gObjSetCharacter(*stored_, kFirstUser));
    obj.Connected = PLAYER_PLAYING;
    EXPECT_FALSE(gObjSetCharacter(*stored_, kFirstUser));
    EXPECT_TRUE(Logged("error-L1: (tester/)Received reconnect message while playing game. Forced to disconnect"));
    obj.Connected = PLAYER_LOGGED;
    stored_->Class = 0x31;
    EXPECT_FALSE(gObjSetCharacter(*stored_, kFirstUser));
    stored_->Class = 0x00;
    stored_->cLevel = 0;
    EXPECT_FALSE(gObjSetCharacter(*stored_, kFirstUser));
    EXPECT_TRUE(Logged("error : Nova Level Zero"));
    EXPECT_EQ(obj.Connected, PLAYER_LOGGED);
    EXPECT_FALSE(gObjSetCharacter(*stored_, 99));
}

TEST_F(CharacterSetupTest, BuildsAPlayingCharacter)
{
    gPeriodItemEx.Initialize();
    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    const OBJECT_DATA& obj = gObj[kFirstUser];
    EXPECT_GE(gPeriodItemEx.RecordIndexOf(&obj), 0) << "its time-limited items have a record";
    EXPECT_EQ(obj.Connected, PLAYER_PLAYING);
    EXPECT_EQ(obj.STATE, OBJ_STATE_CREATED);
    EXPECT_STREQ(obj.Name, "Nova");
    EXPECT_STREQ(obj.AccountID, "tester");
    EXPECT_EQ(obj.Level, 10);
    EXPECT_EQ(obj.NextExp, gObjLevelExperience(10));
    EXPECT_EQ(obj.Authority, 1);
    EXPECT_TRUE(Logged("(3)(tester)(Nova) Character select"));
    EXPECT_TRUE(Logged("Player Enter: Server:"));
    EXPECT_TRUE(Logged("User Connect Inventory Save Start"));
    // The stored class quests of a character never saved read as not started.
    EXPECT_EQ(obj.ClassQuest[0], 255);
}

TEST_F(CharacterSetupTest, TheEnteringCharacterIsRecalculated)
{
    // Attacks read only recalculated figures: a wizard's bare-handed damage comes from his strength.
    const uint8_t useDefaultCalc = gConfigArdo.UseDefaultCalc;
    gConfigArdo.UseDefaultCalc = 1;
    stored_->Strength = 40;
    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    EXPECT_EQ(gObj[kFirstUser].DamageRightMin, 40 / 8);
    EXPECT_EQ(gObj[kFirstUser].DamageRightMax, 40 / 4);
    gConfigArdo.UseDefaultCalc = useDefaultCalc;
}

TEST_F(CharacterSetupTest, RepairsAreWrittenBackIntoTheAnswer)
{
    stored_->Money = 2100000000;
    stored_->cLevel = 400;
    stored_->Experience = 0;
    stored_->mlExperience = 90;
    stored_->mlNextExp = 50;
    stored_->mLevel = 1;
    gConfigArdo.MaxStatStrength = 100;
    stored_->Strength = 150;
    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    gConfigArdo.MaxStatStrength = 0;
    const OBJECT_DATA& obj = gObj[kFirstUser];
    EXPECT_EQ(obj.Money, 2000000000);
    EXPECT_EQ(stored_->Money, 2000000000);
    EXPECT_EQ(obj.Experience, gObjLevelExperience(399));
    EXPECT_EQ(obj.mlExperience, 50);
    EXPECT_EQ(stored_->mlExperience, 50);
    EXPECT_EQ(obj.Strength, 100);
    EXPECT_EQ(stored_->Strength, 100);
    EXPECT_TRUE(Logged("[PLAYER SYSTEM] Player:(Nova) ,excedded Maximum Money: 2100000000/2000000000"));
    EXPECT_TRUE(Logged("[PLAYER SYSTEM] Exeperience reset [tester][Nova]"));
    EXPECT_TRUE(Logged("[PLAYER SYSTEM] Player:(Nova) ,excedded Maximum Strength: 150/100"));
}

// Class quest 3 cleared (state 2 of its bits) below level 220 is reset to none; at 220 or more it gives its reward.
// A fresh block (its bits both set) is neither repaired nor rewarded.
TEST_F(CharacterSetupTest, ClassQuestThreeIsRepairedOrRewardedOnlyWhenCleared)
{
    constexpr const char* kReset = "Find Invalid QuestInfo (3)";
    constexpr const char* kReward = "[tester][Nova] Find Quest Dark Stone correct.";
    const struct
    {
        const char* name;
        uint8_t stored; // the first byte of the stored block (0: a fresh block)
        int level;
        uint8_t expected;
        const char* logged; // null: neither line
    } rows[] = {
        {"fresh, low level", 0x00, 10, 0xFF, nullptr},
        {"fresh, high level", 0x00, 400, 0xFF, nullptr},
        {"cleared, low level", 0xBF, 10, 0xFF, kReset},
        {"cleared, high level", 0xBF, 400, 0xBF, kReward},
    };
    for (const auto& row : rows)
    {
        TearDown();
        SetUp();
        stored_->Class = 0x10; // the class whose reward is a flag of the user record
        stored_->cLevel = static_cast<int16_t>(row.level);
        if (row.stored != 0)
            std::memset(stored_->Quest, 0xFF, sizeof(stored_->Quest));
        stored_->Quest[0] = row.stored;
        ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser)) << row.name;
        const OBJECT_DATA& obj = gObj[kFirstUser];
        EXPECT_EQ(obj.ClassQuest[0], row.expected) << row.name;
        EXPECT_EQ(Logged(kReset), row.logged == kReset) << row.name;
        EXPECT_EQ(Logged(kReward), row.logged == kReward) << row.name;
        EXPECT_EQ(obj.lpUserData->Combo.Permission, row.logged == kReward ? 1 : 0) << row.name;
    }
}

TEST_F(CharacterSetupTest, PlacementOfFarMapsAndLowLevels)
{
    stored_->MapNumber = 200;
    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    EXPECT_EQ(gObj[kFirstUser].MapNumber, 0);
    EXPECT_TRUE(Logged("error : Map Number max over."));

    gObj[kFirstUser].Connected = PLAYER_LOGGED;
    stored_->MapNumber = 7;
    stored_->Class = 0x20;
    stored_->cLevel = 5;
    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    EXPECT_EQ(gObj[kFirstUser].MapNumber, 3);
    EXPECT_EQ(stored_->MapPosX, gObj[kFirstUser].X);
}

TEST_F(CharacterSetupTest, SkillsGrantedByItemsAreLeftOutAndClassSkillsAdded)
{
    // Every skill of the test is one the class may hold, the item skill 20 too: the item rule leaves it out.
    LoadSkillTable(R"(<SkillList>
  <Skill Index="17" Name="a" DarkWizard="1"/><Skill Index="20" Name="b" DarkWizard="1"/>
  <Skill Index="45" Name="c" DarkWizard="1"/><Skill Index="67" Name="d" DarkWizard="1"/>
  <Skill Index="68" Name="e" DarkWizard="1"/><Skill Index="69" Name="f" DarkWizard="1"/>
  <Skill Index="70" Name="g" DarkWizard="1"/><Skill Index="71" Name="h" DarkWizard="1"/>
  <Skill Index="300" Name="i" DarkWizard="1"/><Skill Index="301" Name="j" DarkKnight="1"/>
</SkillList>)");
    for (int e = 0; e < MAX_MAGIC; ++e)
        SetSkill(e, 255);
    SetSkill(0, 20);     // an item skill
    SetSkill(1, 300, 2); // kept, numbers above 255 too
    SetSkill(2, 301);    // not one for the class
    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    EXPECT_EQ(Skills(), (std::vector<int>{17, 45, 67, 68, 69, 70, 71, 300}));
}

TEST_F(CharacterSetupTest, StoredMasterSkillsComeBackWithTheirLevelsTheirPointsAndTheirValues)
{
    const CMagicDamage table = gMagicDamage;
    TempDir dir;
    gMagicDamage.LoadSkillTable(dir.Write("SkillList.xml", R"(<SkillList>
      <Skill Index="17" Name="Bolt" Damage="30" DarkWizard="1"/>
      <Skill Index="320" Name="Strength" Damage="320" UseType="3" DarkWizard="3"/>
      <Skill Index="330" Name="Storm" Damage="330" UseType="3" DarkWizard="3"/></SkillList>)"));
    gMasterLevelSkillTreeSystem.ResetForTest(20);
    gMasterLevelSkillTreeSystem.SetValueRowForTest(320, 0, {1, 2, 3, 4, 5.5f});
    gMasterLevelSystem.InitExpTable();
    stored_->Class = 0x02; // a wizard past his second class change
    stored_->cLevel = 400;
    for (int e = 0; e < MAX_MAGIC; ++e)
        SetSkill(e, 255);
    SetSkill(0, 320, 5);
    SetSkill(1, 330, 12);
    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    const OBJECT_DATA& o = gObj[kFirstUser];
    EXPECT_EQ(gMasterLevelSkillTreeSystem.GetSkillLevel(&gObj[kFirstUser], 320), 5);
    EXPECT_EQ(gMasterLevelSkillTreeSystem.GetSkillLevel(&gObj[kFirstUser], 330), 12);
    EXPECT_EQ(o.MasterPointsSpent, 17);
    EXPECT_EQ(o.MasterStrengthBonus, 5); // the value of level 5, truncated, as before the log-out
    // Nothing stored of the master levels: the first master data.
    EXPECT_EQ(o.mlNextExp, gMasterLevelSystem.MasterExpTable[1]);
    EXPECT_TRUE(Logged("[Mastering System] [tester][Nova] Set First Data after Quest"));
    gMasterLevelSkillTreeSystem.ResetForTest(0);
    gMagicDamage = table;
}

TEST_F(CharacterSetupTest, UnknownStoredItemsLeaveTheirPositionEmptyAndTellTheClient)
{
    uint8_t* r = stored_->Inventory; // position 0
    std::memset(r, 0, 32);
    r[0] = 77; // an item of category 0 that the empty item table does not know
    ItemAttribute[77].Loaded = 0;
    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    EXPECT_FALSE(gObj[kFirstUser].pInventory[0].IsItem());
    EXPECT_TRUE(Logged("error-L2 : Unknown Item found [tester][Nova] (Type:77"));
    const bool notice = std::any_of(sent_.begin(), sent_.end(), [](const auto& f) { return f[2] == 0x0D; });
    EXPECT_TRUE(notice);
}

TEST_F(CharacterSetupTest, AStoredItemOfAClosedBandStaysAndIsSavedBackByteForByte)
{
    TempDir items;
    itemtest::LoadFixtureItems(items);
    uint8_t noSockets[MAX_SOCKET_SLOT];
    std::memset(noSockets, 255, sizeof(noSockets));
    CItem sword;
    sword.m_Level = 3;
    sword.m_Durability = 25;
    sword.Build(itemtest::kSword, 1, 1, 2, 0, 0, 0, noSockets, 0, 0);
    sword.m_Serial = 0x1122334455667788ull;
    CItem earring;
    earring.m_Durability = 40;
    earring.Build(itemtest::kEarring, 0, 0, 1, 0, 0, 0, noSockets, 0, 0);
    earring.m_Serial = 42;
    // The records as a save writes them: the sword in the main bag, the earring in the first expansion band,
    // which this character's expansion (0) keeps closed.
    constexpr int kBag = 12;
    constexpr int kRow = 9;
    constexpr int kColumn = 3;
    constexpr int kClosedBand = 12 + 8 * kRow + kColumn;
    ItemListToDbBytes(stored_->Inventory + kBag * STORED_ITEM_RECORD_SIZE, &sword, 1);
    ItemListToDbBytes(stored_->Inventory + kClosedBand * STORED_ITEM_RECORD_SIZE, &earring, 1);
    stored_->InventoryExpansion = 0;
    const std::vector<uint8_t> stored(stored_->Inventory, stored_->Inventory + sizeof(stored_->Inventory));

    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    const OBJECT_DATA& obj = gObj[kFirstUser];
    ASSERT_TRUE(obj.pInventory[kClosedBand].IsItem()) << "the item of the closed band was dropped";
    EXPECT_EQ(obj.pInventory[kClosedBand].m_Serial, 42u);
    EXPECT_EQ(obj.pInventoryMap[kRow * 8 + kColumn], GRID_TAKEN) << "its cell must not look free";
    EXPECT_TRUE(obj.pInventory[kBag].IsItem());

    auto save = std::make_unique<KsCharacterLinkMsg::CharacterSave>();
    BuildCharacterSave(obj, *save);
    EXPECT_EQ(std::vector<uint8_t>(save->inventory, save->inventory + sizeof(save->inventory)), stored);
}

// A stored stack keeps its count up to the stack's size; a plain item is held to its durability.
TEST_F(CharacterSetupTest, AStoredStackKeepsItsCount)
{
    TempDir items;
    itemtest::LoadFixtureItems(items);
    uint8_t noSockets[MAX_SOCKET_SLOT];
    std::memset(noSockets, 255, sizeof(noSockets));
    struct Case
    {
        int code;
        float stored;
        float loaded;
    };
    const Case cases[] = {
        {itemtest::kPotion, 2, 2}, // overlap 3
        {itemtest::kPotion, 9, 3},
        {itemtest::kSword, 200, 0}, // 0: its maximum durability
    };
    int position = 12;
    for (const Case& c : cases)
    {
        CItem item;
        item.Build(c.code, 0, 0, 0, 0, 0, 0, noSockets, 0, 0);
        item.m_Durability = c.stored;
        item.m_Serial = static_cast<uint64_t>(position);
        ItemListToDbBytes(stored_->Inventory + position * STORED_ITEM_RECORD_SIZE, &item, 1);
        position += 2;
    }
    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    position = 12;
    for (const Case& c : cases)
    {
        const CItem& loaded = gObj[kFirstUser].pInventory[position];
        EXPECT_EQ(loaded.m_Durability, c.loaded > 0 ? c.loaded : loaded.m_MaxDurability) << position;
        position += 2;
    }
}

// Back at the selection later, the idle check must not take the stamp of the list he chose from.
TEST_F(CharacterSetupTest, EnteringEndsTheCharacterSelectionStamp)
{
    gObj[kFirstUser].CharListTick = 12345;
    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    EXPECT_EQ(gObj[kFirstUser].CharListTick, 0u);
}

TEST_F(CharacterSetupTest, AnArrivingMoveKeepsItsDestinationThroughTheSlotReset)
{
    // Without map-server data this server hosts every map, so the move's destination is taken.
    gObj[kFirstUser].MapServerMoveRequested = 1;
    gObj[kFirstUser].MapServerMoveMap = 7;
    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    EXPECT_EQ(gObj[kFirstUser].MapNumber, 7);
    EXPECT_FALSE(Logged("Dest Map Server doesn't have Map"));
}

// Server 2 of the table, beside server 0 that hosts the rest: it hosts maps 2, 3 and 62 alone, or every map. Gate
// 22, the level gate of map 2, asks for level 50; the character is level 10.
TEST_F(CharacterSetupTest, AMoveArrivesWhereItNamesAndNoEntryRuleLeavesItOnAMapOfAnotherServer)
{
    const std::string ownMaps = R"(<MapServer><ServerList>
        <Server Code="0" Group="0" Initiation="1" IP="127.0.0.1" Port="55901" />
        <Server Code="2" Group="0" Initiation="-1" IP="127.0.0.1" Port="55903" />
        </ServerList><ServerMapping>
        <Server Code="2" MoveAble="1" MapNumber="2" /><Server Code="2" MoveAble="1" MapNumber="3" />
        <Server Code="2" MoveAble="1" MapNumber="62" /></ServerMapping></MapServer>)";
    const std::string everyMap = R"(<MapServer><ServerList>
        <Server Code="0" Group="0" Initiation="1" IP="127.0.0.1" Port="55901" />
        <Server Code="2" Group="0" Initiation="1" IP="127.0.0.1" Port="55903" />
        </ServerList><ServerMapping /></MapServer>)";
    const struct
    {
        const char* name;
        const std::string& table;
        bool moved;
        int map, x, y;
        int wantedMap; // on the map and cell named, or elsewhere (the town) when another map
        bool keptByHost;
    } cases[] = {
        {"a move below the level of the map's gate", ownMaps, true, 2, 203, 43, 2, false},
        {"the same move to a server that hosts the town too", everyMap, true, 2, 203, 43, 2, false},
        {"a move that the town rule of its map turns to another server's town", ownMaps, true, 62, 120, 120, 62, true},
        {"a log-in below the level of the map's gate: the town", everyMap, false, 2, 203, 43, 0, false},
        {"the same log-in where another server hosts the town (the entry hands him there)", ownMaps, false, 2, 203,
         43, 0, false},
    };
    const int32_t savedCode = gConfigread.ServerCode;
    gConfigread.ServerCode = 2;
    gGateC.Load(dir_.Write("GateSettings.xml", "<GateSettings><Gate Index=\"22\" Flag=\"0\" MapNumber=\"3\" "
                                               "StartX=\"176\" StartY=\"108\" EndX=\"184\" EndY=\"118\" "
                                               "Target=\"0\" Direction=\"7\" MinLevel=\"50\" /></GateSettings>")
                           .c_str());
    for (const int map : {0, 2, 3, 62})
        ASSERT_TRUE(LoadOpenTerrain(MapC[map], map));
    for (const auto& c : cases)
    {
        g_MapServerManager.LoadData(dir_.Write("MapServerInfo.xml", c.table).c_str());
        gObjDel(kFirstUser);
        character_setup_fixture::LogInAccount();
        log_->Clear();
        OBJECT_DATA& obj = gObj[kFirstUser];
        if (c.moved)
        {
            obj.MapServerMoveRequested = 1;
            obj.MapServerMoveMap = static_cast<uint16_t>(c.map);
            obj.MapServerMoveX = static_cast<uint8_t>(c.x);
            obj.MapServerMoveY = static_cast<uint8_t>(c.y);
        }
        else
        {
            stored_->MapNumber = static_cast<uint16_t>(c.map);
            stored_->MapPosX = static_cast<uint8_t>(c.x);
            stored_->MapPosY = static_cast<uint8_t>(c.y);
        }
        ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser)) << c.name;
        EXPECT_EQ(obj.MapNumber, c.wantedMap) << c.name;
        if (c.wantedMap == c.map)
        {
            EXPECT_EQ(obj.X, c.x) << c.name;
            EXPECT_EQ(obj.Y, c.y) << c.name;
            EXPECT_EQ(stored_->MapPosX, c.x) << c.name;
        }
        EXPECT_EQ(Logged("[MapServerMng] [tester][Nova] stays where the move put him, map 62 (120/120): this server "
                         "does not host map 0"),
                  c.keptByHost)
            << c.name;
    }
    g_MapServerManager.LoadData(dir_.Write("Empty.xml", "<MapServer><ServerList /></MapServer>").c_str());
    gGateC.Load(dir_.Write("NoGates.xml", "<GateSettings />").c_str());
    gConfigread.ServerCode = savedCode;
}

TEST_F(CharacterSetupTest, AKickBeforeTheCharacterArrivesStaysWithTheConnection)
{
    // Kicked (by the operator, say) while the character's load was on its way: the load does not forget it.
    gObj[kFirstUser].KickTick = 4242;
    gObj[kFirstUser].OperatorKick = OPERATOR_KICK_ACCOUNT;
    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    EXPECT_EQ(gObj[kFirstUser].KickTick, 4242u);
    EXPECT_EQ(gObj[kFirstUser].OperatorKick, OPERATOR_KICK_ACCOUNT);
}

TEST_F(CharacterSetupTest, EnteringTheRaklionHatcheryTellsTheZoneState)
{
    stored_->MapNumber = 57;
    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    ASSERT_EQ(gObj[kFirstUser].MapNumber, 57);
    const auto zone = std::count_if(sent_.begin(), sent_.end(), [](const std::vector<uint8_t>& f) {
        return f.size() == 6 && f[0] == 0xC1 && f[1] == 0x06 && f[2] == 0xD1 && f[3] == 0x11;
    });
    EXPECT_EQ(zone, 1);
}

// On the battlefield world the character's second name comes from the name table; an unlisted name takes the
// first entry's second name with the value 0. The home server code lands in both fields that carry it.
TEST_F(CharacterSetupTest, BattlefieldNamesComeFromTheNameTable)
{
    gConfigread.ServerType = SERVER_TYPE_BATTLEFIELD;
    USER_DATA& user = *gObj[kFirstUser].lpUserData;
    const struct
    {
        const char* listed;
        const char* second;
        int16_t value;
        const char* expectedName;
        int32_t expectedValue;
    } cases[] = {{"Nova", "NovaB", 7, "NovaB", 7}, {"Other", "OtherB", 9, "OtherB", 0}};
    for (const auto& c : cases)
    {
        gObj[kFirstUser].Connected = PLAYER_LOGGED;
        std::fill(std::begin(user.CharAliasList), std::end(user.CharAliasList), CharAliasEntry{});
        std::strcpy(user.CharAliasList[0].ChName, c.listed);
        std::strcpy(user.CharAliasList[0].RealName, c.second);
        user.CharAliasList[0].ServerCode = c.value;
        gObjSetCharacter(*stored_, kFirstUser);
        EXPECT_EQ(std::string(user.BattleCoreName, strnlen(user.BattleCoreName, 10)), c.expectedName) << c.listed;
        EXPECT_EQ(user.BattleCoreValue, c.expectedValue) << c.listed;
        EXPECT_EQ(user.BattleCoreServerCode, c.expectedValue) << c.listed;
    }
    gConfigread.ServerType = 0;
}

TEST_F(CharacterSetupTest, EnteringTheSiegeFieldDuringTheBattleTellsTheClient)
{
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    stored_->MapNumber = 30;
    for (const int32_t state : {7, 0})
    {
        sent_.clear();
        gObj[kFirstUser].Connected = PLAYER_LOGGED;
        g_CastleSiege.State = state;
        ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
        ASSERT_EQ(gObj[kFirstUser].MapNumber, 30);
        const auto notices = std::count_if(sent_.begin(), sent_.end(), [](const std::vector<uint8_t>& f) {
            return f.size() == 5 && f[0] == 0xC1 && f[2] == 0xB2 && f[3] == 0x17 && f[4] == 0x01;
        });
        EXPECT_EQ(notices, state == 7 ? 1 : 0) << state;
    }
    g_CastleSiege.State = 0;
    gConfigread.ServerType = 0;
}

// Socket items, the exception lists and the items that keep data of their own in the socket bytes (companions,
// mastery items) load with their stored socket bytes; any other item reads a 0 there as empty (255).
TEST_F(CharacterSetupTest, StoredSocketBytesStayOnlyWithTheItemsThatUseThem)
{
    TempDir items;
    itemtest::LoadFixtureItems(items);
    struct Case
    {
        const char* name;
        int position; // places of the bag apart from each other
        int code;
        int8_t kindA;
        int8_t kindB;
        bool keeps;
    };
    const Case cases[] = {
        {"plain sword", 12, itemtest::kSword, 0, 0, false},
        {"mastery weapon", 14, itemtest::kMace, 14, 0, true},
        {"mastery set piece", 16, itemtest::kArmour, 15, 0, true},
        {"companion", 18, itemtest::kShield, 12, 0, true},
        {"special companion", 36, itemtest::kHelm, 12, 64, true},
    };
    const uint8_t sockets[MAX_SOCKET_SLOT] = {0, 7, 8, 255, 255};
    const ITEM_ATTRIBUTE saved[] = {ItemAttribute[cases[0].code], ItemAttribute[cases[1].code],
                                    ItemAttribute[cases[2].code], ItemAttribute[cases[3].code],
                                    ItemAttribute[cases[4].code]};
    for (const Case& c : cases)
    {
        ItemAttribute[c.code].KindA = static_cast<uint8_t>(c.kindA);
        ItemAttribute[c.code].KindB = static_cast<uint8_t>(c.kindB);
        CItem item;
        item.Build(c.code, 0, 0, 0, 0, 0, 0, sockets, 0, 0);
        item.m_Serial = static_cast<uint64_t>(c.position);
        uint8_t* record = stored_->Inventory + c.position * STORED_ITEM_RECORD_SIZE;
        ItemListToDbBytes(record, &item, 1);
        // The stored record as a save wrote it, whatever the build made of the bytes.
        std::memcpy(record + 11, sockets, sizeof(sockets));
    }
    ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
    for (const Case& c : cases)
    {
        const CItem& loaded = gObj[kFirstUser].pInventory[c.position];
        ASSERT_TRUE(loaded.IsItem()) << c.name;
        EXPECT_EQ(loaded.m_Socket[0], c.keeps ? 0 : 255) << c.name;
        EXPECT_EQ(loaded.m_Socket[1], 7) << c.name;
    }
    for (size_t i = 0; i < std::size(cases); ++i)
        ItemAttribute[cases[i].code] = saved[i];
}

// Entering map 112 tells the client the zone's state (C1 05 F9 11) and gives the boss zone's period buff with its
// script values; another map neither. The user's billing kind is counted in.
TEST_F(CharacterSetupTest, EnteringTheBossZoneMapTellsItsStateAndGivesItsBuff)
{
    const CBuffScriptLoader savedBuffs = gBuffScriptLoader;
    gBuffScriptLoader = CBuffScriptLoader{};
    gBuffScriptLoader.Load(dir_.Write("BuffEffectManager.xml", R"(<BuffEffectManager>
  <General><Buff Index="247" EffectType="247" Name="Boss Zone Ward" Type="0" ClearType="0"/></General>
  <Period><Buff Index="247" EffectType1="3" EffectValue1="10" EffectType2="0" EffectValue2="0" Duration="0"/></Period>
</BuffEffectManager>)"));
    gObjBilling[kFirstUser - gConfigread.FirstUserIndex].PayKind = 2;
    gObjBillingKindUsers = {0, 0, 0};
    struct Case
    {
        uint16_t map;
        int32_t zoneState;
        bool told;
    };
    for (const Case c : {Case{112, 1, true}, Case{112, 0, true}, Case{0, 1, false}})
    {
        sent_.clear();
        gObj[kFirstUser].Connected = PLAYER_LOGGED;
        stored_->MapNumber = c.map;
        g_FereaBossZone.ZoneState = c.zoneState;
        ASSERT_TRUE(gObjSetCharacter(*stored_, kFirstUser));
        ASSERT_EQ(gObj[kFirstUser].MapNumber, c.map);
        const std::vector<uint8_t> state{0xC1, 0x05, 0xF9, 0x11, static_cast<uint8_t>(c.zoneState)};
        EXPECT_EQ(std::count(sent_.begin(), sent_.end(), state), c.told ? 1 : 0) << c.map;
        EXPECT_EQ(gObjHasBuffEffect(&gObj[kFirstUser], 247), c.told) << c.map;
    }
    EXPECT_EQ(gObjBillingKindUsers, (std::array<int32_t, BILLING_COUNTED_KINDS>{0, 0, 3}));
    g_FereaBossZone.ZoneState = 0;
    gBuffScriptLoader = savedBuffs;
}
