#pragma once
// The item value object: one piece of an item wherever it is held, with the figures derived from the
// attribute table by Build.
#include <atomic>
#include <cstdint>

constexpr int MAX_ITEM_SPECIAL_OPTION = 15;

// Counts every write that leaves an item with both period bits set (time-limited and expired), wherever the item is.
extern std::atomic<uint64_t> gExpiredPeriodWrites;

// The period bits of an item (bit 0 time-limited, bit 1 expired). It reads as its byte; a write that leaves both
// bits set counts in gExpiredPeriodWrites, so that the once-a-second sweep of expired items can pass over an
// inventory in which no such item can have appeared since it was last found without one.
class ItemPeriodFlags
{
public:
    constexpr ItemPeriodFlags() = default;
    ItemPeriodFlags(const ItemPeriodFlags& other) : value_(other.value_) { Count(); }
    ItemPeriodFlags& operator=(const ItemPeriodFlags& other)
    {
        value_ = other.value_;
        Count();
        return *this;
    }
    ItemPeriodFlags& operator=(uint8_t value)
    {
        value_ = value;
        Count();
        return *this;
    }
    ItemPeriodFlags& operator|=(uint8_t bits) { return *this = static_cast<uint8_t>(value_ | bits); }
    operator uint8_t() const { return value_; }

private:
    void Count() const
    {
        if ((value_ & 3) == 3)
            gExpiredPeriodWrites.fetch_add(1, std::memory_order_relaxed);
    }
    uint8_t value_ = 0;
};
constexpr int MAX_SOCKET_SLOT = 5;

// Durability thresholds, in the order they are kept.
enum ItemDurabilityThreshold : int
{
    ITEM_DUR_HALF = 0,   // 50 %
    ITEM_DUR_THIRD = 1,  // 30 %
    ITEM_DUR_FIFTH = 2,  // 20 %
};

class CItem
{
public:
    CItem() { Clear(); }

    // The cleared state of an empty position (code -1); fields outside that state keep their values.
    void Clear();
    bool IsItem() const { return m_Code >= 0; }

    // The caller sets serial, level, durability and harmony byte first. sockets may be null (none given).
    void Build(int code, int skillFlag, int luckFlag, int optionLevel, int excellent, int setOption, int option380,
               const uint8_t* sockets, uint8_t socketBonus, uint8_t period);

    int GetWeaponKind() const;

    // Prices (item_price.cpp).
    void ComputePrice();
    void FinishPrice();
    void SetMixValue();

    // Queries and option sums (item_query.cpp).
    int IsClass(int characterClass, int classStage) const;
    int GetSetTypeBits() const;
    void AddSetResistance(uint8_t (&resistances)[7]) const;
    void AddSetStatOption(int32_t& figure, int id) const;
    int GetDefenseWithOption() const;
    void AddSpecialOptionValue(int32_t& figure, int id) const;
    void AddSpecialOptionPercent(int32_t& figure, int base, int id) const;
    int IsExcellentOrSocketed() const;
    int GetFenrirAttackBonus() const;
    int GetFenrirDefenseBonus() const;
    int GetBlackFenrirAttackRise() const;
    int GetBlackFenrirDefRise() const;
    int GetBlueFenrirAttackRise() const;
    int GetBlueFenrirDefRise() const;
    int GetGoldFenrirAttackRise() const;
    int GetGoldFenrirDefRise() const;
    int GetHornPetSetting() const;
    int GetExcellentDamagePercent() const;
    int GetWingExtraOption() const;
    void MakeSocketsEmpty(int count);
    // A pentagram item's sockets: open and empty (254) where the flag is 1, closed (255) elsewhere; false for
    // any other item, which keeps its sockets.
    bool SetPentagramSlots(const uint8_t (&flags)[MAX_SOCKET_SLOT]);
    bool HasEmptySocket() const;

    // Levelling pets 13,4 and 13,5 (item_pet.cpp); results 1 when the pet level changed.
    void SetPetLevelExp(int level, int64_t experience);
    int AddPetExp(int64_t amount);
    int LosePetExp();
    int RevertPetExp(int64_t amount);

    uint64_t m_Serial = 0;
    uint8_t m_SerialFlag = 0;
    int16_t m_Code = -1;
    int16_t m_Level = 0;
    uint8_t m_Slot = 0;
    uint8_t m_TwoHand = 0;
    uint8_t m_AttackSpeed = 0;
    uint8_t m_WalkSpeed = 0;
    int32_t m_DamageMin = 0;
    int32_t m_DamageMax = 0;
    uint8_t m_BlockingRate = 0;
    int32_t m_Defense = 0;
    int32_t m_MagicDefense = 0;
    int32_t m_DamageMinOrigin = 0; // before the durability penalty
    int32_t m_DefenseOrigin = 0;   // before the durability penalty
    int32_t m_MagicPower = 0;
    int32_t m_CursePower = 0;
    float m_Durability = 0.0f; // the count of a stack for stacking items
    int32_t m_WearCounter = 0;
    float m_MaxDurability = 0.0f;
    uint8_t m_SpecialOptionCount = 0;
    int32_t m_SpecialOption[MAX_ITEM_SPECIAL_OPTION] = {};
    int32_t m_RequireStrength = 0;
    int32_t m_RequireDexterity = 0;
    int32_t m_RequireEnergy = 0;
    int32_t m_RequireLevel = 0;
    int32_t m_RequireVitality = 0;
    int32_t m_RequireCommand = 0;
    uint8_t m_ClassPermission[8] = {};
    uint8_t m_Resistance[7] = {};
    uint32_t m_Value = 0;
    uint64_t m_SellPrice = 0;
    uint64_t m_BuyPrice = 0;
    int32_t m_ShopPrice = -1;
    int16_t m_ShopJewelPrice[3] = {-1, -1, -1};
    uint8_t m_Listed = 1; // 0 leaves the item out of the inventory list sent to the client
    int32_t m_MixValue = 0;
    uint8_t m_SkillFlag = 0;
    uint8_t m_LuckFlag = 0;
    uint8_t m_OptionLevel = 0;
    uint8_t m_Excellent = 0;
    float m_DurabilityThreshold[3] = {};
    float m_DurabilityPenalty = -1.0f;
    uint8_t m_Skill66 = 0;
    uint8_t m_QuestItem = 0;
    uint8_t m_SetOption = 0;
    uint8_t m_SetValue = 0;
    uint8_t m_Valid = 0; // written by the character recalculation
    int32_t m_Leadership = 0; // the leadership valid wings add; no rule of the item gives one yet
    int32_t m_PetFlag = 0;
    int32_t m_PetLevel = 1;
    int64_t m_PetExp = 0;
    uint8_t m_Harmony = 0; // kind in the high nibble, level in the low nibble
    int32_t m_HarmonyStrengthReduce = 0;
    int32_t m_HarmonyDexterityReduce = 0;
    uint8_t m_Option380 = 0; // 0x80 with the 380 option
    uint8_t m_SocketBonus = 255;
    uint8_t m_Socket[MAX_SOCKET_SLOT] = {255, 255, 255, 255, 255};
    uint8_t m_WearRate = 0;
    // What the socket seeds 38, 39 and 20 added to the two harmony reductions and the wear rate in the
    // last recalculation, taken back before the next one adds again.
    int32_t m_SocketStrengthReduce = 0;
    int32_t m_SocketDexterityReduce = 0;
    uint8_t m_SocketWearRate = 0;
    ItemPeriodFlags m_Period; // bit 0 time-limited, bit 1 expired
    // Kept by the ride-pet and raven rules of the object code; Build and Clear leave them alone.
    uint8_t m_PetInUse = 0;
    uint8_t m_PetActive = 0;

    // Wear (the counter operations answer 0 nothing to tell, 1 a durability point taken, 2 taken and rebuilt;
    // WearOnce and WearByTime within their limit answer the durability instead). wearer: the player index.
    int WearOnce();
    int WearByTime(int amount, int wearer);
    int WearMeleeWeapon(int damage, int wearer);
    int WearRangedWeapon(int damage, int wearer);
    int WearMagicWeapon(int damage, int wearer);
    int WearArmor(int damage, int wearer);
    int WearLuckyItem(int wearer);
    // Rebuilds the item with its own options when its durability entered another penalty band; 1 then.
    int CheckDurabilityState();
};

// The experience a levelling pet holds at the start of a level.
int64_t GetPetLevelExp(int level);

// Maximum durability 0-255 of a code at a level; sockets may be null (none given).
int CalcItemDurability(int code, int level, int excellent, int setOption, const uint8_t* sockets);
