#pragma once
// The storage server's way to its database: one ODBC connection with one statement handle.
// Statements are printf-style formats with typed arguments (sql_statement.h): quoted texts are
// bound as parameters, never spliced. A lost link is reconnected and the statement retried until
// it runs, with a growing pause and a log line every few seconds, so a queue's frames wait for
// the database instead of failing; an object of the window thread makes one attempt instead.
// A restart of the server is no failed statement: every connection opens a new session and the
// restart is one line for them all (database_restarts.h).
// Texts travel in the game's code page; with code page 1252 the object converts them to and from
// UTF-8 itself (code_page.h).
#include "storage/core/sql_dialect.h"
#include "storage/core/sql_statement.h"

#include <sql.h>
#include <sqlext.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CNamedLogFile;

constexpr int MAX_COLUMNS = 100;
constexpr int MAX_COLUMN_NAME = 30;
constexpr int MAX_COLUMN_VALUE = 256;
constexpr int BLOB_PIECE_SIZE = 10000;
constexpr int FIXED_BLOB_SIZE = 200;

class CQuery
{
public:
    // What a statement does when the link to the server is lost.
    enum class LinkWait
    {
        UntilBack,  // reconnects until the server answers (the queue threads)
        OneAttempt, // one reconnect, then it fails; none within kReconnectPauseMs of a failed one
    };
    static constexpr int kReconnectPauseMs = 5000;

    CQuery();
    virtual ~CQuery();
    CQuery(const CQuery&) = delete;
    CQuery& operator=(const CQuery&) = delete;

    // Process-wide: the server every object connects to, the SQL log, the statement echo.
    static void SetServerSettings(const SqlServerSettings& settings);
    static const SqlServerSettings& ServerSettings();
    static void SetSqlLog(CNamedLogFile* log);
    static void SetDisplayAllQueries(bool display);
    // At shutdown: statements waiting for a lost link give up.
    static void SetStopRequested(bool stop);
    // A statement of this thread gave up for the stop since the last clear: what it was to store is not stored.
    static bool GaveUpForStop();
    static void ClearGaveUpForStop();

    // 1 when connected with a statement handle, else 0 after logging the diagnosis.
    int Connect(const char* database, const char* user, const char* password);
    void SetLinkWait(LinkWait wait) { linkWait_ = wait; }
    // A statement of this object waits for its lost link to come back (any thread may ask).
    bool WaitingForLink() const { return waitingForLink_.load(); }
    void Disconnect();
    bool IsConnected() const { return stmt_ != SQL_NULL_HSTMT; }

    // 1 on success (a result set is bound, its first row not fetched yet), 0 on failure.
    template <class... Args>
    int ExecQuery(const char* format, const Args&... args)
    {
        std::array<SqlArg, sizeof...(Args)> list{MakeSqlArg(args)...};
        return ExecArgs(format, list);
    }
    // The same on a statement prepared once for this connection, its numbers bound as well: for
    // statements run again and again with other values (the character save).
    template <class... Args>
    int ExecPrepared(const char* format, const Args&... args)
    {
        std::array<SqlArg, sizeof...(Args)> list{MakeSqlArg(args)...};
        return ExecArgs(format, list, true);
    }
    int ExecArgs(const char* format, std::span<const SqlArg> args, bool prepared = false);
    // What ExecArgs does first, for a statement built ahead on any thread: formatted, with the values of its
    // format's own '?' marks (as BindText and BindBinary give them), converted for the server.
    static SqlStatement BuildStatement(const char* format, std::span<const SqlArg> args, std::vector<SqlParam> marks,
                                       bool prepared = false);
    // ExecArgs of a statement BuildStatement built with the same format and `prepared`.
    int ExecBuilt(SqlStatement statement, const char* format, bool prepared = false);

    // Values for the '?' marks written in the next statement's format, numbered from 1 in order.
    void BindText(int number, std::string_view text);
    void BindBinary(int number, const void* bytes, size_t length);
    // A binary output parameter of a procedure for the next ExecOutput: after the statement ran, its
    // value is in the buffer (at most length bytes; a shorter or NULL value leaves the rest as it was).
    // PostgreSQL has no output parameters: the function takes the mark as an INOUT argument (NULL going
    // in) and returns the values as its result row, the k-th output in the k-th column.
    void BindBinaryOutput(int number, uint8_t* buffer, size_t length);

    // The rows the last statement of ExecQuery changed (-1 when the driver cannot tell).
    int64_t RowCount() const { return rowCount_; }

    // SQLFetch on the statement: SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, or SQL_NO_DATA (100) at the end.
    SQLRETURN Fetch();
    // Closes the cursor and unbinds the columns.
    void Close();

    // Index (0-based) of a column of the current result: exact name first, then without regard to case.
    int FindCol(const char* name) const;
    // Copies the column's text (at most size - 1 characters and a terminator); empty when the
    // column is missing or NULL. Returns the characters copied.
    int GetStr(const char* name, char* buffer, size_t size) const;
    // The column's text as a decimal number; -1 when the column is missing or NULL.
    int GetInt(const char* name) const;
    int64_t GetInt64(const char* name) const;

    int ColCount() const { return colCount_; }
    const char* ColName(int index) const { return colNames_[static_cast<size_t>(index)].data(); }
    // The bound text of a column, null when NULL.
    const char* ColValue(int index) const;

    // Logs every diagnostic record of the statement (or of the connection); true when they say
    // the link to the server is lost.
    bool Diagnose();

    // Runs a procedure call whose output parameters were bound with BindBinaryOutput and reads them;
    // 1 when it ran, 0 on failure. The statement is closed afterwards.
    template <class... Args>
    int ExecOutput(const char* format, const Args&... args)
    {
        std::array<SqlArg, sizeof...(Args)> list{MakeSqlArg(args)...};
        return ExecOutputArgs(format, list);
    }
    int ExecOutputArgs(const char* format, std::span<const SqlArg> args);

    // Runs the statement and reads the first column of each row as binary, in pieces of 10000
    // bytes, from the start of buffer. Returns the value's length, 0 when NULL, -1 when the
    // statement fails, returns no row, or the value is larger than the buffer.
    template <class... Args>
    int ReadBlob(const char* format, uint8_t* buffer, int bufferSize, const Args&... args)
    {
        std::array<SqlArg, sizeof...(Args)> list{MakeSqlArg(args)...};
        return ReadBlobArgs(format, buffer, bufferSize, list, true);
    }
    // The same once, without log lines and retry; the rows' values are appended. Total length.
    template <class... Args>
    int ReadBlobDirect(const char* format, uint8_t* buffer, int bufferSize, const Args&... args)
    {
        std::array<SqlArg, sizeof...(Args)> list{MakeSqlArg(args)...};
        return ReadBlobArgs(format, buffer, bufferSize, list, false);
    }
    // Runs a statement whose one '?' receives the bytes (prepared once for the connection). 1 on
    // success, 0 on failure.
    template <class... Args>
    int WriteBlob(const char* format, const uint8_t* bytes, int length, const Args&... args)
    {
        std::array<SqlArg, sizeof...(Args)> list{MakeSqlArg(args)...};
        return WriteBlobArgs(format, bytes, length, list, true);
    }
    // The same for exactly 200 bytes, without the statement in the log.
    template <class... Args>
    int WriteFixedBlob(const char* format, const uint8_t* bytes, const Args&... args)
    {
        std::array<SqlArg, sizeof...(Args)> list{MakeSqlArg(args)...};
        return WriteBlobArgs(format, bytes, FIXED_BLOB_SIZE, list, false);
    }

    // Runs body as one transaction: its statements commit together when it returns true and each
    // of them ran, else they are rolled back. A link lost inside the body rolls back, waits for the
    // database like any statement does, and runs the body again from its start. True when committed.
    bool RunInTransaction(const std::function<bool()>& body);
    bool InTransaction() const { return inTransaction_; }

    SQLHSTMT Statement() const { return cur_; }
    int PreparedCount() const { return static_cast<int>(prepared_.size()); }
    const std::string& Database() const { return database_; }

private:
    enum class RunKind
    {
        Exec,     // success, success with information and no data count
        ReadBlob, // a result set is needed
        Write,    // no columns are bound
    };

    enum class OpenResult
    {
        Connected,
        LinkDown, // the server cannot be reached (yet): worth another try
        Refused,  // the server or the settings refuse the connection
    };
    OpenResult Open(bool report);
    OpenResult ConnectFailure(bool report);
    // Reads the diagnostic records: logs them when asked; true when they say the link is lost.
    bool ReadDiagnostics(bool log);
    // Formats, translates, logs and runs with the lost-link retry; true when it ran.
    bool Run(const char* format, std::span<const SqlArg> args, std::vector<SqlParam> explicitParams, RunKind kind,
             bool logStatement, bool prepared = false);
    // Run of a statement BuildStatement built (format: for the line of a refused one).
    bool RunBuilt(SqlStatement st, const char* format, RunKind kind, bool logStatement, bool prepared);
    // Runs on the direct statement handle, or on the statement prepared for the text.
    SQLRETURN ExecuteOnce(const std::string& sql, const std::vector<SqlParam>& params, bool prepared = false);
    // A statement prepared for this connection. Its marks stay bound to values it owns: an execution copies
    // the new values in and binds again only a mark whose type, size or place changed.
    struct BoundMark
    {
        bool bound = false;
        SQLSMALLINT cType = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN columnSize = 0;
        SQLPOINTER buffer = nullptr;
        SQLLEN bufferLength = 0;
        int64_t integer = 0;
        double real = 0;
        std::string bytes;
        std::array<char, 24> digits{}; // an integer as the decimal text the driver sends
        SQLLEN length = 0;
    };
    struct PreparedStatement
    {
        SQLHSTMT handle = SQL_NULL_HSTMT;
        std::vector<BoundMark> marks;
    };
    PreparedStatement* Prepared(const std::string& sql);
    SQLRETURN BindPrepared(PreparedStatement& statement, const std::vector<SqlParam>& params);
    void FreePrepared();
    // With code page 1252: the texts of the statement and of the fetched row converted.
    static bool ConvertsTexts();
    void ConvertFetchedRow();
    bool BindColumns();
    bool IsLinkLost();
    // Reconnects until the server answers; false when it refuses or the program stops.
    bool WaitForLink(const std::string& what, int& attempts, std::chrono::steady_clock::time_point lostSince);
    // OneAttempt: the link is known to be down and the pause after the failed attempt runs.
    bool HoldingOff() const;
    bool SetAutoCommit(bool on);
    // Ends the open transaction; true when it was committed (commit) or rolled back. quiet: a failure is not logged.
    bool EndTransaction(bool commit, bool quiet = false);
    // A session older than the last restart of the server opens again before the next statement.
    void OpenAgainAfterRestart();
    // The server ended the session opened at restart count `session` (a restart): a new session once the server
    // answers, the restart counted; false when it refuses, the program stops, or (one attempt) it is not back.
    bool OpenAfterServerEnded(uint64_t session, const std::string& what);
    void ResetStatement();
    // SQL_CLOSE and SQL_UNBIND on the current handle, unless it is closed since it last ran.
    void CloseCursor();
    int ReadBlobArgs(const char* format, uint8_t* buffer, int bufferSize, std::span<const SqlArg> args, bool retry);
    int WriteBlobArgs(const char* format, const uint8_t* bytes, int length, std::span<const SqlArg> args,
                      bool logStatement);
    // Reads a column (from 1) of the current row; appends at *pos. 1 read, 0 NULL, -1 failed.
    int ReadBinaryColumn(int column, uint8_t* buffer, int bufferSize, int& pos);
    void LogLine(uint32_t colour, const std::string& line, bool screenOnly = false) const;
    // The server's text of a statement run prepared, in the server's encoding: worked out once.
    const std::string& TranslatedOnce(const std::string& sql);
    // With code page 1252: the statement's text, or the texts bound to its marks, converted; the marks' bytes
    // become PostgreSQL's hex text.
    static void ConvertSql(std::string& sql);
    static void ConvertParams(std::vector<SqlParam>& params);

    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
    SQLHSTMT cur_ = SQL_NULL_HSTMT; // the handle of the current statement: stmt_ or a prepared one
    SQLHSTMT closedHandle_ = SQL_NULL_HSTMT; // a handle without cursor or bound columns since it last ran
    std::unordered_map<std::string, PreparedStatement> prepared_;
    // The server's text of each statement run prepared, by our text: a save runs the same few again and again.
    std::unordered_map<std::string, std::string> translated_;
    LinkWait linkWait_ = LinkWait::UntilBack;
    std::atomic<bool> waitingForLink_{false};
    std::chrono::steady_clock::time_point nextAttempt_{};
    bool saidDown_ = false; // OneAttempt: "is down" was logged, and no statement has run since
    std::string database_;
    std::string user_;
    std::string password_;
    bool haveTarget_ = false; // Connect was called: a reconnect knows where to
    int16_t colCount_ = -1;
    int64_t rowCount_ = -1;
    std::array<std::array<char, MAX_COLUMN_NAME>, MAX_COLUMNS> colNames_{};
    // Room for a 255-character text in UTF-8; a value is cut to 255 characters of the code page.
    static constexpr int kColumnBuffer = 4 * MAX_COLUMN_VALUE;
    std::array<std::array<char, kColumnBuffer>, MAX_COLUMNS> colValues_{};
    std::array<SQLLEN, MAX_COLUMNS> colLengths_{};
    bool inTransaction_ = false;
    bool transactionLinkLost_ = false; // a statement of the open transaction met a lost link
    bool transactionSessionEnded_ = false; // ... because the server ended the session
    bool sessionEnded_ = false; // the last diagnostics read say that the server ended the session
    uint64_t session_ = 0;      // the restart count when the session opened (database_restarts)
    std::optional<uint64_t> endedSession_; // a session the server ended while it could not be opened again
    std::vector<SqlParam> pendingParams_;
    std::vector<SQLLEN> paramLengths_;

    static SqlServerSettings serverSettings_;
    static bool convertsTexts_; // with code page 1252: worked out once from the settings
    static CNamedLogFile* sqlLog_;
    static std::atomic<bool> displayAllQueries_;
    static std::atomic<bool> stopRequested_;
};

// True when the text holds neither an apostrophe nor a blank.
bool IsSqlSafeText(std::string_view text);
