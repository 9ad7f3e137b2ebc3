// The entry into zone 0 with a ticket and the portal moves into the following zones.
#include "world/events/instanced/imperial_guardian.h"

#include "common/log.h"
#include "world/economy/personal_store.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/objects/target_queries.h"
#include "world/objects/viewport.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/map_senders.h"
#include "world/objects/buff_operations.h"
#include "world/wire/client/party.h"

namespace
{
constexpr int kMinLevel = 150;
// The zone of another party, or a member who joined after the claim (text 348 is the arena's).
constexpr int kNotYourZoneText = 349;
constexpr int kNoPosition = -1;

enum EnterResult : uint8_t
{
    ENTER_OK = 0,
    ENTER_REFUSED = 1,
    ENTER_NO_TICKET = 2,
    ENTER_FULL = 3,
    ENTER_NO_PARTY = 5,
    ENTER_LOW_LEVEL = 6,
    ENTER_COUNTS_MISSING = 7,
    ENTER_LIMIT = 8,
};

// The papers are taken whole; the tickets with uses lose one use.
constexpr int kWeekdayPaper = ItemCode(14, 102);
constexpr int kWeekdayTicket = ItemCode(13, 126);
constexpr int kSundayPaper = ItemCode(14, 109);
constexpr int kSundayTicket = ItemCode(13, 127);

#pragma pack(push, 1)
struct EnterAnswer // C1 0C F7 02
{
    uint8_t c = 0xC1;
    uint8_t size = 0x0C;
    uint8_t head = 0xF7;
    uint8_t sub = 0x02;
    uint8_t result = 0;
    uint8_t day = 0;
    uint8_t zone = 0;
    uint8_t dayNumber = 0;
    uint32_t remain = 0;
};
static_assert(sizeof(EnterAnswer) == 12);
#pragma pack(pop)

void Notice(int index, int number)
{
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%.238s", gLanguage.GetText(number));
}

int FindTicket(int index, int paper, int ticket)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("error : %s %d", "ImperialGuardian.cpp", __LINE__);
        return -2;
    }
    const OBJECT_DATA& o = gObj[index];
    if ((o.m_IfState.use & 0x03) != 0)
        return -3;
    if (o.Type != OBJ_USER || o.Connected <= PLAYER_LOGGED || o.pInventory == nullptr)
        return -2;
    for (int position = INVENTORY_BAG_START; position < INVENTORY_POSITIONS; ++position)
        if (o.pInventory[position].m_Code == paper)
            return position;
    for (int position = INVENTORY_BAG_START; position < INVENTORY_POSITIONS; ++position)
        if (o.pInventory[position].m_Code == ticket && o.pInventory[position].m_Durability > 0.0f)
            return position;
    return -1;
}
} // namespace

int CImperialGuardian::FindWeekdayTicket(int index) const
{
    return FindTicket(index, kWeekdayPaper, kWeekdayTicket);
}

int CImperialGuardian::FindSundayTicket(int index) const
{
    return FindTicket(index, kSundayPaper, kSundayTicket);
}

void CImperialGuardian::SendEnterResult(int index, int result, int day, int zone, int dayNumber, uint32_t remain,
                                        bool always)
{
    if (!always && !(gObj[index].Connected == PLAYER_PLAYING && gObj[index].Type == OBJ_USER))
        return;
    EnterAnswer frame;
    frame.result = static_cast<uint8_t>(result);
    frame.day = static_cast<uint8_t>(day < 0 ? 0 : (day == 0 ? 7 : day));
    frame.zone = static_cast<uint8_t>(zone);
    frame.dayNumber = static_cast<uint8_t>(dayNumber);
    frame.remain = remain;
    ClientPacketSend(index, &frame, sizeof(frame));
}

void CImperialGuardian::CancelPortalMove(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected <= PLAYER_LOGGED)
        return;
    o.TX = o.X;
    o.TY = o.Y;
    gObjResetViewportLists(&o);
    GCTeleportSend(index, -1, o.MapNumber, o.X, o.Y, o.Dir);
    gObjViewportListProtocolCreate(&o);
    o.Teleport = 1;
}

void CImperialGuardian::RegisterPartyMembers(int zone, int index)
{
    const OBJECT_DATA& o = gObj[index];
    const PARTY_DATA* party = gParty.Get(o.PartyNumber);
    if (o.Connected < PLAYER_CONNECTED || party == nullptr || party->Count <= 0)
        return;
    for (int slot = 0; slot < std::min(party->Count, MAX_PARTY_MEMBERS); ++slot)
        zones_[zone].Members.push_back(party->Number[slot]);
}

void CImperialGuardian::TakeTicket(int index, int position)
{
    CItem& item = gObj[index].pInventory[position];
    if (item.m_Code == kWeekdayTicket || item.m_Code == kSundayTicket)
    {
        item.m_Durability -= 1.0f;
        if (item.m_Durability > 0.0f)
        {
            GCItemDurabilitySend(index, static_cast<uint8_t>(position), static_cast<uint8_t>(item.m_Durability));
            return;
        }
    }
    gObjInventoryDeleteItem(index, position);
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
}

void CImperialGuardian::CGEnterPortalRecv(int index, int zone)
{
    if (!gObjIndexInRange(index) || zone < 0 || zone >= IMPERIAL_GUARDIAN_ZONES)
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER)
        return;
    if (o.Level < kMinLevel)
        return SendEnterResult(index, ENTER_LOW_LEVEL, -1, 0, 0, 0, true);
    if (g_EventMapPointIntegration.LimitApplies(EVENT_MAP_IMPERIAL_GUARDIAN))
    {
        if (o.EnterCount.Loaded == 0)
        {
            g_EventMapPointIntegration.Get_EventMapEnterCount(index);
            SendEnterResult(index, ENTER_COUNTS_MISSING, -1, 0, 0, 0, true);
            gLog.LogAdd("[ImperialGuardian] EnterCountLimit Info NOT received ACC:%s, Name:%s", o.AccountID, o.Name);
            return;
        }
        const int limit = g_EventMapPointIntegration.ImperialGuardian.Limit;
        if (zone == 0 && o.EnterCount.ImperialGuardian >= limit)
        {
            SendEnterResult(index, ENTER_LIMIT, -1, 0, 0, 0, true);
            gLog.LogAdd("[ImperialGuardian] EnterCountLimit Over ACC:%s, Name:%s, Count:%d", o.AccountID, o.Name,
                        o.EnterCount.ImperialGuardian);
            return;
        }
    }
    if (o.PersonalShopOpen != 0)
        CPersonalStore::CloseShop(index);
    if (Enable == 0)
        return;
    const int today = Today();
    IMPERIAL_GUARDIAN_ZONE& z = zones_[zone];
    const uint32_t remain = static_cast<uint32_t>(z.TimeAttackLeft + z.LootLeft + z.StandByLeft);
    const PARTY_DATA* party = gParty.Get(o.PartyNumber);
    if (party == nullptr || party->Count < 1)
        return SendEnterResult(index, ENTER_NO_PARTY, -1, zone + 1, 0, remain, true);
    int ticket = kNoPosition;
    if (zone == 0)
    {
        ticket = today == 0 ? FindSundayTicket(index) : FindWeekdayTicket(index);
        // Only a ticket found lets a user in: a failed search (-2, -3: an open exchange) is no free entry.
        if (ticket < 0)
        {
            if (ticket != -1)
                gLog.LogAdd("[IMPERIALGUARDIAN] Enter refused, ticket search %d [AccountID]:%s [NAME]:%s", ticket,
                            o.AccountID, o.Name);
            return SendEnterResult(index, ENTER_NO_TICKET, -1, zone + 1, 0, remain, false);
        }
    }
    else
    {
        if (GetUserZone(index) != zone - 1)
            return;
        // The last zone of the day has no gate onward: the user stays in it rather than falling out of
        // every list.
        if (GetGateNumberFunc(zone, zones_[zone - 1].Day) == -1)
            return;
    }
    if (z.State != IG_STATE_NONE && z.State != IG_STATE_WAITPLAYER)
    {
        Notice(index, 346);
        if (zone == 0)
            return SendEnterResult(index, ENTER_REFUSED, -1, zone + 1, 0, remain, false);
        return CancelPortalMove(index);
    }
    if (zone == 0)
        for (int later = 1; later < IMPERIAL_GUARDIAN_ZONES; ++later)
            if (zones_[later].Party == o.PartyNumber)
            {
                Notice(index, 347);
                return SendEnterResult(index, ENTER_REFUSED, -1, zone + 1, 0, remain, false);
            }
    bool free = false;
    {
        std::lock_guard<std::mutex> lock(usersLock_);
        free = z.Party == -1 && z.Users.empty();
    }
    if (free)
    {
        if (zone > 0 && zones_[zone - 1].Cleared == 0)
        {
            Notice(index, 351);
            return CancelPortalMove(index);
        }
        z.Party = o.PartyNumber;
        z.Day = static_cast<int16_t>(zone == 0 ? today : zones_[zone - 1].Day);
        z.Level = party->MaxLevel != 0 ? gObjGetPartyMaxLevel(o.PartyNumber) : o.Level + o.mLevel;
        RegisterPartyMembers(zone, index);
        RegenMonsterFunc(zone, z.Day, z.Level, true);
        z.State = IG_STATE_WAITPLAYER;
    }
    else
    {
        if (z.Party != o.PartyNumber)
        {
            Notice(index, kNotYourZoneText);
            return SendEnterResult(index, ENTER_REFUSED, z.Day, zone + 1, 0, remain, false);
        }
        if (zone == 0 && std::find(z.Members.begin(), z.Members.end(), index) == z.Members.end())
        {
            Notice(index, kNotYourZoneText);
            return SendEnterResult(index, ENTER_REFUSED, z.Day, zone + 1, 0, remain, false);
        }
        if (CopyZoneUsers(zone).size() >= IMPERIAL_GUARDIAN_ZONE_USERS)
        {
            Notice(index, 350);
            return SendEnterResult(index, ENTER_FULL, z.Day, zone + 1, 0, remain, false);
        }
    }
    if (zone > 0)
        DelZoneUser(zone - 1, index);
    const int gate = GetGateNumberFunc(zone, z.Day);
    if (gate == -1)
        return;
    AddZoneUser(zone, index);
    SendEnterResult(index, ENTER_OK, z.Day, zone + 1, DayNumber, remain, false);
    gObjRemoveBuffEffect(&o, 3);
    gObjMoveGate(index, gate);
    if (zone == 0)
        TakeTicket(index, ticket);
    gLog.LogAdd("[IMPERIALGUARDIAN] Enter Zone User -> [AccountID]:%s [NAME]:%s [ZONE]:%d", o.AccountID, o.Name,
                zone + 1);
    std::size_t count = 0;
    {
        std::lock_guard<std::mutex> lock(usersLock_);
        count = z.Users.size();
    }
    gLog.LogAdd("[IMPERIALGUARDIAN] [%d ZONE USER COUNT] : %d", zone + 1, static_cast<int>(count));
}
