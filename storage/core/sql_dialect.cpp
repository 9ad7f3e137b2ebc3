#include "storage/core/sql_dialect.h"

#include "platform/format.h"
#include "storage/core/code_page.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace
{
enum class Tok
{
    Word,    // names, numbers, keywords
    Literal, // '...'
    Quoted,  // "..."
    Bracket, // [...]
    Space,
    Punct, // one character
};

struct Token
{
    Tok kind;
    std::string text;
};

bool IsWordChar(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '@' || c == '#' || c == '$';
}

std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool WordIs(const Token& t, std::string_view upper)
{
    return t.kind == Tok::Word && Upper(t.text) == upper;
}

bool IsPunct(const Token& t, char c)
{
    return t.kind == Tok::Punct && t.text[0] == c;
}

std::vector<Token> Tokenize(std::string_view s)
{
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size())
    {
        char c = s[i];
        size_t start = i;
        if (c == '\'' || c == '"' || c == '[')
        {
            char close = c == '[' ? ']' : c;
            ++i;
            while (i < s.size())
            {
                if (s[i] == close)
                {
                    // A doubled quote stays inside the text.
                    if (close != ']' && i + 1 < s.size() && s[i + 1] == close)
                    {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({c == '\'' ? Tok::Literal : c == '"' ? Tok::Quoted : Tok::Bracket,
                           std::string(s.substr(start, i - start))});
        }
        else if (std::isspace(static_cast<unsigned char>(c)))
        {
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
                ++i;
            out.push_back({Tok::Space, std::string(s.substr(start, i - start))});
        }
        else if (IsWordChar(c))
        {
            while (i < s.size() && IsWordChar(s[i]))
                ++i;
            out.push_back({Tok::Word, std::string(s.substr(start, i - start))});
        }
        else
        {
            out.push_back({Tok::Punct, std::string(1, c)});
            ++i;
        }
    }
    return out;
}

bool IsPlainIdentifier(std::string_view s)
{
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0])))
        return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// [Name] -> Name (folded like any plain name), [odd name] -> "odd name".
void UnbracketNames(std::vector<Token>& toks)
{
    for (Token& t : toks)
    {
        if (t.kind != Tok::Bracket)
            continue;
        std::string inner = t.text.substr(1, t.text.size() >= 2 ? t.text.size() - 2 : 0);
        if (IsPlainIdentifier(inner))
            t = {Tok::Word, inner};
        else
        {
            std::string q = "\"";
            for (char c : inner)
            {
                if (c == '"')
                    q.push_back('"');
                q.push_back(c);
            }
            t = {Tok::Quoted, q + "\""};
        }
    }
}

// Db.dbo.Table and Db..Table -> Db.Table (the database is a schema); dbo.Table -> Table.
void DropOwnerNames(std::vector<Token>& toks)
{
    std::vector<Token> out;
    for (size_t i = 0; i < toks.size(); ++i)
    {
        const Token& t = toks[i];
        bool afterDot = !out.empty() && IsPunct(out.back(), '.');
        if (WordIs(t, "DBO") && i + 1 < toks.size() && IsPunct(toks[i + 1], '.'))
        {
            if (afterDot || out.empty() || out.back().kind != Tok::Word)
            {
                ++i; // drop "dbo" and its dot; a dot before it stays
                continue;
            }
        }
        if (IsPunct(t, '.') && afterDot)
            continue; // Db..Table
        out.push_back(t);
    }
    toks = std::move(out);
}

size_t SkipSpace(const std::vector<Token>& toks, size_t i, size_t end)
{
    while (i < end && toks[i].kind == Tok::Space)
        ++i;
    return i;
}

// GETDATE() -> LOCALTIMESTAMP: the local date and time, like the original's.
void ReplaceGetDate(std::vector<Token>& toks)
{
    std::vector<Token> out;
    for (size_t i = 0; i < toks.size(); ++i)
    {
        if (WordIs(toks[i], "GETDATE"))
        {
            size_t open = SkipSpace(toks, i + 1, toks.size());
            if (open < toks.size() && IsPunct(toks[open], '('))
            {
                size_t close = SkipSpace(toks, open + 1, toks.size());
                if (close < toks.size() && IsPunct(toks[close], ')'))
                {
                    out.push_back({Tok::Word, "LOCALTIMESTAMP"});
                    i = close;
                    continue;
                }
            }
        }
        out.push_back(toks[i]);
    }
    toks = std::move(out);
}

std::string Render(const std::vector<Token>& toks, size_t begin, size_t end);

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// DATEDIFF(unit, a, b): the number of unit boundaries from a to b. Written as -(a - b) so that
// the parameter marks inside a and b keep their order.
bool RenderDateDiff(const std::vector<Token>& toks, size_t& i, size_t end, std::string& out)
{
    size_t open = SkipSpace(toks, i + 1, end);
    if (open >= end || !IsPunct(toks[open], '('))
        return false;
    std::vector<std::pair<size_t, size_t>> args;
    int depth = 0;
    size_t argStart = open + 1;
    size_t close = end;
    for (size_t k = open + 1; k < end; ++k)
    {
        if (IsPunct(toks[k], '('))
            ++depth;
        else if (IsPunct(toks[k], ')'))
        {
            if (depth == 0)
            {
                args.emplace_back(argStart, k);
                close = k;
                break;
            }
            --depth;
        }
        else if (IsPunct(toks[k], ',') && depth == 0)
        {
            args.emplace_back(argStart, k);
            argStart = k + 1;
        }
    }
    if (close == end || args.size() != 3)
        return false;
    std::string unit = Upper(Trim(Render(toks, args[0].first, args[0].second)));
    std::string a = Trim(Render(toks, args[1].first, args[1].second));
    std::string b = Trim(Render(toks, args[2].first, args[2].second));
    if (unit == "DAY" || unit == "DD" || unit == "D")
        out += "(-(CAST(" + a + " AS date) - CAST(" + b + " AS date)))";
    else
    {
        const char* field = nullptr;
        int seconds = 0;
        if (unit == "HOUR" || unit == "HH")
            field = "hour", seconds = 3600;
        else if (unit == "MINUTE" || unit == "MI" || unit == "N")
            field = "minute", seconds = 60;
        else if (unit == "SECOND" || unit == "SS" || unit == "S")
            field = "second", seconds = 1;
        else
            return false;
        out += platform::StringPrintf("(-CAST(EXTRACT(EPOCH FROM (date_trunc('%s', CAST(%s AS timestamp)) - "
                                      "date_trunc('%s', CAST(%s AS timestamp)))) / %d AS integer))",
                                      field, a.c_str(), field, b.c_str(), seconds);
    }
    i = close;
    return true;
}

std::string Render(const std::vector<Token>& toks, size_t begin, size_t end)
{
    std::string out;
    for (size_t i = begin; i < end; ++i)
    {
        if (WordIs(toks[i], "DATEDIFF") && RenderDateDiff(toks, i, end, out))
            continue;
        out += toks[i].text;
    }
    return out;
}

// Words that begin a statement of their own; any other first word is a procedure call.
constexpr std::array<std::string_view, 44> kStatementWords = {
    "SELECT",   "INSERT",  "UPDATE",   "DELETE",     "WITH",    "SET",     "CREATE",  "DROP",    "ALTER",
    "TRUNCATE", "BEGIN",   "COMMIT",   "ROLLBACK",   "VALUES",  "EXPLAIN", "SHOW",    "GRANT",   "REVOKE",
    "DO",       "CALL",    "LOCK",     "DECLARE",    "MERGE",   "ANALYZE", "VACUUM",  "COPY",    "LISTEN",
    "NOTIFY",   "PREPARE", "START",    "END",        "TABLE",   "RESET",   "DISCARD", "COMMENT", "REFRESH",
    "REINDEX",  "CLUSTER", "SAVEPOINT", "RELEASE",   "FETCH",   "MOVE",    "CLOSE",   "DEALLOCATE",
};

bool IsStatementWord(const Token& t)
{
    std::string up = Upper(t.text);
    return std::find(kStatementWords.begin(), kStatementWords.end(), up) != kStatementWords.end();
}
}

std::optional<SqlDialect> ParseSqlDialect(std::string_view name)
{
    std::string up = Upper(name);
    if (up == "POSTGRESQL")
        return SqlDialect::PostgreSql;
    if (up == "MSSQL")
        return SqlDialect::MsSql;
    return std::nullopt;
}

const char* SqlDialectName(SqlDialect dialect)
{
    return dialect == SqlDialect::MsSql ? "mssql" : "postgresql";
}

const char* DefaultSqlDriver(SqlDialect dialect)
{
    return dialect == SqlDialect::MsSql ? "SQL Server" : "PostgreSQL Unicode";
}

std::string TranslateStatement(SqlDialect dialect, std::string_view statement)
{
    if (dialect == SqlDialect::MsSql)
        return std::string(statement);
    std::vector<Token> toks = Tokenize(statement);
    UnbracketNames(toks);
    DropOwnerNames(toks);
    ReplaceGetDate(toks);

    size_t first = SkipSpace(toks, 0, toks.size());
    if (first >= toks.size() || toks[first].kind != Tok::Word)
        return Render(toks, 0, toks.size());

    std::string head = Render(toks, 0, first);
    // T-SQL lets DELETE go without FROM and INSERT without INTO.
    for (auto [verb, word] : {std::pair{"DELETE", "FROM"}, std::pair{"INSERT", "INTO"}})
    {
        if (!WordIs(toks[first], verb))
            continue;
        size_t next = SkipSpace(toks, first + 1, toks.size());
        if (next < toks.size() && toks[next].kind == Tok::Word && !WordIs(toks[next], word))
            return head + toks[first].text + " " + word + " " + Render(toks, next, toks.size());
        return Render(toks, 0, toks.size());
    }

    size_t name = first;
    if (WordIs(toks[first], "EXEC") || WordIs(toks[first], "EXECUTE"))
        name = SkipSpace(toks, first + 1, toks.size());
    else if (IsStatementWord(toks[first]))
        return Render(toks, 0, toks.size());
    if (name >= toks.size() || (toks[name].kind != Tok::Word && toks[name].kind != Tok::Quoted))
        return Render(toks, 0, toks.size());

    // The procedure name, possibly schema-qualified.
    size_t afterName = name + 1;
    while (afterName + 1 < toks.size() && IsPunct(toks[afterName], '.') &&
           (toks[afterName + 1].kind == Tok::Word || toks[afterName + 1].kind == Tok::Quoted))
        afterName += 2;
    size_t argsEnd = afterName;
    while (argsEnd < toks.size() && !IsPunct(toks[argsEnd], ';'))
        ++argsEnd;
    std::string args = Trim(Render(toks, afterName, argsEnd));
    return head + "SELECT * FROM " + Render(toks, name, afterName) + "(" + args + ")" +
           Render(toks, argsEnd, toks.size());
}

std::optional<std::string> SchemaForDatabase(std::string_view database)
{
    if (!IsPlainIdentifier(database))
        return std::nullopt;
    std::string out(database);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

namespace
{
// A connection string value: braced when it holds a character the string's syntax uses.
std::string OdbcValue(std::string_view v)
{
    bool plain = v.find_first_of(";{}=") == std::string_view::npos &&
                 (v.empty() || (v.front() != ' ' && v.back() != ' '));
    if (plain)
        return std::string(v);
    std::string out = "{";
    for (char c : v)
    {
        if (c == '}')
            out.push_back('}');
        out.push_back(c);
    }
    out.push_back('}');
    return out;
}
}

std::optional<std::string> BuildConnectionString(const SqlServerSettings& settings, std::string_view database,
                                                 std::string_view user, std::string_view password)
{
    std::string driver = settings.driver.empty() ? DefaultSqlDriver(settings.dialect) : settings.driver;
    if (settings.dialect == SqlDialect::MsSql)
        return "DRIVER=" + OdbcValue(driver) + ";Server=" + OdbcValue(settings.server) + ";DATABASE=" +
               OdbcValue(database) + ";UID=" + OdbcValue(user) + ";PWD=" + OdbcValue(password) + ";";

    std::optional<std::string> schema = SchemaForDatabase(database);
    if (!schema || !IsPlainIdentifier(settings.clientEncoding))
        return std::nullopt;
    // The Windows names of the local server mean the local host here.
    std::string server = settings.server;
    if (server == "(local)" || server == "." || server.empty())
        server = "localhost";
    // Code page 1252 is converted by the storage server itself (code_page.h): the server hears UTF-8.
    std::string encoding = IsCodePage1252(settings.clientEncoding) ? "UTF8" : settings.clientEncoding;
    std::string connSettings = "SET search_path TO " + *schema + ";SET client_encoding TO '" + encoding + "'";
    // Protocol 7.4-1: an error rolls the whole transaction back, which is what every transaction of ours does
    // anyway; the driver's default (-2) wraps every statement of a transaction in a savepoint of its own, one
    // more round trip to the server for each.
    return "DRIVER=" + OdbcValue(driver) + ";Server=" + OdbcValue(server) + ";Port=" + std::to_string(settings.port) +
           ";Database=" + OdbcValue(settings.database) + ";UID=" + OdbcValue(user) + ";PWD=" + OdbcValue(password) +
           ";ConnSettings=" + OdbcValue(connSettings) + ";Protocol=7.4-1;CommLog=0;Debug=0;";
}
