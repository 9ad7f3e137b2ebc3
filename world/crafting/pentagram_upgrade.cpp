// The errtel level and rank upgrades of EC 03, by the level-upgrade, rank-upgrade and special-mode rows of
// PentagramMixNeedSource.xml and the errtel option table.
#include "world/crafting/mix_frame.h"
#include "world/crafting/pentagram_checks.h"
#include "world/crafting/pentagram_mix_system.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"

#include "platform/crt_random.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int kLuckyCharm = ItemCode(14, 189);
constexpr int kChaosCharm = ItemCode(14, 190);
constexpr int kMaxLevel = 10;
constexpr int kRankUpgradeLevel = 7;
constexpr uint8_t kNoPosition = 255;
constexpr const char* kLevelTag = "[PentagramJewel_UpgradeInInventory_LevelUpgrade]";

bool HoldsOption(uint8_t socket)
{
    return socket < PENTAGRAM_SOCKET_OPEN;
}

// The item at a bag position, or null for a position outside the bag or an empty one.
CItem* BagItem(OBJECT_DATA& o, int position)
{
    return pentagram::InBag(position) && o.pInventory[position].IsItem() ? &o.pInventory[position] : nullptr;
}

void DeleteWithNotice(OBJECT_DATA& o, int position)
{
    pentagram::DeleteWithNotice(o.m_Index, position, 1);
}

void LogItem(const OBJECT_DATA& o, const char* head, const char* label, const CItem& item)
{
    gLog.LogAdd("%s User:%s(%s) %s:%s, BonusOption[%d]", head, o.AccountID, o.Name, label,
                PentagramItemLogFields(item).c_str(), item.m_SocketBonus);
}

void LogResult(const OBJECT_DATA& o, const char* head, const CItem& item)
{
    gLog.LogAdd("%s User:%s(%s) Item:%s, MainAttribute[%d], CurRank[%d]", head, o.AccountID, o.Name,
                PentagramItemLogFields(item).c_str(), item.m_SocketBonus & 0x0F, item.m_SocketBonus >> 4);
}

// The rank figure of the rank upgrade: the consecutive options from socket 2 on, plus 1 (plus 2 at rank 3).
int RankFigure(const CItem& errtel)
{
    int count = 0;
    for (int s = 1; s < 5 && HoldsOption(errtel.m_Socket[s]); ++s)
        ++count;
    return count + ((errtel.m_SocketBonus >> 4) == 3 ? 2 : 1);
}

// The option of the socket numbered by the errtel's current rank holds a level of 7 or more.
bool CurrentRankReady(const CItem& errtel)
{
    const int rank = errtel.m_SocketBonus >> 4;
    return rank >= 1 && rank <= 5 && HoldsOption(errtel.m_Socket[rank - 1]) &&
           (errtel.m_Socket[rank - 1] >> 4) >= kRankUpgradeLevel;
}
} // namespace

int CPentagramMixSystem::PentagramJewel_UpgradeInInventory(int index, const PentagramUpgradeRequest& request)
{
    OBJECT_DATA* user = pentagram::PlayingUser(index);
    if (user == nullptr || user->pInventory == nullptr || user->lpUserData == nullptr)
        return 0;
    OBJECT_DATA& o = *user;
    if (!pentagram::CanAct(o, "PentagramJewel_UpgradeInInventory", "0x20"))
        return 0;
    if (o.lpUserData->PentagramMixLock != 0)
    {
        gLog.LogAdd("[PentagramJewel_UpgradeInInventory] [%s][%s] Inventory PentagramMixLock ON! - Cannot "
                    "PentagramJewel_UpgradeInInventory.",
                    o.AccountID, o.Name);
        return 254;
    }
    if (o.PersonalShopOpen != 0)
    {
        gLog.LogAdd("[PentagramJewel_UpgradeInInventory] [%s][%s] is Already Opening PShop, PentagramJewelUpgrade "
                    "Failed",
                    o.AccountID, o.Name);
        return 253;
    }
    if (pentagram::InBag(request.jewelPos) && pentagram::IsBeginnerErrtel(o.pInventory[request.jewelPos].m_Code))
    {
        gLog.LogAdd("[PentagramJewel_UpgradeInInventory] [%s][%s] Beginner PentagramJewel(Ertel) Upgrade Failed",
                    o.AccountID, o.Name);
        return 253;
    }
    o.lpUserData->PentagramMixLock = 1;
    if (request.kind > 1)
    {
        o.lpUserData->PentagramMixLock = 0;
        return 0;
    }
    const int result = request.kind == 0 ? LevelUpgrade(o, request) : RankUpgrade(o, request);
    // A refusal clears the lock itself; a run that took the zen ends here.
    if (o.lpUserData->PentagramMixLock != 0)
    {
        o.lpUserData->PentagramMixLock = 0;
        gObjInventoryCommit(index);
        gLog.LogAdd("[PentagramJewelUpgradeInventory] [%s][%s] Pentagram Jewel Upgrade did : UpgradeType:%d",
                    o.AccountID, o.Name, request.kind);
    }
    return result;
}

int CPentagramMixSystem::LevelUpgrade(OBJECT_DATA& o, const PentagramUpgradeRequest& r)
{
    auto refuse = [&](int code) {
        o.lpUserData->PentagramMixLock = 0;
        return code;
    };
    auto sourceNotMatching = [&] {
        gLog.LogAdd("%s [%s][%s] LevelUpgrade Source Item Not Match!", kLevelTag, o.AccountID, o.Name);
        return refuse(251);
    };
    gLog.LogAdd("PentagramJewel Level Upgrade Start");
    CItem* errtel = BagItem(o, r.jewelPos);
    if (errtel == nullptr || !IsJewelOptionCode(errtel->m_Code) || r.rank < 1 || r.rank > 5)
        return sourceNotMatching();
    const int rank = r.rank;
    int socket = rank - 1;
    if (rank == 2 && !HoldsOption(errtel->m_Socket[1]) && HoldsOption(errtel->m_Socket[2]))
        socket = 2;
    // No level lies above 10: such an option is refused as a rank without an option is.
    if (!HoldsOption(errtel->m_Socket[socket]) || (errtel->m_Socket[socket] >> 4) >= kMaxLevel)
        return sourceNotMatching();
    const int firstTarget = (errtel->m_Socket[socket] >> 4) + 1;
    LogItem(o, kLevelTag, "Source Item", *errtel);

    if (firstTarget - 1 >= levelCount_)
        return sourceNotMatching();
    const PentagramUpgradeRow& materials = levelRows_[firstTarget - 1];
    int required[4];
    for (int g = 0; g < 4; ++g)
        required[g] = materials.ItemCount[g] + (g == 0 ? 2 * rank - 2 : 0);
    std::vector<int> named{r.jewelPos};
    for (int g = 0; g < 4; ++g)
    {
        const int code = ItemCode(materials.ItemCat[g], materials.ItemIndex[g]);
        int count = 0;
        for (uint8_t position : r.groups[g])
        {
            if (position == kNoPosition)
            {
                if (count < required[g])
                {
                    gLog.LogAdd("[PentagramJewel_UpgradeInInventory] [%s][%s] LevelUpgrade Source Item Not Match!",
                                o.AccountID, o.Name);
                    return refuse(250);
                }
                continue;
            }
            if (!pentagram::InBag(position))
            {
                gLog.LogAdd("[PentagramJewel_UpgradeInInventory] [%s][%s] LevelUpgrade SubItemPos error (%d)(%d)",
                            o.AccountID, o.Name, g + 1, position);
                return refuse(251);
            }
            // A position named twice would count one item twice.
            if (o.pInventory[position].m_Code != code ||
                std::find(named.begin(), named.end(), position) != named.end())
                return sourceNotMatching();
            named.push_back(position);
            const CItem& item = o.pInventory[position];
            count += GetItemOverlap(code) > 0 ? static_cast<int>(item.m_Durability) : 1;
            LogItem(o, kLevelTag, "Source Item", item);
        }
    }
    const bool lucky = pentagram::InBag(r.luckyCharmPos) && o.pInventory[r.luckyCharmPos].m_Code == kLuckyCharm;
    const bool chaos = pentagram::InBag(r.chaosCharmPos) && o.pInventory[r.chaosCharmPos].m_Code == kChaosCharm;
    if (lucky)
        gLog.LogAdd("%s [%s][%s] Pentagram Lucky Charm Use On!", kLevelTag, o.AccountID, o.Name);
    if (chaos)
        gLog.LogAdd("%s [%s][%s] Pentagram Chaos Charm Use On!", kLevelTag, o.AccountID, o.Name);
    if (lucky && chaos)
    {
        gLog.LogAdd("%s [%s][%s] LevelUpgrade Source Item Is Not Match!, PentagramJewelUpgrade Failed", kLevelTag,
                    o.AccountID, o.Name);
        return refuse(250);
    }
    if (firstTarget != r.targetLevel)
    {
        gLog.LogAdd("%s [%s][%s] LevelUpgrade Protocol Value Is Not Match!", kLevelTag, o.AccountID, o.Name);
        return refuse(252);
    }
    int rate = 0;
    for (const PentagramJewelOption& row : jewelOptions_)
        if (ItemCode(row.ItemCat, row.ItemIndex) == errtel->m_Code && row.Rank == rank)
        {
            rate = row.OptionRates[firstTarget];
            break;
        }
    if (lucky)
        rate += 100 * ItemAttribute[kLuckyCharm].Level;
    int64_t cost = 0;
    for (int i = 0; i < levelCount_; ++i)
        if (levelRows_[i].Expected == firstTarget)
        {
            cost = levelRows_[i].ReqMoney;
            break;
        }
    const mix::Fee fee = mix::MixFee(o.m_Index, cost);
    if (o.Money < fee.charge)
    {
        gLog.LogAdd("%s [%s][%s] LevelUpgrade Money Not Enough!", kLevelTag, o.AccountID, o.Name);
        return refuse(249);
    }
    mix::Pay(o, fee);

    int target = firstTarget;
    switch (r.specialMode)
    {
    case 17: rate += 500; break;
    case 18: rate += 1000; break;
    case 19: target += 1; break;
    case 20: target += 2; break;
    default: break;
    }
    rate = std::min(rate, 10000);
    target = std::min(target, kMaxLevel);
    int granted = 0;
    if (platform::rand() % 10000 < specialMode_.SpecialModeOpenRate)
    {
        const int a = platform::rand() % 10000;
        const int b = platform::rand() % 10000;
        const int one = specialMode_.OneOptLevelUpSuccessRate;
        const int two = one + specialMode_.TwoOptLevelUpSuccessRate;
        granted = b < one ? 17 : a < two ? 18 : a < two + specialMode_.ThreeOptLevelJumpRate ? 19 : 20;
    }
    const bool success = platform::rand() % 10000 < rate;

    for (int g = 0; g < 4; ++g)
    {
        int left = required[g];
        const int code = ItemCode(materials.ItemCat[g], materials.ItemIndex[g]);
        const bool stacks = GetItemOverlap(code) > 0;
        for (uint8_t position : r.groups[g])
        {
            if (position == kNoPosition)
                continue;
            CItem& item = o.pInventory[position];
            if (stacks && left <= 0)
                continue;
            if (stacks && static_cast<int>(item.m_Durability) > left)
            {
                item.m_Durability -= static_cast<float>(left);
                left = 0;
                gLog.LogAdd("%s [%s][%s] LevelUpgrade Sub Item Minus Durability - ItemType:%d", kLevelTag,
                            o.AccountID, o.Name, item.m_Code);
                GCInventoryItemOneSend(o.m_Index, position);
                continue;
            }
            left -= stacks ? static_cast<int>(item.m_Durability) : 1;
            gLog.LogAdd("%s [%s][%s] LevelUpgrade Sub Item Delete - ItemType:%d", kLevelTag, o.AccountID, o.Name,
                        item.m_Code);
            DeleteWithNotice(o, position);
        }
    }
    if (lucky)
    {
        gLog.LogAdd("%s [%s][%s] LevelUpgrade PentagramLuckyCharm Delete - ItemType:%d", kLevelTag, o.AccountID,
                    o.Name, kLuckyCharm);
        DeleteWithNotice(o, r.luckyCharmPos);
    }
    if (chaos)
    {
        gLog.LogAdd("%s [%s][%s] LevelUpgrade PentagramChaosCharm Delete - ItemType:%d", kLevelTag, o.AccountID,
                    o.Name, kChaosCharm);
        DeleteWithNotice(o, r.chaosCharmPos);
    }

    if (success)
    {
        errtel->m_Socket[socket] = static_cast<uint8_t>(target * 16 + (errtel->m_Socket[socket] & 0x0F));
        errtel->m_Level = static_cast<int16_t>(target);
        gLog.LogAdd("%s [%s][%s] LevelUpgrade Success - TargetRank:%d, SuccessLevel:%d", kLevelTag, o.AccountID, o.Name,
                    rank, target);
        if (r.specialMode != 0)
            gLog.LogAdd("%s [%s][%s] SpecialMode:%d", kLevelTag, o.AccountID, o.Name, r.specialMode);
        GCInventoryItemOneSend(o.m_Index, r.jewelPos);
        LogResult(o, kLevelTag, *errtel);
        gLog.LogAdd("PentagramJewel Level Upgrade Success");
        return granted != 0 ? granted : 1;
    }
    LogResult(o, "[PentagramJewel_UpgradeInInventory_LevelUpgrade_Fail]", *errtel);
    if (chaos)
    {
        const int level = errtel->m_Level;
        errtel->m_Socket[socket] &= 0x0F;
        errtel->m_Level = 0;
        GCInventoryItemOneSend(o.m_Index, r.jewelPos);
        gLog.LogAdd("%s[%s][%s] Pentagram Level Upgrade Fail with PentagramChaosCharm - ItemType : %d, ItemIndex : "
                    "%d, ItemLevel : %d --> 0",
                    kLevelTag, o.AccountID, o.Name, ItemCategory(errtel->m_Code), ItemIndex(errtel->m_Code), level);
    }
    else
    {
        gLog.LogAdd("%s [%s][%s] LevelUpgrade Fail. Source Item Delete - ItemType:%d", kLevelTag, o.AccountID, o.Name,
                    errtel->m_Code);
        DeleteWithNotice(o, r.jewelPos);
        gLog.LogAdd("%s[%s][%s] Pentagram Level Upgrade Fail!!!", kLevelTag, o.AccountID, o.Name);
    }
    return 0;
}

int CPentagramMixSystem::RankUpgrade(OBJECT_DATA& o, const PentagramUpgradeRequest& r)
{
    constexpr const char* kTag = "[[PentagramJewel_UpgradeInInventory_RankUpgrade]";
    auto refuse = [&](int code) {
        o.lpUserData->PentagramMixLock = 0;
        return code;
    };
    gLog.LogAdd("PentagramJewel Rank Upgrade Start");
    CItem* errtel = BagItem(o, r.jewelPos);
    if (errtel == nullptr || !IsJewelOptionCode(errtel->m_Code))
    {
        gLog.LogAdd("%s [%s][%s] RankUpgrade Source Item Not Match!", kTag, o.AccountID, o.Name);
        return refuse(251);
    }
    LogItem(o, kTag, "Source Item", *errtel);
    const int subPos = r.groups[0][0];
    CItem* sub = subPos != r.jewelPos ? BagItem(o, subPos) : nullptr;
    if (sub == nullptr || !IsJewelOptionCode(sub->m_Code) || sub->m_Code != errtel->m_Code ||
        RankFigure(*sub) != RankFigure(*errtel) || !CurrentRankReady(*errtel) || !CurrentRankReady(*sub))
    {
        gLog.LogAdd("%s [%s][%s] RankUpgrade Sub Item Not Match!", kTag, o.AccountID, o.Name);
        return refuse(251);
    }
    LogItem(o, kTag, "Sub Item", *sub);
    const std::pair<const CItem*, const char*> both[] = {{errtel, "Source"}, {sub, "Sub"}};
    for (const auto& [item, label] : both)
        for (uint8_t socket : item->m_Socket)
            if (HoldsOption(socket) && (socket >> 4) < kRankUpgradeLevel)
            {
                gLog.LogAdd("[PentagramJewel_UpgradeInInventory_RankUpgrade] [%s][%s] RankUpgrade %s Item Level "
                            "Error! - Level : %d",
                            o.AccountID, o.Name, label, socket >> 4);
                return refuse(250);
            }
    int rank = 1;
    for (uint8_t socket : errtel->m_Socket)
        rank += HoldsOption(socket) ? 1 : 0;
    // An errtel with all five ranks has no next one.
    if (rank > 5)
    {
        gLog.LogAdd("[PentagramJewel_Upgrade][%s][%s] Rate not found, script error!!!", o.AccountID, o.Name);
        return refuse(252);
    }
    int64_t cost = 0;
    for (int i = 0; i < rankCount_; ++i)
        if (rankRows_[i].Expected == rank)
            cost = rankRows_[i].ReqMoney;
    const mix::Fee fee = mix::MixFee(o.m_Index, cost);
    if (o.Money < fee.charge)
    {
        gLog.LogAdd("[PentagramJewel_Upgrade] [%s][%s] Upgrade Money Not Enough!", o.AccountID, o.Name);
        return refuse(249);
    }
    mix::Pay(o, fee);
    const int draw = platform::rand() % 10000;
    int option = -1;
    int sum = 0;
    for (const PentagramJewelOption& row : jewelOptions_)
        if (ItemCode(row.ItemCat, row.ItemIndex) == errtel->m_Code && row.Rank == rank &&
            (sum += row.OptionRate) > draw)
        {
            option = row.OptionNum;
            break;
        }
    if (option < 0)
    {
        gLog.LogAdd("[PentagramJewel_Upgrade][%s][%s] Rate not found, script error!!!", o.AccountID, o.Name);
        return refuse(252);
    }
    gLog.LogAdd("%s [%s][%s] RankUpgrade success. Sub Item Delete - ItemType:%d", kTag, o.AccountID, o.Name,
                sub->m_Code);
    DeleteWithNotice(o, subPos);
    if (pentagram::InBag(r.luckyCharmPos) && o.pInventory[r.luckyCharmPos].m_Code == kLuckyCharm)
    {
        gLog.LogAdd("[PentagramJewel_UpgradeInInventory_RankUpgrade] [%s][%s] RankUpgrade PentagramLuckyCharm Delete - "
                    "ItemType:%d",
                    o.AccountID, o.Name, kLuckyCharm);
        DeleteWithNotice(o, r.luckyCharmPos);
    }
    if (pentagram::InBag(r.chaosCharmPos) && o.pInventory[r.chaosCharmPos].m_Code == kChaosCharm)
    {
        gLog.LogAdd("[PentagramJewel_UpgradeInInventory_RankUpgrade] [%s][%s] RankUpgrade PentagramChaosCharm Delete - "
                    "ItemType:%d",
                    o.AccountID, o.Name, kChaosCharm);
        DeleteWithNotice(o, r.chaosCharmPos);
    }
    errtel->m_Socket[rank - 1] = static_cast<uint8_t>(option & 0x0F);
    errtel->m_Level = 0;
    errtel->m_SocketBonus = static_cast<uint8_t>((errtel->m_SocketBonus & 0x0F) | (rank << 4));
    GCInventoryItemOneSend(o.m_Index, r.jewelPos);
    LogResult(o, "[PentagramJewel_UpgradeInInventory_RankUpgrade]", *errtel);
    return 1;
}
