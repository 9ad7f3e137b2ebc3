// The upgrade command table: a bad row switches the table off and keeps what was read before it.
#include "support/temp_dir.h"
#include "world/items/upgrade_command.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Case
{
    const char* name;
    const char* xml;
    bool enabled;
    size_t rules;
    int getCode; // of rule 1; 0xFFFF when no GetItem row named it
};

const Case kCases[] = {
    {"a good table", R"(<JoinVyr Enable="1"><NeedItem><Item ID="1" Cat="0" Index="1" Level="9"/>
       <Item ID="2" Cat="0" Index="2"/></NeedItem><GetItem><Item ID="1" Cat="0" Index="3" Level="0x2"/></GetItem>
       </JoinVyr>)",
     true, 2, 3},
    {"switched off, rules still read", R"(<JoinVyr Enable="0"><NeedItem><Item ID="1" Cat="0" Index="1"/></NeedItem>
       <GetItem><Item ID="1" Cat="0" Index="3"/></GetItem></JoinVyr>)",
     false, 1, 3},
    {"a get row without its need row", R"(<JoinVyr Enable="1"><NeedItem><Item ID="1" Cat="0" Index="1"/></NeedItem>
       <GetItem><Item ID="7" Cat="0" Index="3"/></GetItem></JoinVyr>)",
     false, 1, 0xFFFF},
    {"a get item above 16383", R"(<JoinVyr Enable="true"><NeedItem><Item ID="1" Cat="0" Index="1"/></NeedItem>
       <GetItem><Item ID="1" Cat="40" Index="3"/></GetItem></JoinVyr>)",
     false, 1, 0xFFFF},
    {"a need item of code -1 stops the load", R"(<JoinVyr Enable="1"><NeedItem><Item ID="1" Cat="0" Index="1"/>
       <Item ID="2" Cat="0" Index="-1"/><Item ID="3" Cat="0" Index="2"/></NeedItem></JoinVyr>)",
     false, 1, 0xFFFF},
    {"need items are not checked against the item list", R"(<JoinVyr Enable="1"><NeedItem>
       <Item ID="1" Cat="30" Index="500"/></NeedItem></JoinVyr>)",
     true, 1, 0xFFFF},
    {"a repeated rule number keeps the first", R"(<JoinVyr Enable="1"><NeedItem><Item ID="1" Cat="0" Index="1"/>
       <Item ID="1" Cat="0" Index="2"/></NeedItem></JoinVyr>)",
     true, 1, 0xFFFF},
    {"no file", nullptr, false, 0, 0},
};

TEST(UpgradeCommandTest, LoadsRulesAndSwitchesOffOnABadRow)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = c.xml ? dir.Write("Zolt_JoinVyr_UpgradeCommand.xml", c.xml) : (dir.Path() / "none.xml").string();
        CUpgradeCmd table;
        table.LoadData(path);
        EXPECT_EQ(table.Enabled(), c.enabled);
        ASSERT_EQ(table.Rules().size(), c.rules);
        if (c.rules > 0)
        {
            EXPECT_EQ(table.Rules().at(1).GetItem.Code, c.getCode);
        }
    }
}

TEST(UpgradeCommandTest, ARuleKeepsBothItemsWithTheirOptions)
{
    TempDir dir;
    CUpgradeCmd table;
    table.LoadData(dir.Write("u.xml", R"(<JoinVyr Enable="1"><NeedItem><Item ID="4" Cat="7" Index="20" Level="9"
        Option="3" SetOption="1" Exc="0x3F" Socket1="254" Socket5="1"/></NeedItem><GetItem><Item ID="4" Cat="8"
        Index="20" Level="1" Socket2="7"/></GetItem></JoinVyr>)"));
    const UpgradeCommandRule& r = table.Rules().at(4);
    EXPECT_EQ(r.NeedItem.Code, 3604);
    EXPECT_EQ(r.NeedItem.Level, 9);
    EXPECT_EQ(r.NeedItem.Option, 3);
    EXPECT_EQ(r.NeedItem.SetOption, 1);
    EXPECT_EQ(r.NeedItem.Excellent, 0x3F);
    EXPECT_EQ(r.NeedItem.Sockets[0], 254);
    EXPECT_EQ(r.NeedItem.Sockets[4], 1);
    EXPECT_EQ(r.GetItem.Code, 8 * 512 + 20);
    EXPECT_EQ(r.GetItem.Sockets[1], 7);
}
} // namespace
