#pragma once
// The socket option system: socket items and their five slots, the seed option table, the bonus socket
// rules and element-set options of "Items\\SocketSystem\\SocketOption.xml", and the socket counts and
// settings of "Items\\SocketSystem\\SocketSystem.xml".
#include "world/base/random_pickers.h"
#include "world/data/items/socket_option_entry.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CItem;
struct OBJECT_DATA;

constexpr int SOCKET_SLOT_COUNT = 5;
constexpr int SOCKET_SLOT_EMPTY = 254;
constexpr int SOCKET_SLOT_NONE = 255;
constexpr int MAX_SEED_OPTION = 50;
constexpr int MAX_SPHERE_LEVEL = 20;
constexpr int MAX_BONUS_SOCKET_RULE = 30;
constexpr int MAX_ELEMENT_SET_OPTION = 2;
constexpr int SEED_SPHERE_OPTION_NONE = 1024;
constexpr int SOCKET_MAP_COUNT = 117;

// Elements of seeds.
enum SeedElement : int
{
    SEED_ELEMENT_FIRE = 1,
    SEED_ELEMENT_WATER = 2,
    SEED_ELEMENT_ICE = 3,
    SEED_ELEMENT_WIND = 4,
    SEED_ELEMENT_LIGHT = 5,
    SEED_ELEMENT_EARTH = 6,
    SEED_ELEMENT_SEVENTH = 7,
};

struct SeedOption
{
    uint8_t Index = 0; // seed index 0-49; also the option kind
    uint8_t ElementType = 0;
    uint8_t Level = 0; // the seed's number within its element, the item level of seeds and spheres
    uint8_t BonusType = 0;
    uint16_t BonusValue[MAX_SPHERE_LEVEL] = {};
    int32_t SeedItemCode = 0;
    int32_t PoolValue = 0;
};

struct SeedSphereInfo
{
    uint16_t OptionNumber = 0; // sphere level x 50 + seed index, for log lines
    uint8_t SeedIndex = 0;
    uint8_t ElementType = 0;
    int32_t ItemCode = 0;
    uint8_t SeedLevel = 0;
    uint8_t BonusType = 0;
    uint16_t Value = 0;
    uint8_t SphereLevel = 0;
};

struct BonusSocketRule
{
    uint8_t Index = 0;
    uint8_t Kind = 0;
    uint8_t MinItemType = 0;
    uint8_t MaxItemType = 0;
    uint8_t BonusType = 0;
    uint8_t BonusValue = 0;
    int32_t BonusRate = 0; // percent
    uint8_t ElementType[SOCKET_SLOT_COUNT] = {};
    uint8_t RequiredCount = 0;
};

struct ElementSetOption
{
    uint8_t Index = 0;
    uint8_t BonusType = 0;
    uint8_t BonusValue = 0;
    uint8_t Kind = 0;
    int32_t BonusRate = 0; // read, not used
    uint8_t SeedCount[6] = {}; // fire, water, ice, wind, light, earth
};

// The settings of "SocketSystem.xml".
struct SocketSystemSettings
{
    int32_t SphereDropOn = 0;
    int32_t SocketWeaponMix = 0;
    int32_t SocketWeaponMixCost = 0;
    int32_t ExtractMoney = 0;
    int32_t CompositeMoney = 0;
    int32_t SetMoney = 0;
    int32_t RemoveMoney = 0;
    std::array<int32_t, SOCKET_MAP_COUNT> SphereDropRate{};
    std::array<int32_t, SOCKET_MAP_COUNT> MapDropEnable{};
};

// The slot's 10-bit value: the socket byte and two high bits of the set option byte (slots 0-3) or the
// excellent byte (slot 4). 254 empty, 255 none, else an option.
int Get10BitSocketOptionIndex(int slot, uint8_t socketByte, uint8_t setOption, uint8_t excellent);
int GetSocketSlotValue(const CItem& item, int slot);
// The option index a slot value stands for (values from 256 on stand for index + 2).
int SocketSlotOptionIndex(int slotValue);
bool IsSocketOptionValue(int slotValue);

class CItemSocketOptionSystem
{
public:
    CItemSocketOptionSystem();
    virtual ~CItemSocketOptionSystem();
    CItemSocketOptionSystem(const CItemSocketOptionSystem&) = delete;
    CItemSocketOptionSystem& operator=(const CItemSocketOptionSystem&) = delete;

    // Clears and refills the seed table, the seed pool, the bonus rules and the element-set options,
    // then reads the socket system file.
    void LoadOptionScript(const std::string& path);
    // "Items\\SocketSystem\\SocketSystem.xml" of the data folder.
    void LoadSocketSystemScript();

    // True for a socket item (attribute Type 2); false for an empty item or a code out of range.
    bool IsSocketItem(const CItem& item) const;
    bool IsSocketItemCode(int code) const;
    bool IsSeedSphereItem(int code) const;

    void EncodeSocketOption(int optionIndex, int slot, uint8_t& socketByte, uint8_t& setOption,
                            uint8_t& excellent) const;
    bool SetSocketSlot(CItem& item, int optionIndex, int slot) const;
    bool ClearSocketSlot(CItem& item, int slot) const;
    int GetEmptySocketCount(const CItem& item) const;
    int GetSeedIndex(int slotValue) const;
    int GetOptionLevelIndex(int slotValue) const;
    const SeedOption* GetSeedOption(int seedIndex) const;
    int GetSeedElement(int optionIndex) const;
    int GetSeedSphereOptionIndex(int seedSphereCode, int seedLevel) const;
    bool IsSeedSphereAllowed(const CItem& item, int optionIndex) const;
    bool CheckSeedNotPresent(const CItem& item, int seedSphereCode, int seedLevel) const;
    bool MakeSeedSphere(SeedSphereInfo& out, const SeedOption* row, int sphereLevel) const;
    const TRandomPoolMgr& SeedPool() const { return options_->SeedPool; }

    // Bonus socket option and per-item effects (socket_bonus.cpp).
    bool SetBonusSocketOption(CItem& item) const;
    // The stat pass's per-item seeds 38, 39 and 20; what an earlier pass added is taken back first.
    void ApplyItemSocketOptions(CItem& item) const;
    static int CalcOptionValue(int base, int value, int valueType);

    // The user's side, run by the character recalculation (see socket_option_apply.h).
    void ClearUserSocketOptions(OBJECT_DATA* lpObj) const;
    void ResetUserSocketOptions(OBJECT_DATA* lpObj) const;
    int ApplySeedOptions(OBJECT_DATA* lpObj, int mode) const;
    void ApplyBonusSocketOptions(OBJECT_DATA* lpObj) const;
    void ApplyElementSetOptions(OBJECT_DATA* lpObj) const;
    void ApplySocketOption(OBJECT_DATA* lpObj, int kind, int valueType, int value) const;
    void ApplySocketStatOption(OBJECT_DATA* lpObj, int kind, int valueType, int value) const;

    int BonusRuleCount() const { return options_->BonusRuleCount; }
    const BonusSocketRule* GetBonusRule(int row) const;
    const BonusSocketRule* FindBonusRule(int index) const;
    int ElementSetOptionCount() const { return options_->ElementSetCount; }
    const ElementSetOption* GetElementSetOption(int row) const;

    // Socket counts and settings (socket_system.cpp).
    int GetRandomSocketCount(int code) const;
    const SocketSystemSettings& Settings() const { return settings_; }
    int GetSocketWeaponMix() const { return settings_.SocketWeaponMix; }
    int GetSocketWeaponMixCost() const { return settings_.SocketWeaponMixCost; }

private:
    struct OptionData
    {
        std::array<SeedOption, MAX_SEED_OPTION> Seeds{};
        int SeedCount = 0;
        TRandomPoolMgr SeedPool;
        std::array<BonusSocketRule, MAX_BONUS_SOCKET_RULE> BonusRules{};
        int BonusRuleCount = 0;
        std::array<ElementSetOption, MAX_ELEMENT_SET_OPTION> ElementSets{};
        int ElementSetCount = 0;
    };
    struct CountPools
    {
        std::map<int32_t, TRandomPoolMgr> ByCategory;
        TRandomPoolMgr TwoHanded;
    };

    std::unique_ptr<OptionData> options_;
    std::unique_ptr<CountPools> pools_;
    SocketSystemSettings settings_;
};

extern CItemSocketOptionSystem gItemSocketOptionSystem;
