#include "world/data/combat/default_class_info.h"

#include "common/log.h"
#include "platform/path.h"

#include <pugixml.hpp>

CDefaultClassInfo gDefaultClassInfo;

void CDefaultClassInfo::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        // A broken file must not leave every class at zero stats: the old table stays.
        gLog.MsgBox("%s file load fail (%s)", path.c_str(), result.description());
        return;
    }

    records_.fill(DefaultClassRecord{});
    const pugi::xml_node root = doc.child("DefaultClassInfo");
    const pugi::xml_node first = root.child("Class");
    if (!root || !first)
    {
        return;
    }
    for (pugi::xml_node node = first; node; node = node.next_sibling())
    {
        if (node.type() != pugi::node_element)
        {
            continue;
        }
        DefaultClassRecord r;
        r.Class = node.attribute("Index").as_int();
        r.Strength = node.attribute("Strength").as_int();
        r.Dexterity = node.attribute("Dexterity").as_int();
        r.Vitality = node.attribute("Vitality").as_int();
        r.Energy = node.attribute("Energy").as_int();
        r.Leadership = node.attribute("Leadership").as_int();
        r.MaxLife = static_cast<float>(node.attribute("MaxLife").as_double());
        r.MaxMana = static_cast<float>(node.attribute("MaxMana").as_double());
        r.LevelLife = static_cast<float>(node.attribute("LevelLife").as_double());
        r.LevelMana = static_cast<float>(node.attribute("LevelMana").as_double());
        r.VitalityToLife = static_cast<float>(node.attribute("VitalityToLife").as_double());
        r.EnergyToMana = static_cast<float>(node.attribute("EnergyToMana").as_double());
        r.StartGate = node.attribute("StartGate").as_int();
        if (r.Class >= 0 && r.Class < MAX_CHARACTER_CLASS)
        {
            records_[static_cast<size_t>(r.Class)] = r;
        }
    }
}

const DefaultClassRecord* CDefaultClassInfo::Get(int characterClass) const
{
    if (characterClass < 0 || characterClass >= MAX_CHARACTER_CLASS)
    {
        return nullptr;
    }
    return &records_[static_cast<size_t>(characterClass)];
}

int32_t CDefaultClassInfo::GetDefaultStat(int characterClass, int statCode) const
{
    const DefaultClassRecord* r = Get(characterClass);
    if (r == nullptr)
    {
        return 0;
    }
    switch (statCode)
    {
    case STAT_STRENGTH:
        return r->Strength;
    case STAT_DEXTERITY:
        return r->Dexterity;
    case STAT_VITALITY:
        return r->Vitality;
    case STAT_ENERGY:
        return r->Energy;
    case STAT_LEADERSHIP:
        return r->Leadership;
    default:
        return 0;
    }
}

float CDefaultClassInfo::GetVitalityToLife(int characterClass) const
{
    const DefaultClassRecord* r = Get(characterClass);
    return r != nullptr ? r->VitalityToLife : 0.0f;
}

float CDefaultClassInfo::GetEnergyToMana(int characterClass) const
{
    const DefaultClassRecord* r = Get(characterClass);
    return r != nullptr ? r->EnergyToMana : 0.0f;
}

