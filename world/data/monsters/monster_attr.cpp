#include "world/data/monsters/monster_attr.h"

#include "common/log.h"
#include "world/data/monsters/monster_xml.h"

#include <cstring>
#include <memory>

CMonsterAttr gMAttr;

namespace
{
// In the order the file's attributes are read.
constexpr XmlField<MONSTER_ATTRIBUTE> kFields[] = {
    {"Level", &MONSTER_ATTRIBUTE::Level},
    {"HP", &MONSTER_ATTRIBUTE::HP},
    {"MP", &MONSTER_ATTRIBUTE::MP},
    {"DamageMin", &MONSTER_ATTRIBUTE::DamageMin},
    {"DamageMax", &MONSTER_ATTRIBUTE::DamageMax},
    {"Defense", &MONSTER_ATTRIBUTE::Defense},
    {"MagicDefense", &MONSTER_ATTRIBUTE::MagicDefense},
    {"AttackRate", &MONSTER_ATTRIBUTE::AttackRate},
    {"BlockRate", &MONSTER_ATTRIBUTE::BlockRate},
    {"MoveRange", &MONSTER_ATTRIBUTE::MoveRange},
    {"AttackType", &MONSTER_ATTRIBUTE::AttackType},
    {"AttackRange", &MONSTER_ATTRIBUTE::AttackRange},
    {"ViewRange", &MONSTER_ATTRIBUTE::ViewRange},
    {"MoveSpeed", &MONSTER_ATTRIBUTE::MoveSpeed},
    {"AttackSpeed", &MONSTER_ATTRIBUTE::AttackSpeed},
    {"RegenTime", &MONSTER_ATTRIBUTE::RegenTime},
    {"Attribute", &MONSTER_ATTRIBUTE::Attribute},
    {"ItemDropRate", &MONSTER_ATTRIBUTE::ItemDropRate},
    {"MoneyDropRate", &MONSTER_ATTRIBUTE::MoneyDropRate},
    {"MaxItemLevel", &MONSTER_ATTRIBUTE::MaxItemLevel},
    {"MonsterSkill", &MONSTER_ATTRIBUTE::MonsterSkill},
    {"PentagramMainAttrib", &MONSTER_ATTRIBUTE::PentagramMainAttrib},
    {"PentagramAttribPattern", &MONSTER_ATTRIBUTE::PentagramAttribPattern},
    {"PentagramDamageMin", &MONSTER_ATTRIBUTE::PentagramDamageMin},
    {"PentagramDamageMax", &MONSTER_ATTRIBUTE::PentagramDamageMax},
    {"PentagramAttackRate", &MONSTER_ATTRIBUTE::PentagramAttackRate},
    {"PentagramDefenseRate", &MONSTER_ATTRIBUTE::PentagramDefenseRate},
    {"PentagramDefense", &MONSTER_ATTRIBUTE::PentagramDefense},
    {"MonsterExpLevel", &MONSTER_ATTRIBUTE::MonsterExpLevel},
};

// Resistance bytes 0-3 by their attribute; 4-6 have none.
constexpr const char* kResistances[] = {"IceRes", "PoisonRes", "LightRes", "FireRes"};

MONSTER_ATTRIBUTE ReadRecord(const pugi::xml_node& node)
{
    MONSTER_ATTRIBUTE record{};
    record.Index = node.attribute("Index").as_int(-1);
    const char* name = node.attribute("Name").as_string();
    std::strncpy(record.Name, name, sizeof(record.Name) - 1); // longer names are cut to fit
    ReadXmlFields(node, record, kFields, 0);
    for (size_t i = 0; i < std::size(kResistances); ++i)
        record.Resistance[i] = static_cast<uint8_t>(node.attribute(kResistances[i]).as_int(0));
    // An elemental monster has no ordinary resistances.
    if (record.PentagramMainAttrib > 0)
        std::fill(record.Resistance, record.Resistance + std::size(kResistances), uint8_t{0});
    record.BaseHP = record.HP;
    return record;
}
} // namespace

const MONSTER_ATTRIBUTE* CMonsterAttr::FindByClass(int monsterClass) const
{
    // Only loaded records count: an empty slot must not answer for class 0.
    for (int i = 0; i < count_; ++i)
        if (table_[static_cast<size_t>(i)].Index == monsterClass)
            return &table_[static_cast<size_t>(i)];
    return nullptr;
}

void CMonsterAttr::LoadMonsterList(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = LoadMonsterXml(doc, path);
    if (!parsed)
    {
        gLog.MsgBox("load error %s (%s)", path.c_str(), parsed.description());
        return;
    }
    const pugi::xml_node first = doc.child("MonsterList").child("Monster");
    if (!first)
        return;
    // Built aside and put in place whole: a reload never leaves a half-written record, and a class the new
    // file no longer lists is gone.
    auto fresh = std::make_unique<std::array<MONSTER_ATTRIBUTE, MAX_MONSTER_ATTRIBUTE>>();
    int count = 0;
    int dropped = 0;
    ForEachElementFrom(first, [&](const pugi::xml_node& node) {
        if (count < MAX_MONSTER_ATTRIBUTE)
            (*fresh)[static_cast<size_t>(count++)] = ReadRecord(node);
        else
            ++dropped;
    });
    if (dropped > 0)
        gLog.LogAddColor(LOG_RED, "[MonsterList] %s: %d records beyond the %d the table holds are ignored",
                         path.c_str(), dropped, MAX_MONSTER_ATTRIBUTE);
    table_ = *fresh;
    count_ = count;
}
