#include "world/crafting/mix_frame.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/crafting/mix_system.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/base/client_engine.h"
#include "world/base/random.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/wire/item_encoding.h"
#include "world/wire/item_create.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/chaos_box_senders.h"
#include "world/wire/client/character_messages.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
constexpr int kMaxZen = 2000000000;

int CharmSum(const OBJECT_DATA& o, int code)
{
    int sum = 0;
    for (int position = 0; position < CHAOS_BOX_SIZE; ++position)
        if (o.pChaosBox[position].m_Code == code)
            sum += mix::WholeDurability(o.pChaosBox[position]);
    return sum;
}

// The durability of the item at a new level, in the proportion it held of its old maximum.
float ScaledDurability(const CItem& item, int newLevel)
{
    const int set = ItemAttribute[item.m_Code].Type == ITEM_TYPE_SOCKET ? 0 : item.m_SetOption;
    const int oldMax = CalcItemDurability(item.m_Code, item.m_Level, item.m_Excellent, set, nullptr);
    const int newMax = CalcItemDurability(item.m_Code, newLevel, item.m_Excellent, set, nullptr);
    if (oldMax <= 0)
        return static_cast<float>(newMax);
    return static_cast<float>(newMax) * item.m_Durability / static_cast<float>(oldMax);
}
} // namespace

// ---- the box operations of CMixSystem ------------------------------------------------------------------------

bool CMixSystem::ClearChaosBox(int index)
{
    if (!gObjIsUserIndex(index))
        return false;
    OBJECT_DATA& o = gObj[index];
    if (o.pChaosBox == nullptr || o.pChaosBoxMap == nullptr)
        return false;
    for (int position = 0; position < CHAOS_BOX_SIZE; ++position)
    {
        o.pChaosBox[position].Clear();
        o.pChaosBoxMap[position] = GRID_FREE;
    }
    return true;
}

void SendChaosMixResult(int index, uint8_t code, const CItem* item, uint8_t position)
{
    uint8_t frame[17] = {0xC1, 17, 0x86, code};
    if (item != nullptr)
        ItemInfoEncode(frame + 4, *item);
    else
        std::memset(frame + 4, 0xFF, CLIENT_ITEM_INFO_SIZE);
    frame[16] = position;
    ClientPacketSend(index, frame, sizeof(frame));
}

void CMixSystem::ChaosMixResultMsg(int index, uint8_t code, const CItem* item, uint8_t position)
{
    SendChaosMixResult(index, code, item, position);
    if (gObjIsUserIndex(index))
        gObj[index].ChaosLock = 0;
}

bool CMixSystem::AddChaosCharmRate(int index, int& rate)
{
    const int sum = CharmSum(gObj[index], mix::kChaosCharm);
    rate += sum;
    return sum <= mix::kMaxCharmSum;
}

bool CMixSystem::AddErtelCharmRate(int index, int& rate)
{
    const int sum = CharmSum(gObj[index], mix::kErtelCharm);
    rate += sum;
    return sum <= mix::kMaxCharmSum;
}

void CMixSystem::ChaosBoxKeepOnly(int index, int position)
{
    OBJECT_DATA* o = mix::BoxUser(index);
    if (o == nullptr || position < 0 || position >= CHAOS_BOX_SIZE)
        return;
    CItem kept = o->pChaosBox[position];
    ClearChaosBox(index);
    if (!kept.IsItem())
        return;
    kept.m_Durability = ScaledDurability(kept, 0);
    kept.m_Level = 0;
    kept.Build(kept.m_Code, kept.m_SkillFlag, kept.m_LuckFlag, kept.m_OptionLevel, kept.m_Excellent, kept.m_SetOption,
               kept.m_Option380, kept.m_Socket, kept.m_SocketBonus, kept.m_Period);
    o->pChaosBox[position] = kept;
    gObjChaosBoxMapUpdate(index, position, GRID_TAKEN);
}

void CMixSystem::ChaosBoxDropMaterials(int index)
{
    OBJECT_DATA* o = mix::BoxUser(index);
    if (o == nullptr)
        return;
    static constexpr int kMaterials[] = {mix::kChaosJewel, mix::kBlessJewel, mix::kSoulJewel, mix::kChaosCharm,
                                         mix::kChaosAmulet, mix::kErtelCharm, mix::kErtelAmulet};
    for (int position = 0; position < CHAOS_BOX_SIZE; ++position)
    {
        CItem& item = o->pChaosBox[position];
        if (!item.IsItem())
            continue;
        item.m_Level = 0;
        for (const int code : kMaterials)
            if (item.m_Code == code)
            {
                gObjChaosBoxDeleteItem(index, position);
                break;
            }
    }
}

// ---- the frame ------------------------------------------------------------------------------------------------

namespace mix
{
OBJECT_DATA* BoxUser(int index)
{
    if (!gObjIsUserIndex(index))
        return nullptr;
    OBJECT_DATA& o = gObj[index];
    return o.pChaosBox != nullptr && o.pChaosBoxMap != nullptr ? &o : nullptr;
}

OBJECT_DATA* LockedBoxUser(int index)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u != nullptr)
        u->ChaosLock = 1;
    return u;
}

uint8_t VipType(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->VipType : 0;
}

Fee MixFee(int index, int64_t cost, bool taxed)
{
    Fee fee;
    if (taxed)
        fee.tax = std::max<int64_t>(static_cast<int64_t>(gMomentMixTaxRate.Ask(index).value_or(0)) * cost / 100, 0);
    fee.charge = std::max<int64_t>(cost + fee.tax, 0);
    return fee;
}

bool CanPay(OBJECT_DATA& o, const Fee& fee, uint8_t shortCode)
{
    o.ChaosMoney = static_cast<int32_t>(std::min<int64_t>(fee.charge, INT32_MAX));
    if (o.Money >= fee.charge)
        return true;
    Refuse(o, shortCode);
    return false;
}

void Pay(OBJECT_DATA& o, const Fee& fee)
{
    o.Money = static_cast<int32_t>(std::clamp<int64_t>(o.Money - fee.charge, 0, kMaxZen));
    GCMoneySend(o.m_Index, static_cast<uint32_t>(o.Money));
    if (fee.tax > 0)
        gMomentMixTaxCollected.Raise(static_cast<int>(std::min<int64_t>(fee.tax, kMaxZen)));
}

void Refuse(OBJECT_DATA& o, uint8_t code)
{
    g_MixSystem.ChaosMixResultMsg(o.m_Index, code);
}

void FailRoll(OBJECT_DATA& o, bool trainerList)
{
    g_MixSystem.ClearChaosBox(o.m_Index);
    GCChaosBoxItemListSend(o.m_Index, trainerList);
    g_MixSystem.ChaosMixResultMsg(o.m_Index, MIX_FAIL);
}

int CrywolfBonus()
{
    const CrywolfSyncWorldState& crywolf = gWorldState.crywolfSync;
    return crywolf.Occupation == 0 && crywolf.Benefit == 1 ? crywolf.PlusChaosRate : 0;
}

int Rand100()
{
    return platform::rand() % 100;
}

int Twister100()
{
    return static_cast<int>(LargeRandomNext() % 100);
}

uint8_t StandardOption(int rate)
{
    const int v = platform::rand() % 3;
    const int w = platform::rand() % 100;
    if (v == 0 && w < rate / 5 + 4)
        return 3;
    if (v == 1 && w < rate / 5 + 8)
        return 2;
    if (v == 2 && w < rate / 5 + 12)
        return 1;
    return 0;
}

uint8_t ThirdWingOption()
{
    const int t = platform::rand() % 4;
    const int v = platform::rand() % 1000;
    return static_cast<uint8_t>((t == 1 && v < 120) ? 1 : (t == 2 && v <= 59) ? 2 : (t == 3 && v < 30) ? 3 : 0);
}

uint8_t FreshOption(int a, int b)
{
    return static_cast<uint8_t>((b == 0 && a < 4) ? 3 : (b == 1 && a < 8) ? 2 : (b == 2 && a < 12) ? 1 : 0);
}

Draws StandardDraws(int rate)
{
    Draws d;
    d.skill = Rand100() < rate / 5 + 6 ? 1 : 0;
    d.luck = Rand100() < rate / 5 + 4 ? 1 : 0;
    d.option = StandardOption(rate);
    return d;
}

void AskResult(OBJECT_DATA& o, const Result& r)
{
    static constexpr uint8_t kNoSockets[5] = {255, 255, 255, 255, 255};
    ItemCreate(o.m_Index, r.destination, 0, 0, r.code, r.level, r.durability, r.skill, r.luck, r.option, -1,
               r.excellent, 0, 0, kNoSockets, r.mainAttribute);
}

MassRun::MassRun(OBJECT_DATA& o) : o_(o)
{
    o_.ChaosMixCount = 0;
    o_.ChaosMixTotal = 0;
}

void MassRun::Success(int attempt)
{
    // A count past the map's 96 bits still counts its results; only the map has no bit for them.
    if (attempt >= 0 && attempt < kMassMapBits)
        map_[attempt / 8] = static_cast<uint8_t>(map_[attempt / 8] | (1 << (attempt % 8)));
    ++successes_;
}

void MassRun::Send(int count, uint8_t code) const
{
    uint8_t frame[17] = {0xC1, 17, 0x86, code};
    std::memcpy(frame + 4, map_, sizeof(map_));
    frame[16] = static_cast<uint8_t>(count);
    ClientPacketSend(o_.m_Index, frame, sizeof(frame));
}

void MassRun::RollAndSend(int count, int rate)
{
    for (int i = 0; i < count; ++i)
        if (Rand100() < rate)
            Success(i);
    Send(count);
}

void MassRun::AskResults(const Result& r, bool commit)
{
    AskResults([&r] { return r; }, commit);
}

void MassRun::AskResults(const std::function<Result()>& make, bool commit)
{
    o_.ChaosMixTotal = successes_;
    for (int i = 0; i < successes_; ++i)
        AskResult(o_, make());
    if (commit)
        gObjInventoryCommit(o_.m_Index);
}

Roll PayAndRoll(OBJECT_DATA& o, int rate, int64_t cost, bool twister)
{
    o.ChaosSuccessRate = rate;
    const Fee fee = MixFee(o.m_Index, cost);
    if (!CanPay(o, fee))
        return Roll::Short;
    Pay(o, fee);
    if ((twister ? Twister100() : Rand100()) < rate)
        return Roll::Won;
    FailRoll(o);
    return Roll::Failed;
}

void AskAndCommit(OBJECT_DATA& o, const Result& r)
{
    AskResult(o, r);
    gObjInventoryCommit(o.m_Index);
}

bool RunClassic(OBJECT_DATA& o, ClassicRun run)
{
    int rate = run.rate;
    if (!g_MixSystem.AddChaosCharmRate(o.m_Index, rate))
    {
        Refuse(o, MIX_CHARMS_OVER);
        return false;
    }
    rate = std::min(rate, run.cap);
    const Roll roll = PayAndRoll(o, rate, run.cost + static_cast<int64_t>(rate) * run.costPerRate, run.twister);
    if (roll == Roll::Failed && run.tag != nullptr)
        LogFrame(run.tag, false, o);
    return roll == Roll::Won;
}

void LogFrame(const char* tag, bool success, const OBJECT_DATA& o)
{
    gLog.LogAdd("%s[%s][%s][%s] - (ChaosSuccessRate: %d, ChaosMoney: %d)", tag, success ? "Success" : "Failure",
                o.AccountID, o.Name, o.ChaosSuccessRate, o.ChaosMoney);
}
} // namespace mix
