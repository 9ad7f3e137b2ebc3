#pragma once
// The shadow-elf buff settings (\\Custom\\SoldierShadowElf.xml) and the buff the elf soldier gives.
#include <cstdint>
#include <string>
#include <vector>

struct ShadowElfFormula
{
    int32_t IncMinDmg = 0;
    int32_t IncMaxDmg = 0;
    int32_t MultiDmg = 0;
    int32_t IncMinDef = 0;
    int32_t IncMaxDef = 0;
    int32_t MultiDef = 0;
    int32_t BuffTime = 0;
    std::string Message; // at most 90 characters
};

struct ShadowElfClass
{
    int32_t Class = 0;
    std::vector<ShadowElfFormula> Formulas;
};

class GCElfSoliderBuffer
{
public:
    virtual ~GCElfSoliderBuffer() = default;

    // "\\Custom\\SoldierShadowElf.xml"
    void LoadShadowElf(const std::string& path);
    // The buff request at the elf soldier: refused, answered with C1 07 F3 40 type 13, or buff 3 given.
    void ShadowElfBuffRequest(int index) const;

    bool EnableShadowElf = false;
    bool OriginalFormula = false; // read and kept
    bool BlockBuff3class = false;
    int32_t BuffUseMaxLevel = 0;
    int32_t MinReset = 0; // read and kept, as are the three below and the class records
    int32_t MaxReset = 0;
    int32_t MinGrandReset = 0;
    int32_t MaxGrandReset = 0;
    std::vector<ShadowElfClass> Classes;
};

extern GCElfSoliderBuffer g_ElfSoldierBuffer;
