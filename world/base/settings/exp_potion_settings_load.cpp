#include "world/base/config_ardo.h"
#include "world/base/settings/xml_settings.h"

void CConfigArdo::LoadExpPotionManager(const std::string& path)
{
    LoadXmlGroup<ExpPotionSettings>(*this, path, [](ExpPotionSettings& fresh, const pugi::xml_document& doc) {
        pugi::xml_node root = doc.child("ExpPotionManager");
        fresh.EnableNormalExpPotion = root.attribute("EnableNormalExpPotion").as_bool() ? 1 : 0;
        fresh.EnableMasterExpPotion = root.attribute("EnableMasterExpPotion").as_bool() ? 1 : 0;
        for (pugi::xml_node normal : root.children("NormalExp"))
        {
            for (int i = 0; i < 4; ++i)
                fresh.NormalExpPotion[i] = normal.attribute(("Potion" + std::to_string(i + 1)).c_str()).as_int();
        }
        for (pugi::xml_node master : root.children("MasterExp"))
        {
            for (int i = 0; i < 6; ++i)
                fresh.MasterExpPotion[i] = master.attribute(("Potion" + std::to_string(i + 1)).c_str()).as_int();
        }
    });
}
