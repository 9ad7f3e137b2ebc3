// The rewards of the imperial guardian: experience for clearing the last zone, event bags for bosses and the
// statue, secromicon pieces for weekday bosses, and the mission result messages.
#include "world/events/instanced/imperial_guardian.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/drops/event_item_bags.h"
#include "world/economy/cash_shop.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/base/settings/cash_shop_settings.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_create.h"
#include "world/data/experience.h"
#include "world/objects/inventory_operations.h"
#include "world/data/object_data.h"
#include "world/objects/object_queries.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"
#include "world/wire/client/combat_senders.h"
#include "world/objects/buff_operations.h"
#include "world/skills/master_level_system.h"
#include "world/wire/client/party.h"

#include <pugixml.hpp>

#include <algorithm>

namespace
{
constexpr int kNoExpBuffs[] = {31, 42};
constexpr uint8_t kResultCleared = 2;
constexpr uint8_t kResultFailed = 0;

struct BossReward
{
    int monsterClass;
    int bag;
    int piece; // -1: none
};
constexpr BossReward kBossRewards[] = {
    {504, 106, -1},
    {505, 108, -1},
    {506, 108, ItemCode(14, 108)},
    {507, 108, ItemCode(14, 107)},
    {508, 108, ItemCode(14, 103)},
    {509, 108, ItemCode(14, 104)},
    {510, 108, ItemCode(14, 105)},
    {511, 108, ItemCode(14, 106)},
    {526, 107, -1},
};

#pragma pack(push, 1)
struct MissionResult // C1 0C F7 06
{
    uint8_t c = 0xC1;
    uint8_t size = 0x0C;
    uint8_t head = 0xF7;
    uint8_t sub = 0x06;
    uint8_t result = 0;
    uint8_t zero[3] = {};
    uint32_t experience = 0;
};
static_assert(sizeof(MissionResult) == 12);
#pragma pack(pop)

void SendMissionResult(int index, uint8_t result, uint32_t experience)
{
    const OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || o.Type != OBJ_USER)
        return;
    MissionResult frame;
    frame.result = result;
    frame.experience = experience;
    ClientPacketSend(index, &frame, sizeof(frame));
}

void NoticeOfText(int index, uint8_t type, int number)
{
    NoticeSendToUser(index, type, 0, 0, 0, 0, 0, "%.238s", gLanguage.GetText(number));
}
} // namespace

void CImperialGuardianRewardExp::LoadScript(const std::string& path)
{
    loaded_ = 0;
    rows_.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.LogAdd("%s file load error (%s)", path.c_str(), result.description());
        return;
    }
    for (const pugi::xml_node& row : event_xml::Rows(doc.child("ImperialGuardian"), "Range"))
        rows_.push_back({event_xml::Int(row, "PlayerMinLevel"), event_xml::Int(row, "PlayerMaxLevel"),
                         event_xml::Int(row, "ExpReward")});
    gLog.LogAdd("%s file load", path.c_str());
    loaded_ = 1;
}

int CImperialGuardianRewardExp::GetRewardExp(int index) const
{
    if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER)
    {
        gLog.LogAdd("error : %s %d", "ImperialGuardianRewardExp.cpp", __LINE__);
        return 0;
    }
    const int level = gObj[index].Level + gObj[index].mLevel;
    for (const IMPERIAL_GUARDIAN_EXP_RANGE& row : rows_)
        if (row.PlayerMinLevel <= level && level <= row.PlayerMaxLevel)
            return row.ExpReward;
    return 0;
}

void CImperialGuardian::GiveMissionReward(int zone)
{
    for (int index : CopyZoneUsers(zone, true))
    {
        OBJECT_DATA& o = gObj[index];
        int64_t experience = rewardExp_.GetRewardExp(index);
        if (zone == 3)
            experience *= 2;
        if (std::any_of(std::begin(kNoExpBuffs), std::end(kNoExpBuffs),
                        [&](int buff) { return gObjHasBuffEffect(&o, buff); }))
            experience = 0;
        AddRewardExp(index, experience);
        gLog.LogAdd("[IMPERIALGUARDIAN] [ACCOUNTID]:%s, [NAME]:%s, [Reward Exp] : %d", o.AccountID, o.Name,
                    static_cast<int>(experience));
        if (!gObjIsMasterLevel(o))
            GCKillExpSend(index, -1, static_cast<uint32_t>(experience), 0, 0);
        SendMissionResult(index, kResultCleared, static_cast<uint32_t>(experience));
        g_CashShop.AddEventCoinReward(index, COIN_EVENT_IMPERIAL_GUARDIAN);
        NoticeOfText(index, 0, 352);
    }
}

void CImperialGuardian::AddRewardExp(int index, int64_t experience)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Type == OBJ_USER && gObjIsMasterLevel(o))
    {
        o.mlExperience += experience;
        gMasterLevelSystem.AddMasterExp(&o, experience, -1);
        return;
    }
    gLog.LogAdd("[Imperial Guardian] Experience : [%s][%s](%d) Experience: %d + %d", o.AccountID, o.Name, o.Level,
                static_cast<int>(o.Experience), static_cast<int>(experience));
    gObjGivePetItemExperience(index, experience > 0 ? static_cast<uint64_t>(experience) : 0);
    if (o.Level >= MAX_CHARACTER_LEVEL)
    {
        NoticeOfText(index, 1, 45);
        return;
    }
    gObjAddRewardExperience(o, static_cast<uint64_t>(std::max<int64_t>(0, experience)));
}

void CImperialGuardian::OnBossKilled(OBJECT_DATA* killer, OBJECT_DATA* monster)
{
    if (killer == nullptr || monster == nullptr || killer->Type != OBJ_USER)
        return;
    const int zone = GetUserZone(killer->m_Index);
    if (zone < 0)
        return;
    const auto reward = std::find_if(std::begin(kBossRewards), std::end(kBossRewards),
                                     [&](const BossReward& r) { return r.monsterClass == monster->Class; });
    if (reward == std::end(kBossRewards))
        return;
    const char* format = monster->Class == 526
                             ? "[IMPERIALGUARDIAN] Broken Statue => %s [ZONE]:%d [AccountID]:%s [Name]:%s"
                             : "[IMPERIALGUARDIAN] Kill the boss monster => %s [ZONE]:%d [AccountID]:%s [Name]:%s";
    gLog.LogAdd(format, monster->Name, zone + 1, killer->AccountID, killer->Name);
    g_EventItemsBagManager.DropItemsAround2x2(reward->bag, killer->m_Index);
    if (zones_[zone].Day == 0 || reward->piece < 0)
        return;
    int width = 0;
    int height = 0;
    ItemArea(reward->piece, width, height);
    if (width == 0 || height == 0)
        return;
    const PARTY_DATA* party = gParty.Get(killer->PartyNumber);
    if (party == nullptr)
        return;
    for (int32_t member : party->Number)
    {
        if (!gObjIndexInRange(member) || gObjCalDistance(killer, &gObj[member]) >= 10)
            continue;
        const OBJECT_DATA& m = gObj[member];
        ItemCreate(member, m.MapNumber, static_cast<uint8_t>(m.X), static_cast<uint8_t>(m.Y), reward->piece, 0, 0, 0,
                   0, 0, static_cast<int16_t>(killer->m_Index), 0, 0, 0, nullptr, 0);
        gLog.LogAdd("[IMPERIALGUARDIAN] Drop Item : (%d)(%d/%d) Item:(%s)%d Level:%d op1:%d op2:%d op3:%d",
                    m.MapNumber.Value(), m.X.Value(), m.Y.Value(), ItemAttribute[reward->piece].Name, reward->piece, 0,
                    0, 0, 0);
    }
}

void CImperialGuardian::SendMissionFail(int zone)
{
    for (int index : CopyZoneUsers(zone, true))
    {
        SendMissionResult(index, kResultFailed, 0);
        NoticeOfText(index, 0, 353);
    }
}

void CImperialGuardian::SendUserMissionFail(int index)
{
    if (!gObjIndexInRange(index))
        return;
    SendMissionResult(index, kResultFailed, 0);
    NoticeOfText(index, 0, 354);
}

std::optional<DueBackClaim> ImperialGuardianOnRespawnPlace(OBJECT_DATA& obj, int deathMap)
{
    if (deathMap < 69 || deathMap > 72)
        return std::nullopt;
    gObjRespawnThroughGate(obj, 22);
    g_ImperialGuardian.SendUserMissionFail(obj.m_Index);
    obj.EventMapPoints = 0;
    return DueBackClaim::Taken;
}
