-- Episode quests of the sample world. Run first, into the quest script state.
-- Each entry: the episode, the NPC that gives it, the level it needs and the items it asks for.
QuestEpisodes = {
    { Episode = 1, Npc = 257, MinLevel = 1, Items = { } },
}

-- Item codes (category * 512 + index) the scripts treat as quest items.
QuestItemCodes = { }
