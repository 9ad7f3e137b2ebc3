// The column names of SQLTables.ini stand unquoted in statements: only plain names are taken.
#include "storage/core/ks_settings.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(SqlTables, ANameThatIsNotPlainIsRefusedAndItsDefaultKept)
{
    auto dir = std::filesystem::temp_directory_path() / ("kp_sqltables_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "SQLTables.ini";
    std::ofstream(file) << "[Kestrin]\n"
                           "ResetCol = Resets2\n"
                           "GranResetCol = GR = 1; DROP TABLE Character --\n"
                           "GRBonusSTRCol = bonus str\n"
                           "GRBonusAGICol = [Agi]\n"
                           "GRBonusHPCol = Bonus_HP_9\n"
                           "GRBonusMPCol = mp.col\n"
                           "GiftItemCol = Gift'Item\n";
    LogCapture log;
    KsSqlTables t;
    KsReadSqlTables(t, file.string().c_str());
    EXPECT_EQ(t.ResetCol, "Resets2");
    EXPECT_EQ(t.GranResetCol, "GRANDRESET");
    EXPECT_EQ(t.GRBonusSTRCol, "GRBonusSTR");
    EXPECT_EQ(t.GRBonusAGICol, "GRBonusAGI");
    EXPECT_EQ(t.GRBonusHPCol, "Bonus_HP_9");
    EXPECT_EQ(t.GRBonusMPCol, "GRBonusENE");
    EXPECT_EQ(t.GRBonusCMDCol, "GRBonusCMD");
    EXPECT_EQ(t.GiftItemCol, "GiftItem");
    EXPECT_EQ(log.Count("[SQLTables]"), 5);
    EXPECT_TRUE(log.Has("[SQLTables] GRBonusSTRCol = \"bonus str\" is not a plain column name"));
    std::filesystem::remove_all(dir);
}
