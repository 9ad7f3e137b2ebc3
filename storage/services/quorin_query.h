#pragma once
// The two ways the extended service reads a statement: the first column of its first row (the
// result of a procedure), and whether it gave a row at all. The cursor is closed afterwards.
#include "storage/core/query.h"

#include <cstdlib>

struct QuorinProcResult
{
    bool ran = false;  // the statement ran
    bool row = false;  // and gave a row
    int value = -1;    // its first column; -1 when NULL
};

inline bool QuorinFetched(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

template <class... Args>
QuorinProcResult QuorinFirstColumn(CQuery& q, const char* format, const Args&... args)
{
    QuorinProcResult r;
    r.ran = q.ExecQuery(format, args...) == 1;
    if (r.ran && QuorinFetched(q.Fetch()))
    {
        r.row = true;
        const char* v = q.ColValue(0);
        r.value = v ? std::atoi(v) : -1;
    }
    q.Close();
    return r;
}

template <class... Args>
bool QuorinHasRow(CQuery& q, const char* format, const Args&... args)
{
    bool row = q.ExecQuery(format, args...) == 1 && QuorinFetched(q.Fetch());
    q.Close();
    return row;
}
