#include "common/log.h"
#include "world/frame/config_ardo.h"
#include "world/frame/settings/settings_commit.h"
#include "world/frame/settings/xml_settings.h"

void CConfigArdo::LoadPersonalStore(const std::string& path)
{
    pugi::xml_document doc;
    if (!LoadSettingsXml(doc, path))
        return;
    PersonalStoreSettings fresh = *this;
    for (pugi::xml_node map : doc.child("PersonalStore").children("Map"))
    {
        int id = map.attribute("ID").as_int();
        if (id >= 0 && id < PERSONAL_STORE_MAP_COUNT)
            fresh.PersonalStoreMapEnable[id] = map.attribute("Enable").as_bool() ? 1 : 0;
    }
    CommitSettings<PersonalStoreSettings>(*this, std::move(fresh));
    gLog.LogAdd("[PersonalStore] Load successfull.");
}
