#pragma once
// The devil square event.
// TODO(build): the loaders below are empty until the instanced events are built.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

class CDevilSquare
{
public:
    virtual ~CDevilSquare() = default;

    // "\\Events\\DevilSquare\\DevilSquare.xml"
    void LoadEventSettings(const std::string& path);
    // "\\Events\\DevilSquare\\DevilSquare_Monsters.xml"
    void LoadMonsterList(const std::string& path);
    void Init();

    int32_t State = 3; // 0 closed, 1 open for entry, 2 playing, 3 switched off
    // DevilSquareEnable of the event settings: the ticket combinations run only while it is set.
    int32_t DevilSquareEnable = 0;
    int32_t RemainMinutes = 0; // minutes left to the next opening
    int32_t Close = 2;         // minutes from the end of play to the next opening without a schedule
    // The event-time query's minutes: left while closed, 0 while open, left plus Close while playing or off.
    int32_t GetRemainTime() const { return State == 1 ? 0 : State == 0 ? RemainMinutes : RemainMinutes + Close; }
    // respawns a devil square monster ("[DevilSquare] Monster Regen [%d][%d][%d,%d]")
    void RegenMonster(int index);
    // drops a dead user ("[DevilSquare] Dead [%s][%s][%d][%d]")
    void UserDied(int index);
    // the roaming distance and the respawn cell of a square's monster by square level and spawn index
    int GetMoveDistance(int level, int spawnIndex) const;
    bool GetRespawnCell(int level, int spawnIndex, int16_t& x, int16_t& y) const;
    // The kill experience on maps 9 and 32, and the kill score.
    uint32_t gObjMonsterExpSingle(OBJECT_DATA* player, OBJECT_DATA* monster, int damage, int maxLife, int& zen);
    void gObjExpParty(OBJECT_DATA* killer, OBJECT_DATA* monster, int damage, int damageFlag);
    void AddKillScore(OBJECT_DATA* monster);
};

extern CDevilSquare g_DevilSquare;
