#include "storage/core/query.h"

#include "common/hex_text.h"
#include "common/log.h"
#include "common/named_log_file.h"
#include "platform/format.h"
#include "platform/ticks.h"
#include "storage/core/code_page.h"
#include "storage/core/database_restarts.h"
#include "storage/core/server_info_displayer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <thread>

namespace
{
constexpr COLORREF kSqlBlue = RGB(0, 0, 255);
constexpr COLORREF kSqlCyan = RGB(0, 255, 255);
constexpr COLORREF kLinkRed = RGB(255, 0, 0);
constexpr COLORREF kLinkGreen = RGB(0, 128, 0);

// Longest pause between two attempts on a lost link, and how often the wait is reported.
constexpr int kMaxRetryPauseMs = 1000;
constexpr int kRetryReportMs = 5000;
// Prepared statements kept per connection; past that the set starts again.
constexpr size_t kMaxPrepared = 64;

// SQLSTATEs that mean the link to the server is gone: the ODBC connection class 08 (the
// PostgreSQL driver reports "08S01" once it knows the link is dead) and the server going down
// under an open session ("57P01" is what the driver hands over for the first statement after a
// server restart, "57P02" after a crash, "57P03" while it is starting).
bool IsLostLinkState(const char* state)
{
    return std::strncmp(state, "08", 2) == 0 || std::strcmp(state, "57P01") == 0 || std::strcmp(state, "57P02") == 0 ||
           std::strcmp(state, "57P03") == 0;
}

// The server ended the session under the connection: a restart ("57P01" an administrator's shutdown, "57P02" a
// crash, "57P03" while it starts again), told by the state or, once the driver has found the link dead, by its text.
bool EndedByServer(const char* state, const char* message)
{
    return std::strcmp(state, "57P01") == 0 || std::strcmp(state, "57P02") == 0 || std::strcmp(state, "57P03") == 0 ||
           std::strstr(message, "terminating connection") != nullptr ||
           std::strstr(message, "server closed the connection unexpectedly") != nullptr;
}

bool Succeeded(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

// How an input value is bound to its mark, read by the driver from real, integer or bytes.
struct InputMark
{
    SQLSMALLINT cType;
    SQLSMALLINT sqlType;
    SQLULEN columnSize;
    SQLPOINTER buffer;
    SQLLEN bufferLength;
    bool sized; // a text or bytes: its length goes with it
};

InputMark InputMarkOf(const SqlParam& p, double& real, int64_t& integer, const std::string& bytes)
{
    if (p.number == SqlParam::Number::Real)
        return {SQL_C_DOUBLE, SQL_DOUBLE, 0, &real, 0, false};
    if (p.number != SqlParam::Number::None)
        return {SQL_C_SBIGINT, static_cast<SQLSMALLINT>(p.number == SqlParam::Number::Integer ? SQL_INTEGER : SQL_BIGINT),
                0, &integer, 0, false};
    return {static_cast<SQLSMALLINT>(p.binary ? SQL_C_BINARY : SQL_C_CHAR),
            static_cast<SQLSMALLINT>(p.binary ? SQL_LONGVARBINARY : SQL_VARCHAR), std::max<SQLULEN>(bytes.size(), 1),
            const_cast<char*>(bytes.data()), static_cast<SQLLEN>(bytes.size()), true};
}
}

SqlServerSettings CQuery::serverSettings_;
bool CQuery::convertsTexts_ = IsCodePage1252(SqlServerSettings{}.clientEncoding);
CNamedLogFile* CQuery::sqlLog_ = nullptr;
std::atomic<bool> CQuery::displayAllQueries_{true};
std::atomic<bool> CQuery::stopRequested_{false};

bool IsSqlSafeText(std::string_view text)
{
    return text.find('\'') == std::string_view::npos && text.find(' ') == std::string_view::npos;
}

void CQuery::SetServerSettings(const SqlServerSettings& settings)
{
    serverSettings_ = settings;
    convertsTexts_ = settings.dialect == SqlDialect::PostgreSql && IsCodePage1252(settings.clientEncoding);
}

const SqlServerSettings& CQuery::ServerSettings()
{
    return serverSettings_;
}

void CQuery::SetSqlLog(CNamedLogFile* log)
{
    sqlLog_ = log;
}

void CQuery::SetDisplayAllQueries(bool display)
{
    displayAllQueries_.store(display);
}

void CQuery::SetStopRequested(bool stop)
{
    stopRequested_.store(stop);
}

namespace
{
thread_local bool tGaveUpForStop = false;
}

bool CQuery::GaveUpForStop()
{
    return tGaveUpForStop;
}

void CQuery::ClearGaveUpForStop()
{
    tGaveUpForStop = false;
}

CQuery::CQuery()
{
    if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_) != SQL_SUCCESS)
    {
        env_ = SQL_NULL_HENV;
        return;
    }
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
}

CQuery::~CQuery()
{
    Disconnect();
    if (env_ != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

void CQuery::LogLine(uint32_t colour, const std::string& line, bool screenOnly) const
{
    if (screenOnly)
        gLog.LogAddScreen(colour, "%s", line.c_str());
    else
        gLog.LogAddColor(colour, "%s", line.c_str());
    if (sqlLog_ && !screenOnly)
        sqlLog_->OutputText(line);
}

int CQuery::Connect(const char* database, const char* user, const char* password)
{
    database_ = database ? database : "";
    user_ = user ? user : "";
    password_ = password ? password : "";
    haveTarget_ = true;
    return Open(true) == OpenResult::Connected ? 1 : 0;
}

CQuery::OpenResult CQuery::Open(bool report)
{
    Disconnect();
    if (env_ == SQL_NULL_HENV)
        return OpenResult::Refused;
    std::optional<std::string> cs = BuildConnectionString(serverSettings_, database_, user_, password_);
    if (!cs)
    {
        if (report)
            LogLine(LOG_RED, platform::StringPrintf("[CQuery] The database name \"%s\" or the client encoding is not "
                                                    "a plain name: not connected",
                                                    database_.c_str()));
        return OpenResult::Refused;
    }
    if (SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_) != SQL_SUCCESS)
    {
        dbc_ = SQL_NULL_HDBC;
        return OpenResult::Refused;
    }
    SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(serverSettings_.loginTimeoutSeconds)), 0);
    SQLRETURN r = SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(cs->data()), SQL_NTS, nullptr, 0, nullptr,
                                   SQL_DRIVER_NOPROMPT);
    if (Succeeded(r))
    {
        if (SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt_) == SQL_SUCCESS)
        {
            cur_ = stmt_;
            session_ = database_restarts::Count();
            database_restarts::ConnectionOpened();
            return OpenResult::Connected;
        }
        stmt_ = SQL_NULL_HSTMT;
    }
    OpenResult failure = ConnectFailure(report);
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    dbc_ = SQL_NULL_HDBC;
    return failure;
}

void CQuery::Disconnect()
{
    FreePrepared(); // forgets the closed handle too
    cur_ = SQL_NULL_HSTMT;
    if (stmt_ != SQL_NULL_HSTMT)
    {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
        stmt_ = SQL_NULL_HSTMT;
        database_restarts::ConnectionClosed();
    }
    if (dbc_ != SQL_NULL_HDBC)
    {
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = SQL_NULL_HDBC;
    }
    colCount_ = -1;
}

CQuery::OpenResult CQuery::ConnectFailure(bool report)
{
    // The PostgreSQL driver reports every failed connect as 08001; whether the server answered and
    // refused (login, database name) shows only in its message.
    bool linkDown = false;
    bool refused = false;
    SQLCHAR state[6];
    SQLCHAR message[1024];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1;
         SQLGetDiagRec(SQL_HANDLE_DBC, dbc_, i, state, &native, message, sizeof message, &length) == SQL_SUCCESS; ++i)
    {
        const char* text = reinterpret_cast<char*>(message);
        if (report)
            LogLine(kSqlBlue,
                    platform::StringPrintf("SQLSTATE: %s, Diagnosis: %s", reinterpret_cast<char*>(state), text));
        if (IsLostLinkState(reinterpret_cast<char*>(state)))
            linkDown = true;
        if (std::strstr(text, "FATAL") && !std::strstr(text, "starting up") && !std::strstr(text, "shutting down") &&
            !std::strstr(text, "recovery mode") && !std::strstr(text, "too many clients"))
            refused = true;
    }
    return linkDown && !refused ? OpenResult::LinkDown : OpenResult::Refused;
}

bool CQuery::Diagnose()
{
    return ReadDiagnostics(true);
}

bool CQuery::ReadDiagnostics(bool log)
{
    SQLSMALLINT type = cur_ != SQL_NULL_HSTMT ? SQL_HANDLE_STMT : SQL_HANDLE_DBC;
    SQLHANDLE handle = cur_ != SQL_NULL_HSTMT ? static_cast<SQLHANDLE>(cur_) : static_cast<SQLHANDLE>(dbc_);
    bool lost = false;
    sessionEnded_ = false;
    if (handle != SQL_NULL_HANDLE)
    {
        SQLCHAR state[6];
        SQLCHAR message[1024];
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        for (SQLSMALLINT i = 1; SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length) ==
                                SQL_SUCCESS;
             ++i)
        {
            if (log)
                LogLine(kSqlBlue, platform::StringPrintf("SQLSTATE: %s, Diagnosis: %s", reinterpret_cast<char*>(state),
                                                         reinterpret_cast<char*>(message)));
            if (IsLostLinkState(reinterpret_cast<char*>(state)))
                lost = true;
            if (EndedByServer(reinterpret_cast<char*>(state), reinterpret_cast<char*>(message)))
                sessionEnded_ = true;
        }
    }
    return lost || IsLinkLost();
}

bool CQuery::IsLinkLost()
{
    // No open connection of an object that knows its database: the link is down.
    if (dbc_ == SQL_NULL_HDBC || stmt_ == SQL_NULL_HSTMT)
        return haveTarget_;
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (Succeeded(SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)))
        return dead == SQL_CD_TRUE;
    return false;
}

void CQuery::ResetStatement()
{
    if (cur_ == SQL_NULL_HSTMT)
        return;
    // A prepared statement's marks stay bound to the values it owns (BindPrepared).
    if (cur_ == stmt_)
        SQLFreeStmt(cur_, SQL_RESET_PARAMS);
    CloseCursor();
}

void CQuery::CloseCursor()
{
    // A save runs a handful of statements, each closed after it ran: a handle closed since it last ran is
    // not asked again.
    if (cur_ == SQL_NULL_HSTMT || cur_ == closedHandle_)
        return;
    SQLFreeStmt(cur_, SQL_CLOSE);
    SQLFreeStmt(cur_, SQL_UNBIND);
    closedHandle_ = cur_;
}

void CQuery::FreePrepared()
{
    closedHandle_ = SQL_NULL_HSTMT;
    for (auto& [sql, statement] : prepared_)
        SQLFreeHandle(SQL_HANDLE_STMT, statement.handle);
    prepared_.clear();
}

const std::string& CQuery::TranslatedOnce(const std::string& sql)
{
    auto it = translated_.find(sql);
    if (it != translated_.end())
        return it->second;
    if (translated_.size() >= kMaxPrepared)
        translated_.clear();
    std::string server = TranslateStatement(serverSettings_.dialect, sql);
    ConvertSql(server);
    return translated_.emplace(sql, std::move(server)).first->second;
}

CQuery::PreparedStatement* CQuery::Prepared(const std::string& sql)
{
    auto it = prepared_.find(sql);
    if (it != prepared_.end())
        return &it->second;
    if (prepared_.size() >= kMaxPrepared)
    {
        cur_ = stmt_;
        FreePrepared();
    }
    SQLHSTMT handle = SQL_NULL_HSTMT;
    if (dbc_ == SQL_NULL_HDBC || SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &handle) != SQL_SUCCESS)
        return nullptr;
    if (!Succeeded(SQLPrepare(handle, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS)))
    {
        SQLFreeHandle(SQL_HANDLE_STMT, handle);
        return nullptr;
    }
    PreparedStatement& statement = prepared_[sql];
    statement.handle = handle;
    return &statement;
}

SQLRETURN CQuery::BindPrepared(PreparedStatement& statement, const std::vector<SqlParam>& params)
{
    // The same text has the same marks; a mark's storage never moves once the list has its size.
    if (statement.marks.size() != params.size())
    {
        SQLFreeStmt(statement.handle, SQL_RESET_PARAMS);
        statement.marks.clear();
        statement.marks.resize(params.size());
    }
    for (size_t i = 0; i < params.size(); ++i)
    {
        const SqlParam& p = params[i];
        BoundMark& m = statement.marks[i];
        m.real = p.real;
        m.integer = p.integer;
        InputMark in{};
        if (p.number == SqlParam::Number::Integer || p.number == SqlParam::Number::BigInt)
        {
            // The driver sends every number as text; written here it skips a formatted print per value.
            char* end = std::to_chars(m.digits.data(), m.digits.data() + m.digits.size(), p.integer).ptr;
            m.length = static_cast<SQLLEN>(end - m.digits.data());
            in = {SQL_C_CHAR, static_cast<SQLSMALLINT>(p.number == SqlParam::Number::Integer ? SQL_INTEGER : SQL_BIGINT),
                  0, m.digits.data(), static_cast<SQLLEN>(m.digits.size()), true};
        }
        else
        {
            if (p.number == SqlParam::Number::None)
            {
                m.bytes.assign(p.bytes);
                m.length = static_cast<SQLLEN>(p.bytes.size());
            }
            in = InputMarkOf(p, m.real, m.integer, m.bytes);
        }
        if (m.bound && m.cType == in.cType && m.sqlType == in.sqlType && m.columnSize == in.columnSize &&
            m.buffer == in.buffer && m.bufferLength == in.bufferLength)
            continue;
        m.bound = false;
        SQLRETURN r = SQLBindParameter(statement.handle, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, in.cType,
                                       in.sqlType, in.columnSize, 0, in.buffer, in.bufferLength,
                                       in.sized ? &m.length : nullptr);
        if (!Succeeded(r))
            return r;
        m.bound = true;
        m.cType = in.cType;
        m.sqlType = in.sqlType;
        m.columnSize = in.columnSize;
        m.buffer = in.buffer;
        m.bufferLength = in.bufferLength;
    }
    return SQL_SUCCESS;
}

bool CQuery::ConvertsTexts()
{
    return convertsTexts_;
}

void CQuery::ConvertSql(std::string& sql)
{
    if (ConvertsTexts())
        sql = Cp1252ToUtf8(sql);
}

void CQuery::ConvertParams(std::vector<SqlParam>& params)
{
    const bool texts = ConvertsTexts();
    // Bytes go to PostgreSQL as its hex text: the driver walks a binary value byte by byte on every execution,
    // which for a save's 8 KB of blobs cost more than the text twice as long.
    const bool bytesAsHex = serverSettings_.dialect == SqlDialect::PostgreSql;
    for (SqlParam& p : params)
    {
        if (p.number != SqlParam::Number::None || p.outBuffer)
            continue;
        if (!p.binary)
        {
            if (texts)
                p.bytes = Cp1252ToUtf8(p.bytes);
        }
        else if (bytesAsHex)
        {
            std::string hex = "\\x";
            AppendHex(hex, reinterpret_cast<const uint8_t*>(p.bytes.data()), p.bytes.size());
            p.bytes = std::move(hex);
            p.binary = false;
        }
    }
}

void CQuery::ConvertFetchedRow()
{
    for (int i = 0; i < colCount_; ++i)
    {
        auto& value = colValues_[static_cast<size_t>(i)];
        if (colLengths_[static_cast<size_t>(i)] == SQL_NULL_DATA)
            continue;
        std::string text = Utf8ToCp1252(std::string_view(value.data(), strnlen(value.data(), value.size())));
        size_t n = std::min<size_t>(text.size(), MAX_COLUMN_VALUE - 1);
        std::memcpy(value.data(), text.data(), n);
        value[n] = '\0';
    }
}

void CQuery::BindText(int number, std::string_view text)
{
    if (number < 1)
        return;
    if (pendingParams_.size() < static_cast<size_t>(number))
        pendingParams_.resize(static_cast<size_t>(number));
    pendingParams_[static_cast<size_t>(number) - 1] = SqlParam{false, std::string(text)};
}

void CQuery::BindBinary(int number, const void* bytes, size_t length)
{
    if (number < 1)
        return;
    if (pendingParams_.size() < static_cast<size_t>(number))
        pendingParams_.resize(static_cast<size_t>(number));
    const char* p = static_cast<const char*>(bytes);
    pendingParams_[static_cast<size_t>(number) - 1] = SqlParam{true, std::string(p, p ? length : 0)};
}

void CQuery::BindBinaryOutput(int number, uint8_t* buffer, size_t length)
{
    if (number < 1 || !buffer)
        return;
    if (pendingParams_.size() < static_cast<size_t>(number))
        pendingParams_.resize(static_cast<size_t>(number));
    SqlParam p;
    p.binary = true;
    p.outBuffer = buffer;
    p.outLength = length;
    pendingParams_[static_cast<size_t>(number) - 1] = std::move(p);
}

SQLRETURN CQuery::ExecuteOnce(const std::string& sql, const std::vector<SqlParam>& params, bool prepared)
{
    // A statement that cannot be prepared runs directly; so does one with an output value.
    if (prepared && std::any_of(params.begin(), params.end(), [](const SqlParam& p) { return p.outBuffer; }))
        prepared = false;
    PreparedStatement* statement = prepared ? Prepared(sql) : nullptr;
    cur_ = statement != nullptr ? statement->handle : stmt_;
    ResetStatement();
    colCount_ = -1;
    if (statement != nullptr)
    {
        SQLRETURN bound = BindPrepared(*statement, params);
        if (!Succeeded(bound))
            return bound;
        closedHandle_ = SQL_NULL_HSTMT;
        return SQLExecute(cur_);
    }
    paramLengths_.assign(params.size(), 0);
    for (size_t i = 0; i < params.size(); ++i)
    {
        const SqlParam& p = params[i];
        SQLRETURN r;
        auto number = static_cast<SQLUSMALLINT>(i + 1);
        if (p.outBuffer && serverSettings_.dialect == SqlDialect::MsSql)
        {
            paramLengths_[i] = 0;
            r = SQLBindParameter(cur_, number, SQL_PARAM_OUTPUT, SQL_C_BINARY, SQL_VARBINARY, p.outLength, 0,
                                 p.outBuffer, static_cast<SQLLEN>(p.outLength), &paramLengths_[i]);
        }
        else if (p.outBuffer)
        {
            // The INOUT argument of the function goes in as NULL.
            paramLengths_[i] = SQL_NULL_DATA;
            r = SQLBindParameter(cur_, number, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                                 std::max<SQLULEN>(p.outLength, 1), 0, nullptr, 0, &paramLengths_[i]);
        }
        else
        {
            const InputMark in =
                InputMarkOf(p, const_cast<double&>(p.real), const_cast<int64_t&>(p.integer), p.bytes);
            paramLengths_[i] = static_cast<SQLLEN>(p.bytes.size());
            r = SQLBindParameter(cur_, number, SQL_PARAM_INPUT, in.cType, in.sqlType, in.columnSize, 0, in.buffer,
                                 in.bufferLength, in.sized ? &paramLengths_[i] : nullptr);
        }
        if (!Succeeded(r))
            return r;
    }
    closedHandle_ = SQL_NULL_HSTMT;
    return SQLExecDirect(cur_, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
}

SqlStatement CQuery::BuildStatement(const char* format, std::span<const SqlArg> args, std::vector<SqlParam> marks,
                                    bool prepared)
{
    SqlStatement st = FormatSqlStatement(format, args, marks, prepared);
    if (st.ok)
        ConvertParams(st.params);
    return st;
}

bool CQuery::Run(const char* format, std::span<const SqlArg> args, std::vector<SqlParam> explicitParams, RunKind kind,
                 bool logStatement, bool prepared)
{
    return RunBuilt(BuildStatement(format, args, std::move(explicitParams), prepared), format, kind, logStatement,
                    prepared);
}

bool CQuery::RunBuilt(SqlStatement st, const char* format, RunKind kind, bool logStatement, bool prepared)
{
    if (!st.ok)
    {
        LogLine(LOG_RED, platform::StringPrintf("[CQuery] Statement refused (%s): %s", st.error.c_str(),
                                                format ? format : "(null)"));
        gServerInfoDisplayer.SetSqlError();
        return false;
    }
    std::string direct;
    if (!prepared)
    {
        direct = TranslateStatement(serverSettings_.dialect, st.sql);
        ConvertSql(direct);
    }
    const std::string& sql = prepared ? TranslatedOnce(st.sql) : direct;
    if (logStatement)
    {
        if (sqlLog_)
            sqlLog_->OutputText(st.display);
        if (displayAllQueries_.load())
            gLog.LogAddScreen(kSqlCyan, "%s", st.display.c_str());
    }
    // The window thread does not knock again while the pause after a failed reconnect runs.
    if (HoldingOff())
        return false;
    // The link went under an earlier statement of the transaction: its body runs again whole, this one is not tried.
    if (inTransaction_ && transactionLinkLost_)
        return false;
    OpenAgainAfterRestart();

    using Clock = std::chrono::steady_clock;
    Clock::time_point lostSince{};
    int attempts = 0;
    bool reopened = false; // the one quiet reopen after the server ended the session was made
    for (;;)
    {
        SQLRETURN r = SQL_ERROR;
        if (stmt_ != SQL_NULL_HSTMT)
            r = ExecuteOnce(sql, st.params, prepared);
        bool ok = kind == RunKind::ReadBlob ? Succeeded(r) : (Succeeded(r) || r == SQL_NO_DATA);
        if (ok)
        {
            saidDown_ = false;
            if (attempts > 0)
            {
                auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lostSince).count();
                LogLine(kLinkGreen, platform::StringPrintf("[CQuery] Link to the database %s restored after %lld ms "
                                                           "(%d attempts)",
                                                           database_.c_str(), static_cast<long long>(ms), attempts));
            }
            return true;
        }
        bool lost = ReadDiagnostics(false);
        if (lost && sessionEnded_ && attempts == 0 && !reopened && haveTarget_)
        {
            // A restart of the server: the statement runs again on a new session, without a line of its own; in a
            // transaction the whole body runs again.
            reopened = true;
            if (inTransaction_)
            {
                transactionLinkLost_ = true;
                transactionSessionEnded_ = true;
                return false;
            }
            if (!OpenAfterServerEnded(session_, st.display))
                return false;
            continue;
        }
        // The first failure is logged in full (unless the object said already that the link is down); while the
        // link stays down only the periodic line follows.
        if ((attempts == 0 && !saidDown_) || !lost)
        {
            LogLine(kSqlBlue, platform::StringPrintf("[SQL Error] Error executing: %s", st.display.c_str()));
            gServerInfoDisplayer.SetSqlError();
            lost = Diagnose();
        }
        if (!lost || !haveTarget_)
            return false;
        if (inTransaction_)
        {
            // The statements before this one went with the old link: the whole body runs again.
            transactionLinkLost_ = true;
            return false;
        }
        if (attempts == 0)
            lostSince = Clock::now();
        if (!WaitForLink(st.display, attempts, lostSince))
            return false;
        if (endedSession_)
        {
            session_ = database_restarts::Met(*endedSession_);
            endedSession_.reset();
        }
    }
}

void CQuery::OpenAgainAfterRestart()
{
    // A failed open leaves the statement to meet the lost link as any statement does.
    if (!inTransaction_ && IsConnected() && session_ < database_restarts::Count())
        Open(false);
}

bool CQuery::OpenAfterServerEnded(uint64_t session, const std::string& what)
{
    if (Open(false) != OpenResult::Connected)
    {
        // Not back yet: waited for like any lost link, which says so when it takes long.
        int attempts = 0;
        if (!WaitForLink(what, attempts, std::chrono::steady_clock::now()))
        {
            gServerInfoDisplayer.SetSqlError();
            endedSession_ = session; // counted when a later statement finds the server back
            return false;
        }
    }
    session_ = database_restarts::Met(session);
    return true;
}

bool CQuery::WaitForLink(const std::string& what, int& attempts, std::chrono::steady_clock::time_point lostSince)
{
    using Clock = std::chrono::steady_clock;
    if (linkWait_ == LinkWait::OneAttempt)
    {
        // One reconnect for the statement; when the retry fails as well, it is given up.
        if (attempts > 0 || HoldingOff())
            return false;
        ++attempts;
        if (Open(false) == OpenResult::Connected)
            return true;
        nextAttempt_ = Clock::now() + std::chrono::milliseconds(kReconnectPauseMs);
        saidDown_ = true;
        LogLine(kLinkRed, platform::StringPrintf("[CQuery] Link to the database %s is down: statement given up "
                                                 "(one attempt, the next in %d s): %s",
                                                 database_.c_str(), kReconnectPauseMs / 1000, what.c_str()));
        return false;
    }
    Clock::time_point lastReport = attempts == 0 ? lostSince : Clock::now();
    int pauseMs = 1;
    waitingForLink_.store(true);
    struct Waited
    {
        std::atomic<bool>& flag;
        ~Waited() { flag.store(false); }
    } waited{waitingForLink_};
    // Reconnect until the server answers; the pause grows while it does not.
    for (;;)
    {
        if (stopRequested_.load())
        {
            LogLine(kLinkRed, platform::StringPrintf("[CQuery] Shutting down: statement given up: %s", what.c_str()));
            tGaveUpForStop = true;
            return false;
        }
        ++attempts;
        OpenResult opened = Open(false);
        if (opened == OpenResult::Connected)
            return true;
        if (opened == OpenResult::Refused)
        {
            // Reachable but refusing (login, database name): retrying would not help.
            Open(true);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        pauseMs = std::min(pauseMs * 2, kMaxRetryPauseMs);
        Clock::time_point now = Clock::now();
        if (now - lastReport >= std::chrono::milliseconds(kRetryReportMs))
        {
            lastReport = now;
            auto s = std::chrono::duration_cast<std::chrono::seconds>(now - lostSince).count();
            LogLine(kLinkRed, platform::StringPrintf("[CQuery] Link to the database %s lost for %lld s, still "
                                                     "retrying",
                                                     database_.c_str(), static_cast<long long>(s)));
        }
    }
}

bool CQuery::HoldingOff() const
{
    return linkWait_ == LinkWait::OneAttempt && !IsConnected() && std::chrono::steady_clock::now() < nextAttempt_;
}

bool CQuery::SetAutoCommit(bool on)
{
    if (dbc_ == SQL_NULL_HDBC)
        return false;
    uintptr_t mode = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    SQLPOINTER value = reinterpret_cast<SQLPOINTER>(mode);
    return Succeeded(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, value, 0));
}

bool CQuery::EndTransaction(bool commit, bool quiet)
{
    if (dbc_ == SQL_NULL_HDBC)
        return false;
    ResetStatement();
    bool ended = Succeeded(SQLEndTran(SQL_HANDLE_DBC, dbc_, commit ? SQL_COMMIT : SQL_ROLLBACK));
    if (!ended && !quiet)
    {
        LogLine(kSqlBlue, commit ? "[SQL Error] Error executing: COMMIT" : "[SQL Error] Error executing: ROLLBACK");
        gServerInfoDisplayer.SetSqlError();
        ReadDiagnostics(true);
    }
    SetAutoCommit(true);
    return ended;
}

bool CQuery::RunInTransaction(const std::function<bool()>& body)
{
    using Clock = std::chrono::steady_clock;
    if (inTransaction_)
        return body(); // nested: part of the open transaction
    int attempts = 0;
    Clock::time_point lostSince{};
    bool reopened = false; // the one quiet reopen after the server ended the session was made
    for (;;)
    {
        OpenAgainAfterRestart();
        const uint64_t session = session_;
        bool linkLost = false;
        bool ended = false;
        if (stmt_ != SQL_NULL_HSTMT && SetAutoCommit(false))
        {
            inTransaction_ = true;
            transactionLinkLost_ = false;
            transactionSessionEnded_ = false;
            bool ok = body();
            inTransaction_ = false;
            linkLost = transactionLinkLost_;
            ended = transactionSessionEnded_;
            if (!linkLost)
            {
                if (ok && EndTransaction(true))
                {
                    if (attempts > 0)
                        LogLine(kLinkGreen, platform::StringPrintf("[CQuery] Link to the database %s restored: the "
                                                                   "transaction ran after %d attempts",
                                                                   database_.c_str(), attempts));
                    return true;
                }
                if (!ok)
                {
                    EndTransaction(false);
                    return false;
                }
                linkLost = ReadDiagnostics(false);
                if (!linkLost)
                    return false;
            }
            else
                EndTransaction(false, true); // on a lost link: nothing to roll back, nothing to say
        }
        else
            linkLost = IsLinkLost();
        if (!linkLost || !haveTarget_)
            return false;
        if (ended && attempts == 0 && !reopened)
        {
            reopened = true;
            if (!OpenAfterServerEnded(session, "transaction"))
                return false;
            continue;
        }
        if (attempts == 0)
            lostSince = Clock::now();
        if (!WaitForLink("transaction", attempts, lostSince))
            return false;
    }
}

bool CQuery::BindColumns()
{
    SQLSMALLINT count = 0;
    SQLNumResultCols(cur_, &count);
    if (count >= MAX_COLUMNS - 1)
    {
        gLog.LogAddColor(LOG_RED, "[CQuery] ColCount >= MAX_COLUMNS-1");
        ResetStatement();
        colCount_ = -1;
        return false;
    }
    colCount_ = count;
    if (count == 0)
    {
        CloseCursor();
        return true;
    }
    for (SQLSMALLINT i = 0; i < count; ++i)
    {
        auto& name = colNames_[static_cast<size_t>(i)];
        auto& value = colValues_[static_cast<size_t>(i)];
        value[0] = '\0';
        SQLBindCol(cur_, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, value.data(), kColumnBuffer,
                   &colLengths_[static_cast<size_t>(i)]);
        SQLSMALLINT nameLength = 0, dataType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        name[0] = '\0';
        SQLDescribeCol(cur_, static_cast<SQLUSMALLINT>(i + 1), reinterpret_cast<SQLCHAR*>(name.data()),
                       MAX_COLUMN_NAME, &nameLength, &dataType, &size, &digits, &nullable);
        name[MAX_COLUMN_NAME - 1] = '\0';
    }
    return true;
}

int CQuery::ExecArgs(const char* format, std::span<const SqlArg> args, bool prepared)
{
    std::vector<SqlParam> bound = std::move(pendingParams_);
    pendingParams_.clear();
    return ExecBuilt(BuildStatement(format, args, std::move(bound), prepared), format, prepared);
}

int CQuery::ExecBuilt(SqlStatement statement, const char* format, bool prepared)
{
    rowCount_ = -1;
    if (!RunBuilt(std::move(statement), format, RunKind::Exec, true, prepared))
        return 0;
    SQLLEN rows = -1;
    if (Succeeded(SQLRowCount(cur_, &rows)))
        rowCount_ = rows;
    return BindColumns() ? 1 : 0;
}

SQLRETURN CQuery::Fetch()
{
    if (cur_ == SQL_NULL_HSTMT || colCount_ <= 0)
        return SQL_NO_DATA;
    for (auto& length : colLengths_)
        length = SQL_NULL_DATA;
    SQLRETURN r = SQLFetch(cur_);
    if (Succeeded(r) && ConvertsTexts())
        ConvertFetchedRow();
    return r;
}

void CQuery::Close()
{
    CloseCursor();
}

int CQuery::FindCol(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < colCount_; ++i)
        if (std::strcmp(colNames_[static_cast<size_t>(i)].data(), name) == 0)
            return i;
    // Unquoted names come back folded to lower case from PostgreSQL.
    for (int i = 0; i < colCount_; ++i)
        if (strcasecmp(colNames_[static_cast<size_t>(i)].data(), name) == 0)
            return i;
    return -1;
}

const char* CQuery::ColValue(int index) const
{
    if (index < 0 || index >= colCount_ || colLengths_[static_cast<size_t>(index)] == SQL_NULL_DATA)
        return nullptr;
    return colValues_[static_cast<size_t>(index)].data();
}

int CQuery::GetStr(const char* name, char* buffer, size_t size) const
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    const char* value = ColValue(FindCol(name));
    if (!value)
        return 0;
    size_t n = strnlen(value, std::min<size_t>(size - 1, MAX_COLUMN_VALUE - 1));
    std::memcpy(buffer, value, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

int CQuery::GetInt(const char* name) const
{
    const char* value = ColValue(FindCol(name));
    if (!value)
        return -1;
    return static_cast<int>(std::strtoll(value, nullptr, 10));
}

int64_t CQuery::GetInt64(const char* name) const
{
    const char* value = ColValue(FindCol(name));
    if (!value)
        return -1;
    return static_cast<int64_t>(std::strtoll(value, nullptr, 10));
}

int CQuery::ReadBinaryColumn(int column, uint8_t* buffer, int bufferSize, int& pos)
{
    for (;;)
    {
        int room = bufferSize - pos;
        int piece = std::min(BLOB_PIECE_SIZE, room);
        SQLLEN indicator = 0;
        uint8_t probe = 0;
        // A full buffer still asks the driver, so that a longer value is noticed.
        SQLRETURN r = SQLGetData(cur_, static_cast<SQLUSMALLINT>(column), SQL_C_BINARY,
                                 piece > 0 ? buffer + pos : &probe, piece > 0 ? piece : 0, &indicator);
        if (r == SQL_NO_DATA)
            return 1;
        if (!Succeeded(r))
            return -1;
        if (indicator == SQL_NULL_DATA)
            return 0;
        if (piece <= 0)
            return indicator == 0 ? 1 : -1; // bytes left beyond the buffer
        if (r == SQL_SUCCESS_WITH_INFO)
        {
            pos += piece;
            continue;
        }
        pos += static_cast<int>(std::min<SQLLEN>(indicator, piece));
        return 1;
    }
}

int CQuery::ReadBlobArgs(const char* format, uint8_t* buffer, int bufferSize, std::span<const SqlArg> args, bool retry)
{
    std::vector<SqlParam> bound = std::move(pendingParams_);
    pendingParams_.clear();
    if (!buffer || bufferSize < 0)
        return -1;
    if (retry)
    {
        if (!Run(format, args, std::move(bound), RunKind::ReadBlob, true))
            return -1;
    }
    else
    {
        SqlStatement st = FormatSqlStatement(format, args, bound);
        OpenAgainAfterRestart();
        if (!st.ok || stmt_ == SQL_NULL_HSTMT)
            return -1;
        std::string sql = TranslateStatement(serverSettings_.dialect, st.sql);
        ConvertSql(sql);
        ConvertParams(st.params);
        if (!Succeeded(ExecuteOnce(sql, st.params)))
            return -1;
    }
    colCount_ = -1;
    int total = -1;
    int pos = 0;
    while (Succeeded(SQLFetch(cur_)))
    {
        if (retry)
            pos = 0; // each row from the start of the buffer
        int got = ReadBinaryColumn(1, buffer, bufferSize, pos);
        if (got <= 0)
        {
            if (got < 0 && retry)
                gLog.LogAddColor(kSqlBlue, "[CQuery] ReadBlob: the value does not fit %d bytes or cannot be read",
                                 bufferSize);
            Close();
            return got;
        }
        total = pos;
    }
    Close();
    return total;
}

int CQuery::ExecOutputArgs(const char* format, std::span<const SqlArg> args)
{
    std::vector<SqlParam> bound = std::move(pendingParams_);
    pendingParams_.clear();
    std::vector<std::pair<uint8_t*, size_t>> outputs;
    for (const SqlParam& p : bound)
        if (p.outBuffer)
            outputs.emplace_back(p.outBuffer, p.outLength);
    bool postgres = serverSettings_.dialect != SqlDialect::MsSql;
    if (!Run(format, args, std::move(bound), postgres ? RunKind::ReadBlob : RunKind::Exec, true))
        return 0;
    colCount_ = -1;
    if (postgres)
    {
        if (Succeeded(SQLFetch(cur_)))
            for (size_t k = 0; k < outputs.size(); ++k)
            {
                // A value read in pieces lands whole or not at all.
                std::vector<uint8_t> value(outputs[k].second);
                int pos = 0;
                if (ReadBinaryColumn(static_cast<int>(k + 1), value.data(), static_cast<int>(value.size()), pos) > 0)
                    std::memcpy(outputs[k].first, value.data(), static_cast<size_t>(pos));
            }
    }
    else
    {
        // The output values arrive once every result of the call has been read.
        while (Succeeded(SQLMoreResults(cur_)))
        {
        }
    }
    Close();
    return 1;
}

int CQuery::WriteBlobArgs(const char* format, const uint8_t* bytes, int length, std::span<const SqlArg> args,
                          bool logStatement)
{
    pendingParams_.clear();
    if (length < 0 || (!bytes && length > 0))
        return 0;
    std::vector<SqlParam> blob{SqlParam{true, std::string(reinterpret_cast<const char*>(bytes),
                                                          static_cast<size_t>(length))}};
    bool ok = Run(format, args, std::move(blob), RunKind::Write, logStatement, true);
    ResetStatement();
    colCount_ = -1;
    return ok ? 1 : 0;
}
