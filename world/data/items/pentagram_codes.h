#pragma once
// The item codes of the pentagram items, which the item record's rules test too.

// The codes that carry pentagram slots: category 12 indexes 200-220, and index 306-310 of any category.
inline bool IsPentagramSlotCode(int code)
{
    const int category = code / 512;
    const int index = code % 512;
    return code >= 0 && ((category == 12 && index >= 200 && index <= 220) || (index >= 306 && index <= 310));
}
