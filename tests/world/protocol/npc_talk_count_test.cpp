// The talk counts of the two roaming NPCs: by class, counted up and down, never below zero, each decrease logged.
#include "platform/console.h"
#include "world/protocol/npc_talk_count.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(NpcTalkCountTest, OnlyTheTwoRoamingClassesAreCountedAndTheCountStopsAtZero)
{
    EXPECT_EQ(NpcTalkRefCountOf(251), nullptr);
    NpcTalkRefCount* count = NpcTalkRefCountOf(229);
    ASSERT_NE(count, nullptr);
    EXPECT_NE(NpcTalkRefCountOf(568), count);
    std::vector<std::string> lines;
    platform::SetConsoleSink([&](COLORREF, std::string_view text) { lines.emplace_back(text); });
    count->Count = 0;
    IncNpcTalkRefCount(*count);
    EXPECT_EQ(count->Count, 1);
    DecNpcTalkRefCount(*count);
    DecNpcTalkRefCount(*count);
    platform::SetConsoleSink({});
    EXPECT_EQ(count->Count, 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(count->Name + " RefCount Dec= 0"), std::string::npos);
}
