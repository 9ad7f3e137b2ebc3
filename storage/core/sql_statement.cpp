#include "storage/core/sql_statement.h"

#include "platform/format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
struct Conversion
{
    // Views into the format.
    std::string_view flags;
    std::string_view width;
    std::string_view precision; // with its dot, empty when none
    int bits = 32;              // argument width the length modifier names
    char conversion = 0;
    bool Plain() const { return flags.empty() && width.empty() && precision.empty(); }
};

const char* SkipWhile(const char* p, bool (*keep)(char))
{
    while (*p && keep(*p))
        ++p;
    return p;
}

// Asked for every character of every conversion of every statement: a switch, not a search of a string.
bool IsFlag(char ch)
{
    switch (ch)
    {
    case '-': case '+': case ' ': case '#': case '0':
        return true;
    default:
        return false;
    }
}

bool IsSignedConversion(char c)
{
    return c == 'd' || c == 'i';
}

bool IsUnsignedConversion(char c)
{
    return c == 'u' || c == 'x' || c == 'X' || c == 'o';
}

bool IsRealConversion(char c)
{
    switch (c)
    {
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
        return true;
    default:
        return false;
    }
}

bool IsDigit(char ch)
{
    return std::isdigit(static_cast<unsigned char>(ch)) != 0;
}

// p points after the '%'; on success it points after the conversion character.
bool ParseConversion(const char*& p, Conversion& conv, std::string& error)
{
    const char* start = p;
    p = SkipWhile(p, IsFlag);
    conv.flags = std::string_view(start, static_cast<size_t>(p - start));
    start = p;
    p = SkipWhile(p, IsDigit);
    conv.width = std::string_view(start, static_cast<size_t>(p - start));
    if (*p == '.')
    {
        start = p++;
        p = SkipWhile(p, IsDigit);
        conv.precision = std::string_view(start, static_cast<size_t>(p - start));
    }
    if (*p == '*')
    {
        error = "a '*' width is not supported";
        return false;
    }
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4')
    {
        conv.bits = 64;
        p += 3;
    }
    else if (p[0] == 'I' && p[1] == '3' && p[2] == '2')
        p += 3;
    else if (p[0] == 'h' && p[1] == 'h')
    {
        conv.bits = 8;
        p += 2;
    }
    else if (p[0] == 'h')
    {
        conv.bits = 16;
        ++p;
    }
    else if (p[0] == 'l' && p[1] == 'l')
    {
        conv.bits = 64;
        p += 2;
    }
    else if (p[0] == 'l' || p[0] == 'L')
        ++p; // Windows long is 32 bits; L only matters to floating point
    else if (*p == 'z' || *p == 'j' || *p == 't' || *p == 'I')
    {
        conv.bits = 64;
        ++p;
    }
    if (!*p)
    {
        error = "the format ends inside a conversion";
        return false;
    }
    conv.conversion = *p++;
    return true;
}

bool IsIntegral(const SqlArg& arg)
{
    return arg.kind() == SqlArg::Kind::Signed || arg.kind() == SqlArg::Kind::Unsigned;
}

std::string Pattern(const Conversion& conv, const char* length)
{
    std::string pattern = "%";
    pattern.append(conv.flags).append(conv.width).append(conv.precision).append(length);
    pattern.push_back(conv.conversion);
    return pattern;
}

// A number cut to the width the format names (as the C library of the original platform reads its arguments).
int64_t CutSigned(int64_t v, int bits)
{
    return bits == 8 ? int64_t{static_cast<int8_t>(v)}
           : bits == 16 ? int64_t{static_cast<int16_t>(v)}
           : bits == 32 ? int64_t{static_cast<int32_t>(v)}
                        : v;
}

uint64_t CutUnsigned(uint64_t v, int bits)
{
    return bits == 8 ? uint64_t{static_cast<uint8_t>(v)}
           : bits == 16 ? uint64_t{static_cast<uint16_t>(v)}
           : bits == 32 ? uint64_t{static_cast<uint32_t>(v)}
                        : v;
}

template <class... T>
void AssignChars(std::string& out, T... value)
{
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value...).ptr;
    out.assign(buffer, end);
}

// A number conversion. The plain %d, %u and %f of nearly every statement are written here; the C library
// formats the others (to_chars writes what printf does).
bool FormatNumber(const Conversion& conv, const SqlArg& arg, std::string& out, std::string& error)
{
    char c = conv.conversion;
    if (IsSignedConversion(c))
    {
        if (!IsIntegral(arg))
        {
            error = "a number conversion got a non-integer argument";
            return false;
        }
        int64_t v = CutSigned(arg.AsSigned(), conv.bits);
        if (conv.Plain())
            AssignChars(out, v);
        else
            out = platform::StringPrintf(Pattern(conv, "ll").c_str(), static_cast<long long>(v));
        return true;
    }
    if (IsUnsignedConversion(c))
    {
        if (!IsIntegral(arg))
        {
            error = "a number conversion got a non-integer argument";
            return false;
        }
        uint64_t v = CutUnsigned(arg.AsUnsigned(), conv.bits);
        if (c == 'u' && conv.Plain())
            AssignChars(out, v);
        else
            out = platform::StringPrintf(Pattern(conv, "ll").c_str(), static_cast<unsigned long long>(v));
        return true;
    }
    if (IsRealConversion(c))
    {
        if (arg.kind() == SqlArg::Kind::Text)
        {
            error = "a floating-point conversion got a text argument";
            return false;
        }
        const double v = arg.AsReal();
        // No column takes NaN or an infinity, and the text the C library writes for them is no SQL number.
        if (!std::isfinite(v))
        {
            error = "a floating-point value that is not finite";
            return false;
        }
        char buffer[48];
        std::to_chars_result r{};
        if (c == 'f' && conv.Plain() &&
            (r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6)).ec == std::errc())
            out.assign(buffer, r.ptr);
        else
            out = platform::StringPrintf(Pattern(conv, "").c_str(), v);
        return true;
    }
    error = std::string("unsupported conversion %") + c;
    return false;
}

// The number of a conversion as a bound value of its width.
SqlParam NumberParam(const Conversion& conv, const SqlArg& arg)
{
    SqlParam p;
    if (IsRealConversion(conv.conversion))
    {
        p.number = SqlParam::Number::Real;
        p.real = arg.AsReal();
        return p;
    }
    bool isSigned = IsSignedConversion(conv.conversion);
    int64_t v = isSigned ? CutSigned(arg.AsSigned(), conv.bits)
                         : static_cast<int64_t>(CutUnsigned(arg.AsUnsigned(), conv.bits));
    // An unsigned 32-bit value may not fit a 32-bit column type.
    p.number = conv.bits == 64 || !isSigned ? SqlParam::Number::BigInt : SqlParam::Number::Integer;
    p.integer = v;
    return p;
}

// %s and %c: the text with the width and precision of the conversion.
bool FormatText(const Conversion& conv, const SqlArg& arg, std::string& out, std::string& error)
{
    std::string text;
    if (conv.conversion == 'c')
    {
        if (!IsIntegral(arg))
        {
            error = "%c got a non-integer argument";
            return false;
        }
        text.assign(1, static_cast<char>(arg.AsSigned()));
    }
    else
    {
        if (arg.kind() != SqlArg::Kind::Text)
        {
            error = "%s got a number argument";
            return false;
        }
        text = arg.AsText();
        if (conv.precision.size() > 1)
        {
            size_t limit = 0;
            const char* end = conv.precision.data() + conv.precision.size();
            if (std::from_chars(conv.precision.data() + 1, end, limit).ec == std::errc() && text.size() > limit)
                text.resize(limit);
        }
        else if (conv.precision == ".")
            text.clear();
    }
    size_t width = 0;
    std::from_chars(conv.width.data(), conv.width.data() + conv.width.size(), width);
    if (text.size() < width)
    {
        if (conv.flags.find('-') != std::string_view::npos)
            text.append(width - text.size(), ' ');
        else
            text.insert(0, width - text.size(), ' ');
    }
    out = std::move(text);
    return true;
}

std::string QuoteForDisplay(const std::string& value)
{
    std::string out = "'";
    for (char ch : value)
    {
        if (ch == '\'')
            out.push_back('\'');
        out.push_back(ch);
    }
    out.push_back('\'');
    return out;
}
}

bool IsSqlPlainName(std::string_view text)
{
    if (text.empty())
        return false;
    for (char ch : text)
    {
        unsigned char u = static_cast<unsigned char>(ch);
        if (!std::isalnum(u) && ch != '_' && ch != '.' && ch != '[' && ch != ']')
            return false;
    }
    return true;
}

SqlStatement FormatSqlStatement(const char* format, std::span<const SqlArg> args,
                                std::span<SqlParam> explicitParams, bool bindNumbers)
{
    SqlStatement st;
    if (!format)
    {
        st.error = "no statement";
        return st;
    }
    size_t nextArg = 0;
    size_t nextExplicit = 0;
    bool inLiteral = false;
    bool literalHasText = false;
    std::string literalSql;   // the literal as written, numbers in place
    std::string literalValue; // its content, quotes unescaped, every value in place
    auto fail = [&st](std::string why) {
        st.error = std::move(why);
        st.ok = false;
        st.params.clear();
        return st;
    };

    std::string piece; // one conversion's text, its room kept from one to the next
    std::string error;
    const size_t formatLength = std::strlen(format);
    st.sql.reserve(formatLength + 16);
    st.display.reserve(formatLength + 64);
    st.params.reserve(args.size() + explicitParams.size());
    for (const char* p = format; *p;)
    {
        // A run of plain characters goes over whole.
        if (const size_t run = std::strcspn(p, "'?%"); run > 0)
        {
            if (inLiteral)
            {
                literalSql.append(p, run);
                literalValue.append(p, run);
            }
            else
            {
                st.sql.append(p, run);
                st.display.append(p, run);
            }
            p += run;
            continue;
        }
        char ch = *p;
        if (ch == '\'')
        {
            if (!inLiteral)
            {
                inLiteral = true;
                literalHasText = false;
                literalSql.clear();
                literalValue.clear();
                ++p;
                continue;
            }
            if (p[1] == '\'')
            {
                literalSql += "''";
                literalValue.push_back('\'');
                p += 2;
                continue;
            }
            inLiteral = false;
            ++p;
            if (literalHasText)
            {
                st.sql.push_back('?');
                st.display += QuoteForDisplay(literalValue);
                st.params.push_back(SqlParam{false, std::move(literalValue)});
            }
            else
            {
                st.sql += "'" + literalSql + "'";
                st.display += "'" + literalSql + "'";
            }
            continue;
        }
        if (ch == '?' && !inLiteral)
        {
            if (nextExplicit >= explicitParams.size())
                return fail("a '?' of the statement has no bound value");
            st.params.push_back(std::move(explicitParams[nextExplicit++]));
            st.sql.push_back('?');
            st.display.push_back('?');
            ++p;
            continue;
        }
        if (ch != '%')
        {
            if (inLiteral)
            {
                literalSql.push_back(ch);
                literalValue.push_back(ch);
            }
            else
            {
                st.sql.push_back(ch);
                st.display.push_back(ch);
            }
            ++p;
            continue;
        }
        ++p;
        if (*p == '%')
        {
            ++p;
            if (inLiteral)
            {
                literalSql.push_back('%');
                literalValue.push_back('%');
            }
            else
            {
                st.sql.push_back('%');
                st.display.push_back('%');
            }
            continue;
        }
        Conversion conv;
        if (!ParseConversion(p, conv, error))
            return fail(error);
        if (nextArg >= args.size())
            return fail("the statement has more conversions than arguments");
        const SqlArg& arg = args[nextArg++];
        bool textual = conv.conversion == 's' || conv.conversion == 'c';
        if (textual ? !FormatText(conv, arg, piece, error) : !FormatNumber(conv, arg, piece, error))
            return fail(platform::StringPrintf("argument %zu: %s", nextArg, error.c_str()));
        if (inLiteral)
        {
            literalValue += piece;
            if (textual)
                literalHasText = true;
            else
                literalSql += piece;
            continue;
        }
        if (textual && !IsSqlPlainName(piece))
            return fail(platform::StringPrintf("argument %zu is not a plain name: %s", nextArg, piece.c_str()));
        // A floating-point value is always bound: its printed text would depend on the formatting, the integers
        // are plain digits.
        const bool real = IsRealConversion(conv.conversion);
        if (!textual && (real || (bindNumbers && (IsSignedConversion(conv.conversion) || conv.conversion == 'u'))))
        {
            st.params.push_back(NumberParam(conv, arg));
            st.sql.push_back('?');
        }
        else
            st.sql += piece;
        st.display += piece;
    }
    if (inLiteral)
        return fail("the statement ends inside a quoted text");
    if (nextExplicit != explicitParams.size())
        return fail("more bound values than '?' marks");
    st.ok = true;
    return st;
}
