// The mount of mix 5, the two pets of the pet trainer's box and the four steps of the Fenrir chain.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/crafting/mix_frame.h"
#include "world/crafting/mix_system.h"
#include "world/base/config_ardo.h"
#include "world/items/inventory.h"
#include "world/wire/client/chaos_box_senders.h"

#include <algorithm>
#include <cstdio>

using namespace mix;

namespace
{
constexpr int kHorn = ItemCode(13, 2);
constexpr int kDinorant = ItemCode(13, 3);
constexpr int kSpiritOfPet = ItemCode(13, 31);
constexpr int kFenrir = ItemCode(13, 37);
constexpr int kFenrirLevel4Cost = 10000000;

// The mount's option bits: 30 in 100 get one of three bits, a fifth of those a second one.
uint8_t DinorantOption()
{
    if (platform::rand() % 100 > 29)
        return 0;
    uint8_t option = static_cast<uint8_t>(1 << (platform::rand() % 3));
    if (platform::rand() % 5 == 0)
        option = static_cast<uint8_t>(option | (1 << (platform::rand() % 3)));
    return option;
}

mix::Result DinorantResult()
{
    mix::Result r;
    r.code = kDinorant;
    r.durability = 255;
    r.skill = 1;
    r.excellent = DinorantOption();
    return r;
}

// The horns at full durability and the chaos jewels of the mount.
struct DinorantBox
{
    int horns = 0;
    int chaos = 0;
};

DinorantBox CountDinorant(OBJECT_DATA& o)
{
    DinorantBox b;
    ForEachBoxItem(o, [&](int, const CItem& item) {
        if (item.m_Code == kHorn && item.m_Durability == 255.0f)
            ++b.horns;
        else if (item.m_Code == kChaosJewel)
            ++b.chaos;
    });
    return b;
}

// One step of the Fenrir chain for levels 1-3: what the box must hold besides one chaos jewel and charms.
struct FenrirStep
{
    int firstCode;
    int firstAmount; // total durability, or pieces
    bool firstByDurability;
    int secondCode;
    int secondAmount;
    bool secondByDurability;
    int cost;
    int result;
    uint8_t durability;
    uint8_t skill;
};
constexpr FenrirStep kFenrirSteps[3] = {
    {ItemCode(13, 32), 20, true, ItemCode(13, 33), 20, true, 0, ItemCode(13, 35), 1, 0},
    {ItemCode(13, 34), 10, true, ItemCode(13, 35), 5, false, 0, ItemCode(13, 36), 1, 0},
    {ItemCode(13, 36), 1, false, kLifeJewel, 3, false, 10000000, kFenrir, 255, 1},
};

void FenrirLog(int level, const char* what, const OBJECT_DATA& o, int rate, int charge, int charm)
{
    gLog.LogAdd("[Fenrir Mix][Level %02d] [%s][%s] CBMix %s %d Money : %d-%d, CharmRate : %d", level, o.AccountID, o.Name,
                what, rate, o.Money, charge, charm);
}
} // namespace

void CMixSystem::DinorantMix(int index)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    const DinorantBox b = CountDinorant(o);
    if (b.horns != 10 || b.chaos != 1)
    {
        o.ChaosLock = 0;
        return;
    }
    int rate = 70;
    if (!AddChaosCharmRate(index, rate))
        return Refuse(o, MIX_CHARMS_OVER);
    if (PayAndRoll(o, rate, 500000) == Roll::Won)
        AskAndCommit(o, DinorantResult());
}

void CMixSystem::DinorantMassMix(int index, int count)
{
    OBJECT_DATA* u = LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    const DinorantBox b = CountDinorant(o);
    if (b.horns != count * 10 || b.chaos != count)
    {
        o.ChaosLock = 0;
        return;
    }
    gLog.LogAdd("[DinorantMix] Chaos Mix Start");
    const int rate = 70;
    o.ChaosSuccessRate = rate;
    const Fee fee = MixFee(index, static_cast<int64_t>(count) * 500000);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    MassRun run(o);
    for (int i = 0; i < count; ++i)
    {
        const bool success = Rand100() < rate;
        if (success)
            run.Success(i);
        gLog.LogAdd("[DinorantMix] [%s][%s] Mass Combination ID:%d %s %d Money : %d-%d", o.AccountID, o.Name, i,
                    success ? "Success" : "Fail", rate, o.Money, o.ChaosMoney);
    }
    run.Send(count);
    if (run.Successes() == 0)
    {
        ClearChaosBox(index);
        GCChaosBoxItemListSend(index, false);
        o.ChaosLock = 0;
        return;
    }
    run.AskResults(DinorantResult);
}

void CMixSystem::PetMix(int index, int kind)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr || kind < 0 || kind > 1)
        return;
    OBJECT_DATA& o = *u;
    enum
    {
        CHAOS,
        SPIRIT,
        BLESS,
        SOUL,
        CREATION
    };
    const Ingredient rows[] = {{kChaosJewel, CHAOS},
                               {kSpiritOfPet, SPIRIT, kind, kind},
                               {kBlessJewel, BLESS},
                               {kSoulJewel, SOUL},
                               {kCreationJewel, CREATION}};
    const BoxCount n = CountBox(o, rows);
    const int jewels = kind == 0 ? 5 : 2;
    if (n[CHAOS] != 1 || n[SPIRIT] != 1 || n[BLESS] != jewels || n[SOUL] != jewels || n[CREATION] != 1)
        return Refuse(o, MIX_WRONG_ITEMS);
    int rate = 80;
    if (!AddChaosCharmRate(index, rate))
        return Refuse(o, MIX_CHARMS_OVER);
    rate = std::min(rate, 100);
    o.ChaosSuccessRate = rate;
    const Fee fee = MixFee(index, kind == 0 ? 5000000 : 1000000);
    if (!CanPay(o, fee))
        return;
    Pay(o, fee);
    // The pet trainer's box: its own list kind on a failure.
    if (Twister100() >= rate)
    {
        FailRoll(o, true);
        gLog.LogAdd("[PetMix][Failure][%s][%s] - (Type: %d, ChaosSuccessRate: %d, ChaosMoney: %d)", o.AccountID,
                    o.Name, kind, rate, o.ChaosMoney);
        return;
    }
    AskResult(o, {.code = kind == 0 ? ItemCode(13, 4) : ItemCode(13, 5), .destination = kTrainerBoxDestination});
    LogFrame(kind == 0 ? "[DarkHorse - PetMix]" : "[DarkRaven - PetMix]", true, o);
}

void CMixSystem::FenrirMix(int index, int level)
{
    OBJECT_DATA* u = BoxUser(index);
    if (u == nullptr || level < 1 || level > 4)
        return;
    OBJECT_DATA& o = *u;
    o.ChaosLock = 1;
    int rate = 0;
    int charm = 0;
    int charge = 0;
    Result r;
    if (level < 4)
    {
        const FenrirStep& step = kFenrirSteps[level - 1];
        enum
        {
            FIRST,
            SECOND,
            CHAOS,
            CHARM
        };
        const Ingredient rows[] = {{step.firstCode, FIRST, INT_MIN, INT_MAX, step.firstByDurability},
                                   {step.secondCode, SECOND, INT_MIN, INT_MAX, step.secondByDurability},
                                   {kChaosJewel, CHAOS},
                                   {kChaosCharm, CHARM, INT_MIN, INT_MAX, true}};
        const BoxCount n = CountBox(o, rows);
        charm = n[CHARM];
        if (n[FIRST] != step.firstAmount || n[SECOND] != step.secondAmount || n[CHAOS] != 1 || n.others != 0)
            return Refuse(o, MIX_FAIL);
        if (charm > kMaxCharmSum)
            return Refuse(o, MIX_CHARMS_OVER);
        gLog.LogAdd("[Fenrir Mix][Level %02d] Chaos Mix Start", level);
        rate = gConfigArdo.FenrirMixRateLvl[level - 1] + charm;
        charge = step.cost;
        r.code = step.result;
        r.durability = step.durability;
        r.skill = step.skill;
    }
    else
    {
        int fenrirs = 0;
        int lifeJewels = 0;
        int chaos = 0;
        int others = 0;
        int64_t weaponValue = 0;
        int64_t armourValue = 0;
        bool weapons = false;
        bool armour = false;
        ForEachBoxItem(o, [&](int, const CItem& item) {
            const int category = item.m_Code / 512;
            const bool upgrade = item.m_Level >= 4 && item.m_OptionLevel > 0;
            if (item.m_Code == kFenrir && (item.m_Period & 1) == 0)
                ++fenrirs;
            else if (item.m_Code == kLifeJewel)
                ++lifeJewels;
            else if (item.m_Code == kChaosJewel)
                ++chaos;
            else if (category <= 5 && upgrade)
            {
                weapons = true;
                weaponValue += static_cast<int64_t>(item.m_BuyPrice);
            }
            else if (category >= 6 && category <= 11 && upgrade)
            {
                armour = true;
                armourValue += static_cast<int64_t>(item.m_BuyPrice);
            }
            else if (item.m_Code == kChaosCharm)
                charm += WholeDurability(item);
            else
                ++others;
        });
        if (fenrirs != 1 || lifeJewels != 5 || chaos != 1 || weapons == armour || others != 0)
            return Refuse(o, MIX_FAIL);
        if (charm > kMaxCharmSum)
            return Refuse(o, MIX_CHARMS_OVER);
        gLog.LogAdd("[Fenrir Mix][Level 04] Chaos Mix Start");
        const int64_t value = std::min<int64_t>(weapons ? weaponValue : armourValue, 1000000);
        rate = std::min<int>(static_cast<int>(value * 100 / 1000000), 79) + charm;
        charge = kFenrirLevel4Cost;
        r.code = kFenrir;
        r.durability = 255;
        r.skill = 1;
        r.excellent = weapons ? 1 : 2;
    }
    o.ChaosSuccessRate = rate;
    if (charge > 0)
    {
        const Fee fee = MixFee(index, charge);
        if (!CanPay(o, fee))
            return;
        Pay(o, fee);
    }
    else
        o.ChaosMoney = 0;
    if (Rand100() >= rate)
    {
        FailRoll(o);
        FenrirLog(level, "Fail", o, rate, o.ChaosMoney, charm);
        return;
    }
    AskAndCommit(o, r);
    FenrirLog(level, "Success", o, rate, o.ChaosMoney, charm);
}
