#include "world/objects/char_alias_list.h"

#include <cstring>

namespace
{
constexpr size_t kNameLength = 10;

std::string Text(const char* field)
{
    return std::string(field, strnlen(field, kNameLength));
}

const CharAliasEntry* Find(const CharAliasArray& list, const char* name)
{
    for (const CharAliasEntry& entry : list)
        if (std::strncmp(entry.ChName, name, kNameLength) == 0)
            return &entry;
    return nullptr;
}
} // namespace

std::string CharAliasListGetName(const CharAliasArray& list, const char* name)
{
    const CharAliasEntry* found = Find(list, name);
    return Text(found != nullptr ? found->RealName : list[0].RealName);
}

int CharAliasListGetServerCode(const CharAliasArray& list, const char* name)
{
    const CharAliasEntry* found = Find(list, name);
    return found != nullptr ? found->ServerCode : 0;
}

bool CharAliasListHasDuplicate(const CharAliasArray& list)
{
    for (int i = 0; i < MAX_CHAR_ALIASES; ++i)
        for (int j = i + 1; j < MAX_CHAR_ALIASES; ++j)
            if (list[i].RealName[0] != '\0' && std::strncmp(list[i].RealName, list[j].RealName, kNameLength) == 0)
                return true;
    return false;
}
