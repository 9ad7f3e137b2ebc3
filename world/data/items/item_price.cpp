#include "world/data/items/item_value.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/data/items/item_380.h"
#include "world/data/items/item_attribute.h"
#include "world/data/moments.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

namespace
{
// Multipliers run in 64 bits; every step only raises g, so capping at each step gives the capped result.
constexpr uint64_t kPriceCap = 3000000000ULL;

constexpr int C(int category, int index)
{
    return ItemCode(category, index);
}
constexpr bool In(int code, int category, int first, int last)
{
    return code >= C(category, first) && code <= C(category, last);
}
bool InIndexes306To310(int code)
{
    return ItemIndex(code) >= 306 && ItemIndex(code) <= 310;
}

uint64_t Capped(uint64_t g)
{
    return g > kPriceCap ? kPriceCap : g;
}

uint64_t RoundPrice(uint64_t price)
{
    if (price >= 1000)
        return price / 100 * 100;
    if (price >= 100)
        return price / 10 * 10;
    return price;
}

// The value by level 1, 2, ... of a list, or the fallback for any other level.
uint64_t ByLevel(int level, std::initializer_list<uint64_t> values, uint64_t otherwise)
{
    if (level >= 1 && level <= static_cast<int>(values.size()))
        return values.begin()[level - 1];
    return otherwise;
}

bool HasOption(const CItem& item, std::initializer_list<std::pair<int, int>> ranges)
{
    for (int i = 0; i < item.m_SpecialOptionCount; ++i)
    {
        for (const auto& [first, last] : ranges)
        {
            if (item.m_SpecialOption[i] >= first && item.m_SpecialOption[i] <= last)
                return true;
        }
    }
    return false;
}

// The operator's price table; its two values stand as they are.
bool IsPriceListed(const CItem& item, int64_t& value, int64_t& sellValue)
{
    int buy = 0;
    int sell = 0;
    if (!g_ItemValue.GetItemPrice(item, buy, sell))
        return false;
    value = buy;
    sellValue = sell > 0 ? sell : buy / 3;
    return true;
}

bool NoWearDiscount(int code)
{
    return In(code, 12, 130, 135) || code == C(12, 266) || code == C(12, 267) || code == C(12, 278) ||
           In(code, 12, 280, 282) || code == C(13, 7) || code == C(13, 11) || In(code, 13, 15, 18) ||
           code == C(13, 20) || In(code, 13, 32, 37) || In(code, 13, 76, 78) || code == C(13, 80) ||
           In(code, 13, 109, 115) || code == C(13, 122) || code == C(13, 123) || In(code, 13, 128, 134) ||
           In(code, 13, 163, 166) || code == C(13, 169) || code == C(13, 170) || In(code, 13, 145, 147) ||
           In(code, 14, 0, 8) || code == C(14, 21) || code == C(14, 28) || code == C(14, 29) ||
           In(code, 14, 45, 49) || In(code, 14, 85, 87) || code == C(14, 90) || code == C(14, 100) ||
           code == C(14, 101) || code == C(14, 110) || code >= C(14, 151) || In(code, 12, 200, 220) ||
           InIndexes306To310(code) || gMomentErrtelCode.Ask(code);
}

// The per-item table; nothing for a code it does not name.
std::optional<uint64_t> TableValue(CItem& item, int lv, uint64_t d)
{
    const int code = item.m_Code;
    const double durability = item.m_Durability;
    auto stackPrice = [&](uint64_t b1, uint64_t b2, uint64_t b3, uint64_t other) -> uint64_t {
        const int attrDurability = ItemAttribute[code].Durability;
        if (durability <= 0.0 || attrDurability == 0)
            return 0;
        const uint64_t b = ByLevel(lv, {b1, b2, b3}, other);
        return static_cast<uint64_t>(static_cast<double>(b) * durability / attrDurability);
    };
    const uint64_t next = static_cast<uint64_t>(lv) + 1;
    switch (code)
    {
    case C(4, 15):
        return stackPrice(1200, 2000, 2800, 70);
    case C(4, 7):
        return stackPrice(1400, 2200, 3000, 100);
    case C(12, 15):
        return 810000;
    case C(12, 26):
        return lv == 0 ? 60000 : 0;
    case C(12, 136):
        return next * 225000000;
    case C(12, 137):
        return next * 180000000;
    case C(12, 138):
        return next * 300000000;
    case C(12, 139):
    case C(12, 140):
    case C(12, 142):
    case C(12, 143):
        return next * 186000;
    case C(12, 141):
        return next * 8100000;
    case C(13, 3):
    {
        const int o = item.m_OptionLevel;
        uint64_t g = (o & 0x01) ? 1260000 : 960000;
        if (o & 0x02)
            g += 300000;
        if (o & 0x04)
            g += 300000;
        return g;
    }
    case C(13, 7):
        return lv == 0 ? 1500000 : lv == 1 ? 1200000 : 0;
    case C(13, 11):
        return lv == 0 ? 1000000 : lv == 1 ? 2400000 : 0;
    case C(13, 14):
        return lv == 1 ? 7500000 : 180000;
    case C(13, 15):
        return 33000000;
    case C(13, 16):
    case C(13, 17):
        return ByLevel(lv, {10000, 50000, 100000, 300000, 500000, 800000, 1000000, 1200000}, 0);
    case C(13, 18):
        return lv == 1 ? 150000 : (static_cast<uint64_t>(lv) + 9) * 60000;
    case C(13, 20):
        return lv == 0 ? 30000 : 0;
    case C(13, 29):
        return 5000;
    case C(13, 31):
        return lv == 0 ? 30000000 : lv == 1 ? 15000000 : 0;
    case C(13, 32):
        return d * 150;
    case C(13, 33):
        return d * 300;
    case C(13, 34):
        return d * 3000;
    case C(13, 35):
        return 30000;
    case C(13, 36):
        return 90000;
    case C(13, 37):
        return 150000;
    case C(13, 49):
    case C(13, 50):
    case C(13, 51):
        return ByLevel(lv, {500000, 600000, 800000, 1000000, 1200000, 1400000}, 9000);
    case C(13, 52):
    case C(13, 53):
        return 3000000;
    case C(14, 7):
        return lv == 0 ? d * 900000 : lv == 1 ? d * 450000 : 0;
    case C(14, 9):
        if (lv == 1)
            return 1000;
        return std::nullopt;
    case C(14, 13):
        return 3000000;
    case C(14, 14):
        return 1800000;
    case C(14, 16):
        return 15000000;
    case C(14, 17):
        return ByLevel(lv, {10000, 50000, 100000, 300000, 500000, 800000, 1000000}, 30000);
    case C(14, 18):
        return ByLevel(lv, {15000, 75000, 150000, 450000, 750000, 1200000, 1500000}, 30000);
    case C(14, 19):
        return lv == 1 ? 60000 : lv == 2 ? 84000 : (lv == 4 || lv == 7) ? 180000 : lv == 5 ? 240000
                                                                         : lv == 6 ? 300000 : 120000;
    case C(14, 20):
        return 900;
    case C(14, 21):
        if (lv == 3)
            return d * 3900;
        item.m_Durability = item.m_MaxDurability;
        return 9000;
    case C(14, 22):
        return 12000000;
    case C(14, 28):
        return 600000;
    case C(14, 29):
        return static_cast<uint64_t>(durability * 10000 * 3);
    case C(14, 31):
        return 21000000;
    case C(14, 35):
        return d * 2000;
    case C(14, 36):
        return d * 4000;
    case C(14, 37):
        return d * 6000;
    case C(14, 38):
        return d * 2500;
    case C(14, 39):
        return d * 5000;
    case C(14, 40):
        return d * 7500;
    case C(14, 51):
        return 200000;
    default:
        break;
    }
    if (In(code, 13, 71, 75))
        return 1000000;
    if (In(code, 13, 109, 115))
        return 3000;
    if (In(code, 14, 23, 26) || In(code, 14, 55, 57) || In(code, 14, 65, 68))
        return 9000;
    if (In(code, 14, 45, 50))
        return static_cast<uint64_t>(durability * 50 * 3);
    return std::nullopt;
}

// Rule 6: weapons, armour, jewellery of category 14 and up, the wings and capes of category 12.
uint64_t GeneralValue(const CItem& item, int category, uint64_t D, uint64_t d)
{
    const int code = item.m_Code;
    if (code == C(14, 63))
        return 200000;
    if (In(code, 14, 85, 87) || code == C(14, 90))
        return d * 300;
    if (code == C(14, 110))
        return d * 30000;
    if (code == C(14, 111))
        return 600000;

    static constexpr uint64_t kLevelAdd[16] = {0, 0, 0, 0, 0, 4, 10, 25, 45, 65, 95, 135, 185, 245, 305, 365};
    const int lv = item.m_Level;
    if (lv >= 0 && lv <= 15)
        D += kLevelAdd[lv];
    uint64_t g;
    if (In(code, 12, 0, 6) || In(code, 12, 36, 43))
        g = (D + 40) * D * D * 11 + 40000000;
    else
    {
        g = (D + 40) * D * D / 8 + 100;
        if (category <= 6 && item.m_TwoHand == 0)
            g = g * 80 / 100;
    }
    g = Capped(g);
    for (int i = 0; i < item.m_SpecialOptionCount; ++i)
    {
        const int id = item.m_SpecialOption[i];
        if ((id >= 18 && id <= 24) || id == 56 || (id >= 223 && id <= 225) || id == 260 || id == 261 || id == 270)
            g += static_cast<uint64_t>(static_cast<double>(g) * 1.5);
        else if ((id >= 80 && id <= 83) || id == 85 || id == 113)
        {
            static constexpr uint64_t kTenths[5] = {0, 6, 14, 28, 56};
            if (item.m_OptionLevel >= 1 && item.m_OptionLevel <= 4)
                g += g * kTenths[item.m_OptionLevel] / 10;
        }
        else if (id == 84 || (id >= 100 && id <= 105) || (id >= 108 && id <= 111) || id == 114)
            g += g * 25 / 100;
        else if ((id >= 86 && id <= 99) || id == 117 || id == 120)
            g *= 2;
        else if (id == 118 || id == 121)
            g *= 4;
        else if (id == 119 || id == 122)
            g *= 8;
        g = Capped(g);
    }
    return g;
}
}

void CItem::ComputePrice()
{
    if (m_Code < 0)
        return;
    const int code = m_Code;
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
    {
        m_BuyPrice = m_SellPrice = 1;
        return;
    }
    int64_t listValue = 0;
    int64_t listSell = 0;
    if (IsPriceListed(*this, listValue, listSell))
    {
        m_BuyPrice = static_cast<uint64_t>(listValue);
        m_SellPrice = static_cast<uint64_t>(listSell);
        return;
    }
    const ITEM_ATTRIBUTE& attr = ItemAttribute[code];
    if (attr.Money != 0)
    {
        m_BuyPrice = static_cast<uint64_t>(static_cast<int64_t>(attr.Money));
        m_SellPrice = m_BuyPrice / 3;
        return;
    }
    if (IsItemAttributeType5(code))
    {
        m_BuyPrice = m_SellPrice = 0;
        return;
    }

    const int category = ItemCategory(code);
    const int lv = m_Level;
    const uint64_t d = m_Durability > 0.0f ? static_cast<uint64_t>(m_Durability) : 0;
    uint64_t D = static_cast<uint64_t>(attr.Level) + 3 * static_cast<uint64_t>(lv);
    if (HasOption(*this, {{86, 99}, {103, 103}, {105, 105}, {114, 114}, {117, 122}}))
        D += 25;

    uint64_t g;
    if (const std::optional<uint64_t> table = TableValue(*this, lv, d))
        g = *table;
    else if (In(code, 12, 200, 220) || InIndexes306To310(code))
        g = 0;
    else if (gMomentErrtelCode.Ask(code))
    {
        uint64_t n = 0;
        uint64_t v = 0;
        for (uint8_t socket : m_Socket)
        {
            if (socket != 255)
            {
                ++n;
                v += socket >> 4;
            }
        }
        const uint64_t E = attr.Level + 5 * v;
        g = (E / 8 * (E + 40) * E + 100) * n * 2;
    }
    else if (code == C(12, 146))
        g = d * 300000;
    else if (code == C(12, 147) || code == C(12, 149))
        g = 1500000;
    else if (code == C(13, 145))
        g = d * 30000;
    else if (code == C(13, 146))
        g = 600000;
    else if (m_Value != 0)
    {
        g = static_cast<uint64_t>(m_Value) * m_Value * 10 / 12;
        if (In(code, 14, 0, 8))
        {
            // Potions are priced by the stack and skip the finishing steps.
            if (code == C(14, 3) || code == C(14, 6))
                g *= 2;
            if (lv > 0)
                g <<= static_cast<int>(std::sqrt(static_cast<double>(lv)));
            m_BuyPrice = d * (g / 10) * 10;
            m_SellPrice = m_BuyPrice / 30 * 10;
            return;
        }
    }
    else if ((category == 12 && !In(code, 12, 0, 6) && !In(code, 12, 36, 43) && !In(code, 12, 440, 445)) ||
             category == 13 || category == 15)
    {
        g = D * D * D + 100;
        for (int i = 0; i < m_SpecialOptionCount; ++i)
        {
            if (m_SpecialOption[i] == 85)
                g = Capped(g * (static_cast<uint64_t>(m_OptionLevel) + 1));
        }
    }
    else
        g = GeneralValue(*this, category, D, d);

    // Finishing steps.
    g = Capped(g);
    if (gItemSystemFor380.Is380Item(*this) != 0 && (m_Option380 & ITEM_380_BIT) != 0)
        g += g * 16 / 100;
    g = Capped(g);
    m_BuyPrice = g;
    m_SellPrice = g / 3;
    if (m_MaxDurability != 0.0f && !NoWearDiscount(code))
    {
        const double worn = (1.0 - static_cast<double>(m_Durability) / static_cast<double>(m_MaxDurability)) *
                            static_cast<double>(m_SellPrice) * 0.6;
        m_SellPrice = static_cast<uint64_t>(static_cast<int64_t>(m_SellPrice) - static_cast<int64_t>(worn));
    }
    m_SellPrice = RoundPrice(m_SellPrice);
    m_BuyPrice = RoundPrice(m_BuyPrice);
}

void CItem::FinishPrice()
{
    uint64_t perLevel;
    if (m_Code == C(13, 4))
        perLevel = 2000000;
    else if (m_Code == C(13, 5))
        perLevel = 1000000;
    else
        return;
    const int64_t level = m_PetLevel > 0 ? m_PetLevel : 0;
    m_BuyPrice = static_cast<uint64_t>(level) * perLevel;
    m_SellPrice = m_BuyPrice / 3;
    m_SellPrice = RoundPrice(m_SellPrice);
    m_BuyPrice = RoundPrice(m_BuyPrice);
}

void CItem::SetMixValue()
{
    if (m_Code < 0)
        return;
    switch (m_Code)
    {
    case C(12, 15):
        m_MixValue = 40000;
        break;
    case C(14, 13):
        m_MixValue = 100000;
        break;
    case C(14, 14):
        m_MixValue = 70000;
        break;
    case C(14, 16):
    case C(14, 22):
        m_MixValue = 450000;
        break;
    default:
        m_MixValue = static_cast<int32_t>(static_cast<uint32_t>(m_BuyPrice & 0xFFFFFFFFu));
        break;
    }
}
