#include "world/monsters/monster_stat_calc.h"

#include "common/log.h"
#include "world/data/monsters/monster_attr.h"
#include "world/objects/monster_setup.h"
#include "world/data/monsters/monster_xml.h"
#include "world/data/object_data.h"

CMonsterStatCalc g_MonsterStatCalc;

namespace
{
constexpr XmlField<GUARDIAN_MONSTER_STATS> kBandFields[] = {
    {"PlayerMinLevel", &GUARDIAN_MONSTER_STATS::PlayerMinLevel},
    {"PlayerMaxLevel", &GUARDIAN_MONSTER_STATS::PlayerMaxLevel},
    {"Level", &GUARDIAN_MONSTER_STATS::Level},
    {"HealthPoint", &GUARDIAN_MONSTER_STATS::HealthPoint},
    {"ManaPoint", &GUARDIAN_MONSTER_STATS::ManaPoint},
    {"DamageMin", &GUARDIAN_MONSTER_STATS::DamageMin},
    {"DamageMax", &GUARDIAN_MONSTER_STATS::DamageMax},
    {"Defense", &GUARDIAN_MONSTER_STATS::Defense},
    {"MagicDefense", &GUARDIAN_MONSTER_STATS::MagicDefense},
    {"AttackRate", &GUARDIAN_MONSTER_STATS::AttackRate},
    {"SuccessfulBlocking", &GUARDIAN_MONSTER_STATS::SuccessfulBlocking},
};
// A 32-bit product as the figures keep it (wrapping, never undefined).
int32_t Product(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<int64_t>(a) * b);
}
} // namespace

void CMonsterStatCalc::LoadData(const std::string& path)
{
    loaded_ = 0;
    rows_.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = LoadMonsterXml(doc, path);
    if (!parsed)
    {
        gLog.LogAddColor(LOG_RED, "File load error: %s (%s)", path.c_str(), parsed.description());
        return;
    }
    ForEachElementFrom(doc.child("ImperialGuardian").child("Monster"), [this](const pugi::xml_node& node) {
        GUARDIAN_MONSTER_STATS row{};
        ReadXmlFields(node, row, kBandFields, 0);
        rows_.push_back(row);
    });
    loaded_ = 1;
    gLog.LogAdd("%s file load", path.c_str());
}

int CMonsterStatCalc::ApplyStats(OBJECT_DATA* obj, int playerLevel) const
{
    if (loaded_ == 0 || obj == nullptr)
        return 0;
    const MONSTER_ATTRIBUTE* attr = gMAttr.FindByClass(obj->Class);
    if (attr == nullptr || attr->Level == 0)
        return 0;
    const GUARDIAN_MONSTER_STATS* band = nullptr;
    for (const GUARDIAN_MONSTER_STATS& row : rows_)
    {
        if (row.PlayerMinLevel <= playerLevel && playerLevel <= row.PlayerMaxLevel)
        {
            band = &row;
            break;
        }
    }
    if (band == nullptr)
        return 0;
    OBJECT_DATA& o = *obj;
    gObjCopyMonsterAttribute(o, *attr);
    o.Level = static_cast<int16_t>(static_cast<int16_t>(attr->Level) * static_cast<int16_t>(band->Level));
    o.Life = o.MaxLife = Product(attr->HP, band->HealthPoint);
    o.Mana = o.MaxMana = Product(attr->MP, band->ManaPoint);
    o.DamageMin = Product(attr->DamageMin, band->DamageMin);
    o.DamageMax = Product(attr->DamageMax, band->DamageMax);
    o.Defense = Product(attr->Defense, band->Defense);
    o.MagicDefense = Product(attr->MagicDefense, band->MagicDefense);
    o.AttackRate = Product(attr->AttackRate, band->AttackRate);
    o.BlockRate = Product(attr->BlockRate, band->SuccessfulBlocking);
    o.ElementNumber = attr->PentagramMainAttrib; // as the record says, 6 included
    gObjResetMonsterAI(o, attr->BaseAIUnit);
    return 1;
}
