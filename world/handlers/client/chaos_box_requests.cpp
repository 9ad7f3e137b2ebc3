#include "world/handlers/client/chaos_box_requests.h"
#include "world/wire/client/chaos_box_senders.h"

#include "common/log.h"
#include "world/crafting/lucky_item_system.h"
#include "world/crafting/mix_system.h"
#include "world/crafting/pentagram_mix_system.h"
#include "world/events/siege/arca_battle.h"
#include "world/base/client_engine.h"
#include "world/data/items/harmony_option.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_380.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/data/object_table.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/wire_bytes.h"

#include <array>
#include <cstring>
#include <vector>

namespace
{
#pragma pack(push, 1)
struct PMSG_CHAOSMIX // 86
{
    PBMSG_HEAD h;
    uint8_t Type;
    uint8_t unused4[2];
    uint8_t Count; // 1 one combination, other values the mass form with that count
};
static_assert(sizeof(PMSG_CHAOSMIX) == 7);

struct PMSG_CHAOSMIX_COUNT // 88
{
    PBMSG_HEAD h;
    uint8_t Type;
    uint8_t Count;
};
static_assert(sizeof(PMSG_CHAOSMIX_COUNT) == 5);
#pragma pack(pop)

constexpr const char* kSource = "protocol.cpp";
constexpr uint32_t kKindChaos = 7;
constexpr uint32_t kKindPetTrainer = 13;
constexpr int kCustomMix = 150;

// One row: the numbers first..last run the recipe; a row with a mass form runs it for a count other than 1.
// slot is the number's place in the row (the upgrade step, the pet kind, the level).
struct MixRow
{
    uint8_t first;
    uint8_t last;
    void (*run)(int index, int slot, int number);
    void (*mass)(int index, int slot, int count) = nullptr;
};

CMixSystem& M()
{
    return g_MixSystem;
}

#define ONE(call) [](int index, int, int) { call; }
#define MASS(call) [](int index, int, int count) { call; }

const MixRow kMixTable[] = {
    {1, 1, ONE(M().ChaosItemMix(index))},
    {2, 2, ONE(M().DevilSquareMix(index)), MASS(M().DevilSquareMassMix(index, count))},
    {5, 5, ONE(M().DinorantMix(index)), MASS(M().DinorantMassMix(index, count))},
    {6, 6, ONE(M().FruitMix(index)), MASS(M().FruitMassMix(index, count))},
    {7, 7, ONE(M().WingChaosMix(index))},
    {8, 8, ONE(M().BloodCastleMix(index)), MASS(M().BloodCastleMassMix(index, count))},
    {11, 11, ONE(M().Wing1Mix(index))},
    {12, 12, ONE(M().SetItemMix(index))},
    {13, 14, [](int index, int slot, int) { M().PetMix(index, slot); }},
    {15, 15, ONE(M().BlessPotionMix(index)), MASS(M().BlessPotionMassMix(index, count))},
    {16, 16, ONE(M().SoulPotionMix(index)), MASS(M().SoulPotionMassMix(index, count))},
    {17, 17, ONE(M().JewelSetStoneMix(index))},
    {18, 18, ONE(M().CastleSpecialMix(index))},
    {20, 20, ONE(M().HiddenTreasureBoxMix(index))},
    {24, 24, ONE(M().WingChaosMix(index))},
    {25, 28, [](int index, int slot, int) { M().FenrirMix(index, slot + 1); }},
    {30, 32, [](int index, int slot, int) { M().ShieldPotionMix(index, slot + 1); },
     [](int index, int slot, int count) { M().ShieldPotionMassMix(index, slot + 1, count); }},
    {33, 33, ONE(M().JewelOfHarmonyItemPurityMix(index)), MASS(M().JewelOfHarmonyItemPurityMassMix(index, count))},
    {34, 34, ONE(gJewelOfHarmonySystem.RefiningStoneMix(index)),
     MASS(gJewelOfHarmonySystem.RefiningStoneMassMix(index, count))},
    {35, 35, ONE(gJewelOfHarmonySystem.RestoreStrengthenItem(index))},
    {36, 36, ONE(gItemSystemFor380.Mix380Item(&gObj[index]))},
    {37, 37, ONE(M().CondorFlameMix(index))},
    {38, 38, ONE(M().FeatherOfCondorMix(index))},
    {39, 39, ONE(M().Wing3Mix(index))},
    {40, 40, ONE(M().ChaosCardMix(index))},
    {41, 41, ONE(M().CherryBlossomMix(index))},
    {46, 46, ONE(M().ImperialGuardianTicketMix(index))},
    {47, 47, ONE(M().PremiumBoxMix(index)), MASS(M().PremiumBoxMassMix(index, count))},
    {48, 48, ONE(M().SummonsMix(index))},
    {51, 51, ONE(g_LuckyItemSystem.ExchangeInBox(index))},
    {52, 52, ONE(g_LuckyItemSystem.SmeltInBox(index))},
    {54, 54, ONE(g_ArcaBattle.BootyExchange(index))},
    {55, 55, ONE(g_ArcaBattle.RegMarkItemMix(index))},
    {56, 56, ONE(M().MonsterWingMix(index))},
    {57, 57, ONE(M().SocketWeaponMix(index))},
    {75, 75, ONE(M().ChaosCastleSurvivalRewardMix(index))},
    {76, 76, ONE(M().DSFRewardMix(index))},
    {77, 77, ONE(M().ArmourTokenMix(index))},
    {78, 78, ONE(M().BloodAngelMix(index))},
    {79, 79, ONE(M().BloodAngelPlus11Mix(index))},
    {80, 80, ONE(M().DarkAngelWeaponMix(index))},
    {81, 81, ONE(M().DarkAngelSetMix(index))},
    {82, 82, ONE(M().HolyAngelSetMix(index))},
    {83, 83, ONE(M().ConversionOrderAttackElfMix(index))},
    {84, 84, ONE(M().ConversionOrderSupportElfMix(index))},
    {85, 85, ONE(M().ConversionOrderAttackMagicMix(index))},
    {86, 86, ONE(M().ConversionOrderSupportMagicMix(index))},
    {87, 87, ONE(M().AbsoluteWeaponSourceMix(index))},
    {88, 88, ONE(M().AbsoluteWeaponUpgradeMix(index))},
    {89, 89, ONE(M().JewelCapsuleMix(index))},
    {90, 90, ONE(M().NewWingMix(index))},
    {91, 91, ONE(M().CreationJewelSuperiorMix(index))},
    {92, 92, ONE(M().GarudaFeatherMix(index))},
    {93, 93, ONE(M().HolyAngelWeaponMix(index))},
    {94, 94, ONE(M().MithosBoneBladeMix(index))},
    {95, 95, ONE(M().AwakeningWeaponMix(index))},
    {96, 96, ONE(M().BlueEyeWeaponMix(index))},
    {97, 97, ONE(M().SilverHeartWeaponMix(index))},
    {98, 98, ONE(M().ManticoreWeaponMix(index))},
    {99, 99, ONE(M().BrilliantWeaponMix(index))},
    {100, 100, ONE(M().UpgradeBloodAngelSetMix(index))},
    {101, 101, ONE(M().UpgradeDarkAngelSetMix(index))},
    {102, 102, ONE(M().UpgradeHolyAngelSetMix(index))},
    {103, 103, ONE(M().UpgradeAwakeningSetMix(index))},
    {104, 104, ONE(M().UpgradeBlueEyeSetMix(index))},
    {105, 105, ONE(M().UpgradeSilverHeartSetMix(index))},
    {106, 106, ONE(M().UpgradeManticoreSetMix(index))},
    {107, 107, ONE(M().UpgradeBrilliantSetMix(index))},
    {108, 108, ONE(M().DarkAngelShieldMix(index))},
    {109, 109, ONE(M().DragonBallSetMix(index))},
    {110, 110, ONE(M().HolyAngelShieldMix(index))},
    {111, 111, ONE(M().AwakeningShieldMix(index))},
    {112, 112, ONE(M().BlueEyeShieldMix(index))},
    {113, 113, ONE(M().SilverHeartShieldMix(index))},
    {114, 114, ONE(M().ManticoreShieldMix(index))},
    {115, 115, ONE(M().BrilliantShieldMix(index))},
    {116, 116, ONE(M().DarkAngelBookMix(index))},
    {117, 117, ONE(M().HolyAngelBookMix(index))},
    {118, 118, ONE(M().AwakeningBookMix(index))},
    {119, 119, ONE(M().BlueEyeBookMix(index))},
    {120, 120, ONE(M().SilverHeartBookMix(index))},
    {121, 121, ONE(M().ManticoreBookMix(index))},
    {122, 122, ONE(M().BrilliantBookMix(index))},
    {123, 123, ONE(M().DragonBallCompleteMix(index))},
    {124, 124, ONE(M().PexiBlueEggMix(index))},
    {kCustomMix, kCustomMix, [](int index, int, int number) { M().CustomMixCombination(index, number); }},
};

#undef ONE
#undef MASS

// The item level upgrade's numbers in the order of their steps (levels 10 to 15).
constexpr std::array<uint8_t, 6> kPlusLevelNumbers = {3, 4, 22, 23, 49, 50};

int PlusLevelStep(int number)
{
    for (size_t step = 0; step < kPlusLevelNumbers.size(); ++step)
        if (kPlusLevelNumbers[step] == number)
            return static_cast<int>(step);
    return -1;
}

const MixRow* FindMixRow(int number)
{
    for (const MixRow& row : kMixTable)
        if (number >= row.first && number <= row.last)
            return &row;
    return nullptr;
}

bool IsPlaying(int index)
{
    return gObjIsUserIndex(index) && gObj[index].Type == OBJ_USER && gObj[index].Connected == PLAYER_PLAYING &&
           gObj[index].CloseCount <= 0;
}

bool PlayingUser(int index)
{
    if (IsPlaying(index))
        return true;
    gLog.LogAddColor(LOG_RED, "error-L3 [%s][%d]", kSource, __LINE__);
    return false;
}

// The combination answer without an item: twelve bytes of 255.
void SendMixResult(int index, uint8_t result)
{
    g_MixSystem.ChaosMixResultMsg(index, result);
}

// The result of each mass recipe, for the room check of its count.
struct MassResult
{
    uint8_t number;
    int code;
};
constexpr MassResult kMassResults[] = {
    {2, ItemCode(14, 19)},  {5, ItemCode(13, 3)},   {6, ItemCode(13, 15)},  {8, ItemCode(13, 18)},
    {15, ItemCode(14, 7)},  {16, ItemCode(14, 7)},  {30, ItemCode(14, 35)}, {31, ItemCode(14, 36)},
    {32, ItemCode(14, 37)}, {33, ItemCode(14, 42)}, {34, ItemCode(14, 44)}, {47, ItemCode(14, 123)},
};

// The upgrade to levels +10 to +13 wants exactly one item of level 9-14 with room for it and no lucky item;
// the refusal's code, or -1 when the recipe may run.
int PlusLevelRefusal(int index)
{
    const OBJECT_DATA& o = gObj[index];
    const CItem* found = nullptr;
    int count = 0;
    for (int i = 0; i < CHAOS_BOX_SIZE; ++i)
    {
        const CItem& item = o.pChaosBox[i];
        if (item.IsItem() && item.m_Level >= 9 && item.m_Level <= 14)
        {
            found = &item;
            ++count;
        }
    }
    if (count != 1)
        return 0;
    const ITEM_ATTRIBUTE& attr = ItemAttribute[found->m_Code];
    if (!gObjInventoryHasRoom(index, attr.Height, attr.Width))
        return 0;
    if (g_LuckyItemSystem.IsLuckyEquipment(found->m_Code))
        return 7;
    return -1;
}
} // namespace

void CGChaosMixRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_CHAOSMIX>(packet, length, index, "CGChaosMixRecv");
    if (request == nullptr || !PlayingUser(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.ChaosLock != 0)
    {
        gLog.LogAdd("[%s][%s] Already Used Chaos", o.AccountID, o.Name);
        return;
    }
    if (o.PersonalShopOpen != 0)
    {
        gLog.LogAdd("[%s][%s] is Already Opening PShop, ChaosBox Failed", o.AccountID, o.Name);
        return;
    }
    int number = request->Type;
    const int step = PlusLevelStep(number);
    if (step >= 0 && step <= 3 && o.pChaosBox != nullptr)
    {
        const int refusal = PlusLevelRefusal(index);
        if (refusal >= 0)
        {
            SendMixResult(index, static_cast<uint8_t>(refusal));
            return;
        }
    }
    const int requested = number;
    if (number >= kCustomMix)
        number = kCustomMix;
    o.ChaosMixRequested = 1;
    if (step >= 0)
    {
        g_MixSystem.PlusItemLevelMix(index, step);
        return;
    }
    const MixRow* row = FindMixRow(number);
    if (row == nullptr)
    {
        gLog.LogAdd("[%s][%s] Undefine chaosmix type detect %d", o.AccountID, o.Name, requested);
        SendMixResult(index, 0);
        o.ChaosMixRequested = 0;
        return;
    }
    const int slot = number - row->first;
    if (row->mass != nullptr && request->Count != 1)
        row->mass(index, slot, request->Count);
    else
        row->run(index, slot, requested);
}

void CGChaosMixMassCountCheck(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_CHAOSMIX_COUNT>(packet, length, index, "CGChaosMixMassCountCheck");
    if (request == nullptr || !IsPlaying(index))
        return;
    CItem item;
    for (const MassResult& m : kMassResults)
        if (m.number == request->Type)
        {
            item.m_Level = 0;
            item.m_Durability = 0;
            item.Build(m.code, 0, 0, 0, 0, 0, 0, nullptr, 0xFF, 0);
        }
    const uint8_t answer[4] = {0xC1, 0x04, 0x88,
                               static_cast<uint8_t>(gObjInventoryCanHoldItems(index, item, request->Count) ? 1 : 0)};
    ClientPacketSend(index, answer, sizeof(answer));
}

void CGChaosBoxCloseRecv(const uint8_t* /*packet*/, int /*length*/, int index)
{
    if (!PlayingUser(index))
        return;
    OBJECT_DATA& o = gObj[index];
    // The close commits the open inventory transaction: under another window (a trade) that would make the
    // items in that window's box vanish on its cancel.
    if (o.m_IfState.use != 0 && o.m_IfState.type != kKindChaos && o.m_IfState.type != kKindPetTrainer)
    {
        gLog.LogAddColor(LOG_RED, "[%s][%s] combination box close refused: window kind %d is open", o.AccountID,
                         o.Name, static_cast<int>(o.m_IfState.type));
        return;
    }
    const uint8_t closed[3] = {0xC1, 0x03, 0x87};
    ClientPacketSend(index, closed, sizeof(closed));
    if (o.m_IfState.use != 0 && o.m_IfState.type == kKindChaos)
    {
        o.m_IfState.use = 0;
        o.m_IfState.state = 0;
    }
    g_MixSystem.ClearChaosBox(index);
    g_PentagramMixSystem.ClearPentagramMixBox(index);
    gObjInventoryCommit(index);
    o.CastleUpgradeMark = 0;
}
