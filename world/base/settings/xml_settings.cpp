#include "world/base/settings/xml_settings.h"

#include "common/log.h"
#include "platform/path.h"

bool LoadSettingsXml(pugi::xml_document& doc, const std::string& path)
{
    pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("Error loading %s file (%s)", path.c_str(), result.description());
        return false;
    }
    return true;
}
