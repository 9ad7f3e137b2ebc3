#include "world/monsters/raklion_monster_mng.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/base/config_read.h"
#include "world/monsters/monster_common.h"
#include "world/data/monsters/monster_xml.h"
#include "world/objects/object_life_cycle.h"

#include <exception>

CRaklionMonsterMng g_RaklionMonsterMng;

namespace
{
constexpr const char* kSource = "RaklionMonsterMng";
constexpr int kCellTries = 100;
constexpr uint8_t kRandomDir = 255;

bool FreeOfSafeWallVoid(uint8_t attribute)
{
    return (attribute & (MAP_ATTR_SAFE | MAP_ATTR_WALL | MAP_ATTR_VOID)) == 0;
}

uint8_t CellAttribute(int map, int x, int y)
{
    if (!IsValidMapNumber(map) || x < 0 || x > 255 || y < 0 || y > 255)
        return MAP_ATTR_WALL;
    return MapC[map].GetCellAttribute(x, y);
}
} // namespace

void CRaklionMonsterMng::LoadSpawnList(const std::string& path)
{
    if (!gConfigread.IsEventSwitchOn(EVENT_SWITCH_RAKLION))
        return;
    Loaded = 0;
    if (path.empty())
    {
        gLog.MsgBox("[Raklion][MonsterSetBase] - File load error : File Name Error");
        return;
    }
    try
    {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = LoadMonsterXml(doc, path);
        if (!parsed)
        {
            gLog.MsgBox("[Raklion][MonsterSetBase] - Can't Load %s (%s)", path.c_str(), parsed.description());
            return;
        }
        Records.fill(RaklionMonsterRecord{});
        Count = 0;
        bool full = false;
        ForEachElementFrom(doc.child("RaklionEvent").child("Monster"), [&](const pugi::xml_node& node) {
            if (full)
                return;
            if (Count >= RAKLION_MAX_MONSTER_RECORDS)
            {
                gLog.MsgBox("[Raklion][MonsterSetBase] - Exceed Max Info Count (%d)", Count);
                full = true;
                return;
            }
            RaklionMonsterRecord& r = Records[static_cast<size_t>(Count++)];
            r.Group = static_cast<uint8_t>(XmlInt(node, "Group"));
            r.Index = static_cast<uint16_t>(XmlInt(node, "Index"));
            r.MapNumber = static_cast<uint8_t>(XmlInt(node, "MapNumber"));
            r.Distance = static_cast<uint8_t>(XmlInt(node, "Distance"));
            r.StartX = static_cast<uint8_t>(XmlInt(node, "StartX"));
            r.StartY = static_cast<uint8_t>(XmlInt(node, "StartY"));
            r.Dir = static_cast<uint8_t>(XmlInt(node, "Dir"));
        });
        gLog.LogAddColor(LOG_RED, "[Raklion][MonsterSetBase] - %s file is Loaded", path.c_str());
        Loaded = 1;
    }
    catch (const std::exception&)
    {
        gLog.MsgBox("[Raklion][MonsterSetBase] Loading Exception Error (%s) File. ", path.c_str());
    }
}

void CRaklionMonsterMng::CreateAllMonsters()
{
    for (int i = 0; i < Count; ++i)
    {
        const RaklionMonsterRecord& r = Records[static_cast<size_t>(i)];
        const int index = gObjAddMonster(r.MapNumber);
        if (index < 0)
        {
            gLog.MsgBox("Error - cannot add Raklion Monster");
            return;
        }
        PlaceMonster(index, i);
        if (gObjInitMonsterByClass(index, r.Index) == 0)
            gObjDel(index); // a class the monster list lacks would stand half set up in the world
    }
}

int CRaklionMonsterMng::PlaceMonster(int index, int record)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("ERROR : %s %d", kSource, 122);
        return 0;
    }
    if (record < 0 || record >= RAKLION_MAX_MONSTER_RECORDS)
    {
        gLog.LogAdd("ERROR : %s %d", kSource, 128);
        return 0;
    }
    const RaklionMonsterRecord& r = Records[static_cast<size_t>(record)];
    OBJECT_DATA& m = gObj[index];
    const auto standOn = [&m](int x, int y) {
        m.X = m.TX = m.MoveTargetX = static_cast<int16_t>(x);
        m.Y = m.TY = m.MoveTargetY = static_cast<int16_t>(y);
        m.StartX = static_cast<uint8_t>(x);
        m.StartY = static_cast<uint8_t>(y);
    };
    m.PosNum = static_cast<int16_t>(record);
    m.PosInRaklionList = 1;
    m.MapNumber = r.MapNumber;
    standOn(r.StartX, r.StartY);
    m.Dir = r.Dir;
    int16_t x = 0;
    int16_t y = 0;
    if (FindFreeCell(record, r.MapNumber, x, y) == 0)
    {
        gLog.LogAdd("Error location Raklion Monster Error (%d) (%d)", index, record);
        return 0;
    }
    standOn(x, y);
    m.Dir = r.Dir == kRandomDir ? static_cast<uint8_t>(platform::rand() % 8) : r.Dir;
    m.ElementNumber = 0;
    return 1;
}

int CRaklionMonsterMng::FindFreeCell(int record, int map, int16_t& x, int16_t& y) const
{
    if (record < 0 || record >= RAKLION_MAX_MONSTER_RECORDS)
    {
        gLog.LogAdd("ERROR : %s %d", kSource, 175);
        return 0;
    }
    const RaklionMonsterRecord& r = Records[static_cast<size_t>(record)];
    // An occupied cell is accepted: only safe zones, walls and void keep a monster away.
    if (FreeOfSafeWallVoid(CellAttribute(map, r.StartX, r.StartY)))
    {
        x = r.StartX;
        y = r.StartY;
        return 1;
    }
    for (int tries = 0; tries < kCellTries; ++tries)
    {
        const int cx = r.StartX + platform::rand() % 7 - 3;
        const int cy = r.StartY + platform::rand() % 7 - 3;
        if (FreeOfSafeWallVoid(CellAttribute(map, cx, cy)))
        {
            x = static_cast<int16_t>(cx);
            y = static_cast<int16_t>(cy);
            return 1;
        }
    }
    return 0;
}
