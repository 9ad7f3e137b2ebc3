#pragma once
// The statements of the storage services are written in the small T-SQL subset of the original
// database (EXEC proc args, a bare procedure call, GETDATE(), DATEDIFF(DAY, a, b), [names],
// Db.dbo.Table, DELETE without FROM). The postgresql dialect rewrites them, outside quoted texts,
// into PostgreSQL: procedures are set-returning functions, each database is a schema. The mssql
// dialect passes statements through unchanged.
#include <optional>
#include <string>
#include <string_view>

enum class SqlDialect
{
    PostgreSql,
    MsSql,
};

// "postgresql" or "mssql" (any case); nullopt for anything else.
std::optional<SqlDialect> ParseSqlDialect(std::string_view name);
const char* SqlDialectName(SqlDialect dialect);

// The statement in the dialect's own SQL. Parameter marks keep their order.
std::string TranslateStatement(SqlDialect dialect, std::string_view statement);

// The schema that stands for a database of the original: its name in lower case; nullopt when the
// name is not a plain identifier.
std::optional<std::string> SchemaForDatabase(std::string_view database);

struct SqlServerSettings
{
    SqlDialect dialect = SqlDialect::PostgreSql;
    std::string driver;             // empty: the dialect's default driver
    std::string server = "(local)"; // host
    int port = 5432;                // postgresql only
    std::string database = "kestrin"; // postgresql: the database that holds the schemas
    std::string clientEncoding = "WIN1252"; // postgresql: the code page of the game's texts
    int loginTimeoutSeconds = 5;
};

const char* DefaultSqlDriver(SqlDialect dialect);

// The ODBC connection string for one of the original's databases; nullopt when a setting would
// change the string's meaning (an encoding or database name that is no plain name).
std::optional<std::string> BuildConnectionString(const SqlServerSettings& settings, std::string_view database,
                                                 std::string_view user, std::string_view password);
