#include "world/base/common_server_cfg.h"

#include "platform/ini_file.h"
#include "world/base/config_read.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <variant>

int32_t gStalkProtocol = 0;
char gStalkProtocolId[10] = "0";
int32_t gServerGroupGuildChatting = 0;
int32_t gServerGroupUnionChatting = 0;
int32_t gItemSerialCheck = 1;
int32_t gIsIgnorePacketHackDetect = 0;
int32_t gWriteChatLog = 0;
int32_t gDisconnectHackUser = 0;
float gDecTimePerAttackSpeed = 5.33f;
int32_t gWriteSkillLog = 0;
int32_t gQuestNPCTeleportTime = 900;
int32_t gQuestWanderinZyroTeleportEnable = 0;
int32_t gQuestMarlonTeleportEnable = 0;
int32_t gEnableBattleSoccer = 1;
int32_t gUseCharacterAutoRecuperationSystem = 0;
int32_t gCharacterRecuperationMaxLevel = 100;
int32_t gSkillDistanceCheck = 0;
int32_t gSkillDistanceCheckTemp = 2;
int32_t gSkillDistanceKick = 0;
int32_t gSkillDistanceKickCount = 5;
int32_t gSkillDistanceKickCheckTime = 10;
int32_t gAttackSpeedTimeLimit = 800;
int32_t gHackCheckCount = 5;
int32_t gMinimumAttackSpeedTime = 200;
int32_t gDetectedHackKickCount = 10;
int32_t gIsKickDetecHackCountLimit = 0;
int32_t gSpeedHackPenalty = 0;
float gDarkSpiritAddExperience = 1.0f;
int32_t gCastleSiegeWeaponAttackDamage = 300;
int32_t gCastleSiegeWeaponDefenseDamage = 200;

namespace
{
constexpr const char* kSection = "ValdorInfo";

struct TextKey
{
    char* field;
    size_t size;
};

// A text read as a number, converted to a 32-bit float.
struct RealKey
{
    float* field;
};

struct CommonServerKey
{
    const char* key;
    std::variant<int32_t*, TextKey, RealKey> field;
    const char* defaultValue;
};

const CommonServerKey kKeys[] = {
    {"StalkProtocol", &gStalkProtocol, "0"},
    {"StalkProtocolId", TextKey{gStalkProtocolId, sizeof(gStalkProtocolId)}, "0"},
    {"ServerGroupGuildChatting", &gServerGroupGuildChatting, "0"},
    {"ServerGroupUnionChatting", &gServerGroupUnionChatting, "0"},
    {"ItemSerialCheck", &gItemSerialCheck, "1"},
    {"IsIgnorePacketHackDetect", &gIsIgnorePacketHackDetect, "0"},
    {"WriteChatLog", &gWriteChatLog, "0"},
    {"DisconnectHackUser", &gDisconnectHackUser, "0"},
    {"DecTimePerAttackSpeed", RealKey{&gDecTimePerAttackSpeed}, "5.33"},
    {"WriteSkillLog", &gWriteSkillLog, "0"},
    {"QuestNPCTeleportTime", &gQuestNPCTeleportTime, "900"},
    {"QuestWanderinZyroTeleportEnable", &gQuestWanderinZyroTeleportEnable, "0"},
    {"QuestMarlonTeleportEnable", &gQuestMarlonTeleportEnable, "0"},
    {"EnableBattleSoccer", &gEnableBattleSoccer, "1"},
    {"UseCharacterAutoRecuperationSystem", &gUseCharacterAutoRecuperationSystem, "0"},
    {"CharacterRecuperationMaxLevel", &gCharacterRecuperationMaxLevel, "100"},
    {"SkillDistanceCheck", &gSkillDistanceCheck, "0"},
    {"SkillDistanceCheckTemp", &gSkillDistanceCheckTemp, "2"},
    {"SkillDistanceKick", &gSkillDistanceKick, "0"},
    {"SkillDistanceKickCount", &gSkillDistanceKickCount, "5"},
    {"SkillDistanceKickCheckTime", &gSkillDistanceKickCheckTime, "10"},
    {"AttackSpeedTimeLimit", &gAttackSpeedTimeLimit, "800"},
    {"HackCheckCount", &gHackCheckCount, "5"},
    {"MinimumAttackSpeedTime", &gMinimumAttackSpeedTime, "200"},
    {"DetectedHackKickCount", &gDetectedHackKickCount, "10"},
    {"IsKickDetecHackCountLimit", &gIsKickDetecHackCountLimit, "0"},
    {"SpeedHackPenalty", &gSpeedHackPenalty, "0"},
    {"DarkSpiritAddExperience", RealKey{&gDarkSpiritAddExperience}, "1"},
    {"CastleSiegeWeaponAttackDamage", &gCastleSiegeWeaponAttackDamage, "300"},
    {"CastleSiegeWeaponDefenseDamage", &gCastleSiegeWeaponDefenseDamage, "200"},
};

const CommonServerKey* FindKey(std::string_view name)
{
    for (const CommonServerKey& k : kKeys)
    {
        if (name == k.key)
            return &k;
    }
    return nullptr;
}

void Store(const CommonServerKey& k, const char* value)
{
    if (auto* integer = std::get_if<int32_t*>(&k.field))
        **integer = platform::ParseLeadingInt(value);
    else if (auto* text = std::get_if<TextKey>(&k.field))
    {
        std::memset(text->field, 0, text->size);
        std::strncpy(text->field, value, text->size - 1);
    }
    else if (auto* real = std::get_if<RealKey>(&k.field))
        *real->field = static_cast<float>(std::atof(value));
}
} // namespace

std::string CommonServerCfgPath()
{
    return gConfigread.BuildDataPath("CommonServer.cfg");
}

void ReadCommonServerKeys(std::initializer_list<const char*> keys)
{
    const std::string path = CommonServerCfgPath();
    for (const char* name : keys)
    {
        const CommonServerKey* k = FindKey(name);
        const std::string value =
            GetPrivateProfileString(kSection, name, k != nullptr ? k->defaultValue : "0", path.c_str());
        if (k != nullptr)
            Store(*k, value.c_str());
    }
}

void ResetCommonServerKeys()
{
    for (const CommonServerKey& k : kKeys)
        Store(k, k.defaultValue);
}
