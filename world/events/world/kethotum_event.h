#pragma once
// The burning Kethotum event on map 116 (Events\\BurningKethotum.xml): announced at each start, a bridge into
// the hunting area open for the last minute of the standing phase, then waves of monsters of one drawn group at
// fixed minutes; at the end everybody is sent out and, after a pause, the monsters are removed. Kills of some
// classes on map 116 drop an event bag.
#include "world/objects/scheduled_event.h"

#include <cstdint>
#include <string>
#include <vector>

struct Death;
struct OBJECT_DATA;

enum KethotumState : int32_t
{
    KETHOTUM_BLANK = 0,
    KETHOTUM_EMPTY = 1,
    KETHOTUM_STAND = 2,
    KETHOTUM_START = 3,
    KETHOTUM_CLEAN = 4,
};

using KethotumWave = EventWaveRow;

struct KethotumMonster
{
    int32_t Index = 0;
    int32_t Group = 0;
    int32_t MobID = 0;
    int32_t Count = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t TX = 0; // excluded
    int32_t TY = 0; // excluded
};

class CKethotumEvent : public ScheduledEventFrame
{
public:
    CKethotumEvent();
    virtual ~CKethotumEvent() = default;

    // "Events\\BurningKethotum.xml"
    void LoadData(const std::string& path);
    void Init();
    void Run();
    void SyncStartTime();
    void StartPlay();
    void SpawnWave(int32_t group, int32_t wave);
    // the event's monsters on map 116 deleted, its users sent out
    void DeleteEventMonsters();
    void MoveUsersOut();
    // the bridge closed (the wall bit set) or opened, told to every user
    void SetBridge(bool closed);
    // a kill on map 116: the class's event bag for the top damage dealer
    void GiveKillReward(OBJECT_DATA* monster, OBJECT_DATA* killer);

    int32_t ToOpen = 0;
    int32_t ToClose = 0;
    int32_t PlayDuration = 0;
    int32_t AfterCloseTime = 0;
    int32_t AlarmMinute = -1;
    uint8_t BridgeOpened = 0;
    int32_t NextWave = 0;
    int32_t DrawnGroup = 0;
    uint8_t RewardOn = 0; // kills on map 116 are rewarded
    int32_t MoneyMinimum = 1000;
    int32_t MoneyMaximum = 100000;
    std::vector<EventRatedRow> Groups;
    std::vector<KethotumWave> Waves;
    std::vector<KethotumMonster> Monsters;

private:
    void SetEmpty();
    void ProcState_Empty();
    void ProcState_Stand();
    void ProcState_Start();
};

extern CKethotumEvent g_KethotumEvent;

// A monster dies on map 116 while kills there are rewarded.
void KethotumOnMonsterDies(Death& death);
