#pragma once
// The blood castle event: the part the map items call for the castle's quest weapon, and its loaders.
// TODO(build): the event itself (castles, rounds, rewards) comes with the instanced events.
#include <cstdint>
#include <string>
#include <vector>

class CMapItem;

// One fixed monster of a castle (its monster file), appended to the spawn table as a fixed spot.
struct BloodCastleMonsterEntry
{
    int32_t Level = 0; // castle level 0-7
    int32_t Class = 0;
    int32_t Distance = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Dir = 0;
};
struct OBJECT_DATA;

class CBloodCastle
{
public:
    // True when the map is a castle map (11-17, 52) whose quest weapon is out and the item is that weapon.
    bool IsCastleWeaponItem(int map, const CMapItem& item) const;
    // The weapon lies on the ground again: the castle sets the slot's timers and tells its players.
    void SetWeaponDropped(int map, int slot, int dropperIndex);

    // "\\Events\\BloodCastle\\BloodCastle.xml"
    void LoadEventSettings(const std::string& path);
    // "\\Events\\BloodCastle\\BloodCastle_Monster.xml"
    void LoadMonsterList(const std::string& path);
    // Every bridge waits for its start, or is switched off by the role.
    void Init();
    // the state of bridge 0-7 (3 while it plays)
    int GetBridgeState(int bridge) const;
    // a user who leaves a castle map drops (castle playing) or loses its quest weapon
    void DropWeaponItem(int index);
    void DeleteWeaponItem(int index);
    // The death hooks of the castles (maps 11-17 and 52).
    void MonsterDied(OBJECT_DATA* monster, OBJECT_DATA* killer);
    void UserDied(OBJECT_DATA* obj);
    // the castle's quest weapon was picked up by the user
    void SetWeaponOwner(int map, int index);

    // The castles' fixed monsters, in the monster file's order (filled by LoadMonsterList).
    const std::vector<BloodCastleMonsterEntry>& MonsterList() const { return monsterList_; }

    // BloodCastleMinLevel of the event settings: the lowest entry level of the castles.
    int32_t BloodCastleMinLevel = 0;

private:
    std::vector<BloodCastleMonsterEntry> monsterList_;
};

// A new item was created on a castle map: the castle notes the serial when it is its quest weapon.
void BloodCastleNoteWeaponSerial(int map, uint64_t serial, int code);

extern CBloodCastle g_BloodCastle;
