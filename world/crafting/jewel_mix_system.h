#pragma once
// The jewel bundles: ten jewel kinds packed by 10, 20 or 30 into one bundle item and unpacked again, each for zen
// (the prices of "Common.ini", section "joinvyr"), at the jewel-bundling NPC's window.
#include <array>
#include <cstdint>
#include <string>

constexpr int JEWEL_MIX_KINDS = 10;
constexpr int JEWEL_MIX_SIZES = 3;

struct JewelBundleRow
{
    int32_t count = 0;
    int32_t price = 0;
    int32_t jewelCode = 0;
    int32_t bundleCode = 0;
};

class CJewelMixSystem
{
public:
    virtual ~CJewelMixSystem() = default;

    // The 31 prices of "Common.ini" in the data folder; the defaults stay when the file is missing.
    void LoadMixPrices();
    void LoadMixPricesFrom(const std::string& path);

    // Answer C1 05 BC (sub code, result) for each.
    void MixJewel(int index, int kind, int size);
    void UnMixJewel(int index, int kind, int size, int position);

    // true for a bundle code of the table
    static bool IsJewelBundleItem(int code);
    const JewelBundleRow& Row(int kind, int size) const { return rows_[kind * JEWEL_MIX_SIZES + size]; }
    int32_t UnMixPrice() const { return unMixPrice_; }

private:
    std::array<JewelBundleRow, JEWEL_MIX_KINDS * JEWEL_MIX_SIZES> rows_ = DefaultRows();
    int32_t unMixPrice_ = 1000000;

    static std::array<JewelBundleRow, JEWEL_MIX_KINDS * JEWEL_MIX_SIZES> DefaultRows();
};

extern CJewelMixSystem g_JewelMixSystem;

// The client requests BC 00 and BC 01, after the inventory serial check.
void CGJewelMixRecv(const uint8_t* packet, int length, int index);
void CGJewelUnMixRecv(const uint8_t* packet, int length, int index);
