#include "world/objects/exp_manager.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/data/object_data.h"
#include "world/data/user_data.h"
#include "world/objects/vip_level.h"

#include <pugixml.hpp>

CExpManager gExpManager;

namespace
{
float Real(const pugi::xml_node& node, const char* name)
{
    return static_cast<float>(node.attribute(name).as_double());
}
}

void CExpManager::LoadScript(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("[Exp Manager] Cannot load %s file (%s)", path.c_str(), result.description());
        return;
    }
    const pugi::xml_node root = doc.child("ExpSystem");
    CalcType = root.attribute("CalcType").as_int();
    DebugMode = root.attribute("DebugMode").as_bool();

    const pugi::xml_node rates = root.child("StaticExp");
    Normal = Real(rates, "Normal");
    Master = Real(rates, "Master");
    Event = Real(rates, "Event");
    Quest = Real(rates, "Quest");
    VipBronze = Real(rates, "VipBronze");
    VipSilver = Real(rates, "VipSilver");
    VipGold = Real(rates, "VipGold");
    VipPlatinum = Real(rates, "VipPlatinum");

    Ranges.clear();
    for (pugi::xml_node node = root.child("DynamicExpRangeList").child("Range"); node; node = node.next_sibling())
    {
        if (node.type() != pugi::node_element)
        {
            continue;
        }
        ExpRange r;
        r.MinReset = node.attribute("MinReset").as_int();
        r.MaxReset = node.attribute("MaxReset").as_int();
        r.MinLevel = node.attribute("MinLevel").as_int();
        r.MaxLevel = node.attribute("MaxLevel").as_int();
        r.NormalExp = Real(node, "NormalExp");
        r.MasterExp = Real(node, "MasterExp");
        Ranges.push_back(r);
    }
    gLog.LogAdd("[Exp Manager] Loaded Data (Static Exp:%f Static MLExp:%f EventExp:%f QuestExp:%f), Count of Dynamic "
                "Exp ranges: %d, CalcType:%d, Debug:%d",
                Normal, Master, Event, Quest, static_cast<int>(Ranges.size()), CalcType, DebugMode ? 1 : 0);
}

float CExpManager::GetExpMultiplier(int level, int resets, bool master) const
{
    const float s = master ? Master : Normal;
    float result = 0.0f;
    if (CalcType == 0)
    {
        result = s + Event;
    }
    else
    {
        float d = 0.0f;
        for (const ExpRange& r : Ranges)
        {
            if (r.MinReset <= resets && resets <= r.MaxReset && r.MinLevel <= level && level <= r.MaxLevel)
            {
                d = master ? r.MasterExp : r.NormalExp;
                break;
            }
        }
        if (CalcType == 1)
            result = d + s + Event;
        else if (CalcType == 2)
            result = d * (Event + s);
        else
            result = d;
    }
    if (DebugMode)
    {
        gLog.LogAddColor(0x00FFFF, "[EXP DEBUG] Level:%d Reset:%d ML:%d ExpResult:%f (CalcType:%d)", level, resets,
                         master ? 1 : 0, result, CalcType);
    }
    return result;
}

float CExpManager::GetUserVipRate(const OBJECT_DATA& o) const
{
    if (g_VipSystem.LevelType.load() <= 0 || o.lpUserData == nullptr)
        return 0.0f;
    return GetVipRate(o.lpUserData->VipType);
}

float CExpManager::GetVipRate(int vipType) const
{
    switch (vipType)
    {
    case 1:
        return VipBronze;
    case 2:
        return VipSilver;
    case 3:
        return VipGold;
    case 4:
        return VipPlatinum;
    default:
        return 0.0f;
    }
}
