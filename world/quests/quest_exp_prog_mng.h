#pragma once
// The progress of the episode quests' asks.
// TODO(build): the ask progress comes with the quests and NPC dialogue.

struct OBJECT_DATA;

// Ask kinds.
constexpr int QUEST_ASK_LEVEL_UP = 8;

class QuestExpProgMng
{
public:
    virtual ~QuestExpProgMng() = default;

    // The asks of that kind of the player's running quests advance (8: a level-up).
    void UpdateAskProgressByType(int index, int kind);
    // The event-map asks: 64 chaos-castle player kill, 65 chaos-castle monster kill, 262 any player kill.
    void UpdateEventMapAsk(int kind, OBJECT_DATA* player, int mapOrCastle, int count);
    // true when a running episode quest of the user admits picking up the item code
    bool CanPickUpQuestItem(int index, int code) const;
    // A monster died by a user: the monster-kill asks of his quests, and a quest item his asks may drop.
    void KillMonster(OBJECT_DATA* killer, OBJECT_DATA* monster);
    void MonsterKillQuestItemDrop(OBJECT_DATA* killer, OBJECT_DATA* monster);
};

extern QuestExpProgMng g_QuestExpProgMng;
