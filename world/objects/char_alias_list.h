#pragma once
// Lookups in a user's character alias list (the cross-server battlefield's key names and real names).
#include "world/data/user_data.h"

#include <string>

using CharAliasArray = CharAliasEntry[MAX_CHAR_ALIASES];

// The RealName of the first record whose ChName is the name, else the first record's RealName.
std::string CharAliasListGetName(const CharAliasArray& list, const char* name);
// The server code of the first record whose ChName is the name, else 0.
int CharAliasListGetServerCode(const CharAliasArray& list, const char* name);
// True when two different records carry the same RealName.
bool CharAliasListHasDuplicate(const CharAliasArray& list);
