#include "world/objects/world_texts.h"

#include "world/frame/language_system.h"
#include "world/frame/notice.h"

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
    auto next = values.begin();
    for (size_t i = 0; i < text.size(); ++i)
    {
        const bool field = text[i] == '%' && i + 1 < text.size();
        if (field && text[i + 1] == '%')
        {
            out += '%';
            ++i;
            continue;
        }
        if (field && (text[i + 1] == 's' || text[i + 1] == 'd') && next != values.end())
        {
            out += *next++;
            ++i;
            continue;
        }
        out += text[i];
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
