#pragma once
// The jewel bundles of the jewel mixes.

class CJewelMixSystem
{
public:
    // true for one of the four jewel-bundle codes of the jewel-mix settings
    static bool IsJewelBundleItem(int code);
};
