#include "world/events/world/kanturu_monster_mng.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/objects/scheduled_event.h"
#include "world/base/config_read.h"
#include "world/objects/map.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/moments.h"
#include "world/data/rule_values.h"

#include <pugixml.hpp>

#include <algorithm>
#include <exception>

CKanturuMonsterMng g_KanturuMonsterMng;

namespace
{
constexpr uint8_t kBlocked = MAP_ATTR_SAFE | MAP_ATTR_WALL | MAP_ATTR_VOID;

uint8_t CellAt(int map, int x, int y)
{
    if (!IsValidMapNumber(map) || x < 0 || x > 255 || y < 0 || y > 255)
        return MAP_ATTR_WALL;
    return MapC[map].GetCellAttribute(x, y);
}
}

void CKanturuMonsterMng::LoadData(const std::string& path)
{
    if (!EventSwitchOn(EVENT_SWITCH_KANTURU))
        return;
    if (path.empty())
    {
        gLog.MsgBox("[Kanturu][MonsterSetBase] - File load error : File Name Error");
        return;
    }
    FileLoaded = 0;
    try
    {
        pugi::xml_document doc;
        if (!event_xml::Load(doc, path, "[Kanturu][MonsterSetBase] - Can't Load %s (%s)"))
            return;
        Rows.fill(KanturuMonsterRow{});
        RowCount = 0;
        for (pugi::xml_node m = doc.child("KanturuEvent").child("Monster"); m; m = m.next_sibling("Monster"))
        {
            if (RowCount >= KANTURU_MAX_MONSTER_ROWS)
            {
                gLog.MsgBox("[Kanturu][MonsterSetBase] - Exceed Max Info Count (%d)", RowCount);
                break;
            }
            KanturuMonsterRow& r = Rows[static_cast<size_t>(RowCount++)];
            r.Group = static_cast<uint8_t>(event_xml::Int(m, "Group"));
            r.Class = static_cast<uint16_t>(event_xml::Int(m, "Index"));
            r.MapNumber = static_cast<uint8_t>(event_xml::Int(m, "MapNumber"));
            r.Distance = static_cast<uint8_t>(event_xml::Int(m, "Distance"));
            r.StartX = static_cast<uint8_t>(event_xml::Int(m, "StartX"));
            r.StartY = static_cast<uint8_t>(event_xml::Int(m, "StartY"));
            r.Dir = static_cast<uint8_t>(event_xml::Int(m, "Dir"));
        }
        gLog.LogAdd("[Kanturu][MonsterSetBase] - %s file is Loaded", path.c_str());
        FileLoaded = 1;
    }
    catch (const std::exception&)
    {
        gLog.MsgBox("[Kanturu][MonsterSetBase] Loading Exception Error (%s) File. ", path.c_str());
    }
}

bool CKanturuMonsterMng::GetPosition(int row, int map, int16_t& x, int16_t& y) const
{
    if (row < 0 || row >= KANTURU_MAX_MONSTER_ROWS)
    {
        gLog.LogAdd("ERROR : %s %d", "KanturuMonsterMng", __LINE__);
        return false;
    }
    const KanturuMonsterRow& r = Rows[static_cast<size_t>(row)];
    if ((CellAt(map, r.StartX, r.StartY) & kBlocked) == 0)
    {
        x = r.StartX;
        y = r.StartY;
        return true;
    }
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const int cx = r.StartX + platform::rand() % 7 - 3;
        const int cy = r.StartY + platform::rand() % 7 - 3;
        if ((CellAt(map, cx, cy) & kBlocked) == 0)
        {
            x = static_cast<int16_t>(cx);
            y = static_cast<int16_t>(cy);
            return true;
        }
    }
    return false;
}

int CKanturuMonsterMng::SetMonsters(int group)
{
    int set = 0;
    for (int row = 0; row < KANTURU_MAX_MONSTER_ROWS; ++row)
    {
        const KanturuMonsterRow& r = Rows[static_cast<size_t>(row)];
        if (r.Group != group || r.Class == 0 || r.Class == 0xFFFF)
            continue;
        const int index = gObjAddMonster(r.MapNumber);
        if (index < 0)
        {
            gLog.LogAdd("[Kanturu][Set Monster] Fail - Type:%d Map[%d]-[%d][%d]", r.Class, r.MapNumber, r.StartX,
                        r.StartY);
            continue;
        }
        OBJECT_DATA& o = gObj[index];
        o.PosNum = -1;
        o.X = r.StartX;
        o.Y = r.StartY;
        o.MapNumber = r.MapNumber;
        int16_t x = 0;
        int16_t y = 0;
        if (!GetPosition(row, r.MapNumber, x, y))
        {
            gObjDel(index);
            continue;
        }
        o.X = o.TX = o.MoveTargetX = x;
        o.Y = o.TY = o.MoveTargetY = y;
        o.StartX = static_cast<uint8_t>(x);
        o.StartY = static_cast<uint8_t>(y);
        o.MoveRange = r.Distance;
        o.DieRegen = 0;
        o.Dir = r.Dir == 0xFF ? static_cast<uint8_t>(platform::rand() % 8) : r.Dir;
        if (gObjInitMonsterByClass(index, r.Class) == 0)
        {
            gObjDel(index);
            continue;
        }
        if (r.Class == KANTURU_MAYA_CLASS)
        {
            MayaIndex = index;
            gLog.LogAdd("[Kanturu][Set Monster] %s(Index:%d / ObjIndex:%d) Map:%d-[%d][%d]", o.Name, o.Class, index,
                        o.MapNumber.Value(), o.X.Value(), o.Y.Value());
            continue;
        }
        if (o.Type == OBJ_MONSTER)
        {
            Objects.push_back(index);
            ++TotalCount;
            ++AliveCount;
            gLog.LogAdd("[Kanturu][Set Monster] Count:%d %s(Index:%d / ObjIndex:%d) Map:%d-[%d][%d]", AliveCount,
                        o.Name, o.Class, index, o.MapNumber.Value(), o.X.Value(), o.Y.Value());
        }
        ++set;
    }
    return set;
}

void CKanturuMonsterMng::ResetRegenMonsterObjData()
{
    for (HeldObject& held : Objects)
        DeleteEventObject(held);
    DeleteEventObject(MayaIndex);
    Objects.clear();
    TotalCount = 0;
    AliveCount = 0;
}

void CKanturuMonsterMng::MonsterDie(int monsterIndex)
{
    if (std::find(Objects.begin(), Objects.end(), monsterIndex) != Objects.end())
        --AliveCount;
}

void KanturuOnMonsterDies(Death& death)
{
    if (!rules::IsCastleSiegeServer())
        g_KanturuMonsterMng.MonsterDie(death.victim.m_Index);
}
