#pragma once
// Queries over objects.
// TODO(build): the other queries come with the object queries of the world objects.

struct OBJECT_DATA;

// distance in whole cells: the square root of dx * dx + dy * dy cut toward zero
int gObjCalDistance(const OBJECT_DATA* a, const OBJECT_DATA* b);

// True when both are users whose guilds are at war with each other.
bool gObjIsGuildWarOpponent(const OBJECT_DATA* a, const OBJECT_DATA* b);
