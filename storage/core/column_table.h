#pragma once
// A stored record as a table of columns: each column is named once, with the field its load fills and
// the field its save binds, so that the statements and the copies are all made from the one table.
// The copies are those the handlers wrote out by hand: a number is read with GetInt (GetInt64 for 64 bits)
// and cut to its field, and goes into a statement as the field's value promoted as `+field` promotes it.
#include "storage/core/query.h"
#include "storage/core/sql_statement.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

template <class M>
struct ColumnMemberOf;
template <class C, class T>
struct ColumnMemberOf<T C::*>
{
    using Record = C;
    using Field = T;
};

// Fills the field from the column of the current row; Cut: the width the value is cut to on its way.
template <auto Field, class Cut = typename ColumnMemberOf<decltype(Field)>::Field>
void ReadColumnNumber(const CQuery& q, const char* column, typename ColumnMemberOf<decltype(Field)>::Record& out)
{
    using T = typename ColumnMemberOf<decltype(Field)>::Field;
    if constexpr (sizeof(Cut) == 8)
        out.*Field = static_cast<T>(q.GetInt64(column));
    else
        out.*Field = static_cast<T>(static_cast<Cut>(q.GetInt(column)));
}

// A fixed text field: at most its size less one character and a terminator.
template <auto Field>
void ReadColumnText(const CQuery& q, const char* column, typename ColumnMemberOf<decltype(Field)>::Record& out)
{
    q.GetStr(column, out.*Field, sizeof(out.*Field));
}

template <auto Field>
SqlArg BindColumnNumber(const typename ColumnMemberOf<decltype(Field)>::Record& in)
{
    return MakeSqlArg(+(in.*Field));
}

// A fixed text field, cut at its first zero.
template <auto Field>
SqlArg BindColumnText(const typename ColumnMemberOf<decltype(Field)>::Record& in)
{
    return MakeSqlArg(in.*Field);
}
