#include "world/monsters/monster_skill.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/combat/obj_attack.h"
#include "world/base/config_read.h"
#include "world/data/moments.h"
#include "world/objects/geometry.h"
#include "world/monsters/monster_common.h"
#include "world/monsters/monster_requests.h"
#include "world/data/monsters/monster_xml.h"
#include "world/objects/object_queries.h"
#include "world/wire/client/combat_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/skill_hit_box.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

std::array<TMonsterSkillElement, MAX_MONSTER_SKILL_ELEMENT> gMonsterSkillElement;
std::array<TMonsterSkillUnit, MAX_MONSTER_SKILL_UNIT> gMonsterSkillUnit;
std::array<MonsterSkillInfo, MAX_MONSTER_SKILL_INFO> gMonsterSkillInfo;

namespace
{
// The death touches: an element without its item attributes protects nobody's life by item code 0.
bool IsDeathTouch(int type)
{
    return type == 20 || type == 22 || type == 24 || type == 34 || type == 35;
}
} // namespace

void TMonsterSkillElement::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!ParseMonsterDataFile(doc, path, "[Monster Element]"))
        return;
    auto fresh = std::make_unique<std::array<TMonsterSkillElement, MAX_MONSTER_SKILL_ELEMENT>>();
    ForEachElementFrom(doc.child("MonsterSkill").child("Element"), [&](const pugi::xml_node& node) {
        TMonsterSkillElement e;
        CopyXmlName(e.Name, node);
        e.Number = XmlInt(node, "Number");
        e.Type = XmlInt(node, "Type");
        e.SuccessRate = XmlInt(node, "SuccessRate");
        e.ContinuanceTime = XmlInt(node, "ContinuanceTime");
        // A death touch whose item attributes are missing reads them as "no protecting item" (-1), so it
        // falls back to an ordinary hit instead of killing everyone who wears no item of code 0.
        const int missing = IsDeathTouch(e.Type) ? -1 : 0;
        e.IncAndDecType = XmlInt(node, "IncAndDecType", missing);
        e.IncAndDecValue = XmlInt(node, "IncAndDecValue", missing);
        e.NullifiedMagic = XmlInt(node, "NullifiedMagic");
        e.CharacterClass = XmlInt(node, "CharacterClass");
        e.CharacterLevel = XmlInt(node, "CharacterLevel");
        if (!InMonsterTable(e.Number, MAX_MONSTER_SKILL_ELEMENT))
            return gLog.MsgBox("[Monster Element] - ElementNumber(%d) Error (%s) File. ", e.Number, path.c_str());
        (*fresh)[static_cast<size_t>(e.Number)] = e;
    });
    std::copy(fresh->begin(), fresh->end(), gMonsterSkillElement.begin());
    gLog.LogAddColor(LOG_RED, "[Monster Element] - %s file is Loaded", path.c_str());
}

TMonsterSkillElement* TMonsterSkillElement::FindSkillElement(int number)
{
    if (InMonsterTable(number, MAX_MONSTER_SKILL_ELEMENT) && gMonsterSkillElement[static_cast<size_t>(number)].Number == number)
        return &gMonsterSkillElement[static_cast<size_t>(number)];
    return nullptr;
}

void TMonsterSkillUnit::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!ParseMonsterDataFile(doc, path, "[Monster Skill Unit]"))
        return;
    auto fresh = std::make_unique<std::array<TMonsterSkillUnit, MAX_MONSTER_SKILL_UNIT>>();
    ForEachElementFrom(doc.child("MonsterSkill").child("Unit"), [&](const pugi::xml_node& node) {
        TMonsterSkillUnit u;
        CopyXmlName(u.Name, node, 20);
        u.Number = XmlInt(node, "Number");
        u.TargetType = XmlInt(node, "TargetType");
        u.ScopeType = XmlInt(node, "ScopeType");
        u.ScopeAngle = XmlInt(node, "ScopeAngle");
        u.ScopeValue = XmlInt(node, "ScopeValue");
        u.Delay = XmlInt(node, "Delay");
        if (!InMonsterTable(u.Number, MAX_MONSTER_SKILL_UNIT))
            return gLog.MsgBox("[Monster SkillUnit] - Unit(%d) Error (%s) File. ", u.Number, path.c_str());
        u.ElementCount = 0;
        for (int s = 0; s < MAX_SKILL_UNIT_ELEMENT; ++s)
        {
            const std::string name = "ElementSlot" + std::to_string(s);
            const int number = XmlInt(node, name.c_str());
            if (number == -1)
                continue;
            TMonsterSkillElement* e = number >= 1 ? TMonsterSkillElement::FindSkillElement(number) : nullptr;
            if (e == nullptr)
            {
                gLog.LogAddColor(LOG_RED, "[Monster Skill Unit] - Not Found SkillElement (%d)", number);
                continue;
            }
            u.Elements[s] = e;
            ++u.ElementCount;
        }
        (*fresh)[static_cast<size_t>(u.Number)] = u;
    });
    std::copy(fresh->begin(), fresh->end(), gMonsterSkillUnit.begin());
    gLog.LogAddColor(LOG_RED, "[Monster Skill Unit] - %s file is Loaded", path.c_str());
}

TMonsterSkillUnit* TMonsterSkillUnit::FindSkillUnit(int number)
{
    if (InMonsterTable(number, MAX_MONSTER_SKILL_UNIT) && gMonsterSkillUnit[static_cast<size_t>(number)].Number == number)
        return &gMonsterSkillUnit[static_cast<size_t>(number)];
    return nullptr;
}

void TMonsterSkillUnit::RunSkillUnit(int monsterIndex, int targetIndex)
{
    // Slots are not packed: the count covers the first slots only, and a gap among them is logged.
    for (int i = 0; i < ElementCount && i < MAX_SKILL_UNIT_ELEMENT; ++i)
    {
        if (Elements[i] == nullptr)
        {
            gLog.LogAddColor(LOG_RED, "[Monster SkillUnit] SkillElement is NULL");
            continue;
        }
        Elements[i]->ForceSkillElement(monsterIndex, targetIndex);
    }
}

void TMonsterSkillManager::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!ParseMonsterDataFile(doc, path, "[Monster Skill Manager]"))
        return;
    auto fresh = std::make_unique<std::array<MonsterSkillInfo, MAX_MONSTER_SKILL_INFO>>();
    ForEachElementFrom(doc.child("MonsterSkill").child("Skill"), [&](const pugi::xml_node& node) {
        MonsterSkillInfo info;
        const int monsterIndex = XmlInt(node, "MonsterIndex");
        bool faulty = false;
        for (int k = 0; k < MAX_MONSTER_SKILL_UNIT_SLOT; ++k)
        {
            info.Kinds[k] = XmlInt(node, ("Type" + std::to_string(k)).c_str());
            const int unit = XmlInt(node, ("Unit" + std::to_string(k)).c_str());
            if (unit == -1)
                continue;
            TMonsterSkillUnit* u = TMonsterSkillUnit::FindSkillUnit(unit);
            if (u == nullptr)
            {
                gLog.LogAdd("[Monster SkillUnit] FindSkillUnit() Error - (UnitNumber=%d) ", unit);
                faulty = true;
                continue;
            }
            info.Units[k] = u;
            ++info.UnitCount;
        }
        if (!InMonsterTable(monsterIndex, MAX_MONSTER_SKILL_INFO))
            return gLog.MsgBox("[Monster Manager] - MonsterIndex(%d) Error (%s) File. ", monsterIndex, path.c_str());
        if (faulty)
            gLog.LogAddColor(LOG_RED, "[Monster Manager] - Invalid SkillInfo : MIndex(%d)", monsterIndex);
        info.MonsterIndex = monsterIndex;
        (*fresh)[static_cast<size_t>(monsterIndex)] = info;
    });
    std::copy(fresh->begin(), fresh->end(), gMonsterSkillInfo.begin());
    gLog.LogAddColor(LOG_RED, "[Monster Skill Manager] - %s file is Loaded", path.c_str());
}

bool TMonsterSkillManager::CheckMonsterSkill(int monsterClass)
{
    if (!InMonsterTable(monsterClass, MAX_MONSTER_SKILL_INFO))
        return false;
    const MonsterSkillInfo& info = gMonsterSkillInfo[static_cast<size_t>(monsterClass)];
    return info.MonsterIndex != -1 && info.UnitCount != 0;
}

namespace
{
int LifePercent(const OBJECT_DATA& o)
{
    return o.MaxLife > 0 ? static_cast<int>(o.Life / o.MaxLife * 100) : 0;
}
} // namespace

TMonsterSkillUnit* TMonsterSkillManager::PickSkillUnitByType(int monsterIndex, int kind)
{
    OBJECT_DATA* m = ObjectAt(monsterIndex);
    if (m == nullptr || !CheckMonsterSkill(m->Class))
        return nullptr;
    const MonsterSkillInfo& info = gMonsterSkillInfo[static_cast<size_t>(m->Class)];
    int list[MAX_MONSTER_SKILL_UNIT_SLOT];
    int n = 0;
    for (int k = 0; k < MAX_MONSTER_SKILL_UNIT_SLOT; ++k)
        if (info.Kinds[k] == kind)
            list[n++] = k;
    if (n == 0)
        return nullptr;
    const int listed = n;
    if (m->Class == 716 && kind == 0)
    {
        const int p = LifePercent(*m);
        n = p <= 50 ? 3 : p <= 80 ? 2 : 1;
    }
    else if (m->Class == 734)
        n = gMomentBossSkillChoices.Ask(monsterIndex).value_or(n);
    else if (m->Class == 746 && kind == 0)
        n = LifePercent(*m) > 90 || gMomentIceSquarePhase.Ask() ? 3 : 4;
    if (n <= 0)
        return nullptr;
    const int pos = platform::rand() % n;
    // A position beyond the list takes the unit of slot 0.
    return info.Units[pos < listed ? list[pos] : 0];
}

namespace
{
constexpr int kImperialFirstMap = 69;
constexpr int kImperialLastMap = 72;

bool OnImperialMap(const OBJECT_DATA& o)
{
    return o.MapNumber >= kImperialFirstMap && o.MapNumber <= kImperialLastMap;
}

void PlainHit(OBJECT_DATA& m, OBJECT_DATA& t)
{
    gObjAttack.ResolveAttack(&m, &t, nullptr, 0, 0, 0, 0, 0, 0, 0);
}

int LocalImperialSkill(int unit)
{
    switch (unit)
    {
    case 51:
        return 5;
    case 64:
        return 55;
    case 65:
        return 237;
    case 66:
        return 236;
    default:
        return 0;
    }
}

// The hit of a single-target unit or of one user inside an area, by the map.
void MapHit(OBJECT_DATA& m, OBJECT_DATA& t, const TMonsterSkillUnit& unit, CMagicInf* skill, bool area)
{
    if (m.MapNumber == 57)
        PlainHit(m, t);
    else if (m.MapNumber == 58)
    {
        if (m.Class != 459 || unit.Number == 40)
            PlainHit(m, t);
        else if (skill != nullptr)
            gObjAttack.ResolveAttack(&m, &t, skill, 1, 0, 0, 0, 0, 0, 0);
    }
    else if (area && m.Class >= 504 && m.Class <= 521)
    {
        if (skill != nullptr)
            gObjAttack.ResolveAttack(&m, &t, skill, 1, 0, 0, 0, 0, 0, 0);
        else
            PlainHit(m, t);
    }
}
} // namespace

void TMonsterSkillManager::UserMonsterSkill(int monsterIndex, int targetIndex, int kind, int slot, CMagicInf* skill)
{
    if (monsterIndex < 0 || monsterIndex >= gConfigread.MonsterCount || !gObjIndexInRange(monsterIndex))
    {
        gLog.LogAddColor(LOG_RED, "[TMonsterSkillManager][UserMonsterSkill] error: iIndex(%d)", monsterIndex);
        return;
    }
    if (!gObjIndexInRange(targetIndex))
    {
        gLog.LogAddColor(LOG_RED, "[TMonsterSkillManager][UserMonsterSkill] error: iTargetIndex(%d)", targetIndex);
        return;
    }
    OBJECT_DATA& m = gObj[monsterIndex];
    if (!CheckMonsterSkill(m.Class))
        return;
    const MonsterSkillInfo& info = gMonsterSkillInfo[static_cast<size_t>(m.Class)];
    TMonsterSkillUnit* unit = slot >= 0 && slot < MAX_MONSTER_SKILL_UNIT_SLOT ? info.Units[slot]
                              : slot == -1                                    ? PickSkillUnitByType(monsterIndex, kind)
                                                                              : nullptr;
    if (unit == nullptr)
    {
        gLog.LogAddColor(LOG_RED, "[Monster Skill Manager] SkillUnit is NULL ");
        return;
    }
    OBJECT_DATA* t = &gObj[targetIndex];
    CMagicInf local;
    if (OnImperialMap(m))
    {
        if (m.Class == 519 && unit->Number == 46)
        {
            const int ally = gMomentWeakestZoneAlly.Ask(m).value_or(-1);
            if (ally == -1)
            {
                GCActionSend(&m, MONSTER_ATTACK_ACTION, m.m_Index, t->m_Index);
                PlainHit(m, *t);
                return;
            }
            t = &gObj[ally];
        }
        if (unit->TargetType == 5)
            t = &m;
        if (skill == nullptr)
        {
            local.Fill(LocalImperialSkill(unit->Number), 1);
            skill = &local;
        }
    }
    if (unit->Number == 102)
        gObjAddBuffEffect(t, 84, 0, 0, 0, 0, 1, 0, -1);
    GCMonsterSkillSend(&m, t, unit->Number);
    if (unit->ScopeType == -1)
    {
        MapHit(m, *t, *unit, skill, false);
        unit->RunSkillUnit(m.m_Index, t->m_Index);
        return;
    }
    int angle = static_cast<int>(std::atan2(static_cast<float>(m.Y - t->Y), static_cast<float>(m.X - t->X)) *
                                     180.0f / 3.141592741012573f +
                                 90.0f);
    if (angle < 0)
        angle += 360;
    if (unit->ScopeType == 4)
    {
        const float halfWidth =
            std::tan(static_cast<float>(unit->ScopeAngle) * 0.5f * 3.1f / 180.0f) * static_cast<float>(unit->ScopeValue);
        BuildScopeTriangle(m.m_Index, angle * 255 / 360, halfWidth, static_cast<float>(unit->ScopeValue));
    }
    if (m.WatcherList == nullptr)
        return;
    std::vector<int> inside;
    for (int i = 0; i < gObjMonsterViewportLength; ++i)
    {
        const VIEWPORT_ENTRY& e = m.WatcherList[i];
        if (e.state == VIEWPORT_FREE || !gObjIndexInRange(e.index) || gObj[e.index].Type != OBJ_USER)
            continue;
        OBJECT_DATA& u = gObj[e.index];
        bool in = false;
        switch (unit->ScopeType)
        {
        case 0:
            in = gObjCalDistance(&m, &u) < unit->ScopeValue;
            break;
        case 1:
            in = gSkillSpearHitBox.HitCheck(angle, m.X, m.Y, u.X, u.Y) != 0;
            break;
        case 2:
        case 3:
            in = true;
            break;
        case 4:
            in = IsInScopeTriangle(u.X, u.Y, m.m_Index);
            break;
        default:
            break;
        }
        if (in)
            inside.push_back(e.index);
    }
    for (int index : inside)
    {
        MapHit(m, gObj[index], *unit, skill, true);
        unit->RunSkillUnit(m.m_Index, index);
    }
}

void TMonsterSkillManager::BuildScopeTriangle(int monsterIndex, int angleByte, float halfWidth, float length)
{
    OBJECT_DATA* m = ObjectAt(monsterIndex);
    if (m == nullptr)
        return;
    const int degrees = static_cast<int8_t>(static_cast<uint8_t>(angleByte)) * 360 / 255;
    const float angles[3] = {0.0f, 0.0f, static_cast<float>(degrees)};
    float r[3][4] = {};
    AnglesToMatrix(angles, r);
    const float local[2][2] = {{-halfWidth, length}, {halfWidth, length}};
    for (int i = 0; i < 2; ++i)
    {
        m->DirFrustumX[i] = static_cast<int32_t>(r[0][0] * local[i][0] + r[0][1] * local[i][1]) + m->X;
        m->DirFrustumY[i] = static_cast<int32_t>(r[1][0] * local[i][0] + r[1][1] * local[i][1]) + m->Y;
    }
    m->DirFrustumX[2] = m->DirFrustumX[3] = m->X;
    m->DirFrustumY[2] = m->DirFrustumY[3] = m->Y;
}

bool TMonsterSkillManager::IsInScopeTriangle(int x, int y, int monsterIndex)
{
    const OBJECT_DATA* m = ObjectAt(monsterIndex);
    if (m == nullptr)
        return false;
    for (int i = 0, j = 3; i < 4; j = i++)
    {
        const float cross = static_cast<float>(m->DirFrustumX[i] - x) * static_cast<float>(m->DirFrustumY[j] - y) -
                            static_cast<float>(m->DirFrustumY[i] - y) * static_cast<float>(m->DirFrustumX[j] - x);
        if (cross < -0.5f)
            return false;
    }
    return true;
}
