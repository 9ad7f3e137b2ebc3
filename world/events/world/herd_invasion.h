#pragma once
// The herd invasions of the three towns (the ring and the Christmas invasion are one engine with their own file,
// texts and herds): from the day's start times the next start is computed and advertised three minutes before;
// the herds start with a notice, roam at random while they run, stop roaming shortly before the end and end
// after the play duration. The dated event table can start either instead.
#include "platform/critical_section.h"
#include "world/monsters/monster_herd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pugi
{
class xml_node;
}

struct HerdInvasionMonster
{
    int32_t Index = 0;
    int32_t Respawn = 0;
    int32_t AttackFirst = 0;
};

// What tells the two invasions apart.
struct HerdInvasionKind
{
    const char* root;
    int eventSwitch;
    const char* tag;
    int advertiseText;
    bool advertiseWithNumber; // the text is formatted with the 3 minutes
    int startText;
    int endText; // -1: the invasion ends silently
    bool logsMoves;
    const char* tableLog;
};

class HerdInvasionEvent
{
public:
    HerdInvasionEvent(const HerdInvasionKind& kind, std::array<std::unique_ptr<MonsterHerd>, 3> herds);
    virtual ~HerdInvasionEvent() = default;

    virtual void LoadData(const std::string& path);
    void Init();
    // the event tick: the waiting or running step while the table does not hold the event
    void Run();
    void ProcState_Closed();
    void ProcState_Playing();
    void StartByTable();

    int32_t Enable = 0;
    int32_t Loaded = 0;
    int32_t MoveStopped = 0;
    int32_t RemainMs = 0;
    int32_t ToOpen = 0, PlayDuration = 0, ToClose = 0;
    uint32_t LastTick = 0;
    int32_t LastMinute = 0;
    int32_t State = 0;
    int32_t RandomSize = 15;
    int32_t MinRadius = 3, MaxRadius = 6;
    int32_t TableFlag = 0;
    std::vector<std::pair<int32_t, int32_t>> Schedule;
    const MonsterHerd& Herd(int i) const { return *herds_[static_cast<size_t>(i)]; }

protected:
    // The extra settings of the file (the Christmas reward).
    virtual void ReadExtra(const pugi::xml_node& /*root*/) {}

private:
    void SyncStartTime();
    void SetState(int state);
    void StartHerds();
    void MoveHerds();
    void EndHerds();
    void SendState(uint16_t state) const;

    const HerdInvasionKind& kind_;
    std::array<std::unique_ptr<MonsterHerd>, 3> herds_;
    std::vector<HerdInvasionMonster> monsters_;
    CriticalSection lock_;
};

// A dead herd member's item at its cell for the player who hurt it most (-1 none, then nobody owns the loot);
// a code the item table does not define drops nothing. Returns that player's index or -1.
int DropForTopDamager(const OBJECT_DATA& member, int code, uint8_t durability);
// A dead herd member's zen at its cell.
void DropHerdZen(const OBJECT_DATA& member, uint32_t amount);

// The leaders' rally: a herd's member of the leader's class calls the herd onto what it attacks.
void RallyOnLeaderAttack(MonsterHerd& herd, OBJECT_DATA* member, OBJECT_DATA* target, int leaderClass);
