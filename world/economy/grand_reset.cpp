#include "world/economy/grand_reset.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/combat/calc_character.h"
#include "world/economy/reset_system.h"
#include "world/economy/xml_rows.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/objects/buff_operations.h"

#include <pugixml.hpp>

#include <cstdio>
#include <set>

CGrandReset g_GrandReset;

namespace
{
constexpr COLORREF kGrandResetLogColour = RGB(127, 255, 212);
constexpr int kFirstBagPosition = 12;
constexpr int kLastItemPosition = 236;
constexpr int kEquipmentPositions = 12;
constexpr int kBuffClearAllButKept = 6;
constexpr int kThirdClassStage = 2;

bool Matches(const CItem& item, const GrandResetItem& row)
{
    return item.m_Code == row.Category * 512 + row.ItemIndex && (row.Level == -1 || item.m_Level == row.Level) &&
           (row.Luck == -1 || item.m_LuckFlag == row.Luck) && (row.Skill == -1 || item.m_SkillFlag == row.Skill);
}

void Notice(int index, const char* text)
{
    GCNoticeSend(text, index, 1);
}

// "name - +level - Luck:Yes - Skill:No", each part empty when the row takes any.
std::string Described(const GrandResetItem& row)
{
    const int code = row.Category * 512 + row.ItemIndex;
    const char* name = code >= 0 && code < MAX_ITEM_CODE ? ItemAttribute[code].Name : "";
    const std::string level = row.Level == -1 ? "" : "+" + std::to_string(row.Level);
    const char* luck = row.Luck == -1 ? "" : (row.Luck == 1 ? "Luck:Yes" : "Luck:No");
    const char* skill = row.Skill == -1 ? "" : (row.Skill == 1 ? "Skill:Yes" : "Skill:No");
    char text[256];
    std::snprintf(text, sizeof(text), "%s - %s - %s - %s", name, level.c_str(), luck, skill);
    return text;
}
} // namespace

void CGrandReset::LoadGrandReset(const std::string& path)
{
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("[GrandResetSystem] File %s not found!", path.c_str());
        return;
    }
    const pugi::xml_node root = doc.child("GrandReset");
    Enable = root.attribute("Enable").as_bool();
    MaximumGReset = RowInt(root, "MaximumGReset");
    MaximumGResetVip = RowInt(root, "MaximumGResetVip");
    const pugi::xml_node active = root.child("Active");
    ResetMasterLevel = static_cast<int16_t>(RowInt(active, "ResetMasterLevel"));
    ResetCheckItem = static_cast<int16_t>(RowInt(active, "ResetCheckItem"));
    ResetMove = static_cast<int16_t>(RowInt(active, "ResetMove"));
    ResetAllStats = static_cast<int16_t>(RowInt(active, "ResetAllStats"));
    const pugi::xml_node list = root.child("GrandResetList");
    ClearAllResets = RowInt(list, "ClearAllResets");
    ReadRowList(list, "Range", Ranges, [](const pugi::xml_node& n) {
        return GrandResetRange{RowInt(n, "AddPoint"),  RowInt(n, "AddMLPoint"), RowInt(n, "ReqLevel"),  RowInt(n, "MinReset"),
                               RowInt(n, "MaxReset"),  RowInt(n, "MinGReset"),  RowInt(n, "MaxGReset"), RowInt(n, "ReqMoney")};
    });
    const pugi::xml_node requirement = root.child("Requirement");
    RequireItemForGrandReset = RowInt(requirement, "RequireItemForGrandReset");
    ReadRowList(requirement, "Item", Items, [](const pugi::xml_node& n) {
        return GrandResetItem{RowInt(n, "Category"), RowInt(n, "ItemIndex"), RowInt(n, "Level"), RowInt(n, "Luck"),
                              RowInt(n, "Skill")};
    });
    const pugi::xml_node coin = root.child("RewardCoin");
    EnableRewardCoin = coin.attribute("EnableRewardCoin").as_bool();
    ReadRowList(coin, "Range", Coins, [](const pugi::xml_node& n) {
        return GrandResetCoinRange{RowInt(n, "MinGReset"),           RowInt(n, "MaxGReset"), RowInt(n, "CoinMultiplicate"),
                                   RowInt(n, "CoinMultiplicateVip"), RowInt(n, "Quell"),     RowInt(n, "DuziriPoint"),
                                   RowInt(n, "Ruud")};
    });
}

int CGrandReset::ResetBonusPoints(int32_t grandResets) const
{
    if (!Enable)
        return 0;
    int64_t sum = 0;
    for (const GrandResetRange& r : Ranges)
        if (r.MinGReset <= grandResets && grandResets <= r.MaxGReset)
            sum += r.AddPoint;
    return static_cast<int>(sum * grandResets);
}

bool CGrandReset::Command(int index)
{
    if (!gObjIsUserIndex(index))
        return false;
    const OBJECT_DATA& o = gObj[index];
    if (CResetFree::IsResetRefusedMap(o.MapNumber))
    {
        WorldNoticeText(index, 510);
        return false;
    }
    const bool vip = IsVipUser(o);
    if (o.GrandResets >= (vip ? MaximumGResetVip : MaximumGReset))
    {
        WorldNoticeText(index, vip ? 864 : 863);
        return false;
    }
    GrandResetCommand(index);
    return true;
}

void CGrandReset::GrandResetCommand(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    USER_DATA& user = *o.lpUserData;
    if (!Enable)
    {
        Notice(index, "[GRAND RESET] Reset is not available.!!");
        return;
    }
    if (ResetCheckItem != 0)
        for (int p = 0; p < kEquipmentPositions; ++p)
            if (o.pInventory[p].IsItem())
            {
                Notice(index, "[GRAND RESET] You need to unequip all items before reset");
                return;
            }
    std::set<int> noted;
    if (RequireItemForGrandReset == 1)
        for (const GrandResetItem& row : Items)
        {
            if (row.Category < 0 || row.ItemIndex < 0)
                continue;
            int found = -1;
            for (int p = kFirstBagPosition; p <= kLastItemPosition && found < 0; ++p)
                if (Matches(o.pInventory[p], row))
                    found = p;
            if (found < 0)
            {
                char text[320];
                std::snprintf(text, sizeof(text), "[GRAND RESET] Item Required: %s!", Described(row).c_str());
                Notice(index, text);
                return;
            }
            noted.insert(found);
        }
    for (const GrandResetRange& r : Ranges)
    {
        if (!(r.MinReset <= user.Resets && user.Resets <= r.MaxReset && o.Level >= r.ReqLevel &&
              r.MinGReset <= o.GrandResets && o.GrandResets <= r.MaxGReset))
            continue;
        // The zen is never taken below 0: a character that cannot pay is refused before anything changes.
        if (r.ReqMoney > o.Money)
        {
            GCNoticeSendFormat(index, 1, "[GRAND RESET] You need %d Zen", r.ReqMoney);
            return;
        }
        for (int p : noted)
        {
            gObjInventoryDeleteItem(index, p);
            GCInventoryItemDeleteSend(index, static_cast<uint8_t>(p), 1);
        }
        o.LevelUpPoint = 0;
        if (ResetAllStats == 1)
            CResetFree::SetDefaultStats(o, true);
        user.Resets = ClearAllResets == 1 ? 0 : user.Resets - r.MinReset;
        o.Money -= r.ReqMoney;
        GCMoneySend(index, static_cast<uint32_t>(o.Money));
        gObjRemoveBuffsByClearType(&o, kBuffClearAllButKept);
        ++o.GrandResets;
        o.Experience = gObjLevelExperience(0);
        o.Level = 1;
        o.NextExp = gObjLevelExperience(1);
        if (ResetMasterLevel == 1)
        {
            CResetFree::ClearMasterData(o);
            GCMasterLevelUpSend(&o);
        }
        o.LevelUpPoint += r.AddPoint * o.GrandResets;
        if (o.ChangeUp >= kThirdClassStage)
            o.mlPoint += r.AddMLPoint;
        CResetFree::SetLevelMaxima(o);
        gObjCalCharacter.Recalculate(index);
        GCLevelUpSend(&o);
        GiveGrandResetReward(o);
        gLog.LogAddColor(kGrandResetLogColour, "[%s][%s] VipType: %d | Resets: %d  | GrandResets: %d ", o.AccountID,
                         o.Name, user.VipType, user.Resets, o.GrandResets);
        if (ResetMove == 1)
            CResetFree::MoveToTownGate(index);
        gObjBeginClose(index, CLOSE_TYPE_CHARACTER_SELECT);
        // One grand reset per command: the character now stands at level 1, and a later row must not take its
        // items and count again.
        return;
    }
}

void CGrandReset::GiveGrandResetReward(OBJECT_DATA& o)
{
    if (!EnableRewardCoin)
        return;
    const bool vip = IsVipUser(o);
    for (const GrandResetCoinRange& r : Coins)
        if (r.MinGReset <= o.GrandResets && o.GrandResets <= r.MaxGReset)
            CResetFree::PayCoinReward(o, vip ? r.CoinMultiplicateVip : r.CoinMultiplicate, r.Quell, r.DuziriPoint,
                                      r.Ruud);
}

