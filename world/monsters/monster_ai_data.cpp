#include "common/log.h"
#include "world/monsters/monster_ai.h"
#include "world/data/monsters/monster_xml.h"

#include <algorithm>
#include <cstring>
#include <memory>

std::array<TMonsterAIAutomata, MAX_MONSTER_AI_AUTOMATA> gMonsterAIAutomata;
std::array<TMonsterAIElement, MAX_MONSTER_AI_ELEMENT> gMonsterAIElement;
std::array<TMonsterAIUnit, MAX_MONSTER_AI_UNIT> gMonsterAIUnit;
std::array<TMonsterAIMovePath, 117> gMonsterAIMovePath;

std::array<TMonsterAIRuleInfo, MAX_MONSTER_AI_RULE> TMonsterAIRule::Rules;
int32_t TMonsterAIRule::RuleCount = 0;
std::array<int32_t, MAX_MONSTER_AI_RULE_CLASS> TMonsterAIRule::AIRuleUnitTable{};

std::array<std::array<TMonsterAIGroupMember, MAX_MONSTER_AI_GROUP_MEMBER>, MAX_MONSTER_AI_GROUP>
    TMonsterAIGroup::Table;
std::array<int32_t, MAX_MONSTER_AI_GROUP> TMonsterAIGroup::MemberCount{};

namespace
{
// The texts of one AI file: its tag in the messages and the tag of its closing line.
struct AIFileTexts
{
    const char* tag;
    const char* loadedTag;
};

void LoadedLine(const AIFileTexts& texts, const std::string& path)
{
    gLog.LogAddColor(LOG_RED, "%s - %s file is Loaded", texts.loadedTag, path.c_str());
}

const AIFileTexts kElementTexts{"[Monster AI Element]", "[Monster AI Element]"};
const AIFileTexts kAutomataTexts{"[Monster AI Automata]", "[Monster AI Automata]"};
const AIFileTexts kUnitTexts{"[Monster AI Unit]", "[Monster AI Unit]"};
const AIFileTexts kRuleTexts{"[Monster AI Rule]", "[Monster AI Rule ]"};
const AIFileTexts kGroupTexts{"[Monster AI Group]", "[Monster AI Group ]"};
const AIFileTexts kMovePathTexts{"[Monster AI MovePath]", "[Monster AI MovePath ]"};

template <typename Visit>
void ForEachRow(const pugi::xml_document& doc, const char* root, const char* row, Visit visit)
{
    ForEachElementFrom(doc.child(root).child(row), visit);
}
} // namespace

// ---- automata ----

void TMonsterAIAutomata::ClearAll()
{
    for (TMonsterAIAutomata& a : gMonsterAIAutomata)
        a = TMonsterAIAutomata{};
}

void TMonsterAIAutomata::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!ParseMonsterDataFile(doc, path, kAutomataTexts.tag))
        return;
    auto fresh = std::make_unique<std::array<TMonsterAIAutomata, MAX_MONSTER_AI_AUTOMATA>>();
    ForEachRow(doc, "MonsterAI", "Automata", [&](const pugi::xml_node& node) {
        TMonsterAITransition t;
        CopyXmlName(t.Name, node);
        const int number = XmlInt(node, "Number");
        t.Priority = XmlInt(node, "Priority");
        t.CurrentState = XmlInt(node, "CurrentState");
        t.NextState = XmlInt(node, "NextState");
        t.TransitionType = XmlInt(node, "TransitionType");
        t.TransitionRate = XmlInt(node, "TransitionRate");
        t.TransitionValueType = XmlInt(node, "TransitionValueType");
        t.TransitionValue = XmlInt(node, "TransitionValue");
        t.DelayTime = XmlInt(node, "DelayTime");
        if (!InMonsterTable(number, MAX_MONSTER_AI_AUTOMATA))
            return gLog.MsgBox("[Monster AI Automata] - AutomataNumber(%d) Error (%s) File. ", number, path.c_str());
        if (!InMonsterTable(t.CurrentState, MAX_AI_STATE))
            return gLog.MsgBox("[Monster AI Automata] - CurrentState(%d) Error (%s) File. ", t.CurrentState,
                               path.c_str());
        if (!InMonsterTable(t.NextState, MAX_AI_STATE))
            return gLog.MsgBox("[Monster AI Automata] - NextState(%d) Error (%s) File. ", t.NextState, path.c_str());
        if (!InMonsterTable(t.Priority, MAX_AI_PRIORITY))
            return gLog.MsgBox("[Monster AI Automata] - Priority(%d) Error (%s) File. ", t.Priority, path.c_str());
        TMonsterAIAutomata& a = (*fresh)[static_cast<size_t>(number)];
        a.Transitions[t.CurrentState][t.Priority] = t;
        a.Number = number;
        // A repeated row counts again; the scan never reaches past the state's 30 slots.
        a.TransitionCount[t.CurrentState] = std::min(a.TransitionCount[t.CurrentState] + 1, MAX_AI_PRIORITY);
    });
    std::copy(fresh->begin(), fresh->end(), gMonsterAIAutomata.begin());
    LoadedLine(kAutomataTexts, path);
}

TMonsterAIAutomata* TMonsterAIAutomata::FindAutomata(int number)
{
    if (InMonsterTable(number, MAX_MONSTER_AI_AUTOMATA) && gMonsterAIAutomata[static_cast<size_t>(number)].Number == number)
        return &gMonsterAIAutomata[static_cast<size_t>(number)];
    gLog.LogAdd("[Monster AI Automata] FindAutomata() Error - (AutomataNumber=%d) ", number);
    return nullptr;
}

// ---- elements and move paths ----

void TMonsterAIElement::ClearAll()
{
    for (TMonsterAIElement& e : gMonsterAIElement)
        e = TMonsterAIElement{};
}

void TMonsterAIElement::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!ParseMonsterDataFile(doc, path, kElementTexts.tag))
        return;
    auto fresh = std::make_unique<std::array<TMonsterAIElement, MAX_MONSTER_AI_ELEMENT>>();
    ForEachRow(doc, "MonsterAI", "Element", [&](const pugi::xml_node& node) {
        TMonsterAIElement e;
        CopyXmlName(e.Name, node);
        e.Number = XmlInt(node, "Number");
        e.Class = XmlInt(node, "Class");
        e.Type = XmlInt(node, "Type");
        e.SuccessRate = XmlInt(node, "SuccessRate");
        e.DelayTime = XmlInt(node, "DelayTime");
        e.TargetType = XmlInt(node, "TargetType");
        e.X = XmlInt(node, "X");
        e.Y = XmlInt(node, "Y");
        if (!InMonsterTable(e.Number, MAX_MONSTER_AI_ELEMENT))
            return gLog.MsgBox("[Monster AI Element] - ElementNumber(%d) Error (%s) File. ", e.Number, path.c_str());
        if (!InMonsterTable(e.Class, MAX_AI_STATE))
            return gLog.MsgBox("[Monster AI Element] - ElementClass(%d) Error (%s) File. ", e.Class, path.c_str());
        (*fresh)[static_cast<size_t>(e.Number)] = e;
    });
    std::copy(fresh->begin(), fresh->end(), gMonsterAIElement.begin());
    for (TMonsterAIMovePath& p : gMonsterAIMovePath)
        p.Reset();
    LoadedLine(kElementTexts, path);
    // The move path file sits beside the element file, in the AI folder of the data folder.
    const size_t cut = path.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    gMonsterAIMovePath[MONSTER_AI_MOVE_PATH_MAP].LoadData(folder + "Monster_AI_MovePath.xml");
}

TMonsterAIElement* TMonsterAIElement::FindAIElement(int number)
{
    if (InMonsterTable(number, MAX_MONSTER_AI_ELEMENT) && gMonsterAIElement[static_cast<size_t>(number)].Number == number)
        return &gMonsterAIElement[static_cast<size_t>(number)];
    return nullptr;
}

void TMonsterAIMovePath::Reset()
{
    std::fill(std::begin(Spots), std::end(Spots), TMonsterAIMovePathSpot{});
    SpotCount = 0;
}

void TMonsterAIMovePath::LoadData(const std::string& path)
{
    Loaded = 0;
    pugi::xml_document doc;
    if (!ParseMonsterDataFile(doc, path, kMovePathTexts.tag))
        return;
    Reset();
    bool full = false;
    ForEachRow(doc, "AIMovePath", "Spot", [&](const pugi::xml_node& node) {
        if (full)
            return;
        if (SpotCount >= MAX_MONSTER_AI_MOVE_PATH_SPOT)
        {
            gLog.MsgBox("[Monster AI MovePath] Exceed Max Move Path-Spot ");
            Reset();
            full = true;
            return;
        }
        TMonsterAIMovePathSpot& s = Spots[SpotCount++];
        s.Type = XmlInt(node, "Type");
        s.MapNumber = XmlInt(node, "MapNumber");
        s.PosX = XmlInt(node, "PosX");
        s.PosY = XmlInt(node, "PosY");
    });
    if (full)
        return;
    LoadedLine(kMovePathTexts, path);
    Loaded = 1;
}

// ---- units ----

void TMonsterAIUnit::ClearAll()
{
    for (TMonsterAIUnit& u : gMonsterAIUnit)
        u = TMonsterAIUnit{};
}

void TMonsterAIUnit::LoadData(const std::string& path)
{
    static constexpr const char* kClassColumns[MAX_AI_STATE] = {
        "AIClassNormal", "AIClassMove", "AIClassAttack", "AIClassHeal",
        "AIClassAvoid",  "AIClassHelp", "AIClassSpecial", "AIClassEvent"};
    pugi::xml_document doc;
    if (!ParseMonsterDataFile(doc, path, kUnitTexts.tag))
        return;
    auto fresh = std::make_unique<std::array<TMonsterAIUnit, MAX_MONSTER_AI_UNIT>>();
    ForEachRow(doc, "MonsterAI", "Unit", [&](const pugi::xml_node& node) {
        TMonsterAIUnit u;
        CopyXmlName(u.Name, node);
        u.Number = XmlInt(node, "Number");
        u.DelayTime = XmlInt(node, "DelayTime");
        const int automata = XmlInt(node, "Automata");
        if (!InMonsterTable(u.Number, MAX_MONSTER_AI_UNIT))
            return gLog.MsgBox("[Monster AI Unit] - UnitNumber(%d) Error (%s) File. ", u.Number, path.c_str());
        if (!InMonsterTable(automata, MAX_MONSTER_AI_AUTOMATA))
            return gLog.MsgBox("[Monster AI Unit] - AutomataNumber(%d) Error (%s) File. ", automata, path.c_str());
        u.Automata = TMonsterAIAutomata::FindAutomata(automata);
        for (int s = 0; s < MAX_AI_STATE; ++s)
            u.Elements[s] = TMonsterAIElement::FindAIElement(XmlInt(node, kClassColumns[s]));
        (*fresh)[static_cast<size_t>(u.Number)] = u;
    });
    std::copy(fresh->begin(), fresh->end(), gMonsterAIUnit.begin());
    LoadedLine(kUnitTexts, path);
}

TMonsterAIUnit* TMonsterAIUnit::FindAIUnit(int number)
{
    if (InMonsterTable(number, MAX_MONSTER_AI_UNIT) && gMonsterAIUnit[static_cast<size_t>(number)].Number == number)
        return &gMonsterAIUnit[static_cast<size_t>(number)];
    gLog.LogAdd("[Monster AI Unit] FindAIUnit() Error - (UnitNumber=%d) ", number);
    return nullptr;
}

// ---- rules ----

void TMonsterAIRule::ClearAll()
{
    Rules.fill(TMonsterAIRuleInfo{});
    RuleCount = 0;
    AIRuleUnitTable.fill(0);
}

void TMonsterAIRule::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!ParseMonsterDataFile(doc, path, kRuleTexts.tag))
        return;
    std::array<TMonsterAIRuleInfo, MAX_MONSTER_AI_RULE> fresh{};
    int count = 0;
    int dropped = 0;
    ForEachRow(doc, "MonsterAI", "Rule", [&](const pugi::xml_node& node) {
        TMonsterAIRuleInfo r;
        r.Number = XmlInt(node, "Number");
        r.MonsterClass = XmlInt(node, "MonsterIndex");
        CopyXmlName(r.Name, node);
        r.MonsterAIUnit = XmlInt(node, "MonsterAIUnit");
        r.Condition = XmlInt(node, "Condition");
        r.WaitTime = XmlInt(node, "WaitTime");
        r.ContinuanceTime = XmlInt(node, "ContinuanceTime");
        r.Month = XmlInt(node, "Month");
        r.Day = XmlInt(node, "Day");
        r.WeekDay = XmlInt(node, "WeekDay");
        r.Hour = XmlInt(node, "Hour");
        r.Minute = XmlInt(node, "Minute");
        if (!InMonsterTable(r.Number, MAX_MONSTER_AI_RULE))
            return gLog.MsgBox("[Monster AI Rule] - AIRuleNumber(%d) Error (%s) File. ", r.Number, path.c_str());
        if (!InMonsterTable(r.MonsterClass, MAX_MONSTER_AI_RULE_CLASS))
            return gLog.MsgBox("[Monster AI Rule] - MonsterClass(%d) Error (%s) File. ", r.MonsterClass,
                               path.c_str());
        if (count >= MAX_MONSTER_AI_RULE)
        {
            ++dropped;
            return;
        }
        fresh[static_cast<size_t>(count++)] = r;
    });
    ClearAll();
    Rules = fresh;
    RuleCount = count;
    if (dropped > 0)
        gLog.LogAddColor(LOG_RED, "[Monster AI Rule] - %d rules beyond the %d the table holds are ignored (%s)",
                         dropped, MAX_MONSTER_AI_RULE, path.c_str());
    LoadedLine(kRuleTexts, path);
}

// ---- groups ----

void TMonsterAIGroup::ClearAll()
{
    for (auto& group : Table)
        group.fill(TMonsterAIGroupMember{});
    MemberCount.fill(0);
}

void TMonsterAIGroup::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!ParseMonsterDataFile(doc, path, kGroupTexts.tag))
        return;
    auto fresh = std::make_unique<std::array<std::array<TMonsterAIGroupMember, MAX_MONSTER_AI_GROUP_MEMBER>,
                                             MAX_MONSTER_AI_GROUP>>();
    std::array<int32_t, MAX_MONSTER_AI_GROUP> counts{};
    ForEachRow(doc, "MonsterAI", "Group", [&](const pugi::xml_node& node) {
        TMonsterAIGroupMember m;
        m.GroupNumber = XmlInt(node, "Number");
        m.Guid = XmlInt(node, "GUID");
        m.MonsterClass = XmlInt(node, "MonsterIndex");
        m.Rank = XmlInt(node, "Rank");
        m.StartAI = XmlInt(node, "StartAI");
        m.AI01 = XmlInt(node, "AI01");
        m.AI02 = XmlInt(node, "AI02");
        m.AI03 = XmlInt(node, "AI03");
        m.CreateType = XmlInt(node, "CreateType");
        m.MapNumber = XmlInt(node, "MapNumber");
        m.StartX = XmlInt(node, "StartX");
        m.StartY = XmlInt(node, "StartY");
        m.Dir = XmlInt(node, "Dir");
        m.RegenType = XmlInt(node, "RegenType");
        if (!InMonsterTable(m.GroupNumber, MAX_MONSTER_AI_GROUP))
            return gLog.MsgBox("[Monster AI Group] Exceed Max GroupNumber %d", m.GroupNumber);
        if (!InMonsterTable(m.Guid, MAX_MONSTER_AI_GROUP_MEMBER))
            return gLog.MsgBox("[Monster AI Group] Exceed Max GroupMember %d, %d ", m.GroupNumber, m.Guid);
        const size_t g = static_cast<size_t>(m.GroupNumber);
        // The member created from the earlier load keeps its object.
        m.ObjIndex = Table[g][static_cast<size_t>(m.Guid)].ObjIndex;
        (*fresh)[g][static_cast<size_t>(m.Guid)] = m;
        counts[g] = std::min(counts[g] + 1, MAX_MONSTER_AI_GROUP_MEMBER);
    });
    Table = *fresh;
    MemberCount = counts;
    LoadedLine(kGroupTexts, path);
}
