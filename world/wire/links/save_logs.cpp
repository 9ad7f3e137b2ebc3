#include "world/wire/links/save_logs.h"

#include "common/log.h"
#include "common/named_log_file.h"
#include "world/data/moments.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_data.h"
#include "world/data/skills/magic_inf.h"

#include <cstring>

std::unique_ptr<CNamedLogFile> gCharSaveLog;

namespace
{
constexpr COLORREF kGreen = RGB(0, 128, 0);

bool IsSocketItem(const CItem& item)
{
    return IsValidItemCode(item.m_Code) && ItemAttribute[item.m_Code].Type == ITEM_TYPE_SOCKET;
}

const char* ItemName(const CItem& item)
{
    return IsValidItemCode(item.m_Code) ? ItemAttribute[item.m_Code].Name : "";
}

// One item line of the item logs: into the character-save log, or the main log for the lost chaos box.
// The formats take the values in one order; only their prefix and set field differ.
enum class ItemLogSink
{
    CharacterSave,
    Main,
};

void LogItem(const OBJECT_DATA& obj, const char* format, int position, const CItem& item,
             ItemLogSink sink = ItemLogSink::CharacterSave)
{
    uint8_t ex[8];
    GetItemExcellentOptionList(ex, item);
    const int harmonyKind = IsSocketItem(item) ? 0 : item.m_Harmony >> 4;
    const int harmonyLevel = IsSocketItem(item) ? 0 : item.m_Harmony & 0x0F;
    const int element = gMomentItemCarriesElement.Ask(item) ? item.m_SocketBonus : 0;
    auto write = [&](auto... values) {
        if (sink == ItemLogSink::Main)
            gLog.LogAdd(format, obj.AccountID, obj.Name, position, ItemName(item), values...);
        else if (gCharSaveLog != nullptr)
            gCharSaveLog->Output(format, obj.AccountID, obj.Name, position, ItemName(item), values...);
    };
    write(item.m_Level, item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel, static_cast<long long>(item.m_Serial),
          static_cast<int>(item.m_Durability) & 0xFF, ex[0], ex[1], ex[2], ex[3], ex[4], ex[5], ex[6], item.m_SetOption,
          (item.m_Option380 & 0x80) != 0 ? 1 : 0, harmonyKind, harmonyLevel, element);
}
} // namespace

void gObjLogSkills(const OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->Magic == nullptr || gCharSaveLog == nullptr)
        return;
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
        if (lpObj->Magic[slot].m_Skill != -1)
            gCharSaveLog->Output("[%s][%s] Skill Save Complete %d %d", lpObj->AccountID, lpObj->Name, slot,
                                 lpObj->Magic[slot].m_Skill);
}

void gObjLogCharInfoSave(const OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || gCharSaveLog == nullptr)
        return;
    gCharSaveLog->Output("[%s][%s] CharInfoSave : Class=%d Level=%d LVPoint=%d Exp=%d Str=%d Dex=%d Vit=%d "
                         "Energy=%d Leadership:%d Map=%d Pk=%d",
                         lpObj->AccountID, lpObj->Name, lpObj->StoredClass, lpObj->Level, lpObj->LevelUpPoint,
                         static_cast<int>(lpObj->Experience), lpObj->Strength, lpObj->Dexterity, lpObj->Vitality,
                         lpObj->Energy, lpObj->Leadership, lpObj->MapNumber.Value(), lpObj->PkLevel);
}

void gObjLogInventoryItems(const OBJECT_DATA* lpObj, int mode)
{
    if (lpObj == nullptr)
        return;
    if (mode == 1)
        gLog.LogAddColor(kGreen, "User Connect Inventory Save Start");
    else
        gLog.LogAdd("Inventory Save start");
    if (lpObj->pInventory != nullptr)
        for (int position = 0; position < INVENTORY_SIZE; ++position)
            if (lpObj->pInventory[position].m_Code >= 0)
                LogItem(*lpObj,
                        "[%s][%s] SI[%d,%s,%d,%d,%d,%d]serial:[%lld] dur:[%d] Ex:[%d,%d,%d,%d,%d,%d,%d] Set[%d] "
                        "380:[%d] HO:[%d,%d] E:[%d]",
                        position, lpObj->pInventory[position]);
    gLog.LogAdd("[%s][%s] Item Save Complete. Money [ %d ]", lpObj->AccountID, lpObj->Name, lpObj->Money);
}

void gObjLogWarehouseItems(const OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    if (lpObj->pWarehouse != nullptr)
        for (int position = 0; position < WAREHOUSE_SIZE; ++position)
            if (lpObj->pWarehouse[position].m_Code >= 0)
                LogItem(*lpObj,
                        "[%s][%s] SW [%d,%s,%d,%d,%d,%d]serial:[%lld] dur:[%d] Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d] "
                        "380:[%d] HO:[%d,%d] E:[%d]",
                        position, lpObj->pWarehouse[position]);
    gLog.LogAdd("[%s][%s] Store Save Complete. wMoney[%d]", lpObj->AccountID, lpObj->Name, lpObj->WarehouseMoney);
}

void GetItemExcellentOptionList(uint8_t (&out)[8], const CItem& item)
{
    std::memset(out, 0, sizeof(out));
    if (IsSocketItem(item))
        return;
    static constexpr uint8_t kBits[6] = {0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    for (int i = 0; i < 6; ++i)
        out[i] = (item.m_Excellent & kBits[i]) != 0 ? 1 : 0;
}

void gObjLogChaosBoxItems(const OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->pChaosBox == nullptr)
        return;
    for (int position = 0; position < CHAOS_BOX_SIZE; ++position)
        if (lpObj->pChaosBox[position].m_Code >= 0)
            LogItem(*lpObj,
                    "[ChaosBoxItemList][Lost ItemList] [%s][%s] [%d,%s,%d,%d,%d,%d] Serial:[%lld][%d] "
                    "Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d] 380:[%d] HO:[%d,%d] E:[%d]",
                    position, lpObj->pChaosBox[position], ItemLogSink::Main);
}
