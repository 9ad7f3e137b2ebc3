#pragma once
// Queries and updates on objects that combat, skills, events and the protocol share: users by name, the
// duel pair, the kill counter, the class vitality value and the highest level of a party.

struct OBJECT_DATA;

// The logged-in user with exactly that name, none while the server closes.
OBJECT_DATA* gObjFindUserByName(const char* name);
// ClassVitalityValue from class, level and vitality.
void gObjRecalcClassVitalityValue(int index);
// 1 for a user whose DuelPartner lies in the object table.
int gObjIsInDuel(const OBJECT_DATA* lpObj);
// 1 when the two users name each other as duel partners.
int gObjAreDuelPartners(const OBJECT_DATA* a, const OBJECT_DATA* b);
// Clears the duel pair of a user who leaves: both sides, their ravens' and companions' targets.
void gObjResetDuelPair(OBJECT_DATA* lpObj);
// The ravens and companions of two duellists drop each other as targets.
void gObjReleaseDuelTargets(OBJECT_DATA* a, OBJECT_DATA* b);
// Mode 1 counts a kill (held at 255), mode 0 clears; the count goes to the user (C1 05 B8 01).
void gObjSetKillCounter(int index, int mode);
// The largest level plus master level of the party's users, -1 when it has none.
int gObjGetPartyMaxLevel(int partyNumber);
