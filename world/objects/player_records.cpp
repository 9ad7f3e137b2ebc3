#include "world/objects/player_records.h"

#include "common/log.h"
#include "common/named_log_file.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/moments.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/skills/magic_inf.h"

#include <cstring>

std::array<uint32_t, MAX_CHARACTER_LEVEL + 1> gLevelExperience{};

namespace
{
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kFatal = RGB(255, 0, 0);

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

void gObjSetExperienceTable()
{
    gLevelExperience[0] = 0;
    for (uint32_t level = 1; level <= MAX_CHARACTER_LEVEL; ++level)
    {
        uint32_t exp = 10u * level * level * (level + 9u);
        if (level >= 256)
        {
            const uint32_t a = level - 255u;
            exp += 1000u * a * a * (a + 9u);
            gLog.LogAddDetail("[NORMAL EXP] [LEVEL %d] [EXP %lld]", static_cast<int>(level),
                              static_cast<long long>(exp));
        }
        gLevelExperience[level] = exp;
    }
}

uint32_t gObjLevelExperience(int level)
{
    if (level < 0)
        level = 0;
    if (level > MAX_CHARACTER_LEVEL)
        level = MAX_CHARACTER_LEVEL;
    return gLevelExperience[static_cast<size_t>(level)];
}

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

void gObjSetRequestOption(int index, bool on)
{
    if (!gObjIsConnected(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    if (on)
        obj.m_Option |= 1;
    else
        obj.m_Option = 0;
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(on ? 32 : 33));
}

void gObjSetUnionRequestOption(int index, bool on)
{
    if (!gObjIsConnected(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    if (on)
        obj.m_Option |= 2;
    else
        obj.m_Option = 0;
}

bool gObjIsDuelPair(int a, int b)
{
    if (!gObjIndexInRange(a) || !gObjIndexInRange(b))
        return false;
    const OBJECT_DATA& first = gObj[a];
    const OBJECT_DATA& second = gObj[b];
    return first.Type == OBJ_USER && second.Type == OBJ_USER && first.DuelPartner == b && second.DuelPartner == a;
}

int gObjMasteryItemCode(int code)
{
    const int category = code / 512;
    const int itemIndex = code % 512;
    if (code >= 0 && category >= 7 && category <= 11 && itemIndex >= 114 && itemIndex <= 121)
        return code - 16;
    return -1;
}

namespace
{
// The record of a PK level; a level outside 0-6 logs the rate function's name and gives none.
const PKLevelSettings* PkLevelRecord(int pkLevel, const char* rate)
{
    if (pkLevel < 0 || pkLevel >= PK_LEVEL_COUNT)
    {
        gLog.LogAddColor(kFatal, "Error %s - wrong PK Level (%d)", rate, pkLevel);
        return nullptr;
    }
    return &gConfigread.PKLevels[pkLevel];
}
} // namespace

int32_t GetZenLossRate(int pkLevel, int secondCase)
{
    const PKLevelSettings* settings = PkLevelRecord(pkLevel, "PK_CONFIG::GetZenLossRate");
    if (settings == nullptr)
        return 0;
    return secondCase == 1 ? settings->ZenDeductionRateOnPlayerKill : settings->ZenDeductionRateOnMonsterKill;
}

int32_t GetItemDropRate(int pkLevel, int secondCase)
{
    const PKLevelSettings* settings = PkLevelRecord(pkLevel, "PK_CONFIG::GetItemDropRate");
    if (settings == nullptr)
        return 0;
    return secondCase == 1 ? settings->ItemLoseRateOnPlayerKill : settings->ItemLoseRateOnMonsterKill;
}

int32_t GetExpDecreaseRate(int pkLevel, int level)
{
    const PKLevelSettings* settings = PkLevelRecord(pkLevel, "PK_CONFIG::GetExpDecreaseRate");
    if (settings == nullptr)
        return 0;
    for (const ExpDeductionRange& range : settings->ExpDeduction)
        if (range.Start <= level && level <= range.End)
            return range.DeductionRate;
    return 0;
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
