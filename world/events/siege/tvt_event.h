#pragma once
// The team-versus-team event (Events\\TvTEvent.xml).
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.
#include <string>

struct OBJECT_DATA;

class CTvTEvent
{
public:
    virtual ~CTvTEvent() = default;

    // a player died in a playing match: the room's scores
    void ProcessUserDie(OBJECT_DATA* victim, OBJECT_DATA* killer);

    void Init();
    // "Events\\TvTEvent.xml"
    void LoadData(const std::string& path);
    // 1 when the player belongs to a playing arena (state 3) on his map
    int IsPlayingTvTUser(int index);
    // the gate of the team side of the player's arena, -1 none
    int GetRespawnGate(int index);
    // looks at the ten arenas in order: true at the first playing arena (state 3) that lacks either user or
    // holds both on one team; false when none did
    bool AreTeammates(int a, int b);
    // true when the NPC stands where the configured registration NPC of the arenas stands
    bool IsTvTNpc(const OBJECT_DATA& npc) const;
    // the registration talk; true when the user was registered
    bool NpcTalk(int index);
};

extern CTvTEvent g_TvTEvent;
