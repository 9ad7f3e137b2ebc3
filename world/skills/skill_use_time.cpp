#include "world/skills/skill_use_time.h"

#include "common/log.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/world_lock.h"
#include "world/data/object_data.h"
#include "world/data/user_data.h"
#include "world/wire/client/join_senders.h"

#include <pugixml.hpp>

CSkillUseTime gSkillUseTime;

namespace
{
bool Flag(const pugi::xml_node& node, const char* name)
{
    const char first = node.attribute(name).as_string("")[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}
} // namespace

bool CSkillUseTime::Load(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("%s File Load Error (%s)", path.c_str(), result.description());
        return false;
    }
    std::vector<SkillUseTimeRecord> records;
    const pugi::xml_node root = doc.child("SkillUseTime");
    for (pugi::xml_node node = root.child("Skill"); node; node = node.next_sibling("Skill"))
    {
        SkillUseTimeRecord r;
        r.Skill = static_cast<uint16_t>(node.attribute("Number").as_int(0));
        r.MinMagicSpeed = node.attribute("MinMagicSpeed").as_uint(0);
        r.MaxMagicSpeed = node.attribute("MaxMagicSpeed").as_uint(0);
        r.UseTime = node.attribute("UseTime").as_ullong(0);
        records.push_back(r);
    }
    {
        CsLock lock(WorldLock());
        Enable = Flag(root, "Enable");
        DisconnectUser = Flag(root, "DisconnectUser");
        DebugMode = Flag(root, "DebugMode");
        NumberOfCastsToDisconnect = root.attribute("NumberOfCastsToDisconnect").as_int(0);
        records_ = std::move(records);
    }
    gLog.LogAdd("[SkillUseTime] Loaded file %s (count:%d)", path.c_str(), static_cast<int>(records_.size()));
    return true;
}

bool CSkillUseTime::CheckUseTime(OBJECT_DATA* obj, int skill)
{
    if (!Enable || obj == nullptr || obj->Type != OBJ_USER || obj->lpUserData == nullptr)
        return false;
    USER_DATA& user = *obj->lpUserData;
    const uint64_t now = GetTickCount64();
    const uint64_t elapsed = now - user.LastCastTime;
    if (DebugMode)
        gLog.LogAdd("[SkillUseTime][DEBUG] UseSkill (%d) Time(%d) MagicSpeed(%d)", skill, static_cast<int>(elapsed),
                    obj->MagicSpeed);
    const auto speed = static_cast<uint32_t>(obj->MagicSpeed);
    for (const SkillUseTimeRecord& r : records_)
    {
        if (r.MinMagicSpeed > speed || speed > r.MaxMagicSpeed || r.Skill != static_cast<uint16_t>(skill) ||
            elapsed >= r.UseTime)
            continue;
        ++user.FastCastCount;
        if (DisconnectUser && user.FastCastCount >= static_cast<uint32_t>(NumberOfCastsToDisconnect))
        {
            gLog.LogAddColor(LOG_RED, "[SkillUseTime][ANTI-HACK] [%s][%s][%s] Used skill too fast %d times -> Disconnect",
                             obj->AccountID, obj->Name, user.IpAddress, static_cast<int>(user.FastCastCount));
            // The kick message first: a closed connection would not carry it to the client.
            GCAntiHackKickSend(obj->m_Index);
            CloseClient(obj->m_Index);
        }
        return false;
    }
    user.FastCastCount = 0;
    user.LastCastTime = now;
    return true;
}
