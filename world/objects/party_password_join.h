#pragma once
// Joining a party by whispering its owner's party password.

// The joiner whispered the owner's password: the joiner enters the owner's party (made when the owner has none).
void gObjPartyJoinByPassword(int owner, int joiner);
