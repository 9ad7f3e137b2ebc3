// CGItemGetRequest (head 22): an item or a money pile off the ground of the user's map into his inventory,
// merged into the stacks he carries where it stacks.
#include "common/log.h"
#include "world/crafting/lucky_item_system.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/data/value_ranges.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/world/kalima_gate.h"
#include "world/events/world/vyr_rummy.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/pentagram_item.h"
#include "world/items/period_item.h"
#include "world/wire/client/inventory_list_senders.h"
#include "world/wire/item_create.h"
#include "world/wire/links/pellam_requests.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/map.h"
#include "world/objects/map_item.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/client_frame.h"
#include "world/handlers/client/item_pick_drop.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/pet_window_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/quests/quest_exp_info.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/quests/quest_info.h"
#include "world/wire/links/save_logs.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
#pragma pack(push, 1)
struct PMSG_ITEMGETREQUEST // C3 05 22
{
    PBMSG_HEAD h;
    uint8_t NumberH;
    uint8_t NumberL;
};
#pragma pack(pop)
static_assert(sizeof(PMSG_ITEMGETREQUEST) == 5);

constexpr const char* kSource = "protocol";
constexpr int kLastMap = 116;
constexpr int32_t kMoneyCap = 2000000000;
constexpr int kDuelWatchBuff = 98;
constexpr int kNpcWindow = 3;
constexpr int kRelicsCode = ItemCode(14, 223);
constexpr int kBootyCode = ItemCode(13, 147);
constexpr int kOverflowStackCode = ItemCode(14, 21);
constexpr int kKalimaSymbolCode = ItemCode(14, 29);
constexpr int kElementStackCode = ItemCode(12, 144); // stacks only with its own element

constexpr uint8_t kFailed = 0xFF;
constexpr uint8_t kMoney = 0xFE;
constexpr uint8_t kMerged = 0xFD;

// The stackable items of the pick-up, and what a full stack turns into (code -1: nothing more).
struct PickUpStack
{
    int code;
    int created;
    uint16_t destination;
    bool needsAttribute; // the new item only when its code has an attribute row
    const char* log;     // (account, name, count left over)
};
const PickUpStack kPickUpStacks[] = {
    {ItemCode(13, 32), -1, 0, false, nullptr},
    {ItemCode(13, 33), -1, 0, false, nullptr},
    {ItemCode(13, 34), -1, 0, false, nullptr},
    {ItemCode(13, 147), -1, 0, false, nullptr},
    {ItemCode(14, 13), -1, 0, false, nullptr},
    {ItemCode(14, 88), -1, 0, false, nullptr},
    {ItemCode(14, 89), -1, 0, false, nullptr},
    {ItemCode(14, 90), -1, 0, false, nullptr},
    {ItemCode(14, 100), -1, 0, false, nullptr},
    {ItemCode(14, 153), -1, 0, false, nullptr},
    {ItemCode(14, 154), -1, 0, false, nullptr},
    {ItemCode(14, 155), -1, 0, false, nullptr},
    {ItemCode(14, 156), -1, 0, false, nullptr},
    {kKalimaSymbolCode, ItemCode(14, 28), ITEM_CREATE_INVENTORY, false,
     "[Kalima] [%s][%s] Make Lost Kalima Map (Left Kundun Mark:%d)"},
    {ItemCode(14, 110), ItemCode(14, 111), ITEM_CREATE_INVENTORY, true,
     "[DoppelGanger] [%s][%s] Make Mirror of Dimension (Left Marker %d)"},
    {ItemCode(12, 144), ItemCode(12, 145), ITEM_CREATE_QUEST_REWARD, false, "[Pentagram] [%s][%s] Make Mythril (Left:%d)"},
    {ItemCode(13, 145), ItemCode(13, 146), ITEM_CREATE_INVENTORY, true,
     "[Attribute System] [%s][%s] Make Spirit Map (Left Fragments %d)"},
    {ItemCode(14, 101), ItemCode(14, 102), ITEM_CREATE_INVENTORY, true,
     "[Imperial] [%s][%s] Make Gaion's order letter (Left Scraps %d)"},
};

// The items of which a user may carry only one of a code and level.
struct OwnershipLimit
{
    int code;
    const char* log; // (account, name, item name, count)
};
const OwnershipLimit kOwnershipLimits[] = {
    {ItemCode(13, 20), "[Ring Event] Too many have Magician's Ring [%s][%s] (Name:%s, Count:%d)"},
    {ItemCode(13, 38), "[MoonStonePendant] Too many have MoonStonePendant [%s][%s] ( Name:%s, Count:%d )"},
    {ItemCode(13, 39), "[ChangeRing] Too many have ChangeRing [%s][%s] ( Name:%s, Count:%d )"},
};

const char* NameOf(int code)
{
    return IsValidItemCode(code) ? ItemAttribute[code].Name : "";
}

int Count(const CItem& item)
{
    return static_cast<int>(item.m_Durability);
}

// The answers: placed (the position and the item) and merged (0xFD) take 18 bytes, failed 6, money 15 (18 once
// capped).
void SendAnswer(int index, uint8_t result, const uint8_t (&number)[2], const uint8_t* item = nullptr)
{
    uint8_t frame[18] = {0xC3, 18, 0x22, result, number[0], number[1]};
    if (item != nullptr)
        std::memcpy(frame + 6, item, CLIENT_ITEM_INFO_SIZE);
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendFailed(int index, const uint8_t (&number)[2])
{
    const uint8_t frame[6] = {0xC3, 6, 0x22, kFailed, number[0], number[1]};
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendMoney(int index, const uint8_t (&number)[2], uint32_t money, bool capped)
{
    uint8_t frame[18] = {0xC3, static_cast<uint8_t>(capped ? 18 : 15), 0x22, kMoney, number[0], number[1]};
    PutBE32(frame + 6, money);
    ClientPacketSend(index, frame, frame[1]);
}

void SendStackCount(int index, int position, int count)
{
    const uint8_t frame[6] = {0xC1, 6, 0x2A, static_cast<uint8_t>(position), static_cast<uint8_t>(count), 0};
    ClientPacketSend(index, frame, sizeof(frame));
}

void Notice(int index, int text)
{
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(text));
}

// The item line of a pick-up (and of the lucky-item refusal).
void LogItem(const char* format, const OBJECT_DATA& o, const CItem& item)
{
    uint8_t ex[8] = {};
    GetItemExcellentOptionList(ex, item);
    gLog.LogAdd(format, o.AccountID, o.Name, o.MapNumber.Value(), o.X.Value(), o.Y.Value(),
                static_cast<long long>(item.m_Serial), NameOf(item.m_Code), item.m_Code, item.m_Level, item.m_SkillFlag,
                item.m_LuckFlag, item.m_OptionLevel, Count(item), ex[0], ex[1], ex[2], ex[3], ex[4], ex[5], ex[6],
                item.m_SetOption & 0x03, item.m_Option380 ? 1 : 0, item.m_Harmony >> 4, item.m_Harmony & 0x0F,
                item.m_SocketBonus);
}

// The ground item back as it lay: for a pick-up the inventory could not take after the claim.
// Step 13.
bool OwnershipAllows(int index, const OBJECT_DATA& o, const CMapItem& ground)
{
    for (const OwnershipLimit& limit : kOwnershipLimits)
    {
        if (ground.m_Code != limit.code)
            continue;
        if (limit.code == ItemCode(13, 20) && (ground.m_Level == 1 || ground.m_Level == 2))
            return false;
        const int held = gObjCountItemsByTypeLevel(index, ItemCategory(limit.code), ItemIndex(limit.code), ground.m_Level);
        if (held == 0)
            return true;
        gLog.LogAdd(limit.log, o.AccountID, o.Name, NameOf(limit.code), held);
        return false;
    }
    return true;
}

// Step 14.
void PickUpMoney(int index, OBJECT_DATA& o, MapClass& map, int slot, const uint8_t (&number)[2])
{
    CMapItem& ground = map.m_Item[slot];
    if (map.ClaimItem(index, slot, false) != 1)
    {
        SendFailed(index, number);
        return;
    }
    const auto amount = static_cast<int32_t>(std::min<uint64_t>(ground.m_BuyPrice, kMoneyCap));
    if (!gObjCheckMoneyCapacity(index, amount))
    {
        if (o.Money >= kMoneyCap)
        {
            // A full purse leaves the pile where it lay rather than losing it.
            PutBackClaimedItem(ground);
            SendFailed(index, number);
            return;
        }
        o.Money = kMoneyCap;
        SendMoney(index, number, static_cast<uint32_t>(o.Money), true);
        return;
    }
    o.Money += amount;
    SendMoney(index, number, static_cast<uint32_t>(o.Money), false);
}

// A full stack of a converting code: the stack goes, the new item is asked for, the rest lies on the ground.
void ConvertFullStack(int index, OBJECT_DATA& o, int position, const PickUpStack& row, int left)
{
    CItem& stack = o.pInventory[position];
    const int level = stack.m_Level;
    gObjInventoryMapUpdate(index, position, GRID_FREE);
    stack.Clear();
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
    if (!row.needsAttribute || (IsValidItemCode(row.created) && ItemAttribute[row.created].Loaded != 0))
        ItemCreate(index, row.destination, static_cast<uint8_t>(o.X), static_cast<uint8_t>(o.Y), row.created,
                   static_cast<uint8_t>(level), 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0xFF);
    gLog.LogAdd(row.log, o.AccountID, o.Name, left);
}

// The part of a picked pile that did not fit its stack lies on the ground again, with that count.
void LeaveOnGround(CMapItem& ground, int left)
{
    if (left <= 0)
        return;
    ground.m_Durability = static_cast<float>(left);
    ground.Live = 1;
    ground.Taken = 0;
    ground.State = MAP_ITEM_STATE_NEW;
}

// The merged count of a stack: its count message, or the conversion of a full stack.
void AfterMerge(int index, OBJECT_DATA& o, CMapItem& ground, int position, const PickUpStack* row, int left)
{
    const CItem& stack = o.pInventory[position];
    if (Count(stack) >= GetItemOverlap(stack.m_Code) && row != nullptr && row->created >= 0)
        ConvertFullStack(index, o, position, *row, left);
    else
        SendStackCount(index, position, Count(stack));
    LeaveOnGround(ground, left);
}

// Step 15: true when the item went onto a stack.
bool MergeIntoStack(int index, OBJECT_DATA& o, MapClass& map, int slot, const PickUpStack& row,
                    const uint8_t (&number)[2])
{
    CMapItem& ground = map.m_Item[slot];
    // The Kalima gates decide where a symbol stacks.
    const int position =
        ground.m_Code == kKalimaSymbolCode   ? CKalimaGate::FindSymbolStack(index, ground.m_Level)
        : ground.m_Code == kElementStackCode ? gPentagramSystem.FindElementStackPos(index, ground.m_Code,
                                                                                    ground.m_SocketBonus & 0x0F)
                                             : gObjInventoryFindStack(index, ground.m_Code, ground.m_Level);
    if (position < 0 || map.ClaimItem(index, slot, false) != 1)
        return false;
    SendAnswer(index, kMerged, number);
    // The stack fills up to its maximum at most.
    CItem& stack = o.pInventory[position];
    const int taken = std::clamp(GetItemOverlap(stack.m_Code) - Count(stack), 0, Count(ground));
    stack.m_Durability += static_cast<float>(taken);
    AfterMerge(index, o, ground, position, &row, Count(ground) - taken);
    return true;
}

// Steps 16 and 17: the stacks that take a part of a ground item and leave the rest lying.
bool MergeWithOverflow(int index, OBJECT_DATA& o, MapClass& map, int slot, const uint8_t (&number)[2])
{
    CMapItem& ground = map.m_Item[slot];
    const int position = gObjStackPickedItem(&ground, map.GetMapNumber(), slot, index, GetItemOverlap(ground.m_Code),
                                             ground.m_Code);
    if (position < 0)
        return false;
    SendAnswer(index, kMerged, number);
    // The whole pile fits: the stacking took it only so.
    o.pInventory[position].m_Durability += ground.m_Durability;
    AfterMerge(index, o, ground, position, nullptr, 0);
    return true;
}

bool IsQuestListItem(int code)
{
    const std::vector<int> codes = g_QuestExpInfo.QuestItemCodes();
    return GetItemOverlap(code) > 0 && std::find(codes.begin(), codes.end(), code) != codes.end();
}

// What the pick-up tells the events of an item that reached the inventory.
void TellEvents(int index, OBJECT_DATA& o, const CMapItem& ground, int position)
{
    const int map = o.MapNumber;
    if (((map >= 11 && map <= 17) || map == 52) && g_BloodCastle.IsCastleWeaponItem(map, ground))
        g_BloodCastle.WeaponPickedUp(map, index, ground);
    if (map >= 45 && map <= 49 && gConfigread.ServerType == SERVER_TYPE_NORMAL && ground.m_Code == kRelicsCode)
    {
        g_IllusionTempleEvent.SetRelicsInventoryPos(map, index, position);
        g_IllusionTempleEvent.Temple(map - 45).SendRelicsUserInfo(index, 0);
        gLog.LogAdd("[ ITR ] (%d) (Account:%s, Name:%s) picked up Relics Item(serial:%lld)", map - 44, o.AccountID,
                    o.Name, static_cast<long long>(ground.m_Serial));
    }
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && IsChaosCastleMap(map))
        g_ChaosCastle.OnRewardItemPickedUp(index, ground.m_Code, position);
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && map == 97)
        g_ChaosCastleFinal.OnRewardItemPickedUp(index, ground.m_Code, position);
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && map == DSF_ARENA_MAP)
        g_DevilSquareFinal.PickUpRewardItem(index, ground.m_Code, position);
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR && ground.m_Code == kBootyCode)
        g_ArcaBattle.AddBootyItemCount(index);
}

// Step 18.
void PickUpItem(int index, OBJECT_DATA& o, MapClass& map, int slot, const uint8_t (&number)[2])
{
    CMapItem& ground = map.m_Item[slot];
    const CItem item = ground;
    const int position = gObjInventoryFindFreePos(index, item);
    if (position == GRID_NO_PLACE)
    {
        SendFailed(index, number);
        return;
    }
    uint8_t info[CLIENT_ITEM_INFO_SIZE];
    ItemInfoEncode(info, item);
    if (map.ClaimItem(index, slot, false) != 1)
    {
        SendFailed(index, number);
        return;
    }
    const int placed = gObjInventoryInsertItemAt(index, item, position, true);
    if (placed != position)
    {
        // The ground keeps what the inventory did not take: a claimed item is never lost.
        PutBackClaimedItem(ground);
        SendFailed(index, number);
        GCInventoryListSend(index);
        gPeriodItemEx.SendPeriodItemList(&o);
        return;
    }
    SendAnswer(index, static_cast<uint8_t>(position), number, info);
    LogItem("[%s][%s][%d]%d/%d Get serial:%lld [%s][%d][%d][%d][%d][%d] dur:[%d]Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d] "
            "380:[%d] HO:[%d,%d] E:[%d]",
            o, o.pInventory[position]);
    GCPartyItemInfoSend(index, o.pInventory[position]);
    TellEvents(index, o, ground, position);
    if (ground.PeriodDuration > 0)
    {
        gPeriodItemEx.AddPeriodItem(&o, item.m_Code, item.m_Serial, ground.PeriodDuration);
        GCInventoryItemOneSend(index, position);
        gPeriodItemEx.SendItemPeriodBySerial(&o, o.pInventory[position]);
    }
}

const PickUpStack* PickUpStackOf(int code)
{
    const auto row = std::find_if(std::begin(kPickUpStacks), std::end(kPickUpStacks),
                                  [code](const PickUpStack& s) { return s.code == code; });
    return row != std::end(kPickUpStacks) ? &*row : nullptr;
}
// 14-18. Money, the stacks, the lucky items, the rest.
void TakeFromGround(int index, OBJECT_DATA& o, MapClass& map, int slot, const uint8_t (&number)[2])
{
    const CMapItem& ground = map.m_Item[slot];
    const int code = ground.m_Code;
    if (code == ITEM_CODE_ZEN)
    {
        PickUpMoney(index, o, map, slot, number);
        return;
    }
    if (const PickUpStack* row = PickUpStackOf(code); row != nullptr && MergeIntoStack(index, o, map, slot, *row, number))
        return;
    if (code == kOverflowStackCode && ground.m_Level == 3 && MergeWithOverflow(index, o, map, slot, number))
        return;
    if (g_LuckyItemSystem.IsLuckyEquipment(code) && gConfigread.AllowToGetLuckyItemFromGround == 0)
    {
        LogItem("[%s][%s][%d]%d/%d Try Get LuckyItem serial:%lld [%s][%d][%d][%d][%d][%d] dur:[%d]"
                "Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d] 380:[%d] HO:[%d,%d]",
                o, ground);
        SendFailed(index, number);
        Notice(index, 519);
        return;
    }
    if (IsQuestListItem(code) && MergeWithOverflow(index, o, map, slot, number))
        return;
    PickUpItem(index, o, map, slot, number);
}
} // namespace

void CGItemGetRequest(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_ITEMGETREQUEST>(packet, length, index, "CGItemGetRequest");
    if (request == nullptr)
        return;
    const uint8_t number[2] = {request->NumberH, request->NumberL};
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING)
    {
        gLog.LogAddColor(LOG_RED, "[ERROR] (CGItemGetRequest) gObjIsConnected(aIndex)  == FALSE");
        CloseClient(index);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.CloseType != 255 || o.lpUserData == nullptr || o.pInventory == nullptr)
        return;
    if (o.lpUserData->AccountUnlocked == 0 || o.DieRegen != 0 || HasBuffInSlots(o, {kDuelWatchBuff}))
    {
        SendFailed(index, number);
        return;
    }
    if (o.m_IfState.use != 0 && o.m_IfState.type != kNpcWindow)
    {
        Notice(index, 31);
        SendFailed(index, number);
        return;
    }
    if (!gObjFixInventoryPointer(index))
        gLog.LogAdd("[Fix Inv.Ptr] False Location - %s, %d", kSource, 3927);
    if (o.pTransaction == 1)
    {
        gLog.LogAdd("[%s][%s] CGItemGetRequest() Failed : Transaction == 1, IF_TYPE : %d", o.AccountID, o.Name,
                    static_cast<int>(o.m_IfState.type));
        return;
    }
    const int card = g_VyrRummyMng.GetRecordState(index);
    if (card == 0)
    {
        gLog.LogAdd("[VyrRummy][Error] pCVyrRummyInfo is NULL [%s][%s] [%s, %d]", o.AccountID, o.Name, kSource, 3941);
        return;
    }
    if (card == 2)
    {
        SendFailed(index, number);
        gLog.LogAdd("[VyrRummy][DebugLog][%s][%s] Waiting Item Reward(CGItemGetReq)", o.AccountID, o.Name);
        return;
    }

    // 8-12. The ground item and the kinds that never come up this way.
    const int slot = (number[0] << 8) | number[1];
    if (o.MapNumber > kLastMap || !IsValidMapNumber(o.MapNumber))
    {
        gLog.LogAdd("error-L3 : %s %d", kSource, 3971);
        SendFailed(index, number);
        return;
    }
    MapClass& map = MapC[o.MapNumber];
    if (slot > map.ItemCount() - 1)
    {
        gLog.LogAdd("error-L3 : %s %d", kSource, 3959);
        SendFailed(index, number);
        return;
    }
    CMapItem& ground = map.m_Item[slot];
    const int code = ground.m_Code;
    const bool relicsRefused = o.MapNumber >= 45 && o.MapNumber <= 49 && gConfigread.ServerType == SERVER_TYPE_NORMAL &&
                               code == kRelicsCode && g_IllusionTempleEvent.CheckRelicsHolder(index);
    const bool questRefused = ground.m_QuestItem != 0 && g_QuestInfo.IsNeededQuestItem(index, code, ground.m_Level) == 0 &&
                              !g_QuestExpProgMng.CanPickUpQuestItem(index, code);
    if (ground.IsFree() || ground.Live == 0 || ground.Taken != 0 || relicsRefused || questRefused ||
        !IsValidItemCode(code) || ItemAttribute[code].Loaded == 0 || IsItemAttributeType5(code) ||
        ItemAttribute[code].KindA == 12)
    {
        SendFailed(index, number);
        return;
    }
    if (!OwnershipAllows(index, o, ground))
    {
        SendFailed(index, number);
        Notice(index, 287);
        return;
    }

    // What another character dropped is stored with its taker, together with the giver while he is here: a crash
    // can then never leave it stored in both. Only a pick-up that took something counts.
    const bool fromAnother = ground.CameFromAnotherThan(index);
    const uint8_t takenBefore = ground.Taken;
    const float countBefore = ground.m_Durability;
    TakeFromGround(index, o, map, slot, number);
    if (fromAnother && (ground.Taken != takenBefore || ground.m_Durability != countBefore))
        GJSaveHandOver(ground.GiverIndex, ground.GiverName, index);
}
