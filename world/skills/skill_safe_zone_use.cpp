#include "world/skills/skill_safe_zone_use.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/world_lock.h"
#include "world/data/object_data.h"
#include "world/data/skills/magic_inf.h"

#include <pugixml.hpp>

CSkillSafeZoneUse gSkillSafeZoneUse;

void CSkillSafeZoneUse::Load(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("Error loading %s file (%s)", path.c_str(), result.description());
        // A broken file must not open the safe zones to every skill.
        CsLock lock(WorldLock());
        if (!loaded_)
        {
            entries_.clear();
            enabled_ = true;
        }
        gLog.LogAddColor(LOG_RED, "[SkillUseArea] %s does not parse: %s", path.c_str(),
                         loaded_ ? "the rule of the last load stays" : "no skill may be used in a safe zone");
        return;
    }

    std::vector<SkillUseAreaEntry> entries;
    const pugi::xml_node root = doc.child("SkillUseArea");
    for (pugi::xml_node skill = root.child("Skill"); skill; skill = skill.next_sibling("Skill"))
    {
        SkillUseAreaEntry entry;
        entry.Skill = static_cast<uint16_t>(skill.attribute("ID").as_int(0));
        for (pugi::xml_node area = skill.child("Area"); area; area = area.next_sibling("Area"))
        {
            SkillUseAreaBox box;
            box.MapNumber = static_cast<uint8_t>(area.attribute("MapNumber").as_int(0));
            box.StartX = static_cast<uint8_t>(area.attribute("StartX").as_int(0));
            box.EndX = static_cast<uint8_t>(area.attribute("EndX").as_int(0));
            box.StartY = static_cast<uint8_t>(area.attribute("StartY").as_int(0));
            box.EndY = static_cast<uint8_t>(area.attribute("EndY").as_int(0));
            entry.Areas.push_back(box);
        }
        entries.push_back(std::move(entry));
    }

    CsLock lock(WorldLock());
    entries_ = std::move(entries);
    enabled_ = true;
    loaded_ = true;
}

bool CSkillSafeZoneUse::Allows(const OBJECT_DATA* obj, const CMagicInf* slot) const
{
    if (!enabled_)
        return true;
    if (entries_.empty() || obj == nullptr || slot == nullptr)
        return false;
    for (const SkillUseAreaEntry& entry : entries_)
    {
        if (entry.Skill != static_cast<uint16_t>(slot->m_Skill))
            continue;
        for (const SkillUseAreaBox& a : entry.Areas)
            if (obj->MapNumber == a.MapNumber && a.StartX <= obj->X && obj->X <= a.EndX && a.StartY <= obj->Y &&
                obj->Y <= a.EndY)
                return true;
    }
    return false;
}

bool CSkillSafeZoneUse::CanUseSkill(OBJECT_DATA* obj, CMagicInf* skill)
{
    return gSkillSafeZoneUse.Allows(obj, skill);
}
