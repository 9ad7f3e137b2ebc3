// The saves step's middle baseline: the ODBC driver alone running the storage server's save statement, bound once
// as the storage server binds its values and executed for one character after the other, nothing else done
// between two executions. Between pgbench (the database's own client library) and the storage server, it tells
// the driver's share of the gap from the server's own.
//   bench_odbc_save --statement FILE --saves N [--characters C] --port P --database D [--server H] [--driver NAME]
// FILE: the statement with '?' marks on its first line, then one line a mark: "int V", "real V", "text V",
// "hex N" (N bytes of ff as the server's hex text), "name", "account" or "money" (the character's name, account
// and 1000 + its number, bn00001 / bench00001 / 1001 for the first; after the C-th the first again, C = N when not
// given). The login comes from KESTRIN_DB_USER and KESTRIN_DB_PASSWORD as the storage server's does (default
// postgres, no password).
// Prints "RESULT odbc saves=N seconds=S per_s=R cpu_us=C rows=K".
#include "common/hex_text.h"
#include "storage/core/odbc_driver_log.h"
#include "storage/core/sql_dialect.h"
#include "tools/bench/process_cpu.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "bench_odbc_save: %s\n", why.c_str());
    std::exit(2);
}

std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    SQLCHAR state[6] = {}, text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length)))
        return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(text);
    return "no diagnostics";
}

// One mark's value, where the driver reads it at every execution.
struct Mark
{
    enum Kind { Int, Real, Text, Name, Account, Money } kind = Int;
    SQLBIGINT integer = 0;
    double real = 0;
    std::string text;
    SQLLEN length = 0;
};

Mark ParseMark(const std::string& line)
{
    std::istringstream in(line);
    std::string kind, value;
    in >> kind;
    std::getline(in >> std::ws, value);
    Mark m;
    if (kind == "int")
        m.integer = std::strtoll(value.c_str(), nullptr, 10);
    else if (kind == "real")
    {
        m.kind = Mark::Real;
        m.real = std::strtod(value.c_str(), nullptr);
    }
    else if (kind == "text" || kind == "hex")
    {
        m.kind = Mark::Text;
        m.text = kind == "text" ? value : "\\x";
    }
    else if (kind == "name" || kind == "account" || kind == "money")
        m.kind = kind == "name" ? Mark::Name : kind == "account" ? Mark::Account : Mark::Money;
    else
        Fail("unknown mark: " + line);
    if (kind == "hex")
    {
        const std::vector<uint8_t> bytes(static_cast<size_t>(std::max(0L, std::strtol(value.c_str(), nullptr, 10))), 0xFF);
        AppendHex(m.text, bytes.data(), bytes.size());
    }
    if (m.kind == Mark::Name || m.kind == Mark::Account)
        m.text.assign(16, '\0');
    return m;
}

void WriteDigits(Mark& m)
{
    m.length = std::to_chars(m.text.data(), m.text.data() + m.text.size(), m.integer).ptr - m.text.data();
}

void Bind(SQLHSTMT st, SQLUSMALLINT number, Mark& m)
{
    SQLRETURN r;
    switch (m.kind)
    {
    case Mark::Int:
    case Mark::Money:
        // As the storage server binds a number: its digits as text, the mark typed a number.
        m.text.assign(24, '\0');
        WriteDigits(m);
        r = SQLBindParameter(st, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_INTEGER, 0, 0, m.text.data(),
                             static_cast<SQLLEN>(m.text.size()), &m.length);
        break;
    case Mark::Real:
        r = SQLBindParameter(st, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &m.real, 0, nullptr);
        break;
    default:
        m.length = m.kind == Mark::Text ? static_cast<SQLLEN>(m.text.size()) : SQL_NTS;
        r = SQLBindParameter(st, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, std::max<SQLULEN>(m.text.size(), 1),
                             0, m.text.data(), static_cast<SQLLEN>(m.text.size()), &m.length);
    }
    if (!SQL_SUCCEEDED(r))
        Fail("binding mark " + std::to_string(number) + ": " + Diagnostics(SQL_HANDLE_STMT, st));
}

// The marks that change from one character to the next, as the bench's saves do: found once, set at each save.
struct CharacterMarks
{
    std::vector<Mark*> names, accounts, money;

    explicit CharacterMarks(std::deque<Mark>& marks)
    {
        for (Mark& m : marks)
        {
            if (m.kind == Mark::Name)
                names.push_back(&m);
            else if (m.kind == Mark::Account)
                accounts.push_back(&m);
            else if (m.kind == Mark::Money)
                money.push_back(&m);
        }
    }

    void Set(int n) const
    {
        for (Mark* m : names)
            std::snprintf(m->text.data(), m->text.size(), "bn%05d", n);
        for (Mark* m : accounts)
            std::snprintf(m->text.data(), m->text.size(), "bench%05d", n);
        for (Mark* m : money)
        {
            m->integer = 1000 + n;
            WriteDigits(*m);
        }
    }
};
} // namespace

int main(int argc, char** argv)
{
    std::string statementFile, database = "bench", server = "127.0.0.1", driver = "PostgreSQL Unicode";
    int saves = 0, characters = 0, port = 5432;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--statement")
            statementFile = value;
        else if (key == "--saves")
            saves = std::atoi(value.c_str());
        else if (key == "--characters")
            characters = std::atoi(value.c_str());
        else if (key == "--port")
            port = std::atoi(value.c_str());
        else if (key == "--database")
            database = value;
        else if (key == "--server")
            server = value;
        else if (key == "--driver")
            driver = value;
        else
            Fail("unknown option " + key);
    }
    if (statementFile.empty() || saves <= 0)
        Fail("usage: bench_odbc_save --statement FILE --saves N [--characters C] --port P --database D [--server H] "
             "[--driver NAME]");
    if (characters <= 0)
        characters = saves;
    std::ifstream file(statementFile);
    std::string sql, line;
    if (!std::getline(file, sql))
        Fail("no statement in " + statementFile);
    std::deque<Mark> marks; // a deque: a mark's storage stays where the driver was told it is
    while (std::getline(file, line))
        if (!line.empty())
            marks.push_back(ParseMark(line));

    // The driver's own logs off, as the storage server has them: a copy of the driver table beside the statement.
    KsQuietOdbcDriverLogs((std::filesystem::path(statementFile).parent_path() / "odbc").string());
    SqlServerSettings settings;
    settings.driver = driver;
    settings.server = server;
    settings.port = port;
    settings.database = database;
    const char* user = std::getenv("KESTRIN_DB_USER");
    const char* password = std::getenv("KESTRIN_DB_PASSWORD");
    const auto connection = BuildConnectionString(settings, "VyrOnline", user ? user : "postgres", password ? password : "");
    if (!connection)
        Fail("no connection string for these settings");

    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT st = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    std::string cs = *connection;
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()), SQL_NTS, nullptr, 0,
                                        nullptr, SQL_DRIVER_NOPROMPT)))
        Fail("connecting: " + Diagnostics(SQL_HANDLE_DBC, dbc));
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    if (!SQL_SUCCEEDED(SQLPrepare(st, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS)))
        Fail("preparing: " + Diagnostics(SQL_HANDLE_STMT, st));
    SQLUSMALLINT number = 1;
    for (Mark& m : marks)
        Bind(st, number++, m);

    const CharacterMarks character(marks);
    const double cpu0 = ProcessCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    long rows = 0;
    for (int i = 0; i < saves; ++i)
    {
        character.Set(i % characters + 1);
        const SQLRETURN r = SQLExecute(st);
        if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) // no data: no such character, counted among the rows
            Fail("executing: " + Diagnostics(SQL_HANDLE_STMT, st));
        SQLLEN changed = 0;
        SQLRowCount(st, &changed);
        rows += changed;
        SQLFreeStmt(st, SQL_CLOSE);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("RESULT odbc saves=%d seconds=%.3f per_s=%.0f cpu_us=%.1f rows=%ld\n", saves, seconds, saves / seconds,
                (ProcessCpuSeconds() - cpu0) / saves * 1e6, rows);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return rows == saves ? 0 : 1;
}
