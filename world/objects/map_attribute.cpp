#include "world/objects/map_attribute.h"

#include "common/log.h"
#include "platform/path.h"

#include <pugixml.hpp>

MapAttribute gMapAttribute;

void MapAttribute::LoadFile(const char* path)
{
    m_Rows.fill(MapAttributeRow{});

    pugi::xml_document doc;
    if (path == nullptr || !doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("Failed to load %s file!", path ? path : "");
        gLog.LogAddColor(LOG_RED, "[ERROR] MapAttribute load failed: %s", path ? path : "");
        return;
    }

    pugi::xml_node config = doc.child("MapAttribute").child("Config");
    for (pugi::xml_node map = config.child("Map"); map; map = map.next_sibling("Map"))
    {
        const int number = map.attribute("Number").as_int(-1);
        if (!IsValidMapNumber(number))
        {
            gLog.MsgBox("[Map Attribute] Invalid MapNumber (%d)", number);
            continue;
        }
        MapAttributeRow& row = m_Rows[number];
        row.Number = number;
        row.PvPConfig = map.attribute("PvPConfig").as_int(0);
        row.ItemDropRateBonus = map.attribute("ItemDropRateBonus").as_int(0);
        row.ExpBonus = map.attribute("ExpBonus").as_float(0);
        row.MasterExpBonus = map.attribute("MasterExpBonus").as_float(0);
        row.VipLevel = map.attribute("VipLevel").as_int(0);
        row.PvMConfig = map.attribute("PvMConfig").as_int(0);
        row.PkLevelIncrease = map.attribute("PkLevelIncrease").as_int(1);
        row.Gens = map.attribute("Gens").as_int(-1);
        row.RegenOnSamePlace = map.attribute("RegenOnSamePlace").as_int(0);
        row.BlockEntry = map.attribute("BlockEntry").as_int(0);
        row.VyrHelperOn = map.attribute("VyrHelperOn").as_bool(false);
        row.VyrHelperOnVip = map.attribute("VyrHelperOnVip").as_bool(false);
        row.MapNonPK = map.attribute("MapNonPK").as_bool(false);
    }
    gLog.LogAddColor(0x8CFF, "MapAttribute::LoadFile() -> Success!");
}

const MapAttributeRow& MapAttribute::Get(int map) const
{
    return IsValidMapNumber(map) ? m_Rows[map] : empty_;
}
