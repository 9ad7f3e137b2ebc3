#pragma once
// The devil square tournament.
// TODO(build): the loaders below are empty until the instanced events are built.
#include <string>

struct OBJECT_DATA;

class CDevilSquareFinal
{
public:
    virtual ~CDevilSquareFinal() = default;

    // The kill point of a monster class on map 102 (0 when neither kill-point list has it).
    int GetMonsterKillPoint(int monsterClass) const;
    // adds points to the user's team and its side, and sends the standings
    void AddTeamKillPoint(int index, int points);
    // a user died in the arena
    void DSFUserDie(OBJECT_DATA* obj);

    // "\\Events\\Tormented Square\\TormentedSquare.xml"
    void LoadSettings(const std::string& path);
    // "\\Events\\Tormented Square\\TormentedSquare_Monsters.xml"
    void LoadMonsterList(const std::string& path);
    // Asks the storage service for the parties of a final stage (2, 3 or 4).
    void GDReqDSFGoFinalParty(int stage);
    // respawns a party tournament monster on map 102
    void RegenMonster(int index);
    // on map 79 while the tournament runs and has not ended, its results (SendDSFResult)
    void SendResultsToUser(int index);
    void Init();
    int32_t State = 0; // of the event on map 97 (2 playing)
};

extern CDevilSquareFinal g_DevilSquareFinal;

// Takes the user out of the party tournament's arena (map 102).
void Leave_DSF(int tournament, int index);
