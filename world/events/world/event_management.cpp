#include "world/events/world/event_management.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "world/events/world/attack_event.h"
#include "world/events/world/dragon_event.h"
#include "world/events/world/eledorado_event.h"
#include "world/events/world/ring_attack_event.h"
#include "world/objects/scheduled_event.h"
#include "world/events/world/xmas_attack_event.h"

#include <pugixml.hpp>

#include <algorithm>

CEventManagement g_EventManager;

namespace
{
enum DatedEvent
{
    kRedDragon = 0,
    kAttack = 1,
    kGolden = 2,
    kRing = 3,
    kChristmas = 4,
};
}

int CEventManagement::LoadData(const std::string& path)
{
    Loaded = 0;
    Table.clear();
    registry_.clear();
    year_ = month_ = day_ = dayOfWeek_ = 0;
    pugi::xml_document doc;
    if (!event_xml::LoadLogged(doc, path, "[DOTH] Info file Load Fail [%s] [%s]"))
        return 0;
    const pugi::xml_node root = doc.child("InvasionManager");
    Enable = root && event_xml::Flag(root, "Enable") ? 1 : 0;
    for (const pugi::xml_node& invasion : event_xml::Rows(root, "Invasion"))
    {
        const int type = event_xml::Int(invasion, "Type");
        if (type < kRedDragon || type > kChristmas)
            gLog.LogAdd("[DOTH] Invasion Type %d starts nothing", type);
        for (const pugi::xml_node& start : event_xml::Rows(invasion, "Start"))
            Table.push_back({type, event_xml::Int(start, "DayOfWeek"), event_xml::Int(start, "Hour"),
                             event_xml::Int(start, "Minute"), 0});
    }
    gLog.LogAdd("[DOTH] %s file load!", path.c_str());
    Loaded = 1;
    return 1;
}

void CEventManagement::RegEvent(int kind, void* eventObject)
{
    if (eventObject != nullptr)
        registry_[kind] = eventObject;
}

void CEventManagement::SetTableFlag(int kind, int32_t value)
{
    const auto it = registry_.find(kind);
    if (it == registry_.end())
        return;
    switch (kind)
    {
    case kRedDragon:
        static_cast<CDragonEvent*>(it->second)->TableFlag = value;
        break;
    case kAttack:
        static_cast<CAttackEvent*>(it->second)->TableFlag = value;
        break;
    case kGolden:
        static_cast<CEledoradoEvent*>(it->second)->TableFlag = value;
        break;
    case kRing:
        static_cast<CRingAttackEvent*>(it->second)->TableFlag = value;
        break;
    case kChristmas:
        static_cast<CXMasAttackEvent*>(it->second)->TableFlag = value;
        break;
    default:
        break;
    }
}

void CEventManagement::Init()
{
    const bool on = Enable != 0 && Loaded != 0;
    if (on)
    {
        const std::tm now = platform::LocalNow();
        year_ = static_cast<uint16_t>(now.tm_year + 1900);
        month_ = static_cast<uint16_t>(now.tm_mon + 1);
        day_ = static_cast<uint16_t>(now.tm_mday);
        dayOfWeek_ = static_cast<uint16_t>(now.tm_wday);
    }
    for (int kind = kRedDragon; kind <= kChristmas; ++kind)
    {
        const bool listed = std::any_of(Table.begin(), Table.end(), [&](const auto& e) { return e.Type == kind; });
        SetTableFlag(kind, on && listed ? 1 : 0);
    }
}

void CEventManagement::Run()
{
    if (Enable == 0 || Loaded == 0 || Table.empty())
        return;
    const std::tm now = platform::LocalNow();
    const auto year = static_cast<uint16_t>(now.tm_year + 1900);
    const auto month = static_cast<uint16_t>(now.tm_mon + 1);
    const auto day = static_cast<uint16_t>(now.tm_mday);
    if (year != year_ || month != month_ || day != day_)
    {
        for (EventManagementEntry& e : Table)
            e.Done = 0;
        gLog.LogAdd("[Event Management] Wrong date: %02d %02d %02d %02d", year_, month_, day_, dayOfWeek_);
        year_ = year;
        month_ = month;
        day_ = day;
        dayOfWeek_ = static_cast<uint16_t>(now.tm_wday);
    }
    for (EventManagementEntry& e : Table)
    {
        if (e.Hour != now.tm_hour || e.Minute != now.tm_min || (e.DayOfWeek != now.tm_wday && e.DayOfWeek != -1) ||
            e.Done != 0)
            continue;
        gLog.LogAdd("[Event Management] Found Event: (%d) %02d %02d (state=%d)", e.Type, e.Hour, e.Minute, e.Done);
        e.Done = 1;
        StartEvent(e.Type);
    }
}

void CEventManagement::StartEvent(int kind)
{
    const auto it = registry_.find(kind);
    if (it == registry_.end())
        return;
    switch (kind)
    {
    case kRedDragon:
    {
        gLog.LogAdd("[Event Management] [Start] Red Dragon Event");
        auto* dragon = static_cast<CDragonEvent*>(it->second);
        dragon->TableFlag = 1;
        dragon->State = 0;
        dragon->Start();
        break;
    }
    case kAttack:
    {
        gLog.LogAdd("[Event Management] [Start] Attack Event!");
        auto* attack = static_cast<CAttackEvent*>(it->second);
        attack->TableFlag = 1;
        attack->ClearMonsters();
        attack->Active();
        break;
    }
    case kGolden:
        static_cast<CEledoradoEvent*>(it->second)->StartInvasion();
        break;
    case kRing:
        static_cast<CRingAttackEvent*>(it->second)->StartByTable();
        break;
    case kChristmas:
        static_cast<CXMasAttackEvent*>(it->second)->StartByTable();
        break;
    default:
        break;
    }
}
