// The item use request through the dispatcher: the common checks and their refusals, and the item rules that end
// here (buff items, the antidote, the return scroll, the expansion scrolls, the PK clear, the master skill reset,
// skill books, the timed drinks, unregistered items), each told by what the user gets.
#include "tests/world/combat/attack_fixture.h"
#include "support/temp_dir.h"
#include "world/economy/mastery_item_change_option.h"
#include "world/base/config_ardo.h"
#include "world/base/language_system.h"
#include "world/data/items/item_attribute.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/user_data.h"
#include "world/handlers/client/attack_requests.h"
#include "world/handlers/client/protocol_core.h"
#include "world/objects/buff_operations.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kBag = 12;

class ItemUseTest : public AttackFixture
{
public:
    void SetUp() override
    {
        AttackFixture::SetUp();
        OBJECT_DATA& u = User();
        u.lpUserData->AccountUnlocked = 1;
        u.CloseType = 255;
        u.MapNumber = 0;
        sent_.clear();
    }
    OBJECT_DATA& User() { return O(kAttacker); }
    // An item with a serial of its own at the bag position.
    CItem& Give(int code, int position = kBag)
    {
        CItem& item = Hold(kAttacker, position, code);
        item.m_Serial = 0x7000 + static_cast<uint64_t>(position);
        return item;
    }
    void SetBuff(int buff) { User().Buffs[0].BuffIndex = static_cast<uint8_t>(buff); }
    void UseItem(int source, int target = 0xFF)
    {
        const uint8_t request[6] = {0xC1, 0x06, 0x26, static_cast<uint8_t>(source), static_cast<uint8_t>(target), 0};
        ProtocolCore(0x26, request, sizeof(request), kAttacker, 0);
    }
    bool Refused() const
    {
        for (const Bytes& f : SentTo(kAttacker, 0x26))
            if (f.size() > 3 && f[3] == 0xFD)
                return true;
        return false;
    }
    bool UsedUp(int position) const
    {
        return SentTo(kAttacker, 0x28) == std::vector<Bytes>{Bytes({0xC1, 0x05, 0x28, static_cast<uint8_t>(position), 1})};
    }
    std::string Notice() const
    {
        const auto notices = SentTo(kAttacker, 0x0D);
        return notices.size() == 1 && notices[0].size() > 13
                   ? std::string(reinterpret_cast<const char*>(notices[0].data()) + 13)
                   : "";
    }
};
} // namespace

TEST_F(ItemUseTest, TheCommonChecksRefuseBeforeAnyItemRule)
{
    const struct
    {
        const char* name;
        std::function<void(ItemUseTest&)> set;
        int source;
        int target;
        bool refused;
        int text;
    } cases[] = {
        {"the security lock", [](ItemUseTest& t) { t.User().lpUserData->AccountUnlocked = 0; }, kBag, 0xFF, true, 822},
        {"a close under way", [](ItemUseTest& t) { t.User().CloseType = 1; }, kBag, 0xFF, true, -1},
        {"buff 98", [](ItemUseTest& t) { t.SetBuff(98); }, kBag, 0xFF, false, 319},
        {"a source beyond the bag", [](ItemUseTest&) {}, 204, 0xFF, true, -1},
        {"the source as its target", [](ItemUseTest&) {}, kBag, kBag, true, -1},
        {"an empty source", [](ItemUseTest&) {}, kBag + 1, 0xFF, true, -1},
        {"a serial item under the penalty bits",
         [](ItemUseTest& t) {
             t.User().pInventory[kBag].m_SerialFlag = 1;
             t.User().PenaltyMask = 4;
         },
         kBag, 0xFF, true, -1},
    };
    for (const auto& c : cases)
    {
        SetUp();
        Give(ItemCode(13, 60)); // the PK clear: any use changes the PK level
        User().PkLevel = 6;
        c.set(*this);
        sent_.clear();
        UseItem(c.source, c.target);
        EXPECT_EQ(Refused(), c.refused) << c.name;
        if (c.text >= 0)
        {
            EXPECT_EQ(Notice(), gLanguage.GetText(c.text)) << c.name;
        }
        EXPECT_EQ(User().PkLevel, 6) << c.name;
        EXPECT_TRUE(User().pInventory[kBag].IsItem()) << c.name;
        TearDown();
    }
    SetUp();
}

TEST_F(ItemUseTest, BuffItemsAndTheAntidoteTakeOneUse)
{
    Give(ItemCode(13, 43));
    UseItem(kBag);
    EXPECT_TRUE(UsedUp(kBag));
    EXPECT_FALSE(User().pInventory[kBag].IsItem());

    sent_.clear();
    SetBuff(55);
    Give(ItemCode(14, 8));
    UseItem(kBag);
    EXPECT_EQ(SentTo(kAttacker, 0x1B).size(), 1u); // the poison's skill ends
    EXPECT_TRUE(UsedUp(kBag));
}

TEST_F(ItemUseTest, AReturnScrollOnTheArenaIsUsedUpAndTheUserStays)
{
    Give(ItemCode(14, 10));
    User().MapNumber = 6;
    const int x = User().X;
    UseItem(kBag);
    EXPECT_TRUE(UsedUp(kBag));
    EXPECT_EQ(User().MapNumber, 6);
    EXPECT_EQ(User().X, x);
    EXPECT_TRUE(Logged("[Using Item] [Return Scroll] [" + std::string(User().AccountID)));
}

TEST_F(ItemUseTest, TheInventoryExpansionStopsAtTwo)
{
    const struct
    {
        int before;
        int after;
        uint8_t answer;
    } cases[] = {{0, 1, 1}, {1, 2, 1}, {2, 2, 0}};
    for (const auto& c : cases)
    {
        sent_.clear();
        Give(ItemCode(14, 162));
        User().InventoryExpansion = static_cast<uint8_t>(c.before);
        UseItem(kBag);
        EXPECT_EQ(User().InventoryExpansion, c.after) << c.before;
        EXPECT_EQ(SentTo(kAttacker, 0x2B), std::vector<Bytes>{Bytes({0xC1, 0x04, 0x2B, c.answer})}) << c.before;
        EXPECT_EQ(User().pInventory[kBag].IsItem(), c.answer == 0) << c.before;
        EXPECT_EQ(Refused(), c.answer == 0) << c.before;
    }
}

TEST_F(ItemUseTest, ThePkClearLowersMurdererLevelsOnly)
{
    const struct
    {
        int before;
        int after;
    } cases[] = {{6, 5}, {5, 4}, {4, 3}, {3, 3}};
    for (const auto& c : cases)
    {
        sent_.clear();
        Give(ItemCode(13, 60));
        User().PkLevel = static_cast<uint8_t>(c.before);
        UseItem(kBag);
        EXPECT_EQ(User().PkLevel, c.after) << c.before;
        EXPECT_TRUE(UsedUp(kBag)) << c.before;
    }
}

TEST_F(ItemUseTest, TheAllSkillsResetSendsTheUserBackEvenWithoutMasterSkills)
{
    Give(ItemCode(13, 159));
    UseItem(kBag);
    EXPECT_TRUE(UsedUp(kBag));
    EXPECT_EQ(User().CloseType, 1);
    EXPECT_TRUE(Logged("[MasterLevelSkill Reset] - All ("));

    // A reset of one kind needs a master skill of that kind.
    SetUp();
    Give(ItemCode(13, 152));
    UseItem(kBag);
    EXPECT_EQ(Notice(), gLanguage.GetText(526));
    EXPECT_TRUE(User().pInventory[kBag].IsItem());
    EXPECT_EQ(User().CloseType, 255);
}

TEST_F(ItemUseTest, AnExpPotionAboveTheLevelLimitDoesNothing)
{
    gConfigArdo.EnableNormalExpPotion = 1;
    gConfigArdo.NormalExpPotion[0] = 500;
    Give(ItemCode(14, 269));
    User().Level = 400;
    User().ChangeUp = 1;
    const uint32_t experience = User().Experience;
    const size_t lines = lines_.size();
    UseItem(kBag);
    EXPECT_EQ(User().Experience, experience);
    EXPECT_TRUE(User().pInventory[kBag].IsItem());
    EXPECT_TRUE(SentTo(kAttacker, 0x28).empty());
    EXPECT_EQ(lines_.size(), lines);
    gConfigArdo.EnableNormalExpPotion = 0;
}

// A master experience potion goes through the master level-up: a gain that reaches the threshold raises the
// master level and is told by the level-up message only; a smaller one is told as experience.
TEST_F(ItemUseTest, AMasterExpPotionRaisesTheMasterLevelAtItsThreshold)
{
    gConfigArdo.EnableMasterExpPotion = 1;
    gConfigArdo.MasterExpPotion[0] = 500;
    const struct
    {
        int64_t next;
        int level;
        bool told;
    } cases[] = {{10000, 7, true}, {600, 8, false}};
    for (const auto& c : cases)
    {
        sent_.clear();
        Give(ItemCode(14, 273));
        User().Level = 400;
        User().ChangeUp = 2;
        User().mLevel = 7;
        User().mlExperience = 100;
        User().mlNextExp = c.next;
        UseItem(kBag);
        EXPECT_EQ(User().mLevel, c.level) << c.next;
        EXPECT_EQ(SentTo(kAttacker, 0x9C).size(), c.told ? 1U : 0U) << c.next;
        EXPECT_EQ(SentTo(kAttacker, 0xF3, 0x51).size(), c.told ? 0U : 1U) << c.next;
        EXPECT_TRUE(UsedUp(kBag)) << c.next;
    }
    gConfigArdo.EnableMasterExpPotion = 0;
}

TEST_F(ItemUseTest, AnItemNoRuleKnowsIsRefusedAndLogged)
{
    Give(ItemCode(13, 8));
    UseItem(kBag);
    EXPECT_TRUE(Refused());
    EXPECT_TRUE(User().pInventory[kBag].IsItem());
    EXPECT_TRUE(Logged("error-L3 : " + std::string(User().Name) + " return item_use.cpp"));
}

TEST_F(ItemUseTest, AMasteryReforgeStoneIsUsedUpOnlyWhenTheTargetChanged)
{
    TempDir dir;
    g_MasteryItemChangeOption.LoadMasteryChangeOption(dir.Write(
        "MasteryItemChangeOption.xml", "<MasteryItemChangeOption><MasteryWeapon><Option ExcOpt1=\"0\" ExcOpt2=\"255\" "
                                       "ExcOpt3=\"255\" ExcOpt4=\"255\" ExcOpt5=\"255\" ExcOpt6=\"255\" "
                                       "SuccessRate=\"1000000\"/></MasteryWeapon></MasteryItemChangeOption>"));
    const int weapon = ItemCode(0, 60);
    const ITEM_ATTRIBUTE saved = ItemAttribute[weapon];
    ItemAttribute[weapon].Loaded = 1;
    ItemAttribute[weapon].KindA = 14;
    const int target = kBag + 4;

    // Not a mastery item: the stone stays and the refusal names no position.
    Give(ItemCode(14, 345));
    Give(ItemCode(14, 13), target);
    UseItem(kBag, target);
    EXPECT_EQ(SentTo(kAttacker, 0x28), std::vector<Bytes>{Bytes({0xC1, 0x05, 0x28, 0xFF, 1})});
    EXPECT_TRUE(User().pInventory[kBag].IsItem());

    sent_.clear();
    Give(weapon, target);
    UseItem(kBag, target);
    EXPECT_TRUE(UsedUp(kBag));
    EXPECT_FALSE(User().pInventory[kBag].IsItem());
    EXPECT_EQ(User().pInventory[target].m_Excellent, 0x20);
    ItemAttribute[weapon] = saved;
    g_MasteryItemChangeOption.LoadMasteryChangeOption(dir.Write("empty.xml", "<MasteryItemChangeOption/>"));
}

// An orb of the level-bound range asks its required level of the level, or of the level and the master level
// together when the settings count the master level, as equipping does.
TEST_F(ItemUseTest, ASkillOrbCountsTheMasterLevelWhereEquippingDoes)
{
    TempDir dir;
    const std::string items = dir.Write("ItemList.xml", R"(<ItemList><Section Index="12">
      <Item Index="8" Slot="-1" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Orb of Healing"
        Durability="1" ReqLevel="180" DarkKnight="1"/></Section></ItemList>)");
    const CMagicDamage skills = gMagicDamage;
    gMagicDamage = CMagicDamage{};
    gMagicDamage.LoadSkillTable(
        dir.Write("SkillList.xml", R"(<SkillList><Skill Index="26" Name="Heal" DarkKnight="1"/></SkillList>)"));
    const struct
    {
        int level;
        int masterLevel;
        uint8_t countMaster;
        bool learnt;
    } cases[] = {
        {150, 50, 0, false}, // the master level does not count
        {150, 50, 1, true},
        {150, 20, 1, false}, // 170 together
        {180, 0, 0, true},
    };
    for (const auto& c : cases)
    {
        SetUp();
        ASSERT_EQ(OpenItemScript(items), 1);
        gConfigArdo.UseLvlANDMLonEquipItem = c.countMaster; // put back by the fixture's end
        User().Level = static_cast<int16_t>(c.level);
        User().mLevel = static_cast<int16_t>(c.masterLevel);
        Give(ItemCode(12, 8));
        UseItem(kBag);
        const std::string name = std::to_string(c.level) + "+" + std::to_string(c.masterLevel);
        const auto told = SentTo(kAttacker, 0xF3, 0x11);
        if (c.learnt)
        {
            EXPECT_EQ(told, std::vector<Bytes>{Bytes({0xC2, 0x00, 0x0B, 0xF3, 0x11, 0xFE, 0, 0, 26, 0, 0})}) << name;
            EXPECT_TRUE(UsedUp(kBag)) << name;
        }
        else
        {
            EXPECT_TRUE(told.empty()) << name;
            EXPECT_TRUE(Refused()) << name;
            EXPECT_TRUE(User().pInventory[kBag].IsItem()) << name;
        }
        TearDown();
    }
    gMagicDamage = skills;
    SetUp();
}

TEST_F(ItemUseTest, TheTimedDrinksStartTheirPotionAndOnlyItsFuryStrikesHarder)
{
    const struct
    {
        const char* name;
        int code;
        int level;
        Bytes timer; // empty: the drink is not taken and stays in the bag
        int bonus;   // what a blow gains after the drink
    } cases[] = {
        {"an ale of level 1", ItemCode(14, 9), 1, {0xC3, 0x06, 0x29, 0, 180, 0}, 0},
        {"an ale of level 2 is the potion of fury", ItemCode(14, 9), 2, {0xC3, 0x06, 0x29, 1, 90, 0}, 15},
        {"an ale of level 77", ItemCode(14, 9), 77, {0xC3, 0x06, 0x29, 2, 60, 0}, 0},
        {"an ale of another level", ItemCode(14, 9), 5, {0xC3, 0x06, 0x29, 0, 80, 0}, 0},
        {"the draught of fury", ItemCode(14, 20), 0, {0xC3, 0x06, 0x29, 1, 90, 0}, 15},
        {"a draught of fury above level 0", ItemCode(14, 20), 1, {}, 0},
    };
    // A normal blow on the monster at a fixed seed, the figures at the fixture's values: its damage.
    const auto blow = [this] {
        Figures(User());
        Advance(2000);
        sent_.clear();
        platform::srand(777);
        const Bytes attack = {0xC1, 0x07, 0xDF, 0, static_cast<uint8_t>(kMonster), 120, 3};
        CGAttack(attack.data(), static_cast<int>(attack.size()), kAttacker);
        const auto frames = Damage(kAttacker);
        return frames.size() == 1 ? DamageOf(frames[0]) : -1;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        const int plain = blow();
        ASSERT_GT(plain, 0);
        Give(c.code).m_Level = static_cast<int16_t>(c.level);
        sent_.clear();
        UseItem(kBag);
        if (c.timer.empty())
        {
            EXPECT_TRUE(SentTo(kAttacker, 0x29).empty());
            EXPECT_TRUE(User().pInventory[kBag].IsItem());
        }
        else
        {
            EXPECT_EQ(SentTo(kAttacker, 0x29), std::vector<Bytes>{c.timer});
            EXPECT_TRUE(UsedUp(kBag));
        }
        EXPECT_EQ(blow(), plain + c.bonus);
        TearDown();
    }
    SetUp();
}
