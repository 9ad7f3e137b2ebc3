#include "world/base/config_ardo.h"
#include "world/base/settings/xml_settings.h"

void CConfigArdo::LoadConquerorWingMixRate(const std::string& path)
{
    LoadXmlGroup<ConquerorWingSettings>(*this, path, [](ConquerorWingSettings& fresh, const pugi::xml_document& doc) {
        for (pugi::xml_node item : doc.child("ConquerorWingMix").children("Item"))
        {
            int id = item.attribute("ID").as_int();
            if (id >= 0 && id < CONQUEROR_WING_RESULT_COUNT)
                fresh.ConquerorWingMixRate[id] = item.attribute("SuccessRate").as_int();
        }
    });
}
