#pragma once
// The buff table ("BuffEffectManager.xml"): one row per buff number with its replacement group and the item
// that grants it.
#include <cstdint>

struct BuffEffectInfo
{
    uint8_t Index = 255; // buff number; 255 an empty row
    uint8_t EffectType = 0;
    uint8_t ItemType = 0;
    uint16_t ItemIndex = 0;
};

class CBuffScriptLoader
{
public:
    virtual ~CBuffScriptLoader() = default;

    // the first row whose item code (ItemType x 512 + ItemIndex) is the code, none when missing
    const BuffEffectInfo* GetBuffDataFromItemCode(int itemCode) const;
};

extern CBuffScriptLoader g_BuffScriptLoader;
