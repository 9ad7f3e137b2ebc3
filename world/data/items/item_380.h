#pragma once
// The 380 items of "\\Items\\Item380Option.xml": two (option type, value) pairs per item code that act
// once the item's 380 bit is set, their per-character sums and the chaos-machine mix that sets the bit (the mix's
// body lies with the items, world/items/item_380_mix.cpp).
#include "world/data/items/item_380_option_sums.h"
#include "world/data/items/item_attribute.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CItem;
struct OBJECT_DATA;

constexpr uint8_t ITEM_380_BIT = 0x80;
struct Item380OptionEntry
{
    int32_t Present = 0;
    int16_t Cat = 0;
    uint8_t Index = 0;
    uint8_t Option1 = 0;
    uint16_t Value1 = 0;
    uint8_t Option2 = 0;
    uint16_t Value2 = 0;
};

struct Item380MixSettings
{
    int32_t MixEnable = 0;
    int32_t JewelOfHarmonyCount = 1;
    int32_t JewelOfGuardianCount = 1;
    int32_t ReqMoney = 10000000;
    int32_t Grade1Rate = 50;
    int32_t Grade2Rate = 60;
    int32_t Grade3Rate = 70;
    int32_t Grade4Rate = 80;
};

class CItemSystemFor380
{
public:
    CItemSystemFor380();
    virtual ~CItemSystemFor380();
    CItemSystemFor380(const CItemSystemFor380&) = delete;
    CItemSystemFor380& operator=(const CItemSystemFor380&) = delete;

    // Empties the table and puts the mix defaults back first; a file that does not parse leaves it so.
    void LoadScript(const std::string& path);
    // 1 for an item of attribute type 3 whose code is listed.
    int Is380Item(const CItem& item) const;
    // The sums of the twelve equipped items (in effect and 380 bit set); types 5 and 6 also raise the
    // maximum-life and shield maximum bonuses. Always 1.
    int ApplyItem380Options(const CItem* equipment, Item380OptionSums& sums, int32_t& maxLifeBonus,
                            int32_t& maxShieldBonus) const;
    int ApplyItem380Options(OBJECT_DATA* lpObj) const;
    // Chaos-machine mix 36 on the user's chaos box: 1 when it ran, 0 when refused.
    int Mix380Item(OBJECT_DATA* lpObj);

    const Item380OptionEntry* GetEntry(int code) const;
    const Item380MixSettings& MixSettings() const { return mix_; }

private:
    std::unique_ptr<std::array<Item380OptionEntry, MAX_ITEM_CODE>> entries_;
    Item380MixSettings mix_;
};

extern CItemSystemFor380 gItemSystemFor380;
