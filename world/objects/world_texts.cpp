#include "world/objects/world_texts.h"

#include "world/base/language_system.h"
#include "world/wire/client/notice.h"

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

std::string FillFirstTextField(std::string_view text, char field, std::string_view value)
{
    std::string out;
    bool filled = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 1 < text.size())
        {
            if (text[i + 1] == '%')
            {
                out += '%';
                ++i;
                continue;
            }
            if (text[i + 1] == field && !filled)
            {
                out += value;
                filled = true;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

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

std::string FormatTextWithNumber(std::string_view text, int value)
{
    return FillFirstTextField(text, 'd', std::to_string(value));
}

void WorldNoticeText(int index, int number)
{
    const char* text = gLanguage.GetText(number);
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", text != nullptr ? text : "");
}

void WorldNoticeTextNumber(int index, int number, int value)
{
    const char* text = gLanguage.GetText(number);
    const std::string notice = FormatTextWithNumber(text != nullptr ? text : "", value);
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", notice.c_str());
}

std::string FillTextNames(int number, std::initializer_list<const char*> names)
{
    const char* text = gLanguage.GetText(number);
    std::string out = text != nullptr ? text : "";
    for (const char* name : names)
        out = FillFirstTextField(out, 's', name != nullptr ? name : "");
    return out;
}

void WorldNoticeTextNames(int index, int number, std::initializer_list<const char*> names)
{
    const std::string notice = FillTextNames(number, names);
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", notice.c_str());
}
