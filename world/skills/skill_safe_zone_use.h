#pragma once
// Which skills may be used, and where, by an object standing in a safe zone, from
// "\\Character\\Skills\\Skill_UseArea.xml".
#include <cstdint>
#include <string>
#include <vector>

class CMagicInf;
struct OBJECT_DATA;

struct SkillUseAreaBox
{
    uint8_t MapNumber = 0;
    uint8_t StartX = 0;
    uint8_t StartY = 0;
    uint8_t EndX = 0;
    uint8_t EndY = 0;
};

struct SkillUseAreaEntry
{
    uint16_t Skill = 0;
    std::vector<SkillUseAreaBox> Areas;
};

class CSkillSafeZoneUse
{
public:
    virtual ~CSkillSafeZoneUse() = default;

    // A file that does not parse is reported and keeps the rule of the last good load; before any good load
    // the rule is on with an empty list, so no skill is allowed in a safe zone.
    void Load(const std::string& path);
    // True when the slot's skill may be used at the object's map and cell.
    bool Allows(const OBJECT_DATA* obj, const CMagicInf* slot) const;
    // The rule of the one table, as the skill use and the attack resolution ask it.
    static bool CanUseSkill(OBJECT_DATA* obj, CMagicInf* skill);

private:
    bool enabled_ = false;
    bool loaded_ = false;
    std::vector<SkillUseAreaEntry> entries_;
};

extern CSkillSafeZoneUse gSkillSafeZoneUse;
