#pragma once
// Object-side operations of four features whose registries live elsewhere: the score of a war between two
// guilds, the union marks players see over each other, a user's summoned monsters and buff fields.

struct GUILD_DATA;
struct OBJECT_DATA;

// 1 when both users' guilds are at war with each other.
int gObjIsGuildWarOpponent(const OBJECT_DATA* a, const OBJECT_DATA* b);
// Adds war points to the guild; 1 when the war is decided.
int gObjAddGuildWarScore(GUILD_DATA* guild, GUILD_DATA* enemy, int points);
// A kill between war opponents counts for the war (2 points for the enemy master); 1 when it counted.
int gObjGuildWarKillScore(OBJECT_DATA* killer, OBJECT_DATA* victim);
// 1 when the user was his guild's master and ended its war.
int gObjGuildWarMasterLeave(int userIndex);
// The war of the user's guild ends with the two results, told to both guilds and to every player.
void gObjGuildWarEnd(OBJECT_DATA* user, int ownResult, int enemyResult);
void gObjNotifyGuildWarOver(GUILD_DATA* guild, GUILD_DATA* enemy, int ownResult, int enemyResult);
// Clears the war state and kind of both guilds and cuts both enemy links.
void gObjResetGuildWarPair(GUILD_DATA* guild, GUILD_DATA* enemy);

// The first 8 bytes of the name of the user's union; 0 when his guild has none.
int gObjGetUnionName(const OBJECT_DATA* user, char (&name)[8]);
// 0 none, 1 the same union, 2 rivals: the viewer's union against the user's guild.
int gObjQueryUnionRelation(const OBJECT_DATA* viewer, const OBJECT_DATA* user);
// The guild and union marks of the users in sight, to the user (C2 67).
void gObjSendUnionInfoOfVisible(OBJECT_DATA* user);
// The user's own mark, to himself and to everyone who sees him.
void gObjSendUnionInfoToViewers(OBJECT_DATA* user);
// timer 101, every user index: the union marks after a union change
void gObjCheckUnionChange(int index);

// -> 0
int gObjRemoveSummonedMonster(int userIndex);
// Deletes every summoned object of the user.
void gObjDismissSummons(int userIndex);
void gObjRemoveBuffField(int fieldIndex);
// 1 when the buff field affects the object.
int gObjIsInBuffField(const OBJECT_DATA* field, OBJECT_DATA* object);
