// The character alias list of the cross-server battlefield: real names and server codes by key name.
#include "world/objects/char_alias_list.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
void Put(CharAliasEntry& e, const char* key, const char* real, int16_t server)
{
    std::strcpy(e.ChName, key);
    std::strcpy(e.RealName, real);
    e.ServerCode = server;
}
} // namespace

TEST(CharAliasListTest, NamesAndServerCodesComeFromTheFirstMatchingKeyName)
{
    CharAliasArray list{};
    Put(list[0], "key0", "Aldric", 3);
    Put(list[1], "key1", "Brenna", 7);
    Put(list[2], "key1", "Other", 9);
    const struct
    {
        const char* name;
        const char* real;
        int server;
    } cases[] = {{"key1", "Brenna", 7}, {"key0", "Aldric", 3}, {"nobody", "Aldric", 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(CharAliasListGetName(list, c.name), c.real) << c.name;
        EXPECT_EQ(CharAliasListGetServerCode(list, c.name), c.server) << c.name;
    }
}

TEST(CharAliasListTest, ADuplicateIsTwoRecordsWithOneRealName)
{
    CharAliasArray list{};
    Put(list[0], "key0", "Aldric", 1);
    Put(list[1], "key1", "Brenna", 1);
    EXPECT_FALSE(CharAliasListHasDuplicate(list)); // the three empty records do not count
    Put(list[4], "key4", "Aldric", 2);
    EXPECT_TRUE(CharAliasListHasDuplicate(list));
}
