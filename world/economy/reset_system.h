#pragma once
// The character reset (\\Character\\ResetSystem.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <cstdint>
#include <string>

class CResetFree
{
public:
    virtual ~CResetFree() = default;

    // "\\Character\\ResetSystem.xml"
    void LoadResetSystem(const std::string& path);
    // Level-ups add level-up points only while the reset count is below this; -1 always. The file's default
    // (0, never) comes with the loader.
    int32_t BlockLevelUpPoint = -1;
    // `ClearMasterLevel` of the MasteringSystem element: a reset clears the master data; the master information
    // then goes only to characters of level 400 or more. Read by the loader (pending above).
    bool ClearMasterLevel = false;
};

extern CResetFree g_ResetSystem;
