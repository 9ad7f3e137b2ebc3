// Event tickets (devil square, blood castle, imperial guardian, summoning scrolls), event item exchanges for
// reward bags, the trophy rewards, the armour token and the castle lord's special mix.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/crafting/mix_frame.h"
#include "world/crafting/mix_system.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/drops/event_item_bags.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/random.h"
#include "world/items/inventory.h"
#include "world/wire/item_create.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/wire/client/chaos_box_senders.h"

#include <algorithm>
#include <array>
#include <map>

using namespace mix;

namespace
{
constexpr int kDevilKey = ItemCode(14, 17);
constexpr int kDevilEye = ItemCode(14, 18);
constexpr int kDevilTicket = ItemCode(14, 19);
constexpr int kArchangelScroll = ItemCode(13, 16);
constexpr int kBloodBone = ItemCode(13, 17);
constexpr int kCloak = ItemCode(13, 18);
constexpr int kTreasureCrystal = ItemCode(12, 26);
constexpr int kTicketMinUserLevel = 10;
constexpr int kLordMixCharge = 1000000000;
constexpr int kLordMixBag = 63;
constexpr int kGuildMaster = 128;

constexpr int kDevilSquareCosts[8] = {100000, 100000, 200000, 400000, 700000, 1100000, 1600000, 2000000};
constexpr int kBloodCastleMassCosts[7] = {50000, 80000, 150000, 250000, 400000, 600000, 850000};

// The rate of a devil square ticket level; -1 for a level without one.
int DevilSquareRate(int level)
{
    if (level == 0)
        return 60;
    return level >= 1 && level <= 7 ? gConfigArdo.DQChaosSuccessRateLevel[level - 1] : -1;
}

// A bag's item to the box with every figure the bag gave it.
void AskBagItem(OBJECT_DATA& o, const CItem& item)
{
    ItemCreate(o.m_Index, kChaosBoxDestination, 0, 0, item.m_Code, static_cast<uint8_t>(item.m_Level),
               static_cast<uint8_t>(item.m_Durability), item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel, -1,
               item.m_Excellent, item.m_SetOption, 0, item.m_Socket, item.m_SocketBonus);
}

// The bag's item for the user; false (answered 0) when the bag gives nothing.
bool BagItem(OBJECT_DATA& o, int bag, CItem& item)
{
    item.Clear();
    if (g_EventItemsBagManager.MakeItemsForUser(bag, o.m_Index, item) == 0 || !item.IsItem())
    {
        Refuse(o, MIX_FAIL);
        return false;
    }
    return true;
}

// Exactly one of each code and nothing else.
template <size_t N>
bool ExactlyOneEach(OBJECT_DATA& o, const std::array<int, N>& codes)
{
    std::map<int, int> counts;
    bool other = false;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        if (std::find(codes.begin(), codes.end(), item.m_Code) == codes.end())
            other = true;
        else
            ++counts[item.m_Code];
    });
    if (other)
        return false;
    for (const int code : codes)
        if (counts[code] != 1)
            return false;
    return true;
}

// The keys and eyes of the devil square with their level.
struct DevilSquareBox
{
    bool chaos = false;
    int chaosCount = 0;
    int keys = 0;
    int eyes = 0;
    int level = -1;
    bool mixedLevels = false;
    int charm = 0;
    bool other = false;
};

DevilSquareBox CountDevilSquare(OBJECT_DATA& o)
{
    DevilSquareBox b;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        if (item.m_Code == kChaosJewel)
        {
            b.chaos = true;
            ++b.chaosCount;
        }
        else if (item.m_Code == kDevilKey || item.m_Code == kDevilEye)
        {
            ++(item.m_Code == kDevilKey ? b.keys : b.eyes);
            if (b.level >= 0 && b.level != item.m_Level)
                b.mixedLevels = true;
            b.level = item.m_Level;
        }
        else if (item.m_Code == kChaosCharm)
            b.charm += WholeDurability(item);
        else
            b.other = true;
    });
    return b;
}

// The ticket halves of the blood castle.
struct BloodCastleBox
{
    int chaos = 0;
    int scrolls = 0;
    int bones = 0;
    int level = -1;
    bool mixedLevels = false;
    bool other = false;
};

BloodCastleBox CountBloodCastle(OBJECT_DATA& o)
{
    BloodCastleBox b;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        if (item.m_Code == kChaosJewel)
            ++b.chaos;
        else if (item.m_Code == kArchangelScroll || item.m_Code == kBloodBone)
        {
            ++(item.m_Code == kArchangelScroll ? b.scrolls : b.bones);
            if (b.level >= 0 && b.level != item.m_Level)
                b.mixedLevels = true;
            b.level = item.m_Level;
        }
        else
            b.other = true;
    });
    return b;
}

// The armour pieces of categories 7-11 that the token takes.
bool IsTokenArmour(int code)
{
    static constexpr std::array<int, 9> kIndexes = {1, 3, 14, 15, 26, 40, 59, 94, 95};
    const int category = code / 512;
    const int index = code % 512;
    if (category < 7 || category > 11)
        return false;
    if (category == 7 && index == 15)
        return false;
    if (category == 10 && index == 59)
        return false;
    return std::find(kIndexes.begin(), kIndexes.end(), index) != kIndexes.end();
}

// The two trophy rewards: their materials besides the chaos jewel and the bundles, and their results.
constexpr std::array<int, 5> kSurvivalMaterials = {kChaosJewel, ItemCode(12, 136), kBlessBundle, kSoulBundle,
                                                   ItemCode(13, 276)};
constexpr std::array<int, 5> kTournamentMaterials = {kChaosJewel, ItemCode(12, 136), kBlessBundle,
                                                     kSoulBundle, ItemCode(13, 277)};
constexpr int kTrophyRewardCost = 10000000;

// The start of both trophy rewards: the lock, the materials and the charge; false when refused.
bool TrophyRewardPaid(OBJECT_DATA& o, const char* tag, const std::array<int, 5>& materials)
{
    o.ChaosLock = 1;
    gLog.LogAdd("%s Chaos Mix Start", tag);
    if (!ExactlyOneEach(o, materials))
    {
        Refuse(o, MIX_WRONG_ITEMS);
        return false;
    }
    o.ChaosSuccessRate = 100;
    const Fee fee = MixFee(o.m_Index, kTrophyRewardCost);
    if (!CanPay(o, fee))
        return false;
    Pay(o, fee);
    return true;
}
} // namespace

void CMixSystem::DevilSquareMix(int index)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    if (gWorldState.devilSquare.DevilSquareEnable == 0)
    {
        o.ChaosLock = 0;
        return;
    }
    const DevilSquareBox b = CountDevilSquare(o);
    const int halves = b.keys + b.eyes;
    const bool both = b.keys > 0 && b.eyes > 0;
    int kind = 0;
    if (!b.other)
        kind = b.mixedLevels ? 3 : b.charm > kMaxCharmSum ? 4 : both ? (b.chaos ? 1 : 2) : 0;
    switch (kind)
    {
    case 0:
        if (halves < 2)
        {
            o.ChaosLock = 0;
            return;
        }
        return Refuse(o, MIX_OTHER_ITEMS);
    case 2:
    case 3:
        return Refuse(o, MIX_WRONG_ITEMS);
    case 4:
        return Refuse(o, MIX_CHARMS_OVER);
    default:
        break;
    }
    if (halves > 2)
        return Refuse(o, MIX_TOO_MANY_ITEMS);
    if (o.Level < kTicketMinUserLevel)
        return Refuse(o, MIX_LOW_LEVEL);
    int rate = DevilSquareRate(b.level);
    if (rate < 0)
        return Refuse(o, MIX_BAD_TICKET_LEVEL);
    const Fee fee = MixFee(index, kDevilSquareCosts[b.level]);
    if (!CanPay(o, fee))
        return;
    rate += CrywolfBonus() + b.charm;
    o.ChaosSuccessRate = rate;
    const bool success = Rand100() < rate;
    Pay(o, fee);
    if (success)
    {
        AskResult(o, {.code = kDevilTicket, .level = static_cast<uint8_t>(b.level)});
    }
    else
        FailRoll(o);
    gObjInventoryCommit(index);
}

void CMixSystem::DevilSquareMassMix(int index, int count)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    if (gWorldState.devilSquare.DevilSquareEnable == 0)
    {
        o.ChaosLock = 0;
        return;
    }
    gLog.LogAdd("[DevilSquare] Search DevilSquareItem");
    const DevilSquareBox b = CountDevilSquare(o);
    if (b.other || b.charm > 0)
    {
        gLog.LogAdd("[DevilSquare] Other DQItems Found");
        o.ChaosLock = 0;
        return;
    }
    if (b.mixedLevels)
    {
        gLog.LogAdd("[DevilSquare] DiffLevel Devil's Key or Eyes [%d]", b.keys + b.eyes);
        return Refuse(o, MIX_WRONG_ITEMS);
    }
    if (b.keys + b.eyes > 2 * count)
    {
        gLog.LogAdd("[DevilSquare] Too many Devil's Key or Eyes [%d]", b.keys + b.eyes);
        return Refuse(o, MIX_TOO_MANY_ITEMS);
    }
    if (o.Level < kTicketMinUserLevel)
        return Refuse(o, MIX_LOW_LEVEL);
    int rate = DevilSquareRate(b.level);
    if (rate < 0)
    {
        gLog.LogAdd("[DevilSquare] [%s][%s] Invalid DQItem Level [%d]", o.AccountID, o.Name, b.level);
        return Refuse(o, MIX_BAD_TICKET_LEVEL);
    }
    const Fee fee = MixFee(index, static_cast<int64_t>(count) * kDevilSquareCosts[b.level]);
    o.ChaosMoney = static_cast<int32_t>(std::min<int64_t>(fee.charge, INT32_MAX));
    if (o.Money < fee.charge)
    {
        gLog.LogAdd("[DevilSquare] [%s][%s] CBMix Not Enough Money [%d] need zen [%d]", o.AccountID, o.Name, o.Money,
                    o.ChaosMoney);
        return Refuse(o, MIX_NO_ZEN);
    }
    rate += CrywolfBonus();
    o.ChaosSuccessRate = rate;
    gLog.LogAdd("[DevilSquare] Chaos Mix Start");
    Pay(o, fee);
    MassRun run(o);
    for (int i = 0; i < count; ++i)
    {
        const bool success = Rand100() < rate;
        if (success)
            run.Success(i);
        gLog.LogAdd("[DevilSquare,%d] [%s][%s] Mass Combination ID:%d %s %d Money : %d-%d", b.level, o.AccountID,
                    o.Name, i, success ? "Success" : "Fail", rate, o.Money, o.ChaosMoney);
    }
    run.Send(count);
    if (run.Successes() == 0)
    {
        ClearChaosBox(index);
        GCChaosBoxItemListSend(index, false);
        gLog.LogAdd("[DevilSquare,%d] [%s][%s] CBMix Fail %d Money : %d-%d", b.level, o.AccountID, o.Name, rate,
                    o.Money, o.ChaosMoney);
        o.ChaosLock = 0;
        return;
    }
    run.AskResults(Result{.code = kDevilTicket, .level = static_cast<uint8_t>(b.level)});
}

void CMixSystem::BloodCastleMix(int index)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    const BloodCastleBox b = CountBloodCastle(o);
    if (b.chaos != 1 || b.scrolls != 1 || b.bones != 1 || b.mixedLevels)
        return Refuse(o, MIX_WRONG_ITEMS);
    // Halves of level 0 have no rate or cost of their own: they are refused like those above 7.
    if (b.level < 1 || b.level > 7)
        return Refuse(o, MIX_BAD_TICKET_LEVEL);
    const int rate = std::min(gConfigArdo.InvisibilityCloack[b.level - 1], 100);
    o.ChaosSuccessRate = rate;
    const Fee fee = MixFee(index, gConfigArdo.CostInvisibilityCloack[b.level - 1]);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    if (static_cast<int>(LargeRandomNext() % 100) > rate)
    {
        FailRoll(o);
        return LogFrame("[BloodCastleMix]", false, o);
    }
    AskAndCommit(o, {.code = kCloak, .level = static_cast<uint8_t>(b.level), .durability = 1});
    LogFrame("[BloodCastleMix]", true, o);
}

void CMixSystem::BloodCastleMassMix(int index, int count)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    const BloodCastleBox b = CountBloodCastle(o);
    if (b.other || (b.scrolls == 0 && b.bones == 0))
    {
        o.ChaosLock = 0;
        return;
    }
    if (b.scrolls == 0 || b.bones == 0)
        return Refuse(o, MIX_BAD_HALVES);
    if (b.scrolls + b.bones > 2 * count)
        return Refuse(o, MIX_BAD_TICKET_LEVEL);
    if (b.mixedLevels || b.level < 1 || b.level > 8 || b.chaos == 0)
        return Refuse(o, MIX_BAD_HALVES);
    if (o.Level < gWorldState.bloodCastle.BloodCastleMinLevel)
        return Refuse(o, MIX_BELOW_ENTRY_LEVEL);
    if (b.chaos != count || b.scrolls != count || b.bones != count || b.level > 7)
    {
        o.ChaosLock = 0;
        return;
    }
    const int rate = std::min(80 + CrywolfBonus(), 80);
    o.ChaosSuccessRate = rate;
    const Fee fee = MixFee(index, static_cast<int64_t>(count) * kBloodCastleMassCosts[b.level - 1]);
    if (!CanPay(o, fee, MIX_NO_ZEN_MASS))
        return;
    Pay(o, fee);
    MassRun run(o);
    run.RollAndSend(count, rate);
    if (run.Successes() == 0)
    {
        ClearChaosBox(index);
        GCChaosBoxItemListSend(index, false);
        o.ChaosLock = 0;
        return;
    }
    run.AskResults(Result{.code = kCloak, .level = static_cast<uint8_t>(b.level), .durability = 255});
}

void CMixSystem::CastleSpecialMix(int index)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    if (!gMomentCastleOwnerGuildMember.Ask(index) || o.lpUserData == nullptr ||
        o.lpUserData->GuildStatus != kGuildMaster)
    {
        gLog.LogAdd("[CastleSpecialMix] [%s][%s] Item Mix Failed - No Auth", o.AccountID, o.Name);
        return Refuse(o, MIX_FAIL);
    }
    if (!rules::IsCastleSiegeServer())
        return Refuse(o, MIX_FAIL);
    if (gWorldState.castleSiege.LordMixRemain <= 0)
    {
        gLog.LogAdd("[CastleSpecialMix] [%s][%s] Item Mix Failed - Mix Count Limit Over", o.AccountID, o.Name);
        return Refuse(o, MIX_FAIL);
    }
    int grace = 0;
    int spirit = 0;
    int guardians = 0;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        if (item.m_Code == kBlessBundle)
            grace += item.m_Level + 1;
        else if (item.m_Code == kSoulBundle)
            spirit += item.m_Level + 1;
        else if (item.m_Code == kGuardianJewel)
            ++guardians;
    });
    if (grace != 3 || spirit != 3 || guardians != 30)
        return Refuse(o, MIX_WRONG_ITEMS);
    o.ChaosSuccessRate = 100;
    const Fee fee = MixFee(index, kLordMixCharge, false);
    o.ChaosMoney = static_cast<int32_t>(fee.charge);
    if (o.Money <= kLordMixCharge - 1)
        return Refuse(o, MIX_NO_ZEN);
    CItem item;
    if (!BagItem(o, kLordMixBag, item))
        return;
    Pay(o, fee);
    // Each special mix uses one of the lord's daily allowance.
    gMomentLordMixMade.Raise();
    AskBagItem(o, item);
    gLog.LogAdd("[SeniorMix][Success][%s][%s] - (ChaosSuccessRate: %d, ChaosMoney: %d)", o.AccountID, o.Name,
                o.ChaosSuccessRate, o.ChaosMoney);
}

void CMixSystem::HiddenTreasureBoxMix(int index)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    // The crystals by level 1-3; those of other levels (counter 0) count for nothing.
    static constexpr Ingredient kRows[] = {{kTreasureCrystal, 1, 1, 1},
                                           {kTreasureCrystal, 2, 2, 2},
                                           {kTreasureCrystal, 3, 3, 3},
                                           {kTreasureCrystal, 0}};
    const BoxCount byLevel = CountBox(o, kRows);
    const bool other = byLevel.others > 0;
    int type = -1;
    if (byLevel[2] == 7 && byLevel[1] == 0 && byLevel[3] == 0)
        type = 0;
    else if (byLevel[1] == 5 && byLevel[2] == 0 && byLevel[3] == 0)
        type = 1;
    else if (byLevel[3] == 3 && byLevel[1] == 0 && byLevel[2] == 0)
        type = 2;
    else if (byLevel[1] == 1 && byLevel[2] == 1 && byLevel[3] == 1)
        type = 3;
    if (other || type < 0)
    {
        gLog.LogAdd("[Hidden TreasureBox Event] [%s][%s] Item Mix Failed", o.AccountID, o.Name);
        return Refuse(o, MIX_FAIL);
    }
    gLog.LogAdd("[Hidden TreasureBox Event] [%s][%s] Chaos Mix Start", o.AccountID, o.Name);
    o.ChaosSuccessRate = 100;
    o.ChaosMoney = 0;
    if (Rand100() >= o.ChaosSuccessRate)
    {
        gLog.LogAdd("[Hidden TreasureBox Event] [%s][%s] CBMix Fail Rate:%d", o.AccountID, o.Name,
                    o.ChaosSuccessRate);
        return FailRoll(o);
    }
    AskAndCommit(o, {.code = kTreasureCrystal, .level = static_cast<uint8_t>(type == 3 ? 5 : 4), .durability = 1});
    gLog.LogAdd("[Hidden TreasureBox Event] [%s][%s] CBMix Success:%d Type:%d", o.AccountID, o.Name,
                o.ChaosSuccessRate, type);
    o.ChaosLock = 0;
}

void CMixSystem::ChaosCardMix(int index)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    static constexpr std::array<int, 4> kCards = {ItemCode(14, 54), ItemCode(14, 92), ItemCode(14, 93),
                                                  ItemCode(14, 95)};
    int type = 0;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        const auto found = std::find(kCards.begin(), kCards.end(), item.m_Code);
        if (found != kCards.end())
            type = static_cast<int>(found - kCards.begin()) + 1;
    });
    int cards = 0;
    if (type > 0)
        ForEachBoxItem(o, [&](int, const CItem& item) {
            cards += item.m_Code == kCards[static_cast<size_t>(type - 1)] ? 1 : 0;
        });
    if (type == 0 || cards != 1)
        return Refuse(o, MIX_WRONG_ITEMS);
    CItem item;
    if (!BagItem(o, 101 + type, item))
        return;
    o.ChaosSuccessRate = 100;
    o.ChaosMoney = 0;
    AskBagItem(o, item);
    gLog.LogAdd("[ChaosCardMix][Success][%s][%s] - (Type: %d, ChaosSuccessRate: %d, ChaosMoney: %d)", o.AccountID,
                o.Name, type, o.ChaosSuccessRate, o.ChaosMoney);
}

void CMixSystem::CherryBlossomMix(int index)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    static constexpr std::array<int, 3> kBlossoms = {ItemCode(14, 88), ItemCode(14, 89), ItemCode(14, 90)};
    static constexpr std::array<int, 3> kNeeded = {10, 50, 255};
    int type = 0;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        const auto found = std::find(kBlossoms.begin(), kBlossoms.end(), item.m_Code);
        if (found != kBlossoms.end())
            type = static_cast<int>(found - kBlossoms.begin()) + 1;
    });
    int total = 0;
    if (type > 0)
        ForEachBoxItem(o, [&](int, const CItem& item) {
            total += item.m_Code == kBlossoms[static_cast<size_t>(type - 1)] ? WholeDurability(item) : 0;
        });
    if (type == 0 || total != kNeeded[static_cast<size_t>(type - 1)])
        return Refuse(o, MIX_WRONG_ITEMS);
    CItem item;
    if (!BagItem(o, 67 + type, item))
        return;
    o.ChaosSuccessRate = 100;
    o.ChaosMoney = 0;
    AskBagItem(o, item);
    gLog.LogAdd("[CherryBlossomMix][Success][%s][%s] - (Type: %d, ChaosSuccessRate: %d, ChaosMoney: %d)",
                o.AccountID, o.Name, type, o.ChaosSuccessRate, o.ChaosMoney);
}

void CMixSystem::ImperialGuardianTicketMix(int index)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    // The six pages (14,103)-(14,108), each on its own counter.
    static constexpr auto kRows = [] {
        std::array<Ingredient, 6> rows{};
        for (int i = 0; i < 6; ++i)
            rows[static_cast<size_t>(i)] = {ItemCode(14, 103 + i), i};
        return rows;
    }();
    const BoxCount pieces = CountBox(o, kRows);
    if (pieces.others > 0)
        return Refuse(o, MIX_WRONG_ITEMS);
    if (std::any_of(pieces.sum.begin(), pieces.sum.end(), [](int n) { return n != 1; }))
    {
        o.ChaosLock = 0;
        return;
    }
    const Fee fee = MixFee(index, gWorldState.imperialGuardian.CompleteSecromiconMixReqMoney);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    AskAndCommit(o, {.code = ItemCode(14, 109)});
    o.ChaosLock = 0;
}

void CMixSystem::SummonsMix(int index)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    if (o.Level < kTicketMinUserLevel)
        return Refuse(o, MIX_LOW_LEVEL);
    static constexpr Ingredient kRows[] = {{ItemCode(14, 210), 0}, {ItemCode(14, 211), 1}, {ItemCode(14, 212), 2}};
    const BoxCount n = CountBox(o, kRows);
    const int first = n[0];
    const int second = n[1];
    const int third = n[2];
    const int other = n.others;
    int kind = 0;
    if (other == 0 && first == 2 && second == 0 && third == 0)
        kind = 1;
    else if (other == 0 && first == 1 && second == 1 && third == 0)
        kind = 2;
    else if (other == 0 && first == 1 && second == 0 && third == 1)
        kind = 3;
    if (kind == 0)
    {
        o.ChaosLock = 0;
        return;
    }
    static constexpr int kRates[4] = {0, 50, 50, 40};
    static constexpr int kCosts[4] = {0, 100000, 200000, 300000};
    const int rate = kRates[kind];
    gLog.LogAdd("[SummonsMix] Chaos Mix Start");
    const Roll roll = PayAndRoll(o, rate, kCosts[kind]);
    if (roll == Roll::Short)
        return;
    if (roll == Roll::Failed)
    {
        gLog.LogAdd("[SummonsMix] [%s][%s] CBMix Fail %d Money : %d-%d", o.AccountID, o.Name, rate, o.Money,
                    o.ChaosMoney);
        return;
    }
    AskAndCommit(o, {.code = ItemCode(14, 210 + kind), .durability = 255});
    gLog.LogAdd("[SummonsMix][%s][%s] CBMix Success %d Money : %d - %d", o.AccountID, o.Name, rate, o.Money,
                o.ChaosMoney);
    o.ChaosLock = 0;
}

void CMixSystem::ChaosCastleSurvivalRewardMix(int index)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    if (!TrophyRewardPaid(o, "[Chaos Castle Survival Reward Mix]", kSurvivalMaterials))
        return;
    static constexpr uint8_t kExcellentOfResult[7] = {1, 2, 4, 3, 6, 5, 7};
    Result r;
    r.code = ItemCode(12, 268);
    const int k = platform::rand() % 7;
    if (platform::rand() % 1000 < gConfigArdo.ConquerorWingMixRate[k])
        r.excellent = kExcellentOfResult[k];
    r.option = ThirdWingOption();
    AskAndCommit(o, r);
    gLog.LogAdd("[Chaos Castle Survival Reward Mix] [%s][%s] CBMix Success Money : %d-%d", o.AccountID, o.Name,
                o.Money, o.ChaosMoney);
    o.ChaosLock = 0;
}

void CMixSystem::DSFRewardMix(int index)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    if (!TrophyRewardPaid(o, "[DSF Reward Mix]", kTournamentMaterials))
        return;
    AskAndCommit(o, {.code = ItemCode(13, 268)});
    gLog.LogAdd("[DSF Reward Mix] [%s][%s] CBMix Success Money : %d-%d", o.AccountID, o.Name, o.Money, o.ChaosMoney);
    o.ChaosLock = 0;
}

void CMixSystem::ArmourTokenMix(int index)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    bool found = false;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        found = found || (item.m_Level >= 11 && IsTokenArmour(item.m_Code));
    });
    if (!found)
    {
        o.ChaosLock = 0;
        return;
    }
    o.ChaosMoney = 0;
    o.ChaosSuccessRate = 80;
    if (!gObjInventoryHasRoom(index, 1, 1))
    {
        gObjInventoryCommit(index);
        return Refuse(o, MIX_NO_ROOM);
    }
    if (Rand100() >= o.ChaosSuccessRate)
    {
        FailRoll(o);
        gLog.LogAdd("[%s][%s] CBMix Fail %d Money : %d-%d", o.AccountID, o.Name, o.ChaosSuccessRate, o.ChaosMoney, 0);
        gObjInventoryCommit(index);
        return;
    }
    AskAndCommit(o, {.code = ItemCode(13, 407)});
}
