#pragma once
// Populating the world: every monster and NPC of the spawn table placed, every timed event given its
// initial state; and the monster reload that empties the monster range and does it again.
// TODO(build): the spawn walk and the event start-up table come with the monster placement of the frame.
void PlaceMonstersAndStartEvents();
void ReloadMonsters();
