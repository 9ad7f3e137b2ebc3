#pragma once
// The character reset (\\Character\\ResetSystem.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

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

    // What the reset command and the automatic reset read; read by the loader (pending above).
    int16_t Enable = 0;
    int32_t IncludeMasterLevel = 0; // 1: the level test counts master levels
    int32_t MaximumReset = 0;
    int32_t MaximumResetVip = 0;
    bool AutoResetEnable = false;
    std::string AutoResetMessage;

    // 1 when the user may reset by level; the item and zen tests take what they check once they pass.
    int CheckResetLevel(OBJECT_DATA* user);
    int CheckResetLevelWithMaster(OBJECT_DATA* user);
    int CheckAndTakeResetItem(OBJECT_DATA* user);
    int CheckResetMoney(OBJECT_DATA* user);
    void ResetMasterLevel(OBJECT_DATA* user);
    void DoReset(int index);
    void DoResetVip(int index);
};

extern CResetFree g_ResetSystem;
