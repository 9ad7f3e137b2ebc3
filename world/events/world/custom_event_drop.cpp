#include "world/events/world/custom_event_drop.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/base/random.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/data/object_grid.h"
#include "world/data/object_table.h"
#include "world/objects/world_texts.h"
#include "world/wire/item_create.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>

CCustomEventDrop g_CustomEventDrop;

namespace
{
constexpr size_t kNameBytes = 31;
constexpr size_t kMessageBytes = 127;
constexpr int kFireworksReach = 10;
constexpr int kCellTries = 50;

bool InPlay(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING && o.CloseCount <= 0;
}

// The rule of a row, or null (logged) for an Index outside 0-9.
CustomEventDropRule* RuleOf(std::array<CustomEventDropRule, CCustomEventDrop::kRuleCount>& rules,
                            const pugi::xml_node& row, const char* list)
{
    const int32_t index = event_xml::Int(row, "Index");
    if (index < 0 || index >= CCustomEventDrop::kRuleCount)
    {
        gLog.LogAddColor(LOG_RED, "[CustomEventDrop] %s row with Index %d left out: rules are 0-9", list, index);
        return nullptr;
    }
    return &rules[static_cast<size_t>(index)];
}

std::string Cut(const char* text, size_t most)
{
    std::string s = text;
    if (s.size() > most)
        s.resize(most);
    return s;
}

// The requester of the drops: the first playing user, else the first user slot.
int Requester()
{
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (InPlay(gObj[i]))
            return i;
    return ObjectFirstUserIndex();
}
}

CCustomEventDrop::CCustomEventDrop()
{
    for (int i = 0; i < kRuleCount; ++i)
        Rules[static_cast<size_t>(i)].Index = i;
}

void CCustomEventDrop::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[CustomEventDrop] Script file Load failed. (%s) (%s)"))
        return;
    const pugi::xml_node root = doc.child("CustomEventDrop");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_CUSTOM_EVENT_DROP);
    for (CustomEventDropRule& rule : Rules)
    {
        rule.Drops.clear();
        rule.Schedule.clear();
    }
    const pugi::xml_node text = root.child("Text");
    for (size_t m = 0; m < Messages.size(); ++m)
    {
        const std::string name = "Message" + std::to_string(m + 1);
        Messages[m] = Cut(text.attribute(name.c_str()).as_string(""), kMessageBytes);
    }
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Schedule"), "Time"))
        if (CustomEventDropRule* rule = RuleOf(Rules, row, "Schedule"))
            if (const std::optional<EventScheduleEntry> e = event_xml::ScheduleRow(row, "[CustomEventDrop]"))
                rule->Schedule.push_back(*e);
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Rule"), "Info"))
        if (CustomEventDropRule* rule = RuleOf(Rules, row, "Rule"))
        {
            rule->Name = Cut(row.attribute("Name").as_string(""), kNameBytes);
            rule->Map = event_xml::Int(row, "Map");
            // The map becomes the drop's delivery code: 117 and up would hand the items to a player instead.
            if (!IsValidMapNumber(rule->Map))
            {
                gLog.LogAddColor(LOG_RED, "[CustomEventDrop] Rule %d has map %d: maps are 0-%d, it drops nothing",
                                 rule->Index, rule->Map, MAX_NUMBER_MAP - 1);
                rule->Map = -1;
            }
            rule->X = event_xml::Int(row, "X");
            rule->Y = event_xml::Int(row, "Y");
            rule->Range = event_xml::Int(row, "Range");
            rule->AlarmTime = event_xml::Int(row, "AlarmTime");
            rule->EventTime = event_xml::Int(row, "EventTime");
        }
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Drop"), "Item"))
        if (CustomEventDropRule* rule = RuleOf(Rules, row, "Drop"))
            rule->Drops.push_back({event_xml::Int(row, "ItemIndex"), event_xml::Int(row, "ItemLevel"),
                                   event_xml::Int(row, "DropCount"), event_xml::Int(row, "DropDelay"), false});
}

void CCustomEventDrop::Init()
{
    if (!EventSwitchOn(EVENT_SWITCH_CUSTOM_EVENT_DROP))
    {
        Enable = 0;
        return;
    }
    for (CustomEventDropRule& rule : Rules)
    {
        if (Enable == 0)
        {
            rule.State = 0;
            continue;
        }
        rule.State = 1;
        rule.CountdownMinute = rule.AnnouncedMinute = -1;
        for (CustomEventDropItem& d : rule.Drops)
            d.Dropped = false;
        rule.SyncStartTime();
    }
}

void CCustomEventDrop::Run()
{
    for (CustomEventDropRule& rule : Rules)
    {
        switch (rule.TickState())
        {
        case 1:
            ProcState_Waiting(rule);
            break;
        case 2:
            ProcState_Running(rule);
            break;
        default:
            break;
        }
    }
}

// The file's texts are data: their fields take the rule's name and the minutes as text, never through printf.
void CCustomEventDrop::Notice(int message, const CustomEventDropRule& rule, int minutes) const
{
    const std::string text =
        message == 0 ? FillTextFields(Messages[0], {rule.Name, std::to_string(minutes)})
                     : FillTextFields(Messages[static_cast<size_t>(message)], {rule.Name});
    NoticeSendToAll(0, 0, 0, 0, 0, 0, "%s", text.c_str());
}

void CCustomEventDrop::ProcState_Waiting(CustomEventDropRule& rule)
{
    if (rule.SecondsLeft > 0 && rule.SecondsLeft <= rule.AlarmTime * 60)
    {
        const int32_t m = rule.SecondsLeft / 60 - (rule.SecondsLeft % 60 == 0 ? 1 : 0);
        rule.CountdownMinute = m;
        if (m != rule.AnnouncedMinute)
        {
            rule.AnnouncedMinute = m;
            Notice(0, rule, m + 1);
        }
    }
    if (rule.SecondsLeft > 0)
        return;
    Notice(1, rule);
    rule.State = 2;
    rule.CountdownMinute = rule.AnnouncedMinute = -1;
    rule.Arm(rule.EventTime * 60);
}

void CCustomEventDrop::ProcState_Running(CustomEventDropRule& rule)
{
    const int32_t elapsed = rule.EventTime * 60 - rule.SecondsLeft;
    for (CustomEventDropItem& d : rule.Drops)
    {
        if (d.Dropped || d.DropDelay > elapsed || !IsValidMapNumber(rule.Map))
            continue;
        d.Dropped = true;
        for (int32_t n = 0; n < d.DropCount; ++n)
        {
            int x = rule.X;
            int y = rule.Y;
            if (GetRandomCellAround(rule.Map, x, y, rule.Range, rule.Range) == 0)
            {
                x = rule.X;
                y = rule.Y;
            }
            SendFireworks(rule.Map, x, y);
            ItemCreate(Requester(), static_cast<uint16_t>(rule.Map), static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                       d.ItemIndex, static_cast<uint8_t>(d.ItemLevel), 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0);
        }
    }
    if (rule.SecondsLeft > 0)
        return;
    Notice(2, rule);
    rule.State = 1;
    rule.CountdownMinute = rule.AnnouncedMinute = -1;
    for (CustomEventDropItem& d : rule.Drops)
        d.Dropped = false;
    rule.SyncStartTime();
}

int CCustomEventDrop::GetRandomCellAround(int map, int& x, int& y, int rangeX, int rangeY) const
{
    const uint32_t rx = static_cast<uint32_t>(std::max(rangeX, 1)) + 1;
    const uint32_t ry = static_cast<uint32_t>(std::max(rangeY, 1)) + 1;
    const int cx = x;
    const int cy = y;
    for (int attempt = 0; attempt < kCellTries; ++attempt)
    {
        const uint32_t a = LargeRandomNext();
        const uint32_t b = LargeRandomNext();
        const uint32_t c = LargeRandomNext();
        const uint32_t d = LargeRandomNext();
        x = cx + static_cast<int>(a % rx) * ((b & 1) != 0 ? 1 : -1);
        y = cy + static_cast<int>(c % ry) * ((d & 1) != 0 ? 1 : -1);
        const uint8_t attr = IsValidMapNumber(map) ? MapC[map].GetCellAttribute(x, y) : static_cast<uint8_t>(MAP_ATTR_WALL);
        if ((attr & MAP_ATTR_BLOCKED) == 0)
            return 1;
    }
    return 0;
}

void CCustomEventDrop::SendFireworks(int map, int x, int y) const
{
    const uint8_t frame[7] = {0xC1, 0x07, 0xF3, 0x40, 0x00, static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    if (gObj == nullptr)
        return;
    gObjGrid.ForEachNearInOrder(map, x, y, kFireworksReach, ObjectFirstUserIndex(), ObjectTableCount(), [&](int i) {
        const OBJECT_DATA& o = gObj[i];
        if (InPlay(o) && o.MapNumber == map && std::abs(o.X - x) <= kFireworksReach &&
            std::abs(o.Y - y) <= kFireworksReach)
            ClientPacketSend(i, frame, sizeof(frame));
    });
}
