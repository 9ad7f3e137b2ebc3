#include "world/objects/vip_level.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "platform/path.h"
#include "world/wire/client/notice.h"
#include "world/data/object_table.h"
#include "world/data/items/xml_list.h"
#include "world/data/user_data.h"

#include <pugixml.hpp>

VipSystem g_VipSystem;

bool VipNightWindowHas(const VIP_TYPE_DATA& type, int minuteOfDay)
{
    const int start = type.NightStartHour * 60 + type.NightStartMinute;
    const int end = type.NightEndHour * 60 + type.NightEndMinute;
    return start < end && minuteOfDay >= start && minuteOfDay < end;
}

namespace
{
int MinuteOfDayNow()
{
    const std::tm now = platform::LocalNow();
    return now.tm_hour * 60 + now.tm_min;
}
} // namespace

VipSystem::VipSystem()
{
    Clear();
}

VipSystem::~VipSystem() = default;

void VipSystem::Clear()
{
    VipTypes.clear();
}

void VipSystem::LoadVipSettings()
{
    LoadVipSettingsFrom(kSettingsPath);
}

bool VipSystem::LoadVipSettingsFrom(const std::string& path)
{
    CsLock lock(VipLock);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.MsgBox("Error - failed to load %s file (%s)", path.c_str(), parsed.description());
        return false;
    }
    Clear();
    const pugi::xml_node root = doc.child("VipSystem");
    LevelType = root.attribute("LevelType").as_int(0);
    SendRatesChangeMessage = root.attribute("SendRatesChangeMessage").as_bool(false);
    const pugi::xml_node message = root.child("Message");
    DayMessage = message.attribute("Day").as_string("");
    NightMessage = message.attribute("Night").as_string("");
    ForEachElementFrom(root.child("VipTypes"), "Vip", [&](const pugi::xml_node& vip) {
        VIP_TYPE_DATA record;
        record.Type = static_cast<uint8_t>(vip.attribute("Type").as_int(0));
        record.Name = vip.attribute("Name").as_string("");
        record.NightStartHour = static_cast<uint16_t>(vip.attribute("NightStartHour").as_int(0));
        record.NightStartMinute = static_cast<uint16_t>(vip.attribute("NightStartMinute").as_int(0));
        record.NightEndHour = static_cast<uint16_t>(vip.attribute("NightEndHour").as_int(0));
        record.NightEndMinute = static_cast<uint16_t>(vip.attribute("NightEndMinute").as_int(0));
        const pugi::xml_node wing = vip.child("ChaosBoxMixRates").child("Wing");
        const auto rate = [&](const char* name) { return static_cast<uint8_t>(wing.attribute(name).as_int(0)); };
        record.WeaponChaosItem = rate("WeaponChaosItem");
        record.FirstWing = rate("FirstWing");
        record.SecondWing = rate("SecondWing");
        record.MonsterWing = rate("MonsterWing");
        record.ThirdWing = rate("ThirdWing");
        record.CapeLord = rate("CapeLord");
        record.FeatherOfCondor = rate("FeatherOfCondor");
        VipTypes.emplace(record.Type, std::move(record)); // a second record of a type is dropped
    });
    gLog.LogAdd("[VIP System] Loaded %d VIP types", static_cast<int>(VipTypes.size()));
    return true;
}

void VipSystem::CheckNightRates()
{
    const int minute = MinuteOfDayNow();
    for (int index = ObjectFirstUserIndex(); index < ObjectTableCount(); ++index)
    {
        OBJECT_DATA& obj = gObj[index];
        USER_DATA* user = obj.lpUserData;
        if (obj.Connected < PLAYER_PLAYING || obj.Type != OBJ_USER || user == nullptr || user->VipType == 0)
            continue;
        std::string text;
        {
            CsLock lock(VipLock);
            const auto found = VipTypes.find(user->VipType);
            if (found == VipTypes.end())
                continue;
            const uint8_t night = VipNightWindowHas(found->second, minute) ? 1 : 0;
            if (night == user->VipNight)
                continue;
            user->VipNight = night;
            if (!SendRatesChangeMessage)
                continue;
            text = night != 0 ? NightMessage : DayMessage;
        }
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", text.c_str());
    }
}

void VipSystem::SetUserVipType(int index, int type)
{
    if (type == 0 || !gObjIndexInRange(index) || gObj[index].lpUserData == nullptr)
        return;
    CsLock lock(VipLock);
    const auto found = VipTypes.find(static_cast<uint8_t>(type));
    if (found == VipTypes.end())
        return;
    USER_DATA& user = *gObj[index].lpUserData;
    user.VipType = found->second.Type;
    user.VipNight = VipNightWindowHas(found->second, MinuteOfDayNow()) ? 1 : 0;
}

std::string VipSystem::GetVipName(uint8_t type) const
{
    CsLock lock(VipLock);
    const auto found = VipTypes.find(type);
    return found == VipTypes.end() ? std::string("Error") : found->second.Name;
}

int VipSystem::MixRate(uint8_t type, uint8_t VIP_TYPE_DATA::*field) const
{
    CsLock lock(VipLock);
    const auto found = VipTypes.find(type);
    return found == VipTypes.end() ? 0 : found->second.*field;
}

int VipSystem::GetWeaponChaosItemMixBonus(uint8_t type) const
{
    return MixRate(type, &VIP_TYPE_DATA::WeaponChaosItem);
}

int VipSystem::GetFirstWingMixBonus(uint8_t type) const
{
    return MixRate(type, &VIP_TYPE_DATA::FirstWing);
}

int VipSystem::GetSecondWingMixBonus(uint8_t type) const
{
    return MixRate(type, &VIP_TYPE_DATA::SecondWing);
}

int VipSystem::GetMonsterWingMixBonus(uint8_t type) const
{
    return MixRate(type, &VIP_TYPE_DATA::MonsterWing);
}

int VipSystem::GetThirdWingMixBonus(uint8_t type) const
{
    return MixRate(type, &VIP_TYPE_DATA::ThirdWing);
}

int VipSystem::GetCapeLordMixBonus(uint8_t type) const
{
    return MixRate(type, &VIP_TYPE_DATA::CapeLord);
}

int VipSystem::GetFeatherOfCondorMixBonus(uint8_t type) const
{
    return MixRate(type, &VIP_TYPE_DATA::FeatherOfCondor);
}

size_t VipSystem::TypeCount() const
{
    CsLock lock(VipLock);
    return VipTypes.size();
}

std::string VipSystem::DayText() const
{
    CsLock lock(VipLock);
    return DayMessage;
}

std::string VipSystem::NightText() const
{
    CsLock lock(VipLock);
    return NightMessage;
}
