#pragma once
// The object table of the world objects fixture with a small skill table and buff table of the test's own,
// and every skill-rule table put back as it was when the test ends.
#include "tests/world/objects/world_objects_fixture.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/skill_addition_info.h"
#include "world/skills/skill_safe_zone_use.h"
#include "world/skills/skill_use_time.h"

#include <cstdlib>
#include <memory>
#include <vector>
#include <string>

namespace skilltest
{
// A 16-bit little-endian field of a frame.
inline int Le16(const std::vector<uint8_t>& frame, size_t at)
{
    return frame[at] | (frame[at + 1] << 8);
}

// The buff slot of the object holding the buff; null when it holds none.
inline const BuffSlot* BuffSlotOf(const OBJECT_DATA& o, int buff)
{
    for (const BuffSlot& s : o.Buffs)
        if (s.BuffIndex == buff)
            return &s;
    return nullptr;
}

// A file of the sample data set (data/Data/...).
inline std::string SampleData(const std::string& relative)
{
    const char* source = std::getenv("PROJECT_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/data/Data/" + relative;
}

// Buffs of the tests: group = the number unless said; 161 and 162 share group 161.
inline const char* kBuffXml = R"(<?xml version="1.0"?>
<BuffEffectManager>
  <General>
    <Buff Index="1" EffectType="1" Name="Attack" ClearType="1"/>
    <Buff Index="2" EffectType="2" Name="Defence" ClearType="1"/>
    <Buff Index="4" EffectType="4" Name="Mana ward" ClearType="1"/>
    <Buff Index="8" EffectType="8" Name="Life" ClearType="1"/>
    <Buff Index="18" EffectType="18" Name="Cloak"/>
    <Buff Index="29" EffectType="29" Name="Kept on respawn"/>
    <Buff Index="55" EffectType="55" Name="Poison" ClearType="3"/>
    <Buff Index="56" EffectType="56" Name="Slow" ClearType="3"/>
    <Buff Index="57" EffectType="57" Name="Bleed" ClearType="3"/>
    <Buff Index="65" EffectType="65" Name="Debuff"/>
    <Buff Index="91" EffectType="91" ItemType="14" ItemIndex="72" Name="Item buff" Type="1"/>
    <Buff Index="104" EffectType="104" Name="Cleared by type 5"/>
    <Buff Index="143" EffectType="143" Name="Infinity arrow, master"/>
    <Buff Index="6" EffectType="6" Name="Infinity arrow"/>
    <Buff Index="120" EffectType="120" Name="Kept on respawn" Type="1"/>
    <Buff Index="130" EffectType="130" Name="Recalculated on removal"/>
    <Buff Index="137" EffectType="137" Name="Drain back"/>
    <Buff Index="150" EffectType="150" Name="Oldest A" Type="1"/>
    <Buff Index="151" EffectType="151" Name="Oldest B" Type="1"/>
    <Buff Index="152" EffectType="152" Name="Not type one"/>
    <Buff Index="161" EffectType="161" Name="Group A one" Type="1"/>
    <Buff Index="162" EffectType="161" Name="Group A two" Type="1"/>
    <Buff Index="163" EffectType="163" Name="Period" Type="1"/>
    <Buff Index="184" EffectType="184" Name="Obelisk penalty"/>
    <Buff Index="214" EffectType="214" Name="Evasion"/>
    <Buff Index="244" EffectType="244" Name="Item seal"/>
  </General>
  <Period>
    <Buff Index="163" EffectType1="9" EffectValue1="10" EffectType2="12" EffectValue2="5" Duration="3600"/>
    <Buff Index="184" EffectType1="0" EffectValue1="0" EffectType2="0" EffectValue2="0" Duration="600"/>
  </Period>
</BuffEffectManager>
)";

// Skills of the tests.
inline const char* kSkillXml = R"(<?xml version="1.0"?>
<SkillList>
  <Skill Index="0" Name="Nothing" Damage="7" ManaUsage="3" BPUsage="1" Distance="1"/>
  <Skill Index="17" Name="Bolt" Damage="30" ManaUsage="10" BPUsage="4" Distance="6" Delay="1000" DarkWizard="1"/>
  <Skill Index="19" Name="Starter" Damage="10" Distance="2" DarkKnight="1"/>
  <Skill Index="26" Name="Heal" Damage="1" ManaUsage="20" ReqLevel="0" ReqEnergy="0" FairyElf="1"/>
  <Skill Index="33" Name="Summon" Damage="0" ManaUsage="70" ReqLevel="10" ReqEnergy="50" FairyElf="1"/>
  <Skill Index="40" Name="Charge" Damage="50" ManaUsage="30" Distance="4" DarkWizard="1"/>
  <Skill Index="41" Name="Follow A" Damage="60" ManaUsage="15" Distance="2" DarkKnight="1"/>
  <Skill Index="42" Name="Follow B" Damage="60" ManaUsage="15" Distance="2" DarkKnight="1"/>
  <Skill Index="48" Name="Life" Damage="0" ManaUsage="22" BPUsage="10" Distance="0" DarkKnight="3"/>
  <Skill Index="61" Name="Guild" Damage="0" ManaUsage="10" UseType="1" ReqStatus0="1" ReqStatus1="0" ReqStatus2="1" DarkLord="1"/>
  <Skill Index="62" Name="Ride" Damage="0" ManaUsage="100" BPUsage="8" DarkLord="1"/>
  <Skill Index="330" Name="Master follow" Damage="12" UseType="3" DarkKnight="3"/>
  <Skill Index="331" Name="Ordinary 331" Damage="5"/>
  <Skill Index="400" Name="Master" Damage="9" ManaUsage="40" UseType="3"/>
  <Skill Index="401" Name="Strengthener" Damage="9" ManaUsage="40" UseType="4" Brand="17"/>
  <Skill Index="402" Name="Own brand" Damage="9" UseType="4" Brand="0"/>
  <Skill Index="403" Name="Chain 1" Damage="9" UseType="4" Brand="404"/>
  <Skill Index="404" Name="Chain 2" Damage="9" UseType="4" Brand="405"/>
  <Skill Index="405" Name="Chain 3" Damage="9" UseType="4" Brand="406"/>
  <Skill Index="406" Name="Chain 4" Damage="9" UseType="4" Brand="407"/>
  <Skill Index="407" Name="Chain 5" Damage="9" UseType="4" Brand="17"/>
</SkillList>
)";
} // namespace skilltest

class SkillsTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        magic_ = std::make_unique<CMagicDamage>(gMagicDamage);
        buffs_ = std::make_unique<CBuffScriptLoader>(gBuffScriptLoader);
        safeZone_ = std::make_unique<CSkillSafeZoneUse>(gSkillSafeZoneUse);
        useTime_ = std::make_unique<CSkillUseTime>(gSkillUseTime);
        addition_ = std::make_unique<CSkillAdditionInfo>(gSkillAdditionInfo);
        dataFolder_ = gConfigread.DataFolder();
        gMagicDamage = CMagicDamage{};
        gBuffScriptLoader = CBuffScriptLoader{};
        gSkillSafeZoneUse = CSkillSafeZoneUse{};
        gSkillUseTime = CSkillUseTime{};
        gSkillAdditionInfo = CSkillAdditionInfo{};
        LoadBuffs(skilltest::kBuffXml);
        LoadSkills(skilltest::kSkillXml);
    }
    void TearDown() override
    {
        gMagicDamage = *magic_;
        gBuffScriptLoader = *buffs_;
        gSkillSafeZoneUse = *safeZone_;
        gSkillUseTime = *useTime_;
        gSkillAdditionInfo = *addition_;
        gConfigread.SetDataFolder(dataFolder_);
        WorldObjectsTest::TearDown();
    }

    // The test's folder as the data folder (put back afterwards).
    void UseTestDataFolder() { gConfigread.SetDataFolder(dir_.Path().string() + "/"); }
    void LoadSkills(const std::string& xml) { gMagicDamage.LoadSkillTable(dir_.Write("SkillList.xml", xml)); }
    void LoadBuffs(const std::string& xml) { gBuffScriptLoader.Load(dir_.Write("BuffEffectManager.xml", xml)); }

    // The numbers of the filled buff slots, in slot order.
    static std::vector<int> Slots(const OBJECT_DATA& o)
    {
        std::vector<int> out;
        for (const BuffSlot& s : o.Buffs)
            out.push_back(s.BuffIndex);
        while (!out.empty() && out.back() == 0)
            out.pop_back();
        return out;
    }
    static bool Add(OBJECT_DATA& o, int buff, int type1 = 0, int value1 = 0, int type2 = 0, int value2 = 0,
                    int duration = 60, int caster = -1)
    {
        return gObjAddBuffEffect(&o, buff, type1, value1, type2, value2, duration, 0, caster);
    }

private:
    std::unique_ptr<CMagicDamage> magic_;
    std::unique_ptr<CBuffScriptLoader> buffs_;
    std::unique_ptr<CSkillSafeZoneUse> safeZone_;
    std::unique_ptr<CSkillUseTime> useTime_;
    std::unique_ptr<CSkillAdditionInfo> addition_;
    std::string dataFolder_;
};
