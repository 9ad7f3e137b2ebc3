// The illusion temple's stones and relics: the cursed stone that yields the relics item, the ten occupied stones
// at which a carrier registers it, their creation and renewal at each round break, and the relic actions.
#include "world/events/instanced/illusion_temple.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/base/client_engine.h"
#include "platform/crt_random.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/objects/inventory_pets.h"
#include "world/objects/scheduled_event.h"
#include "world/wire/item_create.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_death.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/wire/client/life_mana_senders.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kCursedStone = 658;
constexpr int kFirstOccupied = 659;
constexpr int kLastOccupied = 668;

#pragma pack(push, 1)
struct RelicsAnswerMsg // C1 0C BF 6A
{
    uint8_t head[4];
    uint8_t result;
    uint8_t stoneHigh;
    uint8_t stoneLow;
    uint8_t reserved;
    uint16_t stoneClass;
    uint8_t act;
    uint8_t reserved2;
};
static_assert(sizeof(RelicsAnswerMsg) == 12);

struct CarrierMsg // C1 12 BF 61
{
    uint8_t head[4];
    uint16_t index;
    char name[10];
    uint8_t act;
    uint8_t reserved;
};
static_assert(sizeof(CarrierMsg) == 18);

struct StoneMsg // C1 10 BF 6C
{
    uint8_t head[4];
    uint8_t tag;
    uint8_t reserved;
    uint16_t stoneClass;
    uint8_t state;
    uint8_t reserved2[3];
    int32_t index;
};
static_assert(sizeof(StoneMsg) == 16);
#pragma pack(pop)

bool IsOccupiedClass(int stoneClass)
{
    return stoneClass >= kFirstOccupied && stoneClass <= kLastOccupied;
}

void SendItemRemoved(int user, int position)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0x28, static_cast<uint8_t>(position), 0};
    ClientPacketSend(user, frame, sizeof(frame));
}

bool HoldsRelicsAt(int user, int position)
{
    return position > 0 && gObjItemCodeAt(gObj[user], position) == ITR_RELICS_CODE;
}
}

void CIllusionTempleProcess_Renewal::ResetStoneRecords()
{
    auto clear = [](ITR_STONE& stone) {
        stone.Index = -1;
        stone.NpcClass = -1;
        stone.ArrayNumber = -1;
        stone.Tag = 255;
    };
    clear(CursedStone);
    for (ITR_STONE& stone : OccupiedStones)
        clear(stone);
}

void CIllusionTempleEvent_Renewal::ResetAllStoneRecords()
{
    for (CIllusionTempleProcess_Renewal& temple : temples_)
        temple.ResetStoneRecords();
}

bool CIllusionTempleProcess_Renewal::UserInReach(int stone, int user) const
{
    return std::abs(gObj[user].X - gObj[stone].X) <= 3 && std::abs(gObj[user].Y - gObj[stone].Y) <= 3;
}

void CIllusionTempleProcess_Renewal::SendRelicsError(int stone, int user, uint8_t result, uint8_t act)
{
    if (!gObjIndexInRange(stone))
    {
        gLog.LogAdd("[ ITR ] SendRelicsError without a stone: user %d, result %d, act %d", user, result, act);
        return;
    }
    const RelicsAnswerMsg frame{{0xC1, sizeof(RelicsAnswerMsg), 0xBF, 0x6A},
                                result,
                                static_cast<uint8_t>(stone >> 8),
                                static_cast<uint8_t>(stone & 0xFF),
                                0,
                                static_cast<uint16_t>(gObj[stone].Class),
                                act,
                                0};
    ClientPacketSend(user, &frame, sizeof(frame));
}

void CIllusionTempleProcess_Renewal::SendRelicsUserInfo(int user, uint8_t act)
{
    if (!gObjIndexInRange(user))
        return;
    CarrierMsg frame{{0xC1, sizeof(CarrierMsg), 0xBF, 0x61}, static_cast<uint16_t>(user), {}, act, 0};
    std::memcpy(frame.name, gObj[user].Name, sizeof(frame.name));
    for (const ITR_USER_SLOT& slot : Users)
        if (gObjIndexInRange(slot.User) && gObj[slot.User].Connected > 2)
            ClientPacketSend(slot.User, &frame, sizeof(frame));
    gLog.LogAdd("[ ITR ][SendRelicsUserInfo] NAME:%s, ACT:%d", gObj[user].Name, act);
}

void CIllusionTempleProcess_Renewal::Send_ITR_StoneInfo(int stoneClass, uint8_t state, int stoneIndex, uint8_t tag)
{
    const StoneMsg frame{{0xC1, sizeof(StoneMsg), 0xBF, 0x6C}, tag,     0, static_cast<uint16_t>(stoneClass),
                         state,                                 {0, 0, 0}, stoneIndex};
    for (const ITR_USER_SLOT& slot : Users)
    {
        if (!gObjIndexInRange(slot.User) || gObj[slot.User].MapNumber < 45 || gObj[slot.User].MapNumber > 50)
            continue;
        ClientPacketSend(slot.User, &frame, sizeof(frame));
        gLog.LogAdd("[ ITR ][Send_ITR_StoneInfo] userindex:%d, npcType:%d, npcstate:%d ,npcindex:%d,MAPTAG:%d",
                    slot.User, stoneClass, state, stoneIndex, tag);
    }
}

void CIllusionTempleProcess_Renewal::ResetUserFlag_DoingRelicsThing(int user)
{
    if (!gObjIndexInRange(user))
        return;
    OBJECT_DATA& o = gObj[user];
    gLog.LogAdd("[ ITR ][ResetUserFlag_DoingRelicsThing] NAME:%s, StoneState:%d, NPCTYPE:%d, GettingRelics:%d, "
                "RegisteringRelics:%d",
                o.Name, o.ITR_StoneState, o.ITR_StoneClass, o.m_bITR_GettingRelics, o.m_bITR_RegisteringRelics);
    o.ITR_StoneState = 99;
    o.ITR_RelicsTick = 0;
    o.m_bITR_GettingRelics = o.m_bITR_RegisteringRelics = 0;
    o.ITR_StoneClass = 0;
}

void CIllusionTempleProcess_Renewal::SetRelicsInventoryPos(int user, int position)
{
    if (const int slot = SlotOf(user); slot >= 0)
        Users[slot].RelicsPosition = position;
}

void CIllusionTempleEvent_Renewal::SetRelicsInventoryPos(int map, int index, int position)
{
    if (CIllusionTempleProcess_Renewal* temple = TempleOfMap(map))
        temple->SetRelicsInventoryPos(index, position);
}

bool CIllusionTempleEvent_Renewal::CheckRelicsHolder(int index) const
{
    if (!gObjIndexInRange(index))
        return false;
    const CIllusionTempleProcess_Renewal* temple = TempleOfMap(gObj[index].MapNumber);
    if (temple == nullptr || temple->State != ITR_STATE_PLAYING)
        return false;
    const int slot = temple->SlotOf(index);
    return slot >= 0 && temple->Users[slot].RelicsPosition >= 1;
}

std::optional<MoveRefusal> IllusionTempleMayWarpAway(OBJECT_DATA& obj)
{
    if (obj.MapNumber >= 45 && obj.MapNumber <= 50 && g_IllusionTempleEvent.CheckRelicsHolder(obj.m_Index))
        return MoveRefusal{};
    return std::nullopt;
}

void IllusionTempleOnGroundItemVanishes(int map, const CMapItem& item, uint32_t now)
{
    constexpr int kRelicsItem = ItemCode(14, 223);
    // Map 50 has no temple record: only maps 45-49 hold one.
    const int temple = map - ITR_FIRST_MAP;
    if (item.m_Code == kRelicsItem && temple >= 0 && temple < ITR_TEMPLE_COUNT)
        g_IllusionTempleEvent.Temple(temple).RelicsVanishTick = now + 5000;
}

void CIllusionTempleEvent_Renewal::DropRelicsItem(int map, int index)
{
    if (CIllusionTempleProcess_Renewal* temple = TempleOfMap(map))
        temple->DropRelicsItem(index);
}

void CIllusionTempleEvent_Renewal::CancelUserStoneState(int stoneClass, uint8_t stoneState, int map)
{
    CIllusionTempleProcess_Renewal* temple = TempleOfMap(map);
    if (temple != nullptr && temple->State == ITR_STATE_PLAYING)
        temple->CancleStoneState(stoneClass, stoneState);
}

void CIllusionTempleEvent_Renewal::RelicsAction(int stone, int user, int map, uint8_t phase, uint8_t action,
                                                int stoneClass)
{
    CIllusionTempleProcess_Renewal* temple = TempleOfMap(map);
    if (temple == nullptr)
        return;
    if (phase == 0 && action == 0)
        temple->Check_GetRelics(stone, user, stoneClass);
    else if (phase == 0 && action == 1)
        temple->Check_RegisterRelics(stone, user);
    else if (phase == 1 && action == 0)
        temple->GetRelics(stone, user, stoneClass);
    else if (phase == 1 && action == 1)
        temple->RegisterRelics(stone, user);
}

// ---- the relic actions ---------------------------------------------------------------------------------------

void CIllusionTempleProcess_Renewal::Check_GetRelics(int stone, int user, int /*stoneClass*/)
{
    const int slot = SlotOf(user);
    if (slot < 0 || !gObjIndexInRange(stone))
        return;
    OBJECT_DATA& npc = gObj[stone];
    OBJECT_DATA& o = gObj[user];
    if (npc.STATE == 0 || npc.ITR_StoneNumber == -1 || !UserInReach(stone, user))
        return;
    if (o.m_bITR_GettingRelics == 1)
    {
        gLog.LogAdd("[ ITR ][Check_GetRelics]NAME:%s,m_bITR_GettingRelics%d", o.Name, o.m_bITR_GettingRelics);
        return;
    }
    if (o.ITR_StoneState != 99)
    {
        gLog.LogAdd("[ ITR ][Check_GetRelics]NAME:%s,byStoneState%d", o.Name, o.ITR_StoneState);
        return;
    }
    if (o.ITR_RelicsTick != 0)
    {
        SendRelicsError(stone, user, 1, 255);
        o.ITR_RelicsTick = 0;
        return;
    }
    const uint8_t team = Users[slot].Team;
    auto startTake = [&](ITR_STONE& record) {
        record.State = static_cast<uint8_t>(team + 10);
        o.ITR_StoneState = static_cast<uint8_t>(team + 10);
        o.m_bITR_GettingRelics = 1;
        o.ITR_RelicsTick = GetTickCount() + 10000;
        o.ITR_StoneClass = static_cast<int16_t>(npc.Class);
        Send_ITR_StoneInfo(npc.Class, record.State, stone, record.Tag);
        SendRelicsError(stone, user, 0, 1);
        gLog.LogAdd("[ ITR ][Check_GetRelics] (%s) starts taking relics from %d (class %d)", o.Name, stone,
                    npc.Class);
    };
    if (IsOccupiedClass(npc.Class))
    {
        for (ITR_STONE& record : OccupiedStones)
        {
            if (record.Index != stone)
                continue;
            if (record.State >= 2)
                return SendRelicsError(stone, user, 6, 255);
            if (record.State == team)
                return SendRelicsError(stone, user, 5, 255);
            return startTake(record);
        }
        return;
    }
    if (npc.Class == kCursedStone)
    {
        if (CursedStone.State == 0)
            return startTake(CursedStone);
        SendRelicsError(stone, user, 3, 255);
        o.ITR_RelicsTick = 0;
        return;
    }
    SendRelicsError(stone, user, 4, 255);
    o.ITR_RelicsTick = 0;
}

void CIllusionTempleProcess_Renewal::GetRelics(int stone, int user, int stoneClass)
{
    const int slot = SlotOf(user);
    if (slot < 0)
        return;
    OBJECT_DATA& o = gObj[user];
    auto fail = [&](const char* line, int answer) {
        gLog.LogAdd("%s", line);
        if (answer >= 0)
            SendRelicsError(stone, user, static_cast<uint8_t>(answer), 255);
        ResetUserFlag_DoingRelicsThing(user);
    };
    if (o.ITR_StoneClass < 0)
    {
        o.ITR_StoneClass = 0;
        return fail("[ITR ][GetRelics] ERROR CASE 1", -1);
    }
    if (o.m_bITR_GettingRelics == 0)
        return fail("[ITR ][GetRelics] ERROR CASE 2", -1);
    if (!gObjIndexInRange(stone) || gObj[stone].STATE == 0 || gObj[stone].ITR_StoneNumber == -1)
        return fail("[ITR ][GetRelics] ERROR CASE 3", -1);
    if (!UserInReach(stone, user))
        return fail("[ITR ][GetRelics] ERROR CASE 4", -1);
    if (static_cast<int32_t>(GetTickCount() - o.ITR_RelicsTick) < 0)
        return fail("[ITR ][GetRelics] ERROR CASE 5", 7);
    OBJECT_DATA& npc = gObj[stone];
    const uint8_t team = Users[slot].Team;
    if (stoneClass == kCursedStone)
    {
        if (o.ITR_StoneClass != kCursedStone)
            return fail("[ITR ][GetRelics] ERROR CASE 9", 8);
        if (CursedStone.State != team + 10 || CursedStone.State != o.ITR_StoneState)
            return fail("[ITR ][GetRelics] ERROR CASE 6", 11);
        CursedStone.State = 255;
        o.m_bITR_GettingRelics = 0;
        SendRelicsError(stone, user, 0, 2);
        Send_ITR_StoneInfo(npc.Class, CursedStone.State, stone, CursedStone.Tag);
        npc.ITR_StoneNumber = -1;
        npc.Life = 0;
        gObjLifeCheck(&npc, &o, 0, 0, 0, 0, 0, 0, 0);
    }
    else if (IsOccupiedClass(stoneClass))
    {
        if (stoneClass != o.ITR_StoneClass)
            return fail("[ITR ][GetRelics] ERROR CASE 9", 8);
        ITR_STONE* taken = nullptr;
        for (ITR_STONE& record : OccupiedStones)
        {
            if (record.NpcClass != stoneClass)
                continue;
            if (record.State != 10 && record.State != 11)
                return fail("[ITR ][GetRelics] ERROR CASE 8", 10);
            if (record.State == team + 10)
            {
                taken = &record;
                break;
            }
        }
        if (taken == nullptr)
            return ResetUserFlag_DoingRelicsThing(user);
        taken->State = 254;
        o.ITR_RelicsTick = 0;
        o.m_bITR_GettingRelics = 0;
        SendRelicsError(stone, user, 0, 2);
        Send_ITR_StoneInfo(npc.Class, taken->State, stone, taken->Tag);
        ++Users[slot].Invalidations;
    }
    else
    {
        return fail("[ITR ][GetRelics] ERROR CASE 9", 8);
    }
    const ITEM_ATTRIBUTE& attribute = ItemAttribute[ITR_RELICS_CODE];
    const int code = attribute.Width >= 1 && attribute.Height >= 1 ? ITR_RELICS_CODE : -1;
    ItemCreate(user, static_cast<uint16_t>(o.MapNumber), static_cast<uint8_t>(npc.X), static_cast<uint8_t>(npc.Y), code,
               0, 0, 0, 0, 0, static_cast<int16_t>(user), 0, 0, 0, nullptr, 0);
    gLog.LogAdd("[ ITR ] (%d) [%s][%s] Click To Status (X:%d, Y:%d)", TempleNumber + 1, o.AccountID, o.Name,
                npc.X.Value(), npc.Y.Value());
    ResetUserFlag_DoingRelicsThing(user);
}

void CIllusionTempleProcess_Renewal::Check_RegisterRelics(int stone, int user)
{
    const int slot = SlotOf(user);
    if (slot < 0)
        return;
    if (!gObjIndexInRange(stone))
    {
        gLog.LogAddWarning("[ITR] Error (%s) - lpNpc or lpObj == NULL",
                           "CIllusionTempleProcess_Renewal::Check_RegisterRelics");
        return;
    }
    OBJECT_DATA& npc = gObj[stone];
    OBJECT_DATA& o = gObj[user];
    if (!UserInReach(stone, user))
    {
        gLog.LogAdd("[ITR] Error (%s) - abs > 3 (%d/%d) (%d/%d)",
                    "CIllusionTempleProcess_Renewal::Check_RegisterRelics", o.X.Value(), o.Y.Value(), npc.X.Value(),
                    npc.Y.Value());
        return;
    }
    if (o.m_bITR_RegisteringRelics == 1)
    {
        gLog.LogAdd("[ITR] Error (%s) lpObj->m_bITR_RegisteringRelics == true",
                    "CIllusionTempleProcess_Renewal::Check_RegisterRelics");
        return;
    }
    if (o.ITR_StoneState != 99 || o.ITR_StoneClass != 0)
        return;
    if (!HoldsRelicsAt(user, Users[slot].RelicsPosition))
        return SendRelicsError(stone, user, 12, 255);
    if (!IsOccupiedClass(npc.Class))
        return SendRelicsError(stone, user, 13, 255);
    for (ITR_STONE& record : OccupiedStones)
    {
        if (record.NpcClass != npc.Class)
            continue;
        if (record.State != 255)
            return SendRelicsError(stone, user, 15, 255);
        if (o.ITR_RelicsTick != 0)
            return SendRelicsError(stone, user, 16, 255);
        const uint8_t team = Users[slot].Team;
        record.State = static_cast<uint8_t>(team + 100);
        o.ITR_StoneState = static_cast<uint8_t>(team + 100);
        o.ITR_StoneClass = static_cast<int16_t>(npc.Class);
        o.m_bITR_RegisteringRelics = 1;
        o.ITR_RelicsTick = GetTickCount() + 10000;
        SendRelicsError(stone, user, 0, 3);
        Send_ITR_StoneInfo(npc.Class, record.State, stone, record.Tag);
        gLog.LogAdd("[ ITR ][Check_RegisterRelics] (%s) starts registering relics at %d (class %d)", o.Name, stone,
                    npc.Class);
        return;
    }
}

void CIllusionTempleProcess_Renewal::RegisterRelics(int stone, int user)
{
    const int slot = SlotOf(user);
    if (slot < 0)
        return;
    if (!gObjIndexInRange(stone) || gObj[stone].STATE == 0 || gObj[stone].ITR_StoneNumber == -1 ||
        !UserInReach(stone, user))
        return ResetUserFlag_DoingRelicsThing(user);
    OBJECT_DATA& npc = gObj[stone];
    OBJECT_DATA& o = gObj[user];
    ITR_USER_SLOT& s = Users[slot];
    if (!HoldsRelicsAt(user, s.RelicsPosition))
    {
        ResetUserFlag_DoingRelicsThing(user);
        return SendRelicsError(stone, user, 17, 255);
    }
    if (o.ITR_StoneState == 99 || o.m_bITR_RegisteringRelics == 0 || o.ITR_StoneClass < 0)
        return ResetUserFlag_DoingRelicsThing(user);
    if (static_cast<int32_t>(GetTickCount() - o.ITR_RelicsTick) < 0)
    {
        SendRelicsError(stone, user, 18, 255);
        return ResetUserFlag_DoingRelicsThing(user);
    }
    if (!IsOccupiedClass(o.ITR_StoneClass))
    {
        SendRelicsError(stone, user, 20, 255);
        return ResetUserFlag_DoingRelicsThing(user);
    }
    for (ITR_STONE& record : OccupiedStones)
    {
        if (record.NpcClass != npc.Class || record.State != s.Team + 100)
            continue;
        record.State = s.Team;
        ++s.Occupations;
        SendRelicsError(stone, user, 0, 4);
        Send_ITR_StoneInfo(npc.Class, record.State, stone, record.Tag);
        o.m_bITR_RegisteringRelics = 0;
        SendRelicsUserInfo(user, 1);
        gLog.LogAdd("[ ITR ][RegisterRelics] (%d) (%s)(%s) to Delete Relics Item [Serial:%u]", TempleNumber + 1,
                    o.AccountID, o.Name, static_cast<uint32_t>(o.pInventory[s.RelicsPosition].m_Serial));
        gObjInventoryDeleteItem(user, s.RelicsPosition);
        SendItemRemoved(user, s.RelicsPosition);
        s.RelicsPosition = -1;
        if (o.Type == OBJ_USER && o.Level >= 400 && o.ChangeUp >= 2)
        {
            const int32_t points = g_EventMapPointIntegration.IllusionTempleStatueKillPoint;
            o.EventMapPoints += points;
            gLog.LogAdd("[EventMap_INTGRTN][IT_R][StatueKill] ACC:%s, NAME:%s, AllPnt:%d, AddPnt:%d", o.AccountID,
                        o.Name, o.EventMapPoints, points);
        }
        break;
    }
    SetState(ITR_STATE_ROUNDBREAK);
    ResetUserFlag_DoingRelicsThing(user);
}

void CIllusionTempleProcess_Renewal::CancleStoneState(int stoneClass, uint8_t stoneState)
{
    if (stoneClass == kCursedStone)
    {
        CursedStone.State = 0;
        Send_ITR_StoneInfo(stoneClass, CursedStone.State, CursedStone.Index, CursedStone.Tag);
        return;
    }
    if (IsOccupiedClass(stoneClass))
    {
        for (ITR_STONE& record : OccupiedStones)
        {
            if (record.NpcClass != stoneClass)
                continue;
            if (stoneState == 10 || stoneState == 11)
                // A take starts only on a stone the other team holds: it goes back to that team.
                record.State = static_cast<uint8_t>(1 - (stoneState - 10));
            else
            {
                record.State = 255;
                gLog.LogAdd("[ ITR ][CancleStoneState] class:%d, state:%d", stoneClass, stoneState);
            }
            Send_ITR_StoneInfo(stoneClass, record.State, record.Index, record.Tag);
            return;
        }
    }
    Send_ITR_StoneInfo(stoneClass, 99, -1, 255);
}

void CIllusionTempleProcess_Renewal::DropRelicsItem(int user)
{
    const int slot = SlotOf(user);
    if (slot < 0)
        return;
    ITR_USER_SLOT& s = Users[slot];
    const int position = s.RelicsPosition;
    if (position == -1 || !HoldsRelicsAt(user, position))
        return;
    OBJECT_DATA& o = gObj[user];
    SendRelicsUserInfo(user, 1);
    int x = o.X;
    int y = o.Y;
    if ((MapC[o.MapNumber].GetCellAttribute(x, y) & MAP_ATTR_BLOCKED) != 0)
    {
        x = 168;
        y = 85;
    }
    const CItem item = o.pInventory[position];
    const bool placed =
        MapC[o.MapNumber].PlaceCarriedItem(item.m_Code, item.m_Level, item.m_Durability, x, y, item.m_SkillFlag,
                                           item.m_LuckFlag, item.m_OptionLevel, item.m_Excellent, item.m_SetOption,
                                           user, item.m_Serial, item.m_Socket, item.m_Harmony, 0, item.m_Option380,
                                           item.m_PetLevel, item.m_PetExp) != 0;
    if (placed)
    {
        gLog.LogAdd("[ ITR ] (%d) (%s)(%s) to Drop Relics Item [Serial:%lld]", TempleNumber + 1, o.AccountID, o.Name,
                    static_cast<long long>(item.m_Serial));
        gObjInventoryDeleteItem(user, position);
    }
    s.RelicsPosition = -1;
    const uint8_t frame[5] = {0xC1, 0x05, 0x23, static_cast<uint8_t>(placed ? 1 : 0), static_cast<uint8_t>(position)};
    ClientPacketSend(user, frame, sizeof(frame));
}

void CIllusionTempleProcess_Renewal::DeleteRelicsAt(int slot, const char* what)
{
    ITR_USER_SLOT& s = Users[slot];
    if (!gObjIndexInRange(s.User) || !HoldsRelicsAt(s.User, s.RelicsPosition))
        return;
    OBJECT_DATA& o = gObj[s.User];
    if (what != nullptr)
    {
        SendRelicsUserInfo(s.User, 1);
        gLog.LogAdd("[ ITR ] (%d) (%s)(%s) to Delete All Relics Item [Serial:%u]", TempleNumber + 1, o.AccountID,
                    o.Name, static_cast<uint32_t>(o.pInventory[s.RelicsPosition].m_Serial));
    }
    gObjInventoryDeleteItem(s.User, s.RelicsPosition);
    SendItemRemoved(s.User, s.RelicsPosition);
    s.RelicsPosition = -1;
}

void CIllusionTempleProcess_Renewal::DeleteAllRelicsItems()
{
    for (int i = 0; i < ITR_USER_SLOTS; ++i)
        DeleteRelicsAt(i, "all");
}

// ---- the stones ----------------------------------------------------------------------------------------------

void CIllusionTempleProcess_Renewal::CreateStones()
{
    int occupied = 0;
    for (int i = 0; i < StoneNpcCount; ++i)
    {
        const ITR_NPC_POS& npc = StoneNpcs[i];
        const int index = PutUpEventObject({npc.MapNumber, npc.X, npc.Y, npc.X, npc.Y, npc.Dir, npc.NpcClass});
        if (index <= 0)
            continue;
        gObj[index].ITR_StoneNumber = static_cast<int16_t>(i);
        if (npc.NpcClass == kCursedStone)
        {
            CursedStone = {index, static_cast<int16_t>(npc.NpcClass), 0, 0, npc.Tag};
            gLog.LogAdd("[ ITR ][AddITRCursedStonePos] NpcType:%d, index :%d ", npc.NpcClass, index);
        }
        else if (IsOccupiedClass(npc.NpcClass))
        {
            const int n = occupied++;
            if (n < ITR_OCCUPIED_STONES && OccupiedStones[n].Index == -1)
            {
                OccupiedStones[n] = {index, static_cast<int16_t>(npc.NpcClass), static_cast<int16_t>(n), 255, npc.Tag};
                gLog.LogAdd("[ ITR ][AddITROccupiedStonePos] ArrayNUm :%d wNpcType:%d, index:%d ", n, npc.NpcClass,
                            index);
            }
        }
    }
    StonesCreated = 1;
}

OBJECT_DATA* CIllusionTempleProcess_Renewal::ShowStone(const ITR_STONE& stone)
{
    if (!gObjIndexInRange(stone.Index))
        return nullptr;
    OBJECT_DATA& o = gObj[stone.Index];
    o.ITR_StoneNumber = stone.ArrayNumber;
    o.Live = 1;
    o.DieRegen = 0;
    o.STATE = 1;
    return &o;
}

void CIllusionTempleProcess_Renewal::FirstRegen_OccupiedStone()
{
    for (ITR_STONE& stone : OccupiedStones)
        if (ShowStone(stone) != nullptr)
            stone.State = 255;
    OccupiedStonesShown = 1;
}

void CIllusionTempleProcess_Renewal::RegenCursedStoneStatus(uint8_t round)
{
    int held = 0;
    for (const ITR_STONE& stone : OccupiedStones)
        if (stone.State <= 1)
            ++held;
    const uint8_t chance = static_cast<uint8_t>((10 - held) * 10);
    const bool empty = static_cast<int>(platform::rand() % 100) > chance;
    OBJECT_DATA* shown = ShowStone(CursedStone);
    if (shown == nullptr)
        return;
    OBJECT_DATA& o = *shown;
    CursedStone.State = empty ? 255 : 0;
    o.DieRegen = empty ? 2 : 0;
    o.STATE = empty ? 16 : 1;
    Send_ITR_StoneInfo(o.Class, CursedStone.State, CursedStone.Index, CursedStone.Tag);
    gLog.LogAdd("[ ITR ][RegenCursedStoneStatus] Create NPC Status Map:%d, Round:%d,RegenStatus:%d, X:%d,Y:%d", Map(),
                round, o.DieRegen, o.X.Value(), o.Y.Value());
}

void CIllusionTempleProcess_Renewal::RegenOccupiedStoneStatus()
{
    for (ITR_STONE& stone : OccupiedStones)
    {
        const OBJECT_DATA* o = ShowStone(stone);
        if (o == nullptr)
            continue;
        const uint8_t s = stone.State;
        if (s == 10 || s == 11 || s == 100 || s == 101 || s == 254)
        {
            stone.State = 255;
            Send_ITR_StoneInfo(o->Class, stone.State, stone.Index, stone.Tag);
            gLog.LogAdd("[ ITR ][RegenOccupiedStoneStatus] Round [%d] NpcIndex:[%d],Type:[%d] MAkE NEUTRAL", Round,
                        stone.Index, o->Class);
        }
    }
}

void CIllusionTempleProcess_Renewal::RemoveAllStones()
{
    auto remove = [this](ITR_STONE& stone, const char* format) {
        if (stone.Index == -1)
            return;
        if (gObjIndexInRange(stone.Index))
        {
            const OBJECT_DATA& o = gObj[stone.Index];
            gLog.LogAdd(format, TempleNumber + 1, o.Name, o.MapNumber.Value(), o.X.Value(), o.Y.Value());
            gObjDel(stone.Index);
        }
        stone = ITR_STONE{};
    };
    for (ITR_STONE& stone : OccupiedStones)
        remove(stone, "[ ITR ] (%d) Remove Occupied_StoneStatus Name: %s, (%d: %d/%d)");
    remove(CursedStone, "[ ITR ] (%d) Remove Cursed_StoneStatus Name: %s, (%d: %d/%d)");
    gLog.LogAdd("[ ITR ] (%d) Remove All Object", TempleNumber + 1);
}
