#include "world/data/monsters/custom_monster_attr.h"

#include "common/log.h"
#include "world/data/monsters/monster_xml.h"

CCustomMonsterAttr gCMAttr;

namespace
{
constexpr XmlField<MONSTER_STAT_MULTIPLIERS> kFactors[] = {
    {"HP", &MONSTER_STAT_MULTIPLIERS::HP},
    {"Damage", &MONSTER_STAT_MULTIPLIERS::Damage},
    {"PentagramDamage", &MONSTER_STAT_MULTIPLIERS::PentagramDamage},
    {"Defense", &MONSTER_STAT_MULTIPLIERS::Defense},
    {"PentagramDefense", &MONSTER_STAT_MULTIPLIERS::PentagramDefense},
    {"AttackRate", &MONSTER_STAT_MULTIPLIERS::AttackRate},
    {"PentagramAttackRate", &MONSTER_STAT_MULTIPLIERS::PentagramAttackRate},
    {"DefenseRate", &MONSTER_STAT_MULTIPLIERS::DefenseRate},
    {"PentagramDefenseRate", &MONSTER_STAT_MULTIPLIERS::PentagramDefenseRate},
};

MONSTER_STAT_MULTIPLIERS ReadFactors(const pugi::xml_node& node)
{
    MONSTER_STAT_MULTIPLIERS factors{};
    ReadXmlFields(node, factors, kFactors, 1.0f);
    return factors;
}
} // namespace

void CCustomMonsterAttr::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!LoadMonsterXml(doc, path))
    {
        gLog.MsgBox("[MonsterStatInfo] File %s not found!", path.c_str());
        return;
    }
    specific_.clear();
    const pugi::xml_node root = doc.child("MonsterstatInfo");
    defaults_ = ReadFactors(root.child("Default"));
    ForEachElementFrom(root.child("Specific").child("Monster"), [this](const pugi::xml_node& node) {
        const int id = node.attribute("ID").as_int(0);
        // A class listed twice keeps its first entry.
        specific_.try_emplace(id, std::make_unique<MONSTER_STAT_MULTIPLIERS>(ReadFactors(node)));
    });
}

const MONSTER_STAT_MULTIPLIERS& CCustomMonsterAttr::GetMultipliers(int monsterClass) const
{
    const auto it = specific_.find(monsterClass);
    return it != specific_.end() ? *it->second : defaults_;
}
