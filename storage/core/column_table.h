#pragma once
// A stored record as a table of columns: each column is named once, with the field its load fills and
// the field its save binds, so that the statements and the copies are all made from the one table.
// The copies are those the handlers wrote out by hand: a number is read with GetInt (GetInt64 for 64 bits)
// and cut to its field, and goes into a statement as the field's value promoted as `+field` promotes it.
#include "storage/core/query.h"
#include "storage/core/sql_statement.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The records are packed wire layouts, whose wide fields may stand at any address (the second record of a frame
// of two, say): their numbers are copied in and out byte by byte, never loaded or stored as aligned values.
template <auto Field>
auto LoadPackedField(const typename ColumnMemberOf<decltype(Field)>::Record& in)
{
    typename ColumnMemberOf<decltype(Field)>::Field value;
    std::memcpy(&value, &(in.*Field), sizeof value);
    return value;
}

template <auto Field>
void StorePackedField(typename ColumnMemberOf<decltype(Field)>::Record& out,
                      typename ColumnMemberOf<decltype(Field)>::Field value)
{
    std::memcpy(&(out.*Field), &value, sizeof value);
}

// Fills the field from the column of the current row; Cut: the width the value is cut to on its way.
template <auto Field, class Cut = typename ColumnMemberOf<decltype(Field)>::Field>
void ReadColumnNumber(const CQuery& q, const char* column, typename ColumnMemberOf<decltype(Field)>::Record& out)
{
    using T = typename ColumnMemberOf<decltype(Field)>::Field;
    if constexpr (sizeof(Cut) == 8)
        StorePackedField<Field>(out, static_cast<T>(q.GetInt64(column)));
    else
        StorePackedField<Field>(out, static_cast<T>(static_cast<Cut>(q.GetInt(column))));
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
    return MakeSqlArg(+LoadPackedField<Field>(in));
}

// A fixed text field, cut at its first zero.
template <auto Field>
SqlArg BindColumnText(const typename ColumnMemberOf<decltype(Field)>::Record& in)
{
    return MakeSqlArg(in.*Field);
}

// A column of a stored row and where its value stands in a frame: little-endian, 1, 2, 4 or 8 bytes wide.
struct FrameColumn
{
    const char* name;
    int offset;
    int width;
};

// The current row's columns into the frame's bytes from base, each cut to its width (64 bits read as such).
template <size_t N>
void CopyFrameColumns(const CQuery& q, const FrameColumn (&columns)[N], uint8_t* base)
{
    for (const FrameColumn& c : columns)
    {
        const int64_t value = c.width == 8 ? q.GetInt64(c.name) : int64_t{q.GetInt(c.name)};
        std::memcpy(base + c.offset, &value, static_cast<size_t>(c.width)); // the low bytes first
    }
}

// The frame's value of the column as a statement argument: 4 and 8 bytes signed, 1 and 2 unsigned.
inline SqlArg FrameColumnArg(const uint8_t* base, const FrameColumn& c)
{
    const uint8_t* at = base + c.offset;
    switch (c.width)
    {
    case 1:
        return MakeSqlArg(int{at[0]});
    case 2:
    {
        uint16_t v;
        std::memcpy(&v, at, sizeof v);
        return MakeSqlArg(int{v});
    }
    case 8:
    {
        int64_t v;
        std::memcpy(&v, at, sizeof v);
        return MakeSqlArg(v);
    }
    default:
    {
        int32_t v;
        std::memcpy(&v, at, sizeof v);
        return MakeSqlArg(v);
    }
    }
}
