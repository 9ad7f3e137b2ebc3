#include "world/skills/skill_texts.h"

#include <cctype>
#include <cstring>

namespace
{
bool IsFieldKind(char c)
{
    return c != '\0' && std::strchr("diuxXcs", c) != nullptr;
}

// The end of the field that starts at the percent sign at `at` (one past its kind), or `at` when it is none.
size_t FieldEnd(std::string_view text, size_t at)
{
    size_t i = at + 1;
    while (i < text.size() && std::strchr("-+ 0#", text[i]) != nullptr)
        ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0)
        ++i;
    if (i < text.size() && text[i] == '.')
    {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0)
            ++i;
    }
    while (i < text.size() && std::strchr("hlLqjzt", text[i]) != nullptr)
        ++i;
    return i < text.size() && IsFieldKind(text[i]) ? i + 1 : at;
}
} // namespace

std::string FillTextFields(std::string_view text, std::initializer_list<std::string_view> values)
{
    std::string out;
    const std::string_view* next = values.begin();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%')
        {
            out += '%';
            ++i;
            continue;
        }
        const size_t end = FieldEnd(text, i);
        if (end == i || next == values.end())
        {
            out += text[i];
            continue;
        }
        out += *next++;
        i = end - 1;
    }
    return out;
}
