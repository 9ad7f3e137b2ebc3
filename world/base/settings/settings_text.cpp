#include "world/base/settings/settings_text.h"

#include <cctype>
#include <cstdio>

std::string SubstituteSettingArg(std::string_view text, int64_t value)
{
    std::string out;
    out.reserve(text.size() + 20);
    bool filled = false;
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
        if (filled)
        {
            out += '%';
            continue;
        }
        // "%[-+ 0]*[0-9]*[l|h]*[diu]"
        size_t j = i + 1;
        while (j < text.size() && std::string_view("-+ 0").find(text[j]) != std::string_view::npos)
            ++j;
        size_t widthStart = j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && j - widthStart < 3)
            ++j;
        std::string_view flags = text.substr(i + 1, j - i - 1);
        while (j < text.size() && (text[j] == 'l' || text[j] == 'h'))
            ++j;
        if (j < text.size() && (text[j] == 'd' || text[j] == 'i' || text[j] == 'u'))
        {
            std::string conversion = "%" + std::string(flags) + "lld";
            char buffer[64];
            std::snprintf(buffer, sizeof(buffer), conversion.c_str(), static_cast<long long>(value));
            out += buffer;
            filled = true;
            i = j;
            continue;
        }
        out += '%';
    }
    return out;
}
