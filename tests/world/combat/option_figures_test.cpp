// The option figures of a blow from the player's act to the damage message he receives: a master skill learned,
// an item equipped, a buff cast, each through the client dispatcher, then a blow on a monster or a player. The
// weapons of the test deal one damage value (their minimum is their maximum) and the characters have no
// strength, so every blow is known to the point.
#include "tests/world/combat/attack_fixture.h"
#include "world/combat/calc_character.h"
#include "world/combat/damage_flags.h"
#include "world/data/items/box_grid.h"
#include "world/data/items/harmony_option.h"
#include "world/data/items/item_380.h"
#include "world/data/items/set_item.h"
#include "world/data/skills/magic_damage.h"
#include "world/handlers/client/protocol_core.h"
#include "world/items/inventory.h"
#include "world/objects/buff_operations.h"
#include "world/skills/master_skill_tree.h"
#include "world/wire/item_encoding.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kEvenSword = ItemCode(0, 1);  // one-handed, weapon kind 1: 60
constexpr int kEvenBlade = ItemCode(0, 2);  // two-handed, weapon kind 0: 80
constexpr int kEvenClaws = ItemCode(0, 32); // weapon kind 12: 50
constexpr int kEvenScepter = ItemCode(2, 8); // skill 66, weapon kind 11: 60
constexpr int kSetHelm = ItemCode(7, 1);
constexpr int kSetArmour = ItemCode(8, 1);
constexpr int kSetPants = ItemCode(9, 1);
constexpr int kSetGloves = ItemCode(10, 1);

const char* kItems = R"(<?xml version="1.0"?>
<ItemList>
  <Section Index="0">
    <Item Index="1" Slot="0" Width="1" Height="3" Serial="1" Option="1" Drop="1" Name="Even Sword" DropLevel="10"
      DamageMin="60" DamageMax="60" AttackSpeed="10" Durability="255" DarkKnight="1" DarkLord="1"/>
    <Item Index="2" Slot="0" Width="2" Height="4" Serial="1" Option="1" Drop="1" Name="Even Blade" DropLevel="10"
      DamageMin="80" DamageMax="80" AttackSpeed="10" Durability="255" TwoHand="1" DarkKnight="1"/>
    <Item Index="32" Slot="0" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Even Claws" DropLevel="10"
      DamageMin="50" DamageMax="50" AttackSpeed="10" Durability="255" RageFighter="1"/>
  </Section>
  <Section Index="2">
    <Item Index="8" Slot="0" Width="1" Height="3" Serial="1" Option="1" Drop="1" SkillIndex="66" Name="Even Scepter"
      DropLevel="10" DamageMin="60" DamageMax="60" AttackSpeed="10" Durability="255" DarkLord="1"/>
  </Section>
  <Section Index="7">
    <Item Index="1" Slot="2" Width="2" Height="2" Serial="1" Option="1" Drop="1" Type="3" Name="Set Helm"
      DropLevel="10" Defense="2" Durability="255" DarkKnight="1"/>
  </Section>
  <Section Index="8">
    <Item Index="1" Slot="3" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Set Armour"
      DropLevel="10" Defense="2" Durability="255" DarkKnight="1"/>
  </Section>
  <Section Index="9">
    <Item Index="1" Slot="4" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Set Pants"
      DropLevel="10" Defense="2" Durability="255" FairyElf="1"/>
  </Section>
  <Section Index="10">
    <Item Index="1" Slot="5" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Set Gloves"
      DropLevel="10" Defense="2" Durability="255" FairyElf="1"/>
  </Section>
</ItemList>
)";

// The master skills of the test: each one's value row is its own number.
const char* kSkills = R"(<?xml version="1.0"?>
<SkillList>
  <Skill Index="0" Name="Nothing" Damage="7" Distance="1"/>
  <Skill Index="335" Name="Knight might" Damage="335" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="348" Name="Blade strength" Damage="348" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="349" Name="Sword strength" Damage="349" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="352" Name="Blade mastery" Damage="352" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="366" Name="Keen eye" Damage="366" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="370" Name="Twin blow" Damage="370" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="373" Name="Triple blow" Damage="373" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="469" Name="Mana fury" Damage="469" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="630" Name="Close quarters" Damage="630" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="522" Name="Party edge" Damage="522" Distance="5" UseType="3" Rank="1" DarkLord="3"/>
  <Skill Index="533" Name="Scepter mastery" Damage="533" UseType="3" Rank="1" DarkLord="3"/>
  <Skill Index="417" Name="Bark skin" Damage="417" UseType="3" Rank="1" FairyElf="3"/>
  <Skill Index="420" Name="Keen edge" Damage="420" UseType="3" Rank="1" FairyElf="3"/>
  <Skill Index="568" Name="Claw strength" Damage="568" UseType="3" Rank="1" RageFighter="3"/>
  <Skill Index="571" Name="Claw mastery" Damage="571" UseType="3" Rank="1" RageFighter="3"/>
</SkillList>
)";

// Harmony option 6 of weapons (critical damage): 12 at level 0.
const char* kHarmony = R"(<HarmonySystem>
  <Type ID="1">
    <Option Index="6" Name="Critical damage" RandomWeight="50" ReqLevel="0"><Effect Value0="12"/></Option>
  </Type>
</HarmonySystem>)";

// Set 1 on the helm and the armour: two pieces give option 168 (+25 to every blow) and option 183 (+20 % with
// two-handed weapons). Set 2 on the elf's pants and gloves: options 188 (30) and 189 (40), bound to the elf.
const char* kSetTypes = R"(<SetItemType>
  <Section Index="7"><Item Index="1" TierI="1" TierII="-1" TierIII="-1" TierIV="-1"/></Section>
  <Section Index="8"><Item Index="1" TierI="1" TierII="-1" TierIII="-1" TierIV="-1"/></Section>
  <Section Index="9"><Item Index="1" TierI="2" TierII="-1" TierIII="-1" TierIV="-1"/></Section>
  <Section Index="10"><Item Index="1" TierI="2" TierII="-1" TierIII="-1" TierIV="-1"/></Section>
</SetItemType>)";
const char* kSetOptions = R"(<SetItemOption>
  <SetItem Index="1" Name="Test Edge" OptIdx1_1="8" OptVal1_1="25" OptIdx2_1="23" OptVal2_1="20"
    OptIdx1_2="-1" OptIdx2_2="-1" OptIdx1_3="-1" OptIdx2_3="-1" OptIdx1_4="-1" OptIdx2_4="-1" OptIdx1_5="-1"
    OptIdx2_5="-1" OptIdx1_6="-1" OptIdx2_6="-1" SpecialOptIdx1="-1" SpecialOptIdx2="-1" FullOptIdx1="-1"
    FullOptIdx2="-1" FullOptIdx3="-1" FullOptIdx4="-1" FullOptIdx5="-1" DarkKnight="1"/>
  <SetItem Index="2" Name="Test Grove" OptIdx1_1="28" OptVal1_1="30" OptIdx2_1="29" OptVal2_1="40"
    OptIdx1_2="-1" OptIdx2_2="-1" OptIdx1_3="-1" OptIdx2_3="-1" OptIdx1_4="-1" OptIdx2_4="-1" OptIdx1_5="-1"
    OptIdx2_5="-1" OptIdx1_6="-1" OptIdx2_6="-1" SpecialOptIdx1="-1" SpecialOptIdx2="-1" FullOptIdx1="-1"
    FullOptIdx2="-1" FullOptIdx3="-1" FullOptIdx4="-1" FullOptIdx5="-1" FairyElf="1"/>
</SetItemOption>)";

// The helm's 380 options: 30 more damage on players (type 2), and the first type's hit rate.
const char* k380 = R"(<Item380Option><Mix Enable="0"/><ItemOption>
  <Item Cat="7" Index="1" Option1="2" Value1="30" Option2="1" Value2="5"/>
</ItemOption></Item380Option>)";

constexpr int kBag = 12; // the first bag position

class OptionFiguresTest : public AttackFixture
{
public:
    void SetUp() override
    {
        AttackFixture::SetUp();
        ClearItemTable();
        ASSERT_EQ(OpenItemScript(dir_.Write("Items.xml", kItems)), 1);
        // The sample figure script: the attack rates of the recalculation.
        const std::string script = combattest::SampleData("Character/Skills/NormalCalcCharacter.lua");
        ASSERT_TRUE(gObjCalCharacter.LoadScriptFile(script));
        magic_ = std::make_unique<CMagicDamage>(gMagicDamage);
        gMagicDamage = CMagicDamage{};
        gMagicDamage.LoadSkillTable(dir_.Write("SkillList.xml", kSkills));
        LoadBuffTable({1, 2, 149, 150});
        tree().ResetForTest(20);
        gJewelOfHarmonySystem.LoadHarmonyOptions(dir_.Write("HarmonyItem_Option.xml", kHarmony));
        ASSERT_TRUE(gSetItemOption.LoadSetItemType(dir_.Write("ItemSetType.xml", kSetTypes)));
        gSetItemOption.LoadSetItemOption(dir_.Write("ItemSetOption.xml", kSetOptions));
        gItemSystemFor380.LoadScript(dir_.Write("Item380Option.xml", k380));
        energyCheck_ = SkillEnergyCheck;
        SkillEnergyCheck = 0; // the masters of the test have no energy
        // Players are never knocked back: the damage message carries no random mark.
        gConfigArdo.EffectReflectOff = 1;
        // A monster that never blocks and whose defence is 5.
        OBJECT_DATA& m = O(kMonster);
        m.BlockRate = 0;
        m.DefenseSuccessRatePvM = 0;
        // The attacker's viewport holds both targets.
        Sees(kMonster, kAttacker);
        Sees(kTarget, kAttacker);
    }
    void TearDown() override
    {
        tree().ResetForTest(0);
        SkillEnergyCheck = energyCheck_;
        gMagicDamage = *magic_;
        RebuildStores(gJewelOfHarmonySystem, gItemSystemFor380, gObjCalCharacter);
        gSetItemOption.LoadSetItemType(combattest::SampleData("Items/ItemSetType.xml"));
        gSetItemOption.LoadSetItemOption(combattest::SampleData("Items/ItemSetOption.xml"));
        AttackFixture::TearDown();
    }

    static CMasterLevelSkillTreeSystem& tree() { return gMasterLevelSkillTreeSystem; }

    // A master of the class at level 400 with no strength, his hands empty and his bag free; his tree holds the
    // skills of the test, each at the value its case gives.
    OBJECT_DATA& Master(int cls, int leadership = 0, int index = kAttacker)
    {
        OBJECT_DATA& u = O(index);
        u.Class = static_cast<uint16_t>(cls);
        u.Level = 400;
        u.ChangeUp = 2;
        u.mlPoint = 30;
        u.Strength = u.Dexterity = u.Vitality = u.Energy = 0;
        u.Leadership = static_cast<uint16_t>(leadership);
        u.MaxMana = u.Mana = 500;
        u.BP = u.MaxBP = 100;
        for (int position = 0; position < INVENTORY_POSITIONS; ++position)
            u.pInventory[position].Clear();
        std::fill(u.pInventoryMap, u.pInventoryMap + INVENTORY_GRID_BYTES, GRID_FREE);
        return u;
    }
    // A tree cell of the class (type 0, cells 1 up) for each skill, and its value at level 1.
    static void Tree(int cls, const std::vector<std::pair<int, float>>& skills)
    {
        int index = 1;
        for (const auto& [skill, value] : skills)
        {
            MasterSkillTreeCell cell;
            cell.ReqMinPoint = 1;
            cell.MaxPoint = 20;
            cell.MagicNumber = skill;
            tree().SetCellForTest(cls, 0, index++, cell);
            tree().SetValueRowForTest(skill, 0, std::vector<float>(20, value));
        }
    }
    void Dispatch(const Bytes& frame, int index = kAttacker)
    {
        Advance(1000);
        ProtocolCore(frame[2], frame.data(), static_cast<int>(frame.size()), index, 1);
    }
    // C1 08 F3 52: the skill to learn, 32-bit.
    void Learn(int skill, int index = kAttacker)
    {
        Dispatch({0xC1, 0x08, 0xF3, 0x52, static_cast<uint8_t>(skill), static_cast<uint8_t>(skill >> 8), 0, 0}, index);
    }
    // C1 07 19: target and skill interleaved, high bytes first.
    void Cast(int skill, int target, int index = kAttacker)
    {
        Dispatch({0xC1, 0x07, 0x19, static_cast<uint8_t>(target >> 8), static_cast<uint8_t>(skill >> 8),
                  static_cast<uint8_t>(target), static_cast<uint8_t>(skill)},
                 index);
    }
    // The item put into the bag, then moved by the client's move request into the equipment position.
    void Equip(CItem item, int position)
    {
        item.m_Serial = ++serial_;
        const int at = gObjInventoryInsertItem(kAttacker, item);
        ASSERT_GE(at, kBag);
        Bytes request = {0xC1, 19, 0x24, 0, static_cast<uint8_t>(at)};
        uint8_t info[CLIENT_ITEM_INFO_SIZE];
        ItemInfoEncode(info, item);
        request.insert(request.end(), info, info + sizeof(info));
        request.push_back(0);
        request.push_back(static_cast<uint8_t>(position));
        Dispatch(request);
        ASSERT_EQ(O(kAttacker).pInventory[position].m_Code, item.m_Code);
    }
    // The first damage message of a blow on the target that the attacker receives (attacks repeat over a miss).
    Bytes Blow(int target)
    {
        platform::srand(12345);
        for (int i = 0; i < 20; ++i)
        {
            sent_.clear();
            Dispatch({0xC1, 0x07, 0xDF, static_cast<uint8_t>(target >> 8), static_cast<uint8_t>(target), 120, 3});
            for (const Bytes& f : Damage(kAttacker))
                if (DamageOf(f) > 0)
                    return f;
        }
        return {};
    }
    // C1 14 DF as its table lays it out: no shield part, no extra code.
    static Bytes DamageFrame(int target, int damage, int kind)
    {
        Bytes f = {0xC1, 0x14, 0xDF, static_cast<uint8_t>(target >> 8), static_cast<uint8_t>(target),
                   static_cast<uint8_t>(damage >> 8), static_cast<uint8_t>(damage), static_cast<uint8_t>(kind >> 8),
                   static_cast<uint8_t>(kind), 0, 0, 0};
        for (int shift = 0; shift < 32; shift += 8)
            f.push_back(static_cast<uint8_t>(damage >> shift));
        f.resize(20, 0);
        return f;
    }
    static CItem Weapon(int code) { return combattest::Make(code); }
    static CItem SetPiece(int code)
    {
        CItem item;
        item.m_Durability = 255;
        item.Build(code, 0, 0, 0, 0, 5, 0, nullptr, 255, 0); // set tier I, stat bonus level 1
        item.m_Durability = item.m_MaxDurability;
        return item;
    }

private:
    std::unique_ptr<CMagicDamage> magic_;
    uint64_t serial_ = 1000;
    int32_t energyCheck_ = 0;
};

struct BlowCase
{
    const char* name;
    int cls;
    int leadership;
    std::vector<std::pair<int, float>> tree;
    int weapon;                                   // held in the right hand before the act, or -1
    std::function<void(OptionFiguresTest&)> act; // through the dispatcher
    int target;
    int damage;
    int kind;
};
} // namespace

TEST_F(OptionFiguresTest, WhatTheActAddsIsInTheBlowThePlayerSees)
{
    const auto learn = [](std::vector<int> skills) {
        return [skills](OptionFiguresTest& t) {
            for (int skill : skills)
                t.Learn(skill);
        };
    };
    const auto nothing = [](OptionFiguresTest&) {};
    const auto setPieces = [](OptionFiguresTest& t) {
        t.Equip(OptionFiguresTest::SetPiece(kSetHelm), 2);
        t.Equip(OptionFiguresTest::SetPiece(kSetArmour), 3);
    };
    const int M = AttackFixture::kMonster;
    const int U = AttackFixture::kTarget;
    // Against the monster: the weapon less its defence of 5. Against the player: less his defence of 10.
    const std::vector<BlowCase> cases = {
        {"a knight's sword", 1, 0, {}, kEvenSword, nothing, M, 55, 0},
        {"the one-handed sword's strengthening", 1, 0, {{349, 7}}, kEvenSword, learn({349}), M, 55 + 7, 0},
        {"the class value of a knight", 1, 0, {{335, 9}}, kEvenSword, learn({335}), M, 55 + 9, 0},
        {"close range", 1, 0, {{630, 4}}, kEvenSword, learn({630}), M, 55 + 4, 0},
        {"the two-handed sword's strengthening in the one-weapon blow", 1, 0, {{348, 6}}, kEvenBlade, learn({348}), M,
         75 + 6, 0},
        {"a sword strengthening holds only while a sword is in hand", 1, 0, {{349, 7}}, kEvenBlade, learn({349}), M,
         75, 0},
        {"the claws' strengthening of a rage fighter", 6, 0, {{568, 8}}, kEvenClaws, learn({568}), M, 45 + 8, 0},
        {"a rage fighter's claw mastery doubles his blows", 6, 0, {{571, 100}}, kEvenClaws, learn({571}), M, 2 * 45,
         DAMAGE_FLAG_DOUBLED},
        {"the master double-damage chance", 1, 0, {{370, 100}}, kEvenSword, learn({370}), M, 2 * 55,
         DAMAGE_FLAG_DOUBLED},
        {"the master tripling chance", 1, 0, {{373, 100}}, kEvenSword, learn({373}), M, 3 * 55, DAMAGE_FLAG_TRIPLED},
        {"a lord's leadership over the scepter mastery", 4, 100, {{533, 20}}, kEvenScepter, learn({533}), M,
         55 + 100 / 20, 0},
        {"a sure critical blow adds the sword's critical-damage harmony option", 1, 0, {{366, 100}}, -1,
         [](OptionFiguresTest& t) {
             t.Learn(366);
             CItem sword = OptionFiguresTest::Weapon(kEvenSword);
             sword.m_Harmony = 0x60; // option 6 at level 0
             t.Equip(sword, 0);
         },
         M, 60 + 12 - 5, DAMAGE_FLAG_CRITICAL},
        {"two set pieces add option 168; option 183 needs a two-handed weapon", 1, 0, {}, kEvenSword, setPieces, M,
         55 + 25, 0},
        {"with a two-handed weapon the set raises the blow by 20 % first", 1, 0, {}, kEvenBlade, setPieces, M,
         75 + 75 * 20 / 100 + 25, 0},
        {"a player's blow on a player", 1, 0, {}, kEvenSword, nothing, U, 50, 0},
        {"the helm's 380 option adds to blows on players", 1, 0, {}, kEvenSword,
         [](OptionFiguresTest& t) {
             CItem helm = OptionFiguresTest::SetPiece(kSetHelm);
             helm.m_Option380 = ITEM_380_BIT;
             t.Equip(helm, 2);
         },
         U, 50 + 30, 0},
        {"the 380 option leaves monsters alone", 1, 0, {}, kEvenSword,
         [](OptionFiguresTest& t) {
             CItem helm = OptionFiguresTest::SetPiece(kSetHelm);
             helm.m_Option380 = ITEM_380_BIT;
             t.Equip(helm, 2);
         },
         M, 55, 0},
        {"the two-handed sword's mastery adds to blows on players, truncated", 1, 0, {{352, 11.5f}}, kEvenBlade,
         learn({352}), U, 70 + 11, 0},
        {"the lord's party buff makes his blows excellent", 4, 0, {{522, 100}}, kEvenSword,
         [](OptionFiguresTest& t) {
             t.Learn(522);
             t.Cast(522, AttackFixture::kAttacker);
         },
         M, 60 + 60 * 20 / 100 - 5, DAMAGE_FLAG_EXCELLENT},
    };
    for (const BlowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Master(c.cls, c.leadership);
        Tree(c.cls, c.tree);
        if (c.weapon >= 0)
            O(kAttacker).pInventory[0] = Weapon(c.weapon);
        gObjCalCharacter.Recalculate(kAttacker);
        c.act(*this);
        const Bytes frame = Blow(c.target);
        EXPECT_EQ(frame, DamageFrame(c.target, c.damage, c.kind));
    }
}

// The curse berserker bonus that the mana buff leaves on its caster lowers the defence of a target holding one of
// the mana buffs: the target's defence loses (40 - its effect 32 - the bonus) % of a third of its dexterity.
TEST_F(OptionFiguresTest, TheManaBuffsBerserkerBonusLowersTheDefenceOfABuffedTarget)
{
    for (float bonus : {0.0f, 20.0f})
    {
        SCOPED_TRACE(bonus);
        TearDown();
        SetUp();
        Tree(1, {{469, bonus}});
        Master(1);
        OBJECT_DATA& t = Master(1, 0, kTarget);
        t.Dexterity = 300;
        O(kAttacker).pInventory[0] = Weapon(kEvenBlade);
        for (int index : {kAttacker, kTarget})
        {
            gObjCalCharacter.Recalculate(index);
            Learn(469, index);
            Cast(469, index, index);
        }
        ASSERT_FLOAT_EQ(O(kAttacker).MasterEffects.MasterEffect469, bonus);
        const float share = std::max((40 - (0 + bonus)) / 100, 0.1f); // the target's energy gives effect 32 no value
        const int defense = static_cast<int>(static_cast<float>(t.Defense) - share * static_cast<float>(300 / 3));
        ASSERT_TRUE(gObjHasBuffEffect(&t, 150));
        EXPECT_EQ(Blow(kTarget), DamageFrame(kTarget, 80 - defense, 0));
    }
}

// The elf's attack and defence buffs grow by the percentages of set options 188 and 189: the elf puts on the two
// set pieces, then casts the buff on herself and is told its value (C1 20 2D).
TEST_F(OptionFiguresTest, TheElfsSetRaisesHerAttackAndDefenceBuffs)
{
    struct Case
    {
        const char* name;
        bool set;
        int skill;
        int buff;
        int effect;
        int value; // energy 700, the skill's value 10
    };
    const Case cases[] = {
        {"the attack buff", false, 420, 1, 2, static_cast<int>(103.0 + 10 * 103.0 / 100)},
        {"the attack buff with set option 188", true, 420, 1, 2, static_cast<int>(103.0 + (10 + 30) * 103.0 / 100)},
        {"the defence buff", false, 417, 2, 3, static_cast<int>(89.0 + 10 * 89.0 / 100)},
        {"the defence buff with set option 189", true, 417, 2, 3, static_cast<int>(89.0 + (10 + 40) * 89.0 / 100)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Tree(2, {{c.skill, 10}});
        Master(2).Energy = 700;
        gObjCalCharacter.Recalculate(kAttacker);
        if (c.set)
        {
            Equip(SetPiece(kSetPants), 4);
            Equip(SetPiece(kSetGloves), 5);
        }
        Learn(c.skill);
        sent_.clear();
        Cast(c.skill, kAttacker);
        Bytes expected(32, 0);
        expected[0] = 0xC1;
        expected[1] = 32;
        expected[2] = 0x2D;
        expected[4] = static_cast<uint8_t>(c.buff); // the buff's group
        expected[6] = static_cast<uint8_t>(c.effect);
        expected[12] = 60; // seconds
        expected[16] = static_cast<uint8_t>(c.buff);
        expected[30] = static_cast<uint8_t>(c.value);
        expected[31] = static_cast<uint8_t>(c.value >> 8);
        EXPECT_EQ(SentTo(kAttacker, 0x2D), std::vector<Bytes>{expected});
    }
}
