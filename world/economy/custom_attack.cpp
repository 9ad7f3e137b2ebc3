#include "world/economy/custom_attack.h"

#include "common/log.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "world/data/skills/magic_inf.h"
#include "world/base/language_system.h"
#include "world/data/items/xml_list.h"
#include "world/data/object_data.h"
#include "world/objects/world_texts.h"
#include "world/base/settings/xml_settings.h"
#include "world/base/client_engine.h"
#include "world/wire/links/pellam_requests.h"
#include "world/objects/map.h"
#include "world/objects/npc_talk_count.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"
#include "world/wire/client/join_senders.h"

#include <pugixml.hpp>

#include <cstring>
#include <string>

CCustomAttack g_CustomAttack;

namespace
{
constexpr int kObjectTicksPerMinute = 120; // the object tick runs every 500 ms

bool Flag(const pugi::xml_node& n, const char* name)
{
    return n.attribute(name).as_bool();
}

int Int(const pugi::xml_node& n, const char* name)
{
    return n.attribute(name).as_int();
}

uint32_t Ms(const pugi::xml_node& n, const char* name)
{
    return n.attribute(name).as_uint();
}

void ReadTiers(const pugi::xml_node& enable, uint8_t (&out)[5])
{
    static constexpr const char* kTiers[5] = {"Free", "Bronze", "Silver", "Gold", "Platinum"};
    for (int i = 0; i < 5; ++i)
        out[i] = static_cast<uint8_t>(Int(enable, kTiers[i]) != 0 ? 1 : 0);
}

bool LoadFile(pugi::xml_document& doc, const std::string& path)
{
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
        gLog.MsgBox("%s file load fail (%s)", path.c_str(), result.description());
    return static_cast<bool>(result);
}

void Text(const OBJECT_DATA& u, int number)
{
    WorldNoticeText(u.m_Index, number);
}
} // namespace

void CCustomAttack::LoadOffLevelling(const std::string& path)
{
    pugi::xml_document doc;
    if (!LoadFile(doc, path))
        return;
    const pugi::xml_node root = doc.child("OffLevelling");
    InmortalMode = static_cast<uint8_t>(Flag(root, "InmortalMode") ? 1 : 0);
    ReadTiers(root.child("AutoAttack").child("Enable"), AutoAttackEnable);
    ReadTiers(root.child("OffLevel").child("Enable"), OffLevelEnable);
    const pugi::xml_node other = root.child("Other").child("Info");
    OffLevelPShopText = Int(other, "OffLevelPShopText");
    AutoAttackMaxTime = Int(other, "AutoAttackMaxTime");
    OfflevelMaxTime = Int(other, "OfflevelMaxTime");
    AutoBuff = Int(other, "AutoBuff");
    const pugi::xml_node delay = root.child("Delay").child("Info");
    PotionLifeDelay = Ms(delay, "PotionLifeDelay");
    PotionManaDelay = Ms(delay, "PotionManaDelay");
    AutoBuffDelay = Ms(delay, "AutoBuffDelay");
    AutoAttackDelay = Ms(delay, "AutoAttackDelay");
    const pugi::xml_node setting = root.child("Setting").child("Info");
    RatePotionLife = Int(setting, "RatePotionLife");
    RatePotionMana = Int(setting, "RatePotionMana");
    AutoAttackDecArrow = Int(setting, "AutoAttackDecArrow");
    OffLevelDecArrow = Int(setting, "OffLevelDecArrow");
    const pugi::xml_node pick = root.child("PickUpSystem");
    PickUpEnable = Flag(pick, "Enable");
    PickUpZen = Int(pick, "PickUpZen");
    PickUpExc = Int(pick, "PickUpExc");
    PickUpAncient = Int(pick, "PickUpAncient");
    PickUpSocket = Int(pick, "PickUpSocket");
    PickUpItems.clear();
    ForEachElementFrom(pick.child("Item"),
                       [&](const pugi::xml_node& n) { PickUpItems.insert(Int(n, "Cat") * 512 + Int(n, "Index")); });
}

void CCustomAttack::LoadPerMapAdjustments(const std::string& path)
{
    pugi::xml_document doc;
    if (!LoadFile(doc, path))
        return;
    ForEachElementFrom(doc.child("PerMapAdjustments").child("Map"), [&](const pugi::xml_node& n) {
        const int map = Int(n, "MapID");
        if (map < 0 || map >= OFFLEVEL_MAP_COUNT)
        {
            gLog.LogAdd("[OffLevel] MapsAdjustments: map %d is out of range, row skipped", map);
            return;
        }
        AutoAttackDisable[map] = static_cast<uint8_t>(Int(n, "AutoAttackDisable") == 1 ? 1 : 0);
        OffLevelDisable[map] = static_cast<uint8_t>(Int(n, "OffLevelDisable") == 1 ? 1 : 0);
    });
}

void CCustomAttack::LoadSkillList(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("File %s load fail. Error: %s", path.c_str(), result.description());
        return;
    }
    for (auto& list : AttackSkills)
        list.clear();
    ForEachElementFrom(doc.child("OffLevelling").child("Class"), [&](const pugi::xml_node& c) {
        const int cls = Int(c, "Index");
        if (cls < 0 || cls >= OFFLEVEL_CLASS_COUNT)
        {
            gLog.LogAdd("[OffLevel] SkillManager: class %d is out of range, row skipped", cls);
            return;
        }
        ForEachElementFrom(c.child("SkillList").child("Skill"),
                           [&](const pugi::xml_node& s) { AttackSkills[cls][Int(s, "Index")] = Int(s, "Type"); });
    });
}

int CCustomAttack::FindAttackSkill(const OBJECT_DATA& user) const
{
    const int cls = user.Class;
    if (cls < 0 || cls >= OFFLEVEL_CLASS_COUNT || user.Magic == nullptr)
        return -1;
    for (const auto& [listed, type] : AttackSkills[cls])
    {
        const int skill = listed == 58 ? 40 : listed == 395 ? 392 : listed;
        for (int i = 0; i < MAX_MAGIC; ++i)
        {
            if (user.Magic[i].IsMagic() && user.Magic[i].m_Skill == skill)
                return skill;
        }
    }
    return -1;
}

void CCustomAttack::AutoAttackCommand(OBJECT_DATA* user)
{
    if (user == nullptr)
        return;
    OBJECT_DATA& u = *user;
    if (u.AutoAttackOn != 0)
    {
        StopAutoAttack(user);
        return;
    }
    if (InSafeZone(u))
    {
        Text(u, 759);
        return;
    }
    if (u.MacroActive != 0)
    {
        Text(u, 760);
        return;
    }
    const int skill = FindAttackSkill(u);
    if (skill < 0)
        return;
    const uint32_t now = GetTickCount();
    u.AutoAttackSkill = skill;
    u.AutoAttackOn = 1;
    u.AutoAttackLastTick = now;
    u.AutoBuffLastTick = now + AutoBuffDelay;
    u.OffLevel = 0;
    u.OffLevelCountdown = 0;
    u.AutoAttackTicksLeft = AutoAttackMaxTime * kObjectTicksPerMinute;
    Text(u, 761);
    if (AutoAttackMaxTime > 0)
        WorldNoticeTextNumber(u.m_Index, 762, AutoAttackMaxTime);
    gObjViewportListProtocolCreate(&u);
}

void CCustomAttack::StopAutoAttack(OBJECT_DATA* user)
{
    if (user == nullptr)
        return;
    OBJECT_DATA& u = *user;
    if (u.AutoAttackOn != 0)
    {
        u.AutoAttackOn = 0;
        u.AutoAttackTicksLeft = 0;
        u.AutoAttackSkill = 0;
        u.AutoAttackLastTick = 0;
        Text(u, 763);
    }
    if (u.OffLevel == 1)
    {
        u.OffLevel = 2;
        u.OffLevelCountdown = 1;
    }
}

void CCustomAttack::OffLevelCommand(OBJECT_DATA* user)
{
    if (user == nullptr)
        return;
    OBJECT_DATA& u = *user;
    if (u.AutoAttackOn == 0)
    {
        Text(u, 765);
        return;
    }
    if (InSafeZone(u))
    {
        Text(u, 766);
        return;
    }
    if (OffLevelPShopText == 1)
    {
        const char* title = gLanguage.GetText(610);
        u.PersonalShopOpen = 1;
        std::memset(u.PersonalShopTitle, 0, sizeof(u.PersonalShopTitle));
        std::strncpy(u.PersonalShopTitle, title != nullptr ? title : "", sizeof(u.PersonalShopTitle) - 1);
    }
    GCAntiHackKickSend(u.m_Index);
    // The state comes first, as for an offline shop: the close keeps the character, and its end finds it offline.
    u.OffLevel = 1;
    u.OffLevelCountdown = 0;
    // Nobody is at the keyboard to end a talk: the offline character holds no NPC.
    ReleaseNpcTalk(u.m_Index);
    CloseOfflineConnection(u.m_Index);
    gObjViewportListProtocolCreate(&u);
}

void CCustomAttack::ReleaseOfflineCharacter(const char* account)
{
    if (account == nullptr || account[0] == '\0' || gObj == nullptr)
        return;
    const int end = ObjectTableCount();
    for (int i = ObjectFirstUserIndex(); i < end; ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (o.Connected != PLAYER_PLAYING || o.OffLevel == 0 ||
            std::strncmp(o.AccountID, account, sizeof(o.AccountID)) != 0)
            continue;
        gObjDel(i); // tells the login service the user closed
        o.OffLevel = 0;
    }
}
