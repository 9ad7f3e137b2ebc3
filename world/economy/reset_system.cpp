#include "world/economy/reset_system.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/combat/calc_character.h"
#include "world/base/language_system.h"
#include "world/data/combat/default_class_info.h"
#include "world/economy/grand_reset.h"
#include "world/economy/xml_rows.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/links/pellam_requests.h"
#include "world/objects/money.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/skills/master_level_system.h"
#include "world/objects/skill_lists.h"
#include "world/social/gens_system.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <string>

CResetFree g_ResetSystem;

namespace
{
constexpr COLORREF kResetLogColour = RGB(255, 215, 0);
constexpr int64_t kMaxZen = 2000000000;
constexpr int kFirstBagPosition = 12;
constexpr int kLastItemPosition = 236;
constexpr int kEquipmentPositions = 12;
constexpr int kCommandClass = 4;
constexpr size_t kMaxMessage = 64;

bool Flag(const pugi::xml_node& n, const char* name)
{
    return n.attribute(name).as_bool();
}

bool Applies(int32_t minReset, int32_t maxReset, int32_t count)
{
    return minReset <= count && count <= maxReset;
}

// How many of the counts 0 to count the row covers.
int32_t CoveredCounts(const ResetRange& r, int32_t count)
{
    const int32_t low = std::max(r.MinReset, 0);
    const int32_t high = std::min(r.MaxReset, count);
    return high >= low ? high - low + 1 : 0;
}

void ReadRangeList(const pugi::xml_node& section, std::vector<ResetRange>& out, ResetClearSet& clear)
{
    clear = ResetClearSet{Flag(section, "ClearLvlUpPoint"), Flag(section, "ClearLeaderShip"),
                          Flag(section, "ClearAllStat")};
    ReadRowList(section, "Range", out, [](const pugi::xml_node& n) {
        return ResetRange{RowInt(n, "StartLevel"), RowInt(n, "Point"),    RowInt(n, "MinLevel"),
                          RowInt(n, "MaxLevel"),   RowInt(n, "MinReset"), RowInt(n, "MaxReset")};
    });
    if (out.size() > CResetFree::kMaxRanges)
        out.resize(CResetFree::kMaxRanges);
}

// The gate of a class's town: 17 for most classes, 27 for class 2, 267 for class 5; 0 leaves the user.
int TownGate(int characterClass)
{
    switch (characterClass)
    {
    case 0: case 1: case 3: case 4: case 6: case 7: return 17;
    case 2: return 27;
    case 5: return 267;
    default: return 0;
    }
}

void LogText(int number, std::initializer_list<std::string_view> values, COLORREF colour = kResetLogColour)
{
    gLog.LogAddColor(colour, "%s", FillTextFields(gLanguage.GetText(number), values).c_str());
}
} // namespace

int32_t ResetCountOf(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->Resets : 0;
}

bool IsVipUser(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->VipType != 0;
}

void CResetFree::LoadResetSystem(const std::string& path)
{
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("[ResetSystem] File %s not found!", path.c_str());
        return;
    }
    const pugi::xml_node root = doc.child("ResetSystem");
    Enable = Flag(root, "Enable");
    BlockLevelUpPoint = RowInt(root, "BlockLevelUpPoint");
    ResetType = RowInt(root, "ResetType");
    IncludeMasterLevel = RowInt(root, "IncludeMasterLevel");
    MaximumReset = RowInt(root, "MaximumReset");
    MaximumResetVip = RowInt(root, "MaximumResetVip");
    const pugi::xml_node autoReset = root.child("AutoReset");
    AutoResetEnable = RowInt(autoReset, "Enable") != 0;
    AutoResetMessage = std::string(autoReset.attribute("Message").as_string()).substr(0, kMaxMessage);
    const pugi::xml_node active = root.child("Active");
    ResetCheckItem = Flag(active, "ResetCheckItem");
    ResetMove = Flag(active, "ResetMove");
    ReadRangeList(root.child("ResetRangeList"), Ranges, Clear);
    ReadRangeList(root.child("ResetRangeListVIP"), RangesVip, ClearVip);

    const pugi::xml_node requirement = root.child("Requirement");
    RequireItemForReset = Flag(requirement, "RequireItemForReset");
    RequireItemForResetVip = Flag(requirement, "RequireItemForResetVip");
    ReadRowList(requirement, "Item", Items, [](const pugi::xml_node& n) {
        return ResetItemRule{RowInt(n, "MinReset"), RowInt(n, "MaxReset"), RowInt(n, "ItemType"), RowInt(n, "ItemIndex"),
                             RowInt(n, "ItemCount")};
    });
    ReadRowList(root.child("ResetCostMoney"), "Range", Costs, [](const pugi::xml_node& n) {
        return ResetCostRange{RowInt(n, "MinReset"), RowInt(n, "MaxReset"), RowInt(n, "MoneyCost"), RowInt(n, "MoneyCostVip")};
    });
    const pugi::xml_node coin = root.child("RewardCoin");
    EnableRewardCoin = Flag(coin, "EnableRewardCoin");
    ReadRowList(coin, "Range", Coins, [](const pugi::xml_node& n) {
        return ResetCoinRange{RowInt(n, "MinReset"),    RowInt(n, "MaxReset"),    RowInt(n, "CoinMultiplicate"),
                              RowInt(n, "CoinMultiplicateVip"), RowInt(n, "Quell"), RowInt(n, "DuziriPoint"),
                              RowInt(n, "Ruud")};
    });
    const pugi::xml_node mastering = root.child("MasteringSystem");
    ClearMasterLevel = Flag(mastering, "ClearMasterLevel");
    ResetMasterPoint = Flag(mastering, "ResetMasterPoint");
    ResetMasterPointVip = Flag(mastering, "ResetMasterPointVip");
    ReadRowList(mastering, "Range", MasterPoints, [](const pugi::xml_node& n) {
        return ResetMasterPointRange{RowInt(n, "MinReset"), RowInt(n, "MaxReset"), RowInt(n, "MasterPoint"),
                                     RowInt(n, "MasterPointVip")};
    });
    const pugi::xml_node info = root.child("PlayerInfo");
    SendInfoResetPlayer = RowInt(info, "SendInfoResetPlayer");
    SendInfoResetPlayerVip = RowInt(info, "SendInfoResetPlayerVip");
    for (pugi::xml_node n = info.child("Enable"); n; n = n.next_sibling("Enable"))
    {
        EnableSendResets = RowInt(n, "EnableSendResets");
        EnableSendGrandResets = RowInt(n, "EnableSendGrandResets");
        EnableSendTotalPoint = RowInt(n, "EnableSendTotalPoint");
    }
}

int CResetFree::CheckResetLevel(const OBJECT_DATA& o) const
{
    const int32_t count = ResetCountOf(o);
    for (const ResetRange& r : IsVipUser(o) ? RangesVip : Ranges)
        if (CoveredCounts(r, count) > 0 && r.MinLevel <= o.Level && o.Level <= r.MaxLevel)
            return 1;
    return 0;
}

int CResetFree::CheckResetLevelWithMaster(const OBJECT_DATA& o) const
{
    const int32_t count = ResetCountOf(o);
    const int level = o.Level + o.mLevel;
    for (const ResetRange& r : IsVipUser(o) ? RangesVip : Ranges)
        if (Applies(r.MinReset, r.MaxReset, count) && r.MinLevel <= level && level <= r.MaxLevel)
            return 1;
    return 0;
}

int CResetFree::GetResetPoints(const OBJECT_DATA& o) const
{
    const int32_t count = ResetCountOf(o);
    int64_t points = 0;
    for (const ResetRange& r : IsVipUser(o) ? RangesVip : Ranges)
        points += static_cast<int64_t>(r.Point) * CoveredCounts(r, count);
    return static_cast<int>(std::clamp<int64_t>(points, INT32_MIN, INT32_MAX));
}

int CResetFree::GetStartLevel(const OBJECT_DATA& o) const
{
    const int32_t count = ResetCountOf(o);
    int level = 0;
    for (const ResetRange& r : IsVipUser(o) ? RangesVip : Ranges)
        if (CoveredCounts(r, count) > 0)
            level = r.StartLevel;
    return level;
}

int CResetFree::CountResetItems(int index, int code) const
{
    const OBJECT_DATA& o = gObj[index];
    int count = 0;
    for (int p = kFirstBagPosition; p <= kLastItemPosition; ++p)
        count += o.pInventory[p].m_Code == code && o.pInventory[p].m_Level == 0 ? 1 : 0;
    return count;
}

void CResetFree::DeleteResetItems(int index, int code, int count)
{
    const OBJECT_DATA& o = gObj[index];
    for (int p = kFirstBagPosition; p <= kLastItemPosition && count > 0; ++p)
    {
        if (o.pInventory[p].m_Code != code || o.pInventory[p].m_Level != 0)
            continue;
        gObjInventoryDeleteItem(index, p);
        GCInventoryItemDeleteSend(index, static_cast<uint8_t>(p), 1);
        --count;
    }
}

int CResetFree::CheckAndTakeResetItem(OBJECT_DATA& o, bool take)
{
    const bool vip = IsVipUser(o);
    if (!(vip ? RequireItemForResetVip : RequireItemForReset))
        return 1;
    const int32_t count = ResetCountOf(o);
    const auto rule = std::find_if(Items.begin(), Items.end(),
                                   [&](const ResetItemRule& r) { return Applies(r.MinReset, r.MaxReset, count); });
    if (rule == Items.end())
        return 1;
    const int code = rule->ItemType * 512 + rule->ItemIndex;
    if (CountResetItems(o.m_Index, code) < rule->ItemCount)
    {
        WorldNoticeTextNumber(o.m_Index, vip ? 753 : 754, rule->ItemCount);
        return 0;
    }
    if (take)
        DeleteResetItems(o.m_Index, code, rule->ItemCount);
    return 1;
}

int CResetFree::CheckResetMoney(OBJECT_DATA& o, bool take)
{
    const bool vip = IsVipUser(o);
    const int32_t count = ResetCountOf(o);
    const auto row = std::find_if(Costs.begin(), Costs.end(),
                                  [&](const ResetCostRange& r) { return Applies(r.MinReset, r.MaxReset, count); });
    if (row == Costs.end())
        return 0;
    const int32_t cost = static_cast<int32_t>(std::min<int64_t>(vip ? row->MoneyCostVip : row->MoneyCost, kMaxZen));
    if (cost > 0 && cost > o.Money)
    {
        WorldNoticeTextNumber(o.m_Index, vip ? 749 : 751, cost);
        return 0;
    }
    if (take)
    {
        o.Money -= cost;
        GCMoneySend(o.m_Index, static_cast<uint32_t>(o.Money));
        LogText(vip ? 750 : 752, {std::to_string(cost)});
    }
    return 1;
}

void CResetFree::ResetMasterLevel(OBJECT_DATA& o)
{
    if (ClearMasterLevel)
    {
        ClearMasterData(o);
        gObjCalCharacter.Recalculate(o.m_Index);
        GCMasterLevelUpSend(&o);
    }
    const bool vip = IsVipUser(o);
    const int32_t count = ResetCountOf(o);
    int32_t points = 0;
    for (const ResetMasterPointRange& r : MasterPoints)
        if (Applies(r.MinReset, r.MaxReset, count))
            points += vip ? r.MasterPointVip : r.MasterPoint;
    o.mlPoint += points;
    LogText(vip ? 745 : 746, {o.Name, std::to_string(points)});
}

void CResetFree::PayCoinReward(OBJECT_DATA& o, int32_t m, int32_t quell, int32_t duziri, int32_t ruud)
{
    const int32_t coins = m * quell;
    const int32_t goblin = m * duziri;
    const int32_t gained = m * ruud;
    if (quell > 0)
    {
        GCNoticeSendFormat(o.m_Index, 1, "%d Quell Obtained", coins);
        GDReqAddCoin(o.m_Index, 0, static_cast<float>(coins));
    }
    if (duziri > 0)
    {
        GCNoticeSendFormat(o.m_Index, 1, "%d DuziriPoint Obtained", goblin);
        GDReqAddCoin(o.m_Index, 1, static_cast<float>(goblin));
    }
    if (ruud > 0 && o.lpUserData != nullptr)
    {
        o.lpUserData->Ruud = AddCapped(o.lpUserData->Ruud, gained, BALANCE_MAX);
        GCRuudAmountSend(&o, o.lpUserData->Ruud, gained, 1);
    }
    LogText(IsVipUser(o) ? 747 : 748, {std::to_string(coins), std::to_string(goblin), std::to_string(gained)});
}

void CResetFree::GiveResetReward(OBJECT_DATA& o)
{
    if (!EnableRewardCoin)
        return;
    const bool vip = IsVipUser(o);
    const int32_t count = ResetCountOf(o);
    for (const ResetCoinRange& r : Coins)
        if (Applies(r.MinReset, r.MaxReset, count))
            PayCoinReward(o, vip ? r.CoinMultiplicateVip : r.CoinMultiplicate, r.Quell, r.DuziriPoint, r.Ruud);
}

void CResetFree::DoReset(int index)
{
    Reset(index, false);
}

void CResetFree::DoResetVip(int index)
{
    Reset(index, true);
}

void CResetFree::Reset(int index, bool vip)
{
    if (!gObjIsUserIndex(index) || gObj[index].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    USER_DATA& user = *o.lpUserData;
    const ResetClearSet& clear = vip ? ClearVip : Clear;
    if (clear.ClearLvlUpPoint)
        o.LevelUpPoint = 0;
    if (vip ? ResetMasterPointVip : ResetMasterPoint)
        o.mlPoint = 0;
    if (clear.ClearAllStat)
        SetDefaultStats(o, clear.ClearLeaderShip);
    if (o.DelayedMoveCountdown != 0)
    {
        o.DelayedMoveCountdown = 0;
        WorldNoticeText(index, 146);
    }
    // A start level below 1 would leave the character without a level; it starts at 1 then.
    o.Level = static_cast<int16_t>(std::max(GetStartLevel(o), 1));
    ++user.Resets;
    o.Experience = gObjLevelExperience(o.Level - 1);
    o.NextExp = gObjLevelExperience(o.Level);
    if (vip && o.Type == OBJ_USER && ((o.ClassQuest[0] >> 6) & 3) == 2)
    {
        if (o.Level < 220)
        {
            o.ClassQuest[0] |= 0xC0;
            gLog.LogAdd("[%s][%s] Find Invalid QuestInfo (%d)", o.AccountID, o.Name, 3);
        }
        else
        {
            if (o.Class == 1)
                user.Combo.Permission = 1;
            else if (o.Class == 7)
                gObjMagicAdd(&o, 272, 0);
            gLog.LogAdd("[%s][%s] Find Quest Dark Stone correct.", o.AccountID, o.Name);
        }
    }
    int points = 0;
    if (ResetType == 1 || ResetType == 2)
        points = GetResetPoints(o);
    if (ResetType == 2)
        points += g_GrandReset.ResetBonusPoints(o.GrandResets);
    o.LevelUpPoint += points;
    SetLevelMaxima(o);
    gObjCalCharacter.Recalculate(index);
    GJSetCharacterInfo(&o, index, 0);
    if (ClearMasterLevel)
        GCMasterLevelUpSend(&o);
    GCLevelUpSend(&o);
    GiveResetReward(o);
    if (ResetMove)
        MoveToTownGate(index);
    if ((vip ? SendInfoResetPlayerVip : SendInfoResetPlayer) == 1)
    {
        WorldNoticeText(index, 779);
        if (EnableSendResets == 1)
            WorldNoticeTextNumber(index, 780, user.Resets);
        if (EnableSendGrandResets == 1)
            WorldNoticeTextNumber(index, 781, o.GrandResets);
        if (EnableSendTotalPoint == 1)
            WorldNoticeTextNumber(index, 782, points);
    }
    LogText(744, {o.AccountID, o.Name, std::to_string(user.Resets), std::to_string(o.GrandResets),
                  std::to_string(points)});
}

int CResetFree::RunResetSequence(int index)
{
    if (!gObjIsUserIndex(index))
        return 0;
    OBJECT_DATA& o = gObj[index];
    const auto refuse = [&](int text) {
        WorldNoticeText(index, text);
        return text;
    };
    if ((IncludeMasterLevel == 1 ? CheckResetLevelWithMaster(o) : CheckResetLevel(o)) == 0)
        return refuse(740);
    if (ResetCheckItem)
        for (int p = 0; p < kEquipmentPositions; ++p)
            if (o.pInventory[p].IsItem())
                return refuse(743);
    if (CheckAndTakeResetItem(o, false) == 0)
        return refuse(741);
    if (CheckResetMoney(o, false) == 0)
        return refuse(742);
    CheckAndTakeResetItem(o, true);
    CheckResetMoney(o, true);
    ResetMasterLevel(o);
    if (IsVipUser(o))
        DoResetVip(index);
    else
        DoReset(index);
    return 0;
}

bool CResetFree::ResetCommand(int index)
{
    if (!gObjIsUserIndex(index))
        return false;
    OBJECT_DATA& o = gObj[index];
    if (IsResetRefusedMap(o.MapNumber))
    {
        WorldNoticeText(index, 510);
        return false;
    }
    if (!Enable)
    {
        WorldNoticeText(index, 739);
        return false;
    }
    if (ResetCountOf(o) >= (IsVipUser(o) ? MaximumResetVip : MaximumReset))
    {
        WorldNoticeText(index, 857);
        return false;
    }
    // A window, a respawn, a teleport, an open shop or the offline mode: no reset and no notice.
    if (o.m_IfState.use != 0 || o.RegenOk != 0 || o.Teleport != 0 || o.PersonalShopOpen != 0 || o.OffTrade != 0 ||
        o.OffLevel != 0)
        return false;
    return RunResetSequence(index) == 0;
}

bool CResetFree::IsResetRefusedMap(int map)
{
    static constexpr std::array<std::pair<int, int>, 11> kRefused{{{9, 9},   {11, 32}, {34, 34}, {36, 36},
                                                                   {39, 39}, {45, 50}, {52, 53}, {69, 72},
                                                                   {82, 90}, {92, 92}, {96, 96}}};
    for (const auto& [low, high] : kRefused)
        if (low <= map && map <= high)
            return true;
    return g_GensSystem.IsMapBattleZone(map);
}

void CResetFree::ClearMasterData(OBJECT_DATA& o)
{
    // The master level starts over at 0 with no experience towards master level 1.
    o.mLevel = 0;
    o.mlExperience = 0;
    o.mlNextExp = gMasterLevelSystem.MasterExpTable[1];
}

void CResetFree::SetDefaultStats(OBJECT_DATA& o, bool leadership)
{
    const DefaultClassRecord* base = gDefaultClassInfo.Get(o.Class);
    if (base == nullptr)
        return;
    o.Strength = static_cast<uint16_t>(base->Strength);
    o.Dexterity = static_cast<uint16_t>(base->Dexterity);
    o.Vitality = static_cast<uint16_t>(base->Vitality);
    o.Energy = static_cast<uint16_t>(base->Energy);
    if (leadership && o.Class == kCommandClass)
        o.Leadership = static_cast<uint16_t>(base->Leadership);
}

void CResetFree::SetLevelMaxima(OBJECT_DATA& o)
{
    const DefaultClassRecord* base = gDefaultClassInfo.Get(o.Class);
    if (base == nullptr)
        return;
    const float life = base->MaxLife + static_cast<float>(o.Level - 1) * base->LevelLife +
                       static_cast<float>(o.Vitality - base->Vitality) * base->VitalityToLife;
    const float mana = base->MaxMana + static_cast<float>(o.Level - 1) * base->LevelMana +
                       static_cast<float>(o.Energy - base->Energy) * base->EnergyToMana;
    o.MaxLife = life;
    o.MaxMana = mana;
}

void CResetFree::MoveToTownGate(int index)
{
    if (const int gate = TownGate(gObj[index].Class); gate != 0)
        gObjMoveGate(index, gate);
}
