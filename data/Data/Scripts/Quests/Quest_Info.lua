-- Episode quests of the sample world. Run first, into the quest script state.
-- Episode 1, "The Hound Scroll", given by the quest elder (NPC 257) east of the start town:
--   switch 1  the offer (a dialogue step without asks);
--   switch 2  hunt one hound (monster 2) and bring the quest scroll (14,23) it drops;
--   switch 3  done.
QuestElder = 257
HoundQuest = { Episode = 1, Offer = 1, Hunt = 2, Done = 3, Monster = 2, Kills = 1,
               ScrollCategory = 14, ScrollIndex = 23, DropRate = 10000, Zen = 1000, Exp = 500 }
