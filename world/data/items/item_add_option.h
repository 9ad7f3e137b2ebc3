#pragma once
// The buffs that consumable and time-limited items grant, from "\\Items\\ItemOptionManager.xml".
#include <array>
#include <cstdint>
#include <string>

struct ItemAddOptionEntry
{
    int16_t SectionID = 0;
    int16_t Option1 = 0; // effect types; the low 8 bits are used
    int16_t Option2 = 0;
    int32_t ItemCode = 0;
    int32_t Cat = 0;
    int32_t Index = 0;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    int32_t Time = 0; // seconds
};

constexpr int MAX_ITEM_ADD_OPTION = 100;

class CItemAddOption
{
public:
    virtual ~CItemAddOption() = default;

    // Empties the table first; a file that does not parse leaves it empty.
    void LoadScript(const std::string& path);
    bool IsAddOptionItem(int code) const;
    // The first filled entry of the code, or null.
    const ItemAddOptionEntry* GetAddOption(int code) const;

private:
    std::array<ItemAddOptionEntry, MAX_ITEM_ADD_OPTION> entries_{};
    int count_ = 0;
};

extern CItemAddOption gItemAddOption;
