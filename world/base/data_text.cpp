#include "world/base/data_text.h"

#include <cctype>
#include <vector>

std::string FillDataText(std::string_view text, std::initializer_list<std::string_view> values)
{
    const std::vector<std::string_view> args(values);
    size_t next = 0;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out.push_back(text[i]);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%')
        {
            out.push_back('%');
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && (text[j] == '-' || text[j] == '+' || text[j] == ' ' || text[j] == '0' ||
                                   std::isdigit(static_cast<unsigned char>(text[j])) != 0))
            ++j;
        if (j < text.size() && (text[j] == 's' || text[j] == 'd' || text[j] == 'i' || text[j] == 'u'))
        {
            if (next < args.size())
                out.append(args[next]);
            ++next;
            i = j;
            continue;
        }
        out.push_back('%');
    }
    return out;
}

std::string FillDataText(std::string_view text, int64_t value)
{
    const std::string number = std::to_string(value);
    return FillDataText(text, {number});
}
