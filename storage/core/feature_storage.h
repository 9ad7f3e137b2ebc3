#pragma once
// What the feature families of the storage service share: fields read by offset from a frame whose
// length the dispatcher has checked, a row fetched, the first column of a procedure's result, and an
// answer record sent on the asking connection.
#include "storage/core/ks_peers.h"
#include "storage/core/query.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

template <class T>
T KsReadAt(const uint8_t* frame, int at)
{
    T v{};
    std::memcpy(&v, frame + at, sizeof v);
    return v;
}

// The fixed request record at the start of a frame at least sizeof(T) long.
template <class T>
T KsRequest(const uint8_t* frame)
{
    T r;
    std::memcpy(&r, frame, sizeof r);
    return r;
}

// A character name or account of a fixed request field: at most 10 characters, cut at its NUL.
template <size_t N>
std::string KsName(const char (&field)[N])
{
    return std::string(field, strnlen(field, N < 10 ? N : 10));
}

// True when the next row came.
inline bool KsFetchRow(CQuery& q)
{
    SQLRETURN r = q.Fetch();
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

// The first result column of one fetched row as a decimal number (NULL reads -1); noRow when the
// statement failed or returned no row, so that an answer never carries a value of another statement.
inline int KsFirstColumn(CQuery& q, bool ran, int noRow)
{
    if (!ran || !KsFetchRow(q))
        return noRow;
    const char* value = q.ColValue(0);
    return value ? static_cast<int>(std::strtoll(value, nullptr, 10)) : -1;
}

// The same for the second column (a procedure that answers two values in one row).
inline int KsSecondColumn(CQuery& q)
{
    const char* value = q.ColValue(1);
    return value ? static_cast<int>(std::strtoll(value, nullptr, 10)) : -1;
}

template <class T>
void KsSendRecord(KsPeers& peers, int slot, const T& record, const char* caller)
{
    peers.Send(slot, reinterpret_cast<const uint8_t*>(&record), static_cast<int>(sizeof record), caller);
}

// The answer of a load whose read failed (common/load_failed_frame.h), with its log line: what (of whom) could
// not be read.
void KsSendLoadFailed(KsPeers& peers, int slot, uint8_t head, int index, const std::string& owner, const char* what,
                      const char* caller);

// One statement per entry (statement(i) returns whether it ran), all in one transaction: each is closed
// after it ran, and fetched once first when fetch is set. True when every one ran and they committed.
bool KsStoreEach(CQuery& q, int count, bool fetch, const std::function<int(int)>& statement);

// A look-up and the write it chooses (exists: the look-up returned a row), each closed after it ran;
// true when both ran. Callers run it inside their transaction.
bool KsLookUpThenWrite(CQuery& q, const std::function<int()>& lookUp, const std::function<int(bool exists)>& write);

// A list frame's entries must lie inside the frame: logs the "error-L2" refusal otherwise.
bool KsListFits(const char* handler, uint8_t headCode, int size, int header, int count, int entrySize, int slot);
