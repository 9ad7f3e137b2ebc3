#include "world/combat/stat_focus.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/lua_host.h"
#include "world/data/object_data.h"
#include "world/data/user_data.h"

#include <pugixml.hpp>

CStatSpecialize gStatSpecialize;

namespace
{
const char* const kFileNames[2][2] = {
    {"\\Character\\StatSpecialize.xml", "\\Character\\StatFocus.xml"},
    {"\\Character\\Skills\\StatSpec.lua", "\\Character\\Skills\\StatFocus.lua"},
};

// trunc(value x percent / 100) in double precision.
int32_t Share(double value, double percent)
{
    return static_cast<int32_t>(value * percent / 100.0);
}
}

std::string StatSpecializeFile(StatSpecializeFileKind kind)
{
    const auto& names = kFileNames[kind == StatSpecializeFileKind::Data ? 0 : 1];
    const std::string first = gConfigread.BuildDataPath(names[0]);
    const std::string second = gConfigread.BuildDataPath(names[1]);
    return platform::FileExists(first) || !platform::FileExists(second) ? first : second;
}

CStatSpecialize::CStatSpecialize() = default;

CStatSpecialize::~CStatSpecialize() = default;

CLuaHost& CStatSpecialize::Script()
{
    if (!script_)
        script_ = std::make_unique<CLuaHost>(true);
    return *script_;
}

void CStatSpecialize::LoadData(const std::string& path)
{
    Enabled = false;
    pugi::xml_document doc;
    const std::string file = platform::NativePath(path);
    const pugi::xml_parse_result result = doc.load_file(file.c_str());
    if (!result)
    {
        gLog.MsgBox("Failed to load %s file (%s)", path.c_str(), result.description());
        return;
    }
    Options.fill(StatSpecOption{});
    size_t count = 0;
    for (pugi::xml_node node = doc.child("StatSpecialize").child("Option"); node && count < Options.size();
         node = node.next_sibling())
    {
        if (node.type() != pugi::node_element)
            continue;
        StatSpecOption& o = Options[count++];
        o.ID = node.attribute("ID").as_int();
        o.DW = node.attribute("DW").as_bool();
        o.DK = node.attribute("DK").as_bool();
        o.Elf = node.attribute("Elf").as_bool();
        o.MG = node.attribute("MG").as_bool();
        o.DL = node.attribute("DL").as_bool();
        o.SU = node.attribute("SU").as_bool();
        o.RF = node.attribute("RF").as_bool();
        o.GL = node.attribute("GL").as_bool();
    }
    // Which names were read: a folder may still carry the older names.
    gLog.LogAdd("[StatSpecialize] Read %s", file.c_str());
    const std::string script = StatSpecializeFile(StatSpecializeFileKind::Script);
    if (LoadScriptFile(script))
        gLog.LogAdd("[StatSpecialize] Read %s", platform::NativePath(script).c_str());
    // On whatever the script run reported: a missing formula only answers nothing.
    Enabled = true;
}

bool CStatSpecialize::LoadScriptFile(const std::string& path)
{
    return Script().DoFile(path);
}

void CStatSpecialize::Calc(OBJECT_DATA* obj, int code)
{
    if (!Enabled || obj == nullptr || obj->lpUserData == nullptr)
        return;
    const OBJECT_DATA& o = *obj;
    double percent = 0.0;
    if (!luacall_Generic_Call(Script(), "StatSpec_GetPercent", "iiiiiiiii>d", static_cast<int>(o.Class), code,
                              static_cast<int>(o.Strength), static_cast<int>(o.Dexterity),
                              static_cast<int>(o.Vitality), static_cast<int>(o.Energy),
                              static_cast<int>(o.Leadership), o.lpUserData->Resets, o.GrandResets, &percent))
        percent = 0.0;
    if (percent != 0.0)
        Apply(obj, code, percent);
}

void CStatSpecialize::Apply(OBJECT_DATA* obj, int code, double percent)
{
    if (obj == nullptr || obj->lpUserData == nullptr)
        return;
    OBJECT_DATA& o = *obj;
    USER_DATA& u = *o.lpUserData;
    StatSpecSlot* slot = nullptr;
    for (StatSpecSlot& s : u.StatSpecSlots)
    {
        if (s.Code == 0)
        {
            slot = &s;
            break;
        }
    }
    if (slot == nullptr)
        return;
    slot->Code = static_cast<uint16_t>(code);
    slot->Value1 = slot->Value2 = 0;
    int32_t first = 0;
    int32_t second = 0;
    switch (code)
    {
    case 1:
        // Both hands grow by the left hand's shares.
        first = Share(o.DamageLeftMin, percent);
        second = Share(o.DamageLeftMax, percent);
        o.DamageRightMin += first;
        o.DamageLeftMin += first;
        o.DamageRightMax += second;
        o.DamageLeftMax += second;
        break;
    case 2:
        first = Share(u.AttackSuccessRatePvM, percent);
        u.AttackSuccessRatePvM += first;
        break;
    case 3:
        first = Share(u.AttackSuccessRatePvP, percent);
        u.AttackSuccessRatePvP += first;
        break;
    case 4:
        first = Share(o.Defense, percent);
        o.Defense += first;
        break;
    case 5:
        first = Share(o.AttackSpeed, percent);
        o.AttackSpeed += first;
        break;
    case 6:
        first = Share(o.DefenseSuccessRatePvM, percent);
        o.DefenseSuccessRatePvM += first;
        break;
    case 7:
        first = Share(u.DefenseSuccessRatePvP, percent);
        u.DefenseSuccessRatePvP += first;
        break;
    case 9:
        first = Share(o.MagicDamageMin, percent);
        second = Share(o.MagicDamageMax, percent);
        o.MagicDamageMin += first;
        o.MagicDamageMax += second;
        break;
    case 10:
        first = Share(o.CurseDamageMin, percent);
        second = Share(o.CurseDamageMax, percent);
        o.CurseDamageMin += first;
        o.CurseDamageMax += second;
        break;
    default:
        return;
    }
    slot->Value1 = static_cast<uint16_t>(first);
    slot->Value2 = static_cast<uint16_t>(second);
}

void GCStatSpecializeInfoSend(OBJECT_DATA* obj)
{
    if (obj == nullptr || obj->lpUserData == nullptr)
        return;
    StatSpecInfoMessage m{};
    m.Head[0] = 0xC1;
    m.Head[1] = sizeof(StatSpecInfoMessage);
    m.Head[2] = 0x59;
    int used = 0;
    for (const StatSpecSlot& s : obj->lpUserData->StatSpecSlots)
    {
        if (s.Code == 0)
            continue;
        m.Entries[used++] = {s.Code, s.Value1, s.Value2};
    }
    ClientPacketSend(obj->m_Index, &m, sizeof(m));
}
