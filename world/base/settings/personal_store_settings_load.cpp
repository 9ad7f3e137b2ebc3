#include "common/log.h"
#include "world/base/config_ardo.h"
#include "world/base/settings/xml_settings.h"

void CConfigArdo::LoadPersonalStore(const std::string& path)
{
    const bool read = LoadXmlGroup<PersonalStoreSettings>(
        *this, path, [](PersonalStoreSettings& fresh, const pugi::xml_document& doc) {
            for (pugi::xml_node map : doc.child("PersonalStore").children("Map"))
            {
                int id = map.attribute("ID").as_int();
                if (id >= 0 && id < PERSONAL_STORE_MAP_COUNT)
                    fresh.PersonalStoreMapEnable[id] = map.attribute("Enable").as_bool() ? 1 : 0;
            }
        });
    if (read)
        gLog.LogAdd("[PersonalStore] Load successfull.");
}
