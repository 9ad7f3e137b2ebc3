#pragma once
// The skills fixture with the master skill tree of the test's own: a small skill table of ordinary and master
// skills, the buffs the master routines give, an empty tree whose cells and value rows each test sets, and
// master-level users. The tree, the master levels and the settings are put back when the test ends.
#include "skills_fixture.h"
#include "tests/world/world_state_restore.h"
#include "world/data/object_message.h"
#include "world/skills/master_level_system.h"
#include "world/skills/master_skill_messages.h"
#include "world/skills/master_skill_tree.h"
#include "world/wire/client/party.h"

#include <cstring>
#include <vector>

namespace mastertest
{
// Ordinary skills the masters strengthen and the master skills of the tests; a master skill's Damage is its row.
inline const char* kSkillXml = R"(<?xml version="1.0"?>
<SkillList>
  <Skill Index="0" Name="Nothing" Damage="7" Distance="1"/>
  <Skill Index="16" Name="Ward" Damage="0" ManaUsage="30" DarkWizard="1"/>
  <Skill Index="17" Name="Bolt" Damage="30" ManaUsage="10" Distance="6" DarkWizard="1"/>
  <Skill Index="19" Name="Cut" Damage="10" Distance="2" DarkKnight="1"/>
  <Skill Index="27" Name="Bark" Damage="0" ManaUsage="30" Distance="6" FairyElf="1"/>
  <Skill Index="48" Name="Life" Damage="0" ManaUsage="22" DarkKnight="1" MagicGladiator="1"/>
  <Skill Index="60" Name="Sword skill" Damage="20" Distance="3" ItemSkill="1" DarkKnight="1" DarkLord="1"/>
  <Skill Index="320" Name="Strength" Damage="320" UseType="3" Rank="1" DarkKnight="3" DarkWizard="3"/>
  <Skill Index="334" Name="Life bonus" Damage="334" UseType="3" Rank="1" DarkKnight="3" DarkWizard="3"/>
  <Skill Index="303" Name="Mana recovery" Damage="303" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="309" Name="Defence" Damage="309" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="357" Name="Thrift" Damage="357" UseType="3" Rank="2" DarkKnight="3"/>
  <Skill Index="330" Name="Storm" Damage="330" ManaUsage="20" Distance="3" UseType="3" Rank="1" Group="1" DarkKnight="3"/>
  <Skill Index="326" Name="Knight strike" Damage="326" ManaUsage="4" Distance="2" UseType="4" Brand="19" Rank="1" Group="3" DarkKnight="3" DarkWizard="3"/>
  <Skill Index="356" Name="Surge" Damage="356" ManaUsage="25" UseType="4" Brand="48" Rank="1" Group="2" DarkKnight="3"/>
  <Skill Index="360" Name="Surge 2" Damage="360" ManaUsage="27" UseType="4" Brand="356" Rank="2" Group="2" DarkKnight="3"/>
  <Skill Index="363" Name="Surge 3" Damage="363" ManaUsage="29" UseType="4" Brand="360" Rank="3" Group="2" DarkKnight="3"/>
  <Skill Index="337" Name="Square" Damage="337" ManaUsage="10" Distance="6" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="348" Name="Sword mastery" Damage="348" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="399" Name="Shield mastery" Damage="399" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="437" Name="Shield mastery 2" Damage="437" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="412" Name="Wing mastery A" Damage="412" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="478" Name="Wing mastery B" Damage="478" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="510" Name="Mount mastery" Damage="510" UseType="3" Rank="1" DarkLord="3"/>
  <Skill Index="627" Name="Strong mind" Damage="627" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="628" Name="Life per hit" Damage="628" UseType="3" Rank="1" DarkKnight="3"/>
  <Skill Index="403" Name="Ward strength" Damage="403" ManaUsage="32" UseType="4" Brand="16" Rank="1" DarkWizard="3"/>
  <Skill Index="404" Name="Ward time" Damage="404" ManaUsage="34" UseType="4" Brand="403" Rank="2" DarkWizard="3"/>
  <Skill Index="392" Name="Nova" Damage="392" ManaUsage="40" Distance="5" UseType="3" Rank="1" DarkWizard="3"/>
  <Skill Index="417" Name="Bark strength" Damage="417" ManaUsage="32" Distance="6" UseType="4" Brand="27" Rank="1" FairyElf="3"/>
  <Skill Index="432" Name="Summon" Damage="432" ManaUsage="30" UseType="3" Rank="1" FairyElf="3"/>
  <Skill Index="430" Name="Bless" Damage="430" ManaUsage="40" UseType="3" Rank="1" FairyElf="3"/>
  <Skill Index="455" Name="Chain" Damage="455" ManaUsage="14" Distance="5" UseType="3" Rank="1" Summoner="3"/>
  <Skill Index="456" Name="Near area" Damage="456" ManaUsage="14" Distance="5" UseType="3" Rank="1" Summoner="3"/>
  <Skill Index="508" Name="Splash" Damage="508" ManaUsage="18" Distance="4" UseType="3" Rank="1" DarkLord="3"/>
  <Skill Index="509" Name="Spear" Damage="509" ManaUsage="14" Distance="4" UseType="4" Brand="60" ItemSkill="1" Rank="1" DarkLord="3"/>
  <Skill Index="551" Name="Barrage" Damage="551" ManaUsage="11" Distance="3" UseType="3" Rank="1" RageFighter="3"/>
  <Skill Index="569" Name="Wall" Damage="569" ManaUsage="40" UseType="3" Rank="1" RageFighter="3"/>
  <Skill Index="642" Name="Summoned ally" Damage="642" ManaUsage="30" Distance="6" UseType="3" Rank="1" FairyElf="3"/>
  <Skill Index="688" Name="Lance barrage" Damage="688" ManaUsage="12" Distance="3" UseType="3" Rank="1" GrowLancer="3"/>
  <Skill Index="693" Name="Obsidian" Damage="693" ManaUsage="35" UseType="3" Rank="1" GrowLancer="3"/>
  <Skill Index="700" Name="Breaker" Damage="700" ManaUsage="30" UseType="3" Rank="1" GrowLancer="3"/>
  <Skill Index="701" Name="Breaker 2" Damage="701" ManaUsage="30" UseType="4" Brand="700" Rank="2" GrowLancer="3"/>
  <Skill Index="520" Name="Scream" Damage="520" UseType="4" Brand="521" Group="5" DarkLord="3"/>
  <Skill Index="521" Name="Scream 2" Damage="521" UseType="3" Group="5" DarkLord="3"/>
  <Skill Index="522" Name="Looped A" Damage="522" UseType="4" Brand="523" Group="6" DarkLord="3"/>
  <Skill Index="523" Name="Looped B" Damage="523" UseType="4" Brand="524" Group="6" DarkLord="3"/>
  <Skill Index="524" Name="Looped C" Damage="524" UseType="4" Brand="522" Group="6" DarkLord="3"/>
</SkillList>
)";

// The buffs the master routines of the tests give.
inline const char* kBuffXml = R"(<?xml version="1.0"?>
<BuffEffectManager>
  <General>
    <Buff Index="2" EffectType="2" Name="Defence"/>
    <Buff Index="4" EffectType="4" Name="Ward"/>
    <Buff Index="8" EffectType="8" Name="Life"/>
    <Buff Index="61" EffectType="61" Name="Stun"/>
    <Buff Index="135" EffectType="135" Name="Life 2"/>
    <Buff Index="136" EffectType="136" Name="Life 3"/>
    <Buff Index="140" EffectType="140" Name="Ward 3"/>
    <Buff Index="142" EffectType="142" Name="Bless"/>
    <Buff Index="153" EffectType="153" Name="Wall"/>
    <Buff Index="214" EffectType="214" Name="Evasion"/>
    <Buff Index="219" EffectType="219" Name="Breaker"/>
    <Buff Index="220" EffectType="220" Name="Obsidian"/>
    <Buff Index="226" EffectType="226" Name="Breaker 2"/>
  </General>
</BuffEffectManager>
)";
} // namespace mastertest

class MasterSkillsTest : public SkillsTest
{
protected:
    void SetUp() override
    {
        SkillsTest::SetUp();
        LoadBuffs(mastertest::kBuffXml);
        LoadSkills(mastertest::kSkillXml);
        tree().ResetForTest(20);
        levels_ = SavedLevels{tree().SystemType, tree().MinLevel, tree().MaxLevel, tree().MapList, tree().MonsterList};
        gParty.ClearForTest();
    }
    void TearDown() override
    {
        tree().ResetForTest(0);
        tree().SystemType = levels_.type;
        tree().MinLevel = levels_.minLevel;
        tree().MaxLevel = levels_.maxLevel;
        tree().MapList = levels_.maps;
        tree().MonsterList = levels_.monsters;
        gParty.ClearForTest();
        settings_.Restore();
        SkillsTest::TearDown();
    }

    static CMasterLevelSkillTreeSystem& tree() { return gMasterLevelSkillTreeSystem; }

    // A row whose value at level n is first + step x (n - 1).
    static void Row(int id, float first, float step, int kind = 0)
    {
        std::vector<float> values;
        for (int level = 1; level <= 20; ++level)
            values.push_back(first + step * static_cast<float>(level - 1));
        tree().SetValueRowForTest(id, kind, values);
    }
    static void Cell(int cls, int type, int index, int skill, int reqMinPoint = 1, int maxPoint = 20, int parent1 = 0,
                     int parent2 = 0)
    {
        MasterSkillTreeCell cell;
        cell.ReqMinPoint = static_cast<uint8_t>(reqMinPoint);
        cell.MaxPoint = static_cast<uint8_t>(maxPoint);
        cell.ParentSkill1 = parent1;
        cell.ParentSkill2 = parent2;
        cell.MagicNumber = skill;
        tree().SetCellForTest(cls, type, index, cell);
    }

    // A master-level user of the class with points to spend, standing on map 0.
    OBJECT_DATA& Master(int index, int cls, const char* name = "Master", int x = 120, int y = 120)
    {
        OBJECT_DATA& u = User(index, name, 0, x, y);
        u.Class = static_cast<uint16_t>(cls);
        u.Level = 400;
        u.ChangeUp = 2;
        u.mlPoint = 30;
        u.Strength = u.Dexterity = u.Vitality = u.Energy = 100;
        u.Leadership = 100;
        u.MaxLife = u.Life = 1000;
        u.MaxMana = u.Mana = 500;
        u.BP = u.MaxBP = 100;
        return u;
    }

    // The user holds the skill at the level in a free slot; the slot.
    static CMagicInf& Hold(OBJECT_DATA& u, int skill, int level)
    {
        for (int slot = 0; slot < MAX_MAGIC; ++slot)
            if (!u.Magic[slot].IsMagic())
            {
                u.Magic[slot].Fill(skill, level);
                ++u.MagicCount;
                return u.Magic[slot];
            }
        return u.Magic[0];
    }

    // Sends the learn request and answers the learn answer that came back (empty when none).
    std::vector<uint8_t> Learn(int index, int skill)
    {
        ClearSent();
        MasterMsg::LearnRequest request{};
        request.h.set(0xF3, 0x52, sizeof(request));
        request.skill = skill;
        CGMasterSkillLearnRecv(reinterpret_cast<const uint8_t*>(&request), sizeof(request), index);
        for (const auto& f : FramesTo(index, 0xC1, 0xF3))
            if (f.size() > 3 && f[3] == 0x52)
                return f;
        return {};
    }
    static int AnswerResult(const std::vector<uint8_t>& answer) { return answer.empty() ? -1 : answer[4]; }

    // The delayed messages of an object: (code, target, skill, parameter).
    struct Delayed
    {
        int code;
        int target;
        int skill;
        int parameter;
        bool operator==(const Delayed&) const = default;
    };
    std::vector<Delayed> DelayedOf(int index)
    {
        std::vector<Delayed> out;
        for (int i = 0; i < MAX_OBJECT_DELAYED_MESSAGE; ++i)
        {
            const OBJECT_MESSAGE& m = gObjDelayedMessages[index][i];
            if (m.Code >= 0)
                out.push_back({m.Code, m.Sender, m.SubCode, m.Parameter});
        }
        return out;
    }

    SettingsStoresSnapshot settings_;

private:
    struct SavedLevels
    {
        uint8_t type = 255;
        int16_t minLevel = 0;
        int16_t maxLevel = 150;
        std::vector<int16_t> maps;
        std::vector<int16_t> monsters;
    } levels_;
};
