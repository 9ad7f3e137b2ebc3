#pragma once
// Turns a printf-style statement and its typed arguments into SQL text with '?' marks and the
// values bound to them. A quoted literal that takes a text argument ('%s') becomes one bound
// text parameter, so no outside text ever becomes part of the statement; numbers are formatted
// here; an unquoted %s may only carry a plain name (a column name from the settings).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class SqlArg
{
public:
    enum class Kind
    {
        Signed,
        Unsigned,
        Real,
        Text,
    };

    static SqlArg Signed(int64_t v) { return SqlArg(Kind::Signed, v, 0, 0, {}); }
    static SqlArg Unsigned(uint64_t v) { return SqlArg(Kind::Unsigned, 0, v, 0, {}); }
    static SqlArg Real(double v) { return SqlArg(Kind::Real, 0, 0, v, {}); }
    static SqlArg Text(std::string_view v) { return SqlArg(Kind::Text, 0, 0, 0, std::string(v)); }

    Kind kind() const { return kind_; }
    int64_t AsSigned() const { return kind_ == Kind::Unsigned ? static_cast<int64_t>(u_) : i_; }
    uint64_t AsUnsigned() const { return kind_ == Kind::Signed ? static_cast<uint64_t>(i_) : u_; }
    double AsReal() const
    {
        return kind_ == Kind::Real ? d_ : kind_ == Kind::Signed ? static_cast<double>(i_) : static_cast<double>(u_);
    }
    const std::string& AsText() const { return text_; }

private:
    SqlArg(Kind kind, int64_t i, uint64_t u, double d, std::string text)
        : kind_(kind), i_(i), u_(u), d_(d), text_(std::move(text))
    {
    }
    Kind kind_;
    int64_t i_;
    uint64_t u_;
    double d_;
    std::string text_;
};

// Any argument a statement may take: integers, enums, floating point, texts. A char array is
// read up to its first zero or its end, so fixed name fields without a terminator are safe.
template <class T>
SqlArg MakeSqlArg(const T& value)
{
    if constexpr (std::is_array_v<T>)
    {
        static_assert(std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>, "only char arrays are texts");
        return SqlArg::Text(std::string_view(value, strnlen(value, std::extent_v<T>)));
    }
    else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
        return SqlArg::Text(value ? std::string_view(value) : std::string_view("(null)"));
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>)
        return SqlArg::Text(value);
    else if constexpr (std::is_enum_v<T>)
        return SqlArg::Signed(static_cast<int64_t>(value));
    else if constexpr (std::is_floating_point_v<T>)
        return SqlArg::Real(static_cast<double>(value));
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
        return SqlArg::Signed(static_cast<int64_t>(value));
    else if constexpr (std::is_integral_v<T>)
        return SqlArg::Unsigned(static_cast<uint64_t>(value));
    else
        static_assert(sizeof(T) == 0, "unsupported statement argument");
}

// A value bound to one '?' of the statement: a text, bytes, or a number with its type.
struct SqlParam
{
    enum class Number : uint8_t
    {
        None,
        Integer, // 32 bits
        BigInt,
        Real,
    };

    bool binary = false;
    std::string bytes;
    Number number = Number::None;
    int64_t integer = 0;
    double real = 0;
    // A binary output parameter of a procedure: its value lands here (at most outLength bytes).
    uint8_t* outBuffer = nullptr;
    size_t outLength = 0;
};

struct SqlStatement
{
    bool ok = false;
    std::string sql;                  // with '?' marks
    std::string display;              // the statement as written, values in place: for the SQL log
    std::vector<SqlParam> params;     // in the order of the marks
    std::string error;                // why the statement was refused
};

// explicitParams fill the '?' marks written in the format itself, in order, and are moved into the
// statement (a save's blobs are kilobytes). bindNumbers: the numbers outside quoted texts are bound
// too (so that one prepared statement serves every value).
SqlStatement FormatSqlStatement(const char* format, std::span<const SqlArg> args,
                                std::span<SqlParam> explicitParams = {}, bool bindNumbers = false);

// True when the text is a plain name that may stand unquoted in a statement.
bool IsSqlPlainName(std::string_view text);
