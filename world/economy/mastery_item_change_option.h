#pragma once
// The option change item (14,345) used on a mastery item: a set piece (KindA 15) draws a new mastery set option,
// a weapon (KindA 14) a new group of six extra options, each from a weighted table of
// Items\\MasteryItemChangeOption.xml.
#include <cstdint>
#include <string>

struct MASTERY_SET_CHANGE
{
    uint8_t SetOption = 0; // 1 or 2
    uint8_t Luck = 0;
    int32_t SuccessRate = 0; // a weight out of 1,000,000
};

struct MASTERY_WEAPON_CHANGE
{
    // 0-5 excellent-option numbers, 6 and above values kept in a socket byte, 255 none
    uint8_t ExcOpt[6] = {255, 255, 255, 255, 255, 255};
    uint8_t Luck = 0;
    int32_t SuccessRate = 0;
};

// What a draw gives the target.
struct MASTERY_CHANGE_RESULT
{
    uint8_t SetOption = 0;
    uint8_t Options[6] = {255, 255, 255, 255, 255, 255};
    uint8_t Luck = 0;
};

class CMasteryItemChangeOption
{
public:
    static constexpr int kMaxSetRows = 10;
    static constexpr int kMaxWeaponRows = 20;
    static constexpr int kSetKind = 15;
    static constexpr int kWeaponKind = 14;

    virtual ~CMasteryItemChangeOption() = default;

    // "Items\\MasteryItemChangeOption.xml"; a file that does not parse changes nothing.
    void LoadMasteryChangeOption(const std::string& path);
    // Draws the new options of an item of that kind (KindA) with the old set byte; false when the draw fails.
    bool getMasteryItemChangeOption(int kind, int target, uint8_t setByte, MASTERY_CHANGE_RESULT& result);
    // The change item at position p used on the item at position t; true when the target was changed.
    bool MasteryItemOptionChange(int index, int p, int t);

    int32_t Loaded() const { return loaded_; }
    int32_t SetCount() const { return setCount_; }
    int32_t WeaponCount() const { return weaponCount_; }

private:
    int32_t loaded_ = 0;
    MASTERY_SET_CHANGE set_[kMaxSetRows] = {};
    int32_t setCount_ = 0;
    MASTERY_WEAPON_CHANGE weapon_[kMaxWeaponRows] = {};
    int32_t weaponCount_ = 0;
};

extern CMasteryItemChangeOption g_MasteryItemChangeOption;
