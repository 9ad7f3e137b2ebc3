#include "storage/core/sql_dialect.h"

#include <gtest/gtest.h>

TEST(SqlDialect, TranslatesTheTSqlOfTheServicesIntoPostgreSql)
{
    struct Case
    {
        const char* tsql;
        const char* pg;
    };
    const Case cases[] = {
        {"EXEC YX_CONNECT_MEMB ?,?,?", "SELECT * FROM YX_CONNECT_MEMB(?,?,?)"},
        {"exec VIPSystem_CheckAccount ?", "SELECT * FROM VIPSystem_CheckAccount(?)"},
        {"EXEC YX_SetUpdateVyrRummy  ?, ?, 1, 2, 3", "SELECT * FROM YX_SetUpdateVyrRummy(?, ?, 1, 2, 3)"},
        {"EXEC Zolt_ArcaBattleInfoDelete", "SELECT * FROM Zolt_ArcaBattleInfoDelete()"},
        {"EXECUTE dbo.Zolt_GensAdd ?, 1, 7", "SELECT * FROM Zolt_GensAdd(?, 1, 7)"},
        // A procedure called by its name alone.
        {"YX_GetItemSerial2 '3000'", "SELECT * FROM YX_GetItemSerial2('3000')"},
        {"INSERT INTO C_PlayerKiller_Info (Victim, Killer,KillDate) VALUES (?,?,GETDATE() )",
         "INSERT INTO C_PlayerKiller_Info (Victim, Killer,KillDate) VALUES (?,?,LOCALTIMESTAMP )"},
        {"INSERT INTO warehouse (AccountID, Money, EndUseDate) VALUES (?,0, getdate())",
         "INSERT INTO warehouse (AccountID, Money, EndUseDate) VALUES (?,0, LOCALTIMESTAMP)"},
        {"SELECT AuthorityMask, DATEDIFF(DAY, GETDATE(), Expiry) AS ExpirationTime FROM T_GMSystem WHERE Name=?",
         "SELECT AuthorityMask, (-(CAST(LOCALTIMESTAMP AS date) - CAST(Expiry AS date))) AS ExpirationTime FROM "
         "T_GMSystem WHERE Name=?"},
        {"SELECT COUNT(*) AS EntryCount FROM Zolt_EventEntryCount WHERE Name = ? AND DATEDIFF(DAY, EventEntryDate, "
         "GETDATE()) <= 0",
         "SELECT COUNT(*) AS EntryCount FROM Zolt_EventEntryCount WHERE Name = ? AND (-(CAST(EventEntryDate AS date) - "
         "CAST(LOCALTIMESTAMP AS date))) <= 0"},
        {"SELECT DbVersion FROM T_RestoreItem_Inventory WHERE AccountID=? AND [Name]=?",
         "SELECT DbVersion FROM T_RestoreItem_Inventory WHERE AccountID=? AND Name=?"},
        {"SELECT * FROM [BattleCore].[dbo].AccountCharacter WHERE Id=?",
         "SELECT * FROM BattleCore.AccountCharacter WHERE Id=?"},
        {"UPDATE BattleCore.dbo.AccountCharacter SET GameID1=NULL WHERE Id=?",
         "UPDATE BattleCore.AccountCharacter SET GameID1=NULL WHERE Id=?"},
        {"SELECT * FROM VyrEvent..T_BLOOD_CASTLE", "SELECT * FROM VyrEvent.T_BLOOD_CASTLE"},
        {"SELECT [odd name] FROM t", "SELECT \"odd name\" FROM t"},
        {"DELETE Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO", "DELETE FROM Zolt_ARCA_BATTLE_MEMBER_JOIN_INFO"},
        {"DELETE FROM CashShopInventory WHERE BaseItemCode=5", "DELETE FROM CashShopInventory WHERE BaseItemCode=5"},
        {"INSERT GuildMember (Name, G_Name) VALUES (?,?)", "INSERT INTO GuildMember (Name, G_Name) VALUES (?,?)"},
        {"INSERT INTO GuildMember (Name) VALUES (?)", "INSERT INTO GuildMember (Name) VALUES (?)"},
        // Inside quoted texts nothing changes.
        {"SELECT 'EXEC GETDATE() [x] dbo.y' FROM t", "SELECT 'EXEC GETDATE() [x] dbo.y' FROM t"},
        {"UPDATE T_LabyrinthInfo SET EndTime=GETDATE() WHERE AccountID = ?",
         "UPDATE T_LabyrinthInfo SET EndTime=LOCALTIMESTAMP WHERE AccountID = ?"},
        {"SELECT * From Zolt_Gens WHERE Influence=1 ORDER By Points DESC",
         "SELECT * From Zolt_Gens WHERE Influence=1 ORDER By Points DESC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateStatement(SqlDialect::PostgreSql, c.tsql), c.pg) << c.tsql;
}

TEST(SqlDialect, DateDiffKeepsTheOrderOfItsParameterMarks)
{
    // The marks are bound in text order: the first argument's mark must stay first.
    EXPECT_EQ(TranslateStatement(SqlDialect::PostgreSql, "SELECT DATEDIFF(hour, ?, ?)"),
              "SELECT (-CAST(EXTRACT(EPOCH FROM (date_trunc('hour', CAST(? AS timestamp)) - date_trunc('hour', CAST(? "
              "AS timestamp)))) / 3600 AS integer))");
}

TEST(SqlDialect, MsSqlPassesStatementsThrough)
{
    const char* s = "EXEC YX_CONNECT_MEMB ?,?,? ; SELECT GETDATE()";
    EXPECT_EQ(TranslateStatement(SqlDialect::MsSql, s), s);
}

TEST(SqlDialect, ConnectionStringsNameTheSchemaAndKeepValuesInTheirFields)
{
    SqlServerSettings s;
    s.server = "db.example";
    s.port = 6543;
    s.database = "kestrin";
    auto cs = BuildConnectionString(s, "VyrOnline", "kestrin", "p;w}d");
    ASSERT_TRUE(cs);
    EXPECT_NE(cs->find("DRIVER=PostgreSQL Unicode;"), std::string::npos) << *cs;
    EXPECT_NE(cs->find("Server=db.example;Port=6543;Database=kestrin;"), std::string::npos) << *cs;
    EXPECT_NE(cs->find("PWD={p;w}}d};"), std::string::npos) << *cs;
    EXPECT_NE(cs->find("SET search_path TO vyronline;"), std::string::npos) << *cs;

    // The original's local server name means the local host.
    s.server = "(local)";
    EXPECT_NE(BuildConnectionString(s, "VyrOnline", "u", "")->find("Server=localhost;"), std::string::npos);

    // A database name is a schema name: no room for anything else.
    EXPECT_FALSE(BuildConnectionString(s, "x; DROP SCHEMA y", "u", "p"));
    s.clientEncoding = "WIN1252'; DROP";
    EXPECT_FALSE(BuildConnectionString(s, "VyrOnline", "u", "p"));

    SqlServerSettings ms;
    ms.dialect = SqlDialect::MsSql;
    EXPECT_EQ(*BuildConnectionString(ms, "VyrOnline", "sa", "pw"),
              "DRIVER=SQL Server;Server=(local);DATABASE=VyrOnline;UID=sa;PWD=pw;");
}
