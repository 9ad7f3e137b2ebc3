#pragma once
// The devil square tournament.
// TODO(build): the loaders below are empty until the instanced events are built.
#include <string>

class CDevilSquareFinal
{
public:
    virtual ~CDevilSquareFinal() = default;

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
};

extern CDevilSquareFinal g_DevilSquareFinal;

// Takes the user out of the party tournament's arena (map 102).
void Leave_DSF(int tournament, int index);
