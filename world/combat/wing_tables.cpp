#include "world/combat/wing_tables.h"

#include "world/data/items/item.h"

#include <cstdint>
#include <initializer_list>

namespace
{
bool In(int code, int first, int last)
{
    return code >= first && code <= last;
}
bool Any(int code, std::initializer_list<int> codes)
{
    for (int c : codes)
    {
        if (c == code)
            return true;
    }
    return false;
}
int Scale(int value, int percent)
{
    return static_cast<int>(static_cast<int64_t>(value) * percent / 100);
}
}

int WingAttackIncreasePercent(int code, int level)
{
    const int l = level;
    if (code == 6406)
        return l + 121;
    if (code == 6407)
        return l + 133;
    if (Any(code, {6408, 6409, 6423, 6424, 6425, 6426}))
        return l + 135;
    if (In(code, 6180, 6184) || Any(code, {6187, 6194, 6412, 6414}))
        return 2 * l + 139;
    if (code == 6410)
        return 2 * l + 171;
    if (In(code, 6147, 6150) || code == 6186)
        return l + 132;
    if (Any(code, {6274, 6279}))
        return l + 120;
    if (In(code, 6275, 6278))
        return l + 112;
    if (Any(code, {6193, 6413, 6422, 6686}))
        return 2 * (l + 60);
    return 2 * (l + 56);
}

int WingAbsorbPercent(int code, int level)
{
    const int l = level;
    if (In(code, 6147, 6150) || code == 6186)
        return 2 * l + 125;
    if (In(code, 6180, 6183) || Any(code, {6187, 6194, 6412, 6414}))
        return 2 * l + 139;
    if (code == 6184)
        return 2 * (l + 62);
    if (Any(code, {6193, 6413}))
        return 2 * (l + 55);
    if (Any(code, {6274, 6279, 6422}))
        return 2 * (l + 60);
    if (code == 6406)
        return 2 * l + 113;
    if (code == 6407)
        return 2 * (l + 65);
    if (Any(code, {6408, 6409}) || In(code, 6423, 6426))
        return 2 * l + 129;
    if (code == 6410)
        return l + 171;
    if (Any(code, {6411, 6427, 6431}))
        return l + 160;
    if (code == 6428)
        return l + 130;
    if (Any(code, {6429, 6430}))
        return l + 129;
    if (code == 6686)
        return l + 110;
    return 2 * (l + 56);
}

void ApplyWingAttackIncrease(const CItem& wing, int& value)
{
    value = Scale(value, WingAttackIncreasePercent(wing.m_Code, wing.m_Level));
}

void gObjApplyWingAbsorb(const CItem& wing, int& value)
{
    value = Scale(value, WingAbsorbPercent(wing.m_Code, wing.m_Level));
}
