#include "world/objects/inventory_operations.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/data/moments.h"
#include "world/base/client_engine.h"
#include "world/base/common_server_cfg.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/set_item.h"
#include "world/wire/item_create.h"
#include "world/objects/map.h"
#include "world/objects/map_item.h"
#include "world/objects/money.h"
#include "world/data/object_table.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/objects/buff_operations.h"

#include <algorithm>
#include <initializer_list>

namespace
{
constexpr int kLastSearchPosition = 203;
constexpr int kBagFirst = 12;
constexpr int kRena = 7189;
constexpr int kRenasNeeded = 10;
constexpr int kStackAttempts = 204;
constexpr int kDarkLord = 4;
constexpr int kDarkHorse = 6660;
constexpr int kRaven = 6661;

OBJECT_DATA* UserWithInventory(int index)
{
    if (!gObjIndexInRange(index) || gObj[index].pInventory == nullptr)
        return nullptr;
    return &gObj[index];
}

template <typename Match>
int CountPositions(int index, Match match)
{
    const OBJECT_DATA* o = UserWithInventory(index);
    if (o == nullptr)
        return 0;
    int count = 0;
    for (int position = 0; position <= kLastSearchPosition; ++position)
        if (match(o->pInventory[position]))
            ++count;
    return count;
}

int Count(const CItem& item)
{
    return static_cast<int>(item.m_Durability);
}

// Deletes one position and tells the user.
void DeletePosition(int index, int position)
{
    gMomentInventoryItemGone.Raise(index, position);
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
}

// The option and luck of a random set item: three draws, option first.
void DrawSetItemOptions(int& option, int& luck)
{
    const int r1 = platform::rand() % 100;
    const int r2 = platform::rand() % 3;
    const int r3 = platform::rand() % 100;
    static constexpr int kOptionOfDraw[3] = {3, 2, 1};
    static constexpr int kChanceOfDraw[3] = {4, 8, 12};
    option = r1 < kChanceOfDraw[r2] ? kOptionOfDraw[r2] : 0;
    luck = r3 < 4 ? 1 : 0;
}

struct RandomSetItem
{
    int code = 0;
    int setOption = 0;
    int option = 0;
    int luck = 0;
};

RandomSetItem DrawRandomSetItem()
{
    RandomSetItem item;
    item.code = gSetItemOption.GetRandomSetItemCode();
    item.setOption = gSetItemOption.GenSetType(item.code);
    DrawSetItemOptions(item.option, item.luck);
    return item;
}

void CreateSetItem(int index, int map, int x, int y, const RandomSetItem& item)
{
    ItemCreate(index, map, x, y, item.code, 0, 0, 1, item.luck, item.option, index, 0, item.setOption, 0, nullptr, 0);
}

void GivePetShare(OBJECT_DATA& o, int position, int kind, uint64_t share)
{
    CItem& pet = o.pInventory[position];
    if (pet.AddPetExp(static_cast<int64_t>(share)) == 0)
    {
        gMomentPetInfoDue.Raise(o.m_Index, position, kind, 0);
        return;
    }
    if (gMomentMayWearItem.Ask(o.m_Index, pet, 1).value_or(0) == 1)
    {
        gLog.LogAdd("[%s][%s][PetItemLevelUp] [%s] Level:[%d]Exp:[%lld]AddExp:[%lld]", o.AccountID, o.Name,
                    IsValidItemCode(pet.m_Code) ? ItemAttribute[pet.m_Code].Name : "", pet.m_PetLevel,
                    static_cast<long long>(pet.m_PetExp), static_cast<long long>(share));
        gMomentPetInfoDue.Raise(o.m_Index, position, kind, 0xFE);
        gMomentFiguresDue.Raise(o.m_Index);
        return;
    }
    pet.RevertPetExp(static_cast<int64_t>(share));
    WorldNoticeText(o.m_Index, kind == 0 ? 137 : 138);
}

void WearWeapon(OBJECT_DATA& o, int position)
{
    const int result = o.pInventory[position].WearOnce();
    if (result == 0)
        return;
    GCItemDurabilitySend(o.m_Index, static_cast<uint8_t>(position),
                         static_cast<uint8_t>(static_cast<int>(o.pInventory[position].m_Durability)));
    if (result != 2)
        return;
    gMomentFiguresDue.Raise(o.m_Index);
    if (o.Type == OBJ_USER)
        gMomentWeaponBonusesDue.Raise(&o);
}

void SendPotionTimer(int index, uint8_t kind, uint16_t seconds)
{
    const uint8_t frame[6] = {0xC3, 0x06, 0x29, kind, static_cast<uint8_t>(seconds & 0xFF),
                              static_cast<uint8_t>(seconds >> 8)};
    ClientPacketSend(index, frame, sizeof(frame));
}

void RefreshAndRecalculate(OBJECT_DATA& o)
{
    GCCharacterInfoRefreshSend(&o);
    gMomentFiguresDue.Raise(o.m_Index);
}
} // namespace

int gObjCheckMoneyCapacity(int index, int32_t amount)
{
    if (!gObjIndexInRange(index))
        return 0;
    if (AmountFits(gObj[index].Money, amount, MONEY_MAX))
        return 1;
    WorldNoticeText(index, 142);
    return 0;
}

int gObjCountItemsByTypeLevel(int index, int category, int itemIndex, int level)
{
    const int code = category * 512 + itemIndex;
    return CountPositions(index,
                          [&](const CItem& item) { return item.m_Code == code && (level == -1 || item.m_Level == level); });
}

int gObjCountItemsByCode(int index, int code)
{
    if (code < 0)
        return 0;
    return CountPositions(index, [&](const CItem& item) { return item.m_Code == code; });
}

int gUserFindDevilSquareKeyEyes(int index)
{
    return gObjCountItemsByCode(index, 7185) > 0 && gObjCountItemsByCode(index, 7186) > 0 ? 1 : 0;
}

int gObjCheckRenaCount(int index)
{
    return gObjCountItemsByCode(index, kRena) >= kRenasNeeded ? 1 : 0;
}

int gObjDeleteRenas(int index)
{
    OBJECT_DATA* o = UserWithInventory(index);
    if (o == nullptr)
        return 0;
    int deleted = 0;
    for (int position = 0; position <= kLastSearchPosition; ++position)
    {
        if (o->pInventory[position].m_Code != kRena)
            continue;
        DeletePosition(index, position);
        gLog.LogAdd("[EventChip] [%s][%s] Delete Rena (%d)", o->AccountID, o->Name, position);
        if (++deleted == kRenasNeeded)
            return 1;
    }
    return 0;
}

void gObjDeleteItemsByType(int index, int category, int itemIndex, int count)
{
    OBJECT_DATA* o = UserWithInventory(index);
    if (o == nullptr)
        return;
    const int code = category * 512 + itemIndex;
    int deleted = 0;
    for (int position = 0; position <= kLastSearchPosition; ++position)
    {
        if (o->pInventory[position].m_Code != code)
            continue;
        DeletePosition(index, position);
        gLog.LogAdd("[DeleteItem] [%s][%s] Delete (%d,%d)(%d)", o->AccountID, o->Name, category, itemIndex, position);
        if (++deleted >= count)
            return;
    }
}

int gObjFindManaPotionSlot(int index)
{
    const OBJECT_DATA* o = UserWithInventory(index);
    if (o == nullptr)
        return -1;
    for (int position = 0; position <= kLastSearchPosition; ++position)
    {
        const int code = o->pInventory[position].m_Code;
        if (code >= 7172 && code <= 7174)
            return position;
    }
    return -1;
}

int gObjFindStackSlot(int index, int maxStack, int code)
{
    const OBJECT_DATA* o = UserWithInventory(index);
    if (o == nullptr)
        return -1;
    for (int position = kBagFirst; position <= kLastSearchPosition; ++position)
    {
        const CItem& item = o->pInventory[position];
        if (item.m_Code == code && item.m_Level == 0 && Count(item) >= 0 && Count(item) < maxStack)
            return position;
    }
    return -1;
}

int gObjStackPickedItem(CMapItem* groundItem, int map, int mapItemIndex, int index, int maxStack, int code)
{
    OBJECT_DATA* o = UserWithInventory(index);
    if (groundItem == nullptr || o == nullptr || !IsValidMapNumber(map))
        return -1;
    for (int attempt = 0; attempt < kStackAttempts; ++attempt)
    {
        const int position = gObjFindStackSlot(index, maxStack, code);
        if (position < 0 || position > kLastSearchPosition)
            return -1;
        CItem& stack = o->pInventory[position];
        const int sum = Count(stack) + Count(*groundItem);
        if (sum <= maxStack)
        {
            if (MapC[map].ClaimItem(index, mapItemIndex, true) == 1)
                return position;
            continue;
        }
        // The stack fills up; what is left stays on the ground for the next stack.
        groundItem->m_Durability = static_cast<float>(sum - maxStack);
        stack.m_Durability = static_cast<float>(maxStack);
        GCItemDurabilitySend(index, static_cast<uint8_t>(position), static_cast<uint8_t>(maxStack));
    }
    return -1;
}

void MakeRandomSetItem(int index)
{
    if (!gObjIndexInRange(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    CreateSetItem(index, o.MapNumber, o.X, o.Y, DrawRandomSetItem());
}

void DropRandomSetItem(int index, int x, int y, int map)
{
    if (!gObjIndexInRange(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    const RandomSetItem item = DrawRandomSetItem();
    if (x == 0 && y == 0)
    {
        x = o.X;
        y = o.Y;
    }
    CreateSetItem(index, map, x, y, item);
    gLog.LogAdd("[Reward][Etc] [%s][%s] Set Item itemnum:[%d] skill:[%d] luck:[%d] option:[%d] SetOption:[%d]",
                o.AccountID, o.Name, item.code, 1, item.luck, item.option, item.setOption);
}

void gObjGivePetItemExperience(int index, uint64_t experience)
{
    OBJECT_DATA* o = UserWithInventory(index);
    if (o == nullptr || o->Class != kDarkLord)
        return;
    const float product = static_cast<float>(experience) * gDarkSpiritAddExperience;
    // A negative factor of the settings file gives the pets nothing rather than a wrapped share.
    const uint64_t scaled = product > 0 ? static_cast<uint64_t>(product) : 0;
    const bool horse = o->RidePetSlot != 0 && o->pInventory[o->RidePetSlot].m_Code == kDarkHorse;
    const bool raven = o->DarkSpiritSlot != 0 && o->pInventory[o->DarkSpiritSlot].m_Code == kRaven;
    if (!horse && !raven)
        return;
    const uint64_t share = scaled * (horse && raven ? 10 : 20) / 100;
    if (raven)
        GivePetShare(*o, o->DarkSpiritSlot, 0, share);
    if (horse)
        GivePetShare(*o, o->RidePetSlot, 1, share);
}

void gObjWearDownWeapons(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->Type == OBJ_MONSTER || lpObj->Type == OBJ_NPC || lpObj->pInventory == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    const int right = o.pInventory[0].m_Code;
    const int left = o.pInventory[1].m_Code;
    if (right == 41)
        return;
    const auto weapon = [](int code) { return code >= 0 && code <= 2047; };
    bool bothHands = (o.Class == 1 || o.Class == 3 || o.Class == 4) && weapon(right) && weapon(left);
    const int rightKind = o.pInventory[0].GetWeaponKind();
    if (rightKind == 7 || rightKind == 8)
    {
        WearWeapon(o, 0);
        bothHands = bothHands || o.pInventory[1].GetWeaponKind() == 13;
    }
    else if (weapon(right) || (right >= 2560 && right <= 3071))
        WearWeapon(o, 0);
    if (bothHands)
        WearWeapon(o, 1);
}

void gObjSpecialPotionStart(OBJECT_DATA* lpObj, int type)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    struct PotionRow
    {
        int type;
        uint8_t kind;
        uint16_t seconds;
    };
    static constexpr PotionRow kPotions[] = {{1, 0, 180}, {2, 1, 90}, {77, 2, 60}};
    PotionRow row{type, 0, 80};
    for (const PotionRow& candidate : kPotions)
        if (candidate.type == type)
            row = candidate;
    SendPotionTimer(o.m_Index, row.kind, row.seconds);
    if (type == 2)
    {
        o.SpecialPotionFlag = 1;
        o.SpecialPotionSeconds = 90;
    }
    RefreshAndRecalculate(o);
}

void gObjUseSiegePotion(int index, int level)
{
    if (!gObjIndexInRange(index) || (level != 0 && level != 1))
        return;
    OBJECT_DATA& o = gObj[index];
    const int buff = level == 0 ? 10 : 11;
    if (gObjCanReceiveBuff(&o, buff))
        gObjAddBuffEffect(&o, buff, 0, 0, 0, 0, level == 0 ? 120 : 60, 0, -1);
    if (level == 0)
        return;
    SendPotionTimer(index, 2, 60);
    RefreshAndRecalculate(o);
}

int IsSerialZeroItemBlocked(const CItem& item)
{
    // Items that carry no serial by design stay usable; the check is off with ItemSerialCheck 0.
    static constexpr int kSerialFree[] = {6159, 6174, 7181, 7182, 7184, 7190, 7199};
    if (gItemSerialCheck == 0 || !item.IsItem() || item.m_Serial != 0)
        return 0;
    return std::find(std::begin(kSerialFree), std::end(kSerialFree), item.m_Code) == std::end(kSerialFree) ? 1 : 0;
}
