#pragma once
// The master levels of characters past level 400 with their second class change: the master experience table,
// the kill gate of "Character\\MasterSystem.xml", the gain of master experience with its level-ups, the master
// information message and the first master data of a character. The base part of the one master skill tree
// instance (master_skill_tree.h); gMasterLevelSystem names that instance.
#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

// Entries 0-421 of the master experience table (entry k: the master experience at which level k comes).
constexpr int MAX_MASTER_EXP = 421;
constexpr int MAX_MASTER_LEVEL = 420;

class CMasterLevelSystem
{
public:
    virtual ~CMasterLevelSystem() = default;

    // Data folder + "Character\\MasterSystem.xml". A file that does not parse leaves the gate open (type 255).
    void LoadData();
    void LoadData(const std::string& path);
    // The table from its formula; once at start-up.
    void InitExpTable();

    // Whether killing the monster may give the user experience at all.
    bool CheckMasterExpGain(OBJECT_DATA* lpObj, OBJECT_DATA* lpMonster);
    // The caller has added the gain to mlExperience already. True when it was recorded without a level-up (the
    // caller sends its experience message); false after a level-up, at the cap, or for a non-player.
    bool AddMasterExp(OBJECT_DATA* lpObj, int64_t gain, int monsterClass);
    // C1 28 F3 50 to the user.
    void GCMasterInfoSend(OBJECT_DATA* lpObj);
    // Master level, points and experience from the start; after the second class change and for a character
    // whose stored master data is empty.
    void SetFirstMasterData(OBJECT_DATA* lpObj);

    uint8_t SystemType = 255; // 0 level range, 1 maps, 2 monsters, 3 maps and monsters, 4 level range and maps
    int16_t MinLevel = 0;
    int16_t MaxLevel = 150;
    std::vector<int16_t> MapList;
    std::vector<int16_t> MonsterList;
    int64_t MasterExpTable[MAX_MASTER_EXP + 1] = {};
};

extern CMasterLevelSystem& gMasterLevelSystem;
