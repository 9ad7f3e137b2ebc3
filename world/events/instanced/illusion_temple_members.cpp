// The illusion temple's members: the temple level of a user, the member check of the entry, taking and leaving a
// user slot, the recount before the start and the team lookups.
#include "world/events/instanced/illusion_temple.h"

#include "common/log.h"
#include "world/data/moments.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/base/config_read.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/objects/inventory_pets.h"
#include "world/data/object_data.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/social/guild_class.h"
#include "world/wire/client/party.h"

#include <algorithm>

namespace
{
constexpr int kRingCodes[] = {ItemCode(13, 10),  ItemCode(13, 39),  ItemCode(13, 40),  ItemCode(13, 41),
                              ItemCode(13, 68),  ItemCode(13, 76),  ItemCode(13, 77),  ItemCode(13, 78),
                              ItemCode(13, 122), ItemCode(13, 163), ItemCode(13, 164), ItemCode(13, 165),
                              ItemCode(13, 166), ItemCode(13, 169), ItemCode(13, 170), ItemCode(13, 268)};
constexpr int kBarredRides[] = {ItemCode(13, 2), ItemCode(13, 3), ItemCode(13, 37)};

bool OnTempleOrMarket(int map)
{
    return map == 79 || (map >= ITR_FIRST_MAP && map < ITR_FIRST_MAP + ITR_TEMPLE_COUNT);
}
}

int CIllusionTempleEvent_Renewal::GetUserTempleLevel(const OBJECT_DATA& user)
{
    const int level = user.Level;
    const int total = level + user.mLevel;
    if (level < 180)
        return -1;
    if (level < 270)
        return 0;
    if (level < 400)
        return 1;
    if (total < 501)
        return 2;
    if (total < 651)
        return 3;
    if (total < 821)
        return 4;
    return -1;
}

bool CIllusionTempleEvent_Renewal::IsTransformRingItem(int code)
{
    return std::find(std::begin(kRingCodes), std::end(kRingCodes), code) != std::end(kRingCodes);
}

bool CIllusionTempleEvent_Renewal::IsForbiddenItem(int code)
{
    return code == 6666 || (code >= 6695 && code <= 6697) || code == 6724 || (code >= 6732 && code <= 6734) ||
           code == 6778 || (code >= 6819 && code <= 6822) || code == 6825 || code == 6826 || code == 6924;
}

bool CIllusionTempleEvent_Renewal::IsWearingTransformRing(const OBJECT_DATA& user)
{
    return IsTransformRingItem(gObjItemCodeAt(user, 10)) || IsTransformRingItem(gObjItemCodeAt(user, 11));
}

int CIllusionTempleEvent_Renewal::ITRPartyEnterCheck(int user, int& stoppedAt)
{
    stoppedAt = user;
    const OBJECT_DATA& u = gObj[user];
    const int level = GetUserTempleLevel(u);
    if (level == -1)
        return 5;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        const PARTY_DATA* party = gParty.IsParty(u.PartyNumber) ? gParty.Get(u.PartyNumber) : nullptr;
        if (party == nullptr)
            return 13;
        const int member = party->Number[slot];
        if (member <= 0 || !gObjIndexInRange(member))
            continue;
        stoppedAt = member;
        OBJECT_DATA& m = gObj[member];
        if (!OnTempleOrMarket(m.MapNumber))
            return 10;
        if (m.EnterCount.Loaded == 0)
        {
            g_EventMapPointIntegration.Get_EventMapEnterCount(member);
            return 23;
        }
        if (m.EnterCount.IllusionTemple >= g_EventMapPointIntegration.IllusionTemple.Limit)
            return 24;
        if (m.PartyNumber != u.PartyNumber)
            return 13;
        if (GetUserTempleLevel(m) != level)
            return 5;
        if (m.Connected == PLAYER_PLAYING && IsWearingTransformRing(m))
            return 7;
        if (m.m_IfState.use != 0 && m.m_IfState.type != 12)
            return 11;
        if (m.PkLevel > 3)
            return 12;
        if (m.Type == OBJ_USER && gObjIndexInRange(m.DuelPartner))
            return 15;
        if (m.lpUserData != nullptr && m.lpUserData->lpGuild != nullptr && m.lpUserData->lpGuild->WarState == 1)
            return 16;
        const int ridden = gObjRiddenItemCode(m);
        if (std::find(std::begin(kBarredRides), std::end(kBarredRides), ridden) != std::end(kBarredRides))
            return 17;
    }
    stoppedAt = user;
    return 0;
}

int CIllusionTempleEvent_Renewal::EnterUserToTemple(int templeLevel, int user)
{
    if (Enable == 0 || templeLevel < 0 || templeLevel >= ITR_TEMPLE_COUNT)
        return 0;
    CIllusionTempleProcess_Renewal& temple = temples_[templeLevel];
    const OBJECT_DATA& o = gObj[user];
    if (temple.EnterUser(user, o.PartyNumber) == 0)
    {
        gLog.LogAdd("[ ITR ] ITR index:(%d) EnterUser FAIL : (%s)(%s) class:%d", templeLevel, o.AccountID, o.Name,
                    o.Class);
        return 0;
    }
    gLog.LogAdd("[ ITR ] ITR Map index:(%d) EnterUser: (%s)(%s) class:%d", templeLevel, o.AccountID, o.Name, o.Class);
    temple.SendState(ITR_STATE_NONE, user);
    return 1;
}

int CIllusionTempleEvent_Renewal::ClearPartySlot(int party)
{
    for (CIllusionTempleProcess_Renewal& temple : temples_)
        for (ITR_PARTY_SLOT& slot : temple.Parties)
            if (slot.Party == party)
            {
                slot.Party = -1;
                return 0;
            }
    return 1;
}

int CIllusionTempleEvent_Renewal::FindPartyTemple(int party) const
{
    for (int k = 0; k < ITR_TEMPLE_COUNT; ++k)
        for (const ITR_PARTY_SLOT& slot : temples_[k].Parties)
            if (slot.Party == party)
                return k;
    return -1;
}

int CIllusionTempleEvent_Renewal::GetUserTeam(int map, int index) const
{
    const CIllusionTempleProcess_Renewal* temple = TempleOfMap(map);
    return temple != nullptr ? temple->GetUserTeam(index) : ITR_TEAM_NONE;
}

void CIllusionTempleEvent_Renewal::LeaveUser(int temple, int index)
{
    if (temple >= 0 && temple < ITR_TEMPLE_COUNT)
        temples_[temple].LeaveUser(index);
}

void CIllusionTempleEvent_Renewal::UserLeavesTemple(OBJECT_DATA& o)
{
    const int map = o.MapNumber;
    if (TempleOfMap(map) == nullptr)
        return;
    DropRelicsItem(map, o.m_Index);
    LeaveUser(map - ITR_FIRST_MAP, o.m_Index);
    if (RelicActionRunning(o))
        CancelRelicAction(o);
}

bool RelicActionRunning(const OBJECT_DATA& o)
{
    return o.ITR_RelicsTick != 0 || o.ITR_StoneClass > 0 || o.ITR_StoneState != 99 || o.m_bITR_GettingRelics != 0 ||
           o.m_bITR_RegisteringRelics != 0;
}

void CancelRelicAction(OBJECT_DATA& o)
{
    CancelRelicAction(o, o.MapNumber);
}

void CancelRelicAction(OBJECT_DATA& o, int map)
{
    g_IllusionTempleEvent.CancelUserStoneState(o.ITR_StoneClass, o.ITR_StoneState, map);
    o.ITR_RelicsTick = 0;
    o.m_bITR_GettingRelics = o.m_bITR_RegisteringRelics = 0;
    o.ITR_StoneClass = 0;
    o.ITR_StoneState = 99;
}

// ---- one temple's slots ----------------------------------------------------------------------------------------

int CIllusionTempleProcess_Renewal::SlotOf(int user) const
{
    if (!gObjIndexInRange(user))
        return -1;
    const int slot = gObj[user].IllusionTempleSlot;
    return slot >= 0 && slot < ITR_USER_SLOTS && Users[slot].User == user ? slot : -1;
}

void CIllusionTempleProcess_Renewal::InitUserSlot(int slot)
{
    if (slot >= 0 && slot < ITR_USER_SLOTS)
        Users[slot] = ITR_USER_SLOT{};
}

uint8_t CIllusionTempleProcess_Renewal::GetUserTeam(int user) const
{
    if (!gObjIndexInRange(user))
        return ITR_TEAM_NONE;
    const int slot = gObj[user].IllusionTempleSlot;
    if (slot < 0 || slot >= ITR_USER_SLOTS)
        return ITR_TEAM_NONE;
    return Users[slot].User == user || gObj[user].Connected > 2 ? Users[slot].Team : ITR_TEAM_NONE;
}

int CIllusionTempleProcess_Renewal::FindRelicsItemPos(int user) const
{
    for (int position = 0; position <= 236; ++position)
        if (gObjItemCodeAt(gObj[user], position) == ITR_RELICS_CODE)
            return position;
    return -1;
}

int CIllusionTempleProcess_Renewal::EnterUser(int user, int party)
{
    if (State != ITR_STATE_NONE || !gObjIndexInRange(user))
        return 0;
    OBJECT_DATA& o = gObj[user];
    if (o.IllusionTempleSlot != -1)
    {
        gLog.LogAdd("[ ITR ] Enter Error: IllusionTempleIndex Fail %d", o.IllusionTempleSlot);
        return 0;
    }
    if (const int position = FindRelicsItemPos(user); position >= 0)
    {
        gObjInventoryDeleteItem(user, position);
        GCInventoryItemDeleteSend(user, static_cast<uint8_t>(position), 0);
    }
    std::lock_guard guard(lock_.m);
    for (int i = 0; i < ITR_USER_SLOTS; ++i)
    {
        ITR_USER_SLOT& slot = Users[i];
        if (slot.User != -1)
            continue;
        slot.User = user;
        slot.Party = party;
        ++UserCount;
        o.IllusionTempleSlot = i;
        gLog.LogAdd("[ ITR ] NAME:[%s],G.Name:[%s] UserCnt:[%d], ITRIndex:[%d]", o.Name,
                    o.lpUserData != nullptr ? o.lpUserData->GuildName : "", UserCount, i);
        slot.Entered = 1;
        o.EventMapPoints = 0;
        if (party == Parties[0].Party)
        {
            slot.Team = ITR_TEAM_ALLIED;
            gLog.LogAdd("[ ITR ] ITR_TEAM_ALLIED [ 0 ] NAME :%s ", o.Name);
        }
        else if (party == Parties[1].Party)
        {
            slot.Team = ITR_TEAM_ILLUSION;
            gLog.LogAdd("[ ITR ] ITR_TEAM_ILLUSION [ 1 ] NAME :%s ", o.Name);
        }
        return 1;
    }
    return 0;
}

int CIllusionTempleProcess_Renewal::LeaveUser(int user)
{
    if (!gObjIndexInRange(user))
        return 0;
    OBJECT_DATA& o = gObj[user];
    const int slot = SlotOf(user);
    if (slot >= 0 && o.Connected == PLAYER_PLAYING)
    {
        EndUserSkills(user);
        {
            std::lock_guard guard(lock_.m);
            if (Users[slot].Team == ITR_TEAM_ALLIED)
                --AlliedMembers;
            else if (Users[slot].Team == ITR_TEAM_ILLUSION)
                --IllusionMembers;
            InitUserSlot(slot);
            o.IllusionTempleSlot = -1;
            o.ITR_StoneClass = 0;
            o.ITR_StoneState = 99;
            --UserCount;
        }
        gLog.LogAdd("[ ITR ] (%d) LeaveUser: (%s)(%s)", TempleNumber, o.AccountID, o.Name);
    }
    o.SkinClass = -1;
    gObjViewportListProtocolCreate(&o);
    o.ITR_RelicsTick = 0;
    o.m_bITR_GettingRelics = o.m_bITR_RegisteringRelics = 0;
    o.ITR_StoneClass = 0;
    o.ITR_StoneState = 99;
    o.IllusionTempleSlot = -1;
    return 1;
}

void CIllusionTempleProcess_Renewal::CountUsers()
{
    std::lock_guard guard(lock_.m);
    UserCount = 0;
    for (int i = 0; i < ITR_USER_SLOTS; ++i)
    {
        const int user = Users[i].User;
        if (user == -1)
            continue;
        if (!gObjIndexInRange(user) || gObj[user].Connected != PLAYER_PLAYING || gObj[user].MapNumber != Map())
        {
            InitUserSlot(i);
            if (gObjIndexInRange(user))
                gObj[user].IllusionTempleSlot = -1;
            continue;
        }
        ++UserCount;
    }
}

bool CIllusionTempleProcess_Renewal::CanStartITRBattle(int& allied, int& illusion)
{
    allied = illusion = 0;
    for (const ITR_USER_SLOT& slot : Users)
    {
        if (!gObjIndexInRange(slot.User) || gObj[slot.User].Connected != PLAYER_PLAYING || slot.Entered != 1)
            continue;
        if (slot.Team == ITR_TEAM_ALLIED)
            ++allied;
        else if (slot.Team == ITR_TEAM_ILLUSION)
            ++illusion;
    }
    const bool can = allied > 1 && illusion > 1;
    if (can)
        gLog.LogAdd("[ ITR ] MAP : %d [CanStartITRBattle] TRUE nAlliedCount:%d,nIllusionCount:%d ", Map(), allied,
                    illusion);
    else
        gLog.LogAdd("[ ITR ] MAP : %d[CanStartITRBattle] FALSE nAlliedCount:%d,nIllusionCount:%d ", Map(), allied,
                    illusion);
    return can;
}

void IllusionTempleOnLeaveMap(OBJECT_DATA& obj, int destination)
{
    if (destination == kLeavesTheWorld ||
        (rules::InRange(obj.MapNumber, 45, 50) && gConfigread.ServerType == SERVER_TYPE_NORMAL && destination == 79))
    {
        g_IllusionTempleEvent.UserLeavesTemple(obj);
    }
}

std::optional<DueBackClaim> IllusionTempleOnRespawnPlace(OBJECT_DATA& obj, int deathMap)
{
    if (!rules::InRange(deathMap, 45, 50))
        return std::nullopt;
    const int index = obj.m_Index;
    const int team = g_IllusionTempleEvent.GetUserTeam(deathMap, index);
    if (team == 0)
        gObjRespawnThroughGate(obj, deathMap + 103);
    else if (team == 1)
        gObjRespawnThroughGate(obj, deathMap + 109);
    else
        gObjRespawnInTown(obj, 79);
    g_IllusionTempleEvent.ClearUserOnDie(deathMap, index);
    // A stone he was taking or registering at would stay taken by nobody.
    if (RelicActionRunning(obj))
        CancelRelicAction(obj, deathMap);
    return DueBackClaim::Taken;
}
