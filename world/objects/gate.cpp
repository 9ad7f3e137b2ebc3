#include "world/objects/gate.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/base/settings/settings_exit.h"
#include "world/objects/map.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

CGate gGateC;

namespace
{
constexpr int kMaxGateMap = 116;
constexpr int kDrawTries = 10;
constexpr int kAreaMargin = 5;
constexpr int kFullLevelGate = 273; // the one gate whose level no class reduction lowers
constexpr uint8_t kArrivalBlocked = MAP_ATTR_OCCUPIED | MAP_ATTR_WALL | MAP_ATTR_VOID;

const GATE_DATA kUndefined{};

// Start + a draw below the span (the end itself is never drawn), or the start of a one-cell span.
int DrawInSpan(int start, int end)
{
    return start < end ? start + platform::rand() % (end - start) : start;
}

bool ReducedByClass(int characterClass)
{
    return characterClass == 3 || characterClass == 4 || characterClass == 6 || characterClass == 7;
}
} // namespace

void CGate::Load(const char* path)
{
    const char* name = path != nullptr ? path : "";
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(name).c_str());
    if (!parsed)
    {
        gLog.MsgBox("%s file not found - Please rename the gate file of your server's edition to "
                    "Zolt_GateSettings.xml in the data folder (%s)",
                    name, parsed.description());
        SettingsExit(1);
        return;
    }

    for (GATE_DATA& gate : m_Gates)
    {
        gate.Index = -1;
        gate.MinLevel = 0;
    }
    for (pugi::xml_node node = doc.child("GateSettings").child("Gate"); node; node = node.next_sibling("Gate"))
    {
        const int number = node.attribute("Index").as_int(0);
        // The file does not bound the number; the table does.
        if (number < 0 || number >= MAX_GATE)
        {
            gLog.LogAddColor(LOG_RED, "[Gate] %s: gate %d lies outside 0-%d and is ignored", name, number,
                             MAX_GATE - 1);
            continue;
        }
        GATE_DATA& gate = m_Gates[number];
        gate.Index = static_cast<int16_t>(number);
        gate.Flag = static_cast<uint8_t>(node.attribute("Flag").as_int(0));
        gate.MapNumber = static_cast<uint8_t>(node.attribute("MapNumber").as_int(0));
        gate.StartX = static_cast<uint8_t>(node.attribute("StartX").as_int(0));
        gate.StartY = static_cast<uint8_t>(node.attribute("StartY").as_int(0));
        gate.EndX = static_cast<uint8_t>(node.attribute("EndX").as_int(0));
        gate.EndY = static_cast<uint8_t>(node.attribute("EndY").as_int(0));
        gate.Target = static_cast<uint16_t>(node.attribute("Target").as_int(0));
        gate.Direction = static_cast<uint8_t>(node.attribute("Direction").as_int(0));
        gate.MinLevel = static_cast<uint16_t>(node.attribute("MinLevel").as_int(0));
    }
    gLog.LogAdd("[%s] Gate information data load complete.", name);
}

const GATE_DATA& CGate::Entry(int gate)
{
    return gate >= 0 && gate < MAX_GATE ? gGateC.m_Gates[gate] : kUndefined;
}

int CGate::IsValidGateNumber(int gate)
{
    if (gate < 0 || gate >= MAX_GATE)
    {
        gLog.LogAdd("Gate information exceeds  %d (%s %d)", gate, "Gate", 69);
        return 0;
    }
    if (gGateC.m_Gates[gate].Index == -1)
    {
        gLog.LogAdd("Gate information error: -1 (%s %d)", "Gate", 75);
        return 0;
    }
    return 1;
}

int CGate::PickGateDestination(int gate, int16_t& x, int16_t& y, uint16_t& map, uint8_t& dir, int16_t& level)
{
    if (map > kMaxGateMap)
        return -1;
    // Callers test the number first; a number outside the table resolves to no gate here.
    if (gate < 0 || gate >= MAX_GATE)
        return -1;
    const GATE_DATA& own = gGateC.m_Gates[gate];
    const int resolved = own.Target != 0 ? own.Target : gate;
    if (resolved >= MAX_GATE)
        return -1;
    const GATE_DATA& d = gGateC.m_Gates[resolved];

    int cx = d.StartX;
    int cy = d.StartY;
    for (int attempt = 0; attempt < kDrawTries; ++attempt)
    {
        cx = DrawInSpan(d.StartX, d.EndX);
        cy = DrawInSpan(d.StartY, d.EndY);
        const uint8_t attr =
            IsValidMapNumber(d.MapNumber) ? MapC[d.MapNumber].GetCellAttribute(cx, cy) : uint8_t{MAP_ATTR_WALL};
        if ((attr & kArrivalBlocked) == 0)
            break;
    }
    x = static_cast<int16_t>(cx);
    y = static_cast<int16_t>(cy);
    map = d.MapNumber;
    dir = d.Direction;
    level = static_cast<int16_t>(d.MinLevel);
    return resolved;
}

int CGate::NeededLevel(int index, int gate)
{
    const int level = Entry(gate).MinLevel;
    if (gate != kFullLevelGate && gObjIndexInRange(index) && ReducedByClass(gObj[index].Class))
        return level / 3 * 2;
    return level;
}

int CGate::CheckGateLevel(int index, int gate)
{
    if (!IsValidGateNumber(gate) || !gObjIndexInRange(index))
        return 0;
    const OBJECT_DATA& o = gObj[index];
    return o.Level + o.mLevel >= NeededLevel(index, gate) ? 1 : 0;
}

int CGate::IsInGateArea(int index, int gate)
{
    if (!CheckGateLevel(index, gate))
        return 0;
    const OBJECT_DATA& o = gObj[index];
    const GATE_DATA& g = gGateC.m_Gates[gate];
    if (o.MapNumber != g.MapNumber)
        return 0;
    return o.X >= g.StartX - kAreaMargin && o.X <= g.EndX + kAreaMargin && o.Y >= g.StartY - kAreaMargin &&
                   o.Y <= g.EndY + kAreaMargin
               ? 1
               : 0;
}
