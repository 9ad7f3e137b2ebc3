#include "world/frame/config_ardo.h"
#include "world/frame/settings/settings_commit.h"
#include "world/frame/settings/xml_settings.h"

void CConfigArdo::LoadConquerorWingMixRate(const std::string& path)
{
    pugi::xml_document doc;
    if (!LoadSettingsXml(doc, path))
        return;
    ConquerorWingSettings fresh = *this;
    for (pugi::xml_node item : doc.child("ConquerorWingMix").children("Item"))
    {
        int id = item.attribute("ID").as_int();
        if (id >= 0 && id < CONQUEROR_WING_RESULT_COUNT)
            fresh.ConquerorWingMixRate[id] = item.attribute("SuccessRate").as_int();
    }
    CommitSettings<ConquerorWingSettings>(*this, std::move(fresh));
}
