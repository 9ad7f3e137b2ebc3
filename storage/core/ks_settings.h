#pragma once
// The storage server's settings: ".\\Kestrin.ini" ([SETTINGS], [SQL], [GensSystem]) and
// ".\\SQLTables.ini" (optional column names of the character table). The database login comes
// from [SQL] User and Pass, which the environment may override (KESTRIN_DB_USER,
// KESTRIN_DB_PASSWORD); the defaults are the historical login, for a file without them.
#include "storage/core/sql_dialect.h"

#include <atomic>
#include <string>
#include <string_view>

constexpr const char* KESTRIN_INI = ".\\Kestrin.ini";
constexpr const char* KESTRIN_SQL_TABLES_INI = ".\\SQLTables.ini";
constexpr const char* KESTRIN_ALLOWED_IP_LIST = "./AllowedIPList.ini";

struct KsSettings
{
    // [SETTINGS]
    std::atomic<int> MAX_SERVER{10};
    std::atomic<int> PellamPort{55970};
    std::atomic<int> KestrinPort{55960};
    std::atomic<int> ExKestrinPort{55906};
    std::atomic<int> KestrinOnlyMode{0};
    std::atomic<int> UsePellam{1};
    std::atomic<int> UseKestrin{1};
    std::atomic<int> UseExKestrin{1};
    std::atomic<int> MachineIDConnectionLimitPerGroup{3}; // reloadable, read by the queue threads
    // Wrong passwords of one account from one player address, or from one address, within a minute that lock its
    // log-ins for LoginLockSeconds (0: no limit); as many of one account from anywhere slow its log-ins down.
    std::atomic<int> LoginFailuresPerMinute{5};
    std::atomic<int> LoginLockSeconds{300};
    // The launcher proxy's address, which every player behind it shares: exempt from the address's lock.
    std::string LauncherProxyWhiteListIP = "127.0.0.1";
    std::atomic<int> DisplayAllQueries{1};
    std::atomic<int> MembStatSync{0};
    std::atomic<int> KSBattleCore{0};
    std::string MapServerInfoPath = "..\\Data\\MapServerInfo.ini";
    std::string WanIP = "127.0.0.1"; // after start-up: the resolved dotted address
    // The key every world server shows with its registrations; empty or too long: every registration is refused.
    // Never logged.
    std::string LinkKey;

    // [SQL]
    std::atomic<int> PasswordEncryptType{1};
    // Work factor of the salted password hash (PasswordEncryptType 3): the PBKDF2 iterations of
    // new records; an older record is made again with it at its next log-in.
    std::atomic<int> PasswordHashIterations{100000};
    std::string VyrOnlineDB = "VyrOnline";
    std::string MeVyrOnlineDB = "VyrOnline";
    std::string EventDB = "VyrEvent";
    std::string RankingDB = "VyrRanking";
    std::string User = "sa";
    std::string Pass = "quilbov";
    std::string SQLServerName = "(local)";
    // How the server is reached here: dialect, ODBC driver, port, the PostgreSQL database that
    // holds the schemas, and the code page of the game's texts.
    std::string SqlDialect = "postgresql";
    std::string SQLDriver;
    std::atomic<int> SQLPort{5432};
    std::string SQLDatabase = "kestrin";
    std::string SQLClientEncoding = "WIN1252";

    // [GensSystem]
    std::atomic<int> GensReJoinDaysLimit{7}; // reloadable
    std::atomic<int> GensRankingUpdateTimeHour{2};
    std::string GensRankingPath = "..\\Data\\Character\\GensSystem.ini";
};

struct KsSqlTables
{
    std::string ResetCol = "RESETS";
    std::string GranResetCol = "GRANDRESET";
    std::string GRBonusSTRCol = "GRBonusSTR";
    std::string GRBonusAGICol = "GRBonusAGI";
    std::string GRBonusHPCol = "GRBonusVIT";
    std::string GRBonusMPCol = "GRBonusENE";
    std::string GRBonusCMDCol = "GRBonusCMD";
    std::string CustomQuestOnCol = "CustomQuestOn";
    std::string GiftItemCol = "GiftItem";
};

extern KsSettings gKsSettings;
extern KsSqlTables gKsSqlTables;

// [SETTINGS] and [GensSystem].
void KsReadSettings(KsSettings& settings, const char* file);
// [SQL], then the environment's credentials.
void KsReadSqlSettings(KsSettings& settings, const char* file);
// A name refused by KsIsPlainColumnName is logged and its default kept.
void KsReadSqlTables(KsSqlTables& tables, const char* file);
// Letters, digits and underscores only: a column name that may stand unquoted in a statement.
bool KsIsPlainColumnName(std::string_view name);
// The reloads of the menu.
void KsReloadConnectionLimit(KsSettings& settings, const char* file);
void KsReloadGensRejoinLimit(KsSettings& settings, const char* file);

// The server every query object connects to; an unknown dialect is logged and taken as postgresql.
SqlServerSettings KsSqlServerSettings(const KsSettings& settings);
