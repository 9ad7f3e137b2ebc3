// The chaos-machine mix that sets an item's 380 bit (the 380 table itself is world/data/items/item_380.cpp).
#include "world/data/items/item_380.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/moments.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/object_data.h"
#include "world/wire/client/chaos_box_senders.h"
#include "world/wire/client/character_messages.h"

namespace
{
constexpr int kJewelOfHarmony = ItemCode(14, 42);
constexpr int kJewelOfGuardian = ItemCode(14, 31);
constexpr int kChaosCharm = ItemCode(14, 53);
constexpr int kMaxCharmSum = 10;

// The combination answer without an item; it ends the running combination.
void SendMixResult(int index, uint8_t result)
{
    gMomentMixEndsEmpty.Raise(index, result);
}

int MixTaxRate(int index)
{
    return gMomentMixTaxRate.Ask(index).value_or(0);
}

void AddTributeMoney(int64_t amount)
{
    gMomentMixTaxCollected.Raise(static_cast<int>(amount));
}

void SendBoxContents(int index)
{
    GCChaosBoxItemListSend(index, false);
}

void ClearRunningMix(OBJECT_DATA& user)
{
    user.ChaosMixRequested = 0;
}
} // namespace

int CItemSystemFor380::Mix380Item(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->pChaosBox == nullptr || lpObj->pChaosBoxMap == nullptr)
        return 0;
    OBJECT_DATA& user = *lpObj;
    if (mix_.MixEnable != 1)
    {
        NoticeSendToUser(user.m_Index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(284));
        ClearRunningMix(user);
        return 0;
    }
    user.ChaosLock = 1;

    int targets = 0;
    int target = -1;
    int harmony = 0;
    int guardian = 0;
    int foreign = 0;
    int charm = 0;
    for (int slot = 0; slot < CHAOS_BOX_SIZE; ++slot)
    {
        const CItem& item = user.pChaosBox[slot];
        if (!item.IsItem())
            continue;
        if (Is380Item(item) != 0 && (item.m_Option380 & ITEM_380_BIT) == 0 && item.m_Level >= 4 &&
            item.m_OptionLevel >= 1)
        {
            ++targets;
            target = slot;
        }
        else if (item.m_Code == kJewelOfHarmony)
            ++harmony;
        else if (item.m_Code == kJewelOfGuardian)
            ++guardian;
        else if (item.m_Code == kChaosCharm)
            charm = static_cast<int>(static_cast<float>(charm) + item.m_Durability);
        else
            ++foreign;
    }
    if (foreign != 0 || targets != 1 || harmony != mix_.JewelOfHarmonyCount || guardian != mix_.JewelOfGuardianCount ||
        harmony < 1 || guardian < 1 || charm > kMaxCharmSum)
    {
        SendMixResult(user.m_Index, 0);
        user.ChaosLock = 0;
        return 0;
    }

    int64_t tax = static_cast<int64_t>(mix_.ReqMoney) * MixTaxRate(user.m_Index) / 100;
    if (tax < 0)
        tax = 0;
    int64_t fee = mix_.ReqMoney + tax;
    if (fee < 0)
        fee = 0;
    if (user.Money < fee)
    {
        SendMixResult(user.m_Index, 2);
        user.ChaosLock = 0;
        return 0;
    }
    user.Money = static_cast<int32_t>(user.Money - fee);
    AddTributeMoney(tax);
    GCMoneySend(user.m_Index, static_cast<uint32_t>(user.Money));
    gLog.LogAdd("[380Item][Item Mix] - Mix Start");

    const int r = platform::rand() % 100;
    CItem& item = user.pChaosBox[target];
    const int level = item.m_Level;
    const int base = level < 7 ? mix_.Grade1Rate : level < 10 ? mix_.Grade2Rate : level <= 13 ? mix_.Grade3Rate
                                                                                                : mix_.Grade4Rate;
    const int rate = base + charm;
    // The box map is per cell: each removed item frees the cells it covers, the target keeps its own.
    for (int slot = 0; slot < CHAOS_BOX_SIZE; ++slot)
        if (slot != target && user.pChaosBox[slot].IsItem())
            ChaosBoxDeleteItem(user.pChaosBox, user.pChaosBoxMap, slot);
    const Item380OptionEntry& e = (*entries_)[static_cast<size_t>(item.m_Code)];
    if (r < rate)
    {
        if (Is380Item(item) != 0)
            item.m_Option380 = static_cast<uint8_t>(item.m_Option380 | ITEM_380_BIT);
        SendBoxContents(user.m_Index);
        gLog.LogAdd("[380Item][ItemMix] Mix Success [%s][%s], Money(%d-%d) Rate(%d/%d) Option(%d,%d) "
                    "OptionValue(%d,%d)",
                    user.AccountID, user.Name, user.Money, static_cast<int>(fee), r, rate, e.Option1, e.Option2,
                    e.Value1, e.Value2);
    }
    else
    {
        SendBoxContents(user.m_Index);
        SendMixResult(user.m_Index, 0);
        gLog.LogAdd("[380Item][ItemMix] Mix Fail [%s][%s], Money(%d-%d) Rate(%d/%d)", user.AccountID, user.Name,
                    user.Money, static_cast<int>(fee), r, rate);
    }
    user.ChaosLock = 0;
    return 1;
}
