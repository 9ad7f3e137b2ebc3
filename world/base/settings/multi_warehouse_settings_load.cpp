#include "world/base/config_ardo.h"
#include "world/base/settings/xml_settings.h"

void CConfigArdo::LoadMultiWarehouse(const std::string& path)
{
    LoadXmlGroup<MultiWarehouseSettings>(*this, path, [](MultiWarehouseSettings& fresh, const pugi::xml_document& doc) {
        for (pugi::xml_node account : doc.child("MultiWarehouseSystem").children("Account"))
        {
            int vip = account.attribute("Type").as_int();
            if (vip < 0 || vip >= WAREHOUSE_VIP_LEVEL_COUNT)
                continue;
            for (pugi::xml_node info : account.children("Info"))
            {
                fresh.WareEnable[vip] = info.attribute("WareEnable").as_int();
                fresh.WareCount[vip] = info.attribute("WareCount").as_int();
                fresh.DelayEnable[vip] = info.attribute("DelayEnable").as_int();
                fresh.DelayTime[vip] = info.attribute("DelayTime").as_int();
            }
        }
    });
}
