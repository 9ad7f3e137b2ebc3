#pragma once
// Guild war score, union marks, summons and buff fields of objects.
// TODO(build): the bodies come with that part of the world objects.

struct GUILD_DATA;
struct OBJECT_DATA;

// -> 0
int gObjRemoveSummonedMonster(int userIndex);
// Clears the war state and kind of both guilds and cuts both enemy links.
void gObjResetGuildWarPair(GUILD_DATA* guild, GUILD_DATA* enemy);
// 1 when the user was his guild's master and ended its war.
int gObjGuildWarMasterLeave(int userIndex);
void gObjRemoveBuffField(int fieldIndex);
// timer 101, every user index: the union marks after a union change
void gObjCheckUnionChange(int index);
// 1 when the kill counted for a guild war (it may end the war).
int gObjGuildWarKillScore(OBJECT_DATA* killer, OBJECT_DATA* victim);
