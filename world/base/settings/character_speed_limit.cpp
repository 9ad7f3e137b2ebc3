#include "world/base/settings/character_speed_limit.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/base/settings/xml_settings.h"

#include <pugixml.hpp>

#include <array>

namespace
{
constexpr int kClasses = 8;
std::array<CharacterSpeedLimitRow, kClasses> gLimits{};
} // namespace

void LoadCharacterSpeedLimit()
{
    LoadCharacterSpeedLimitFile(gConfigread.BuildDataPath("Character\\CharacterSpeedLimit.xml"));
}

void LoadCharacterSpeedLimitFile(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("%s file load fail (%s)", path.c_str(), result.description());
        return;
    }
    std::array<CharacterSpeedLimitRow, kClasses> fresh{};
    ForEachElementFrom(doc.child("CharacterSpeedLimit").child("Character"), [&](const pugi::xml_node& character) {
        ForEachElementFrom(character.child("Info"), [&](const pugi::xml_node& info) {
            const int cls = info.attribute("Class").as_int(-1);
            if (cls < 0 || cls >= kClasses)
                return;
            const pugi::xml_node max = info.child("Max");
            fresh[static_cast<size_t>(cls)] = {cls, max.attribute("AttackSpeed").as_int(),
                                               max.attribute("MagicSpeed").as_int()};
        });
    });
    gLimits = fresh;
}

CharacterSpeedLimitRow CharacterSpeedLimit(int characterClass)
{
    if (characterClass < 0 || characterClass >= kClasses)
        return {};
    return gLimits[static_cast<size_t>(characterClass)];
}
