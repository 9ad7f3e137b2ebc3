#include "world/base/settings/ini_settings.h"

#include "common/log.h"
#include "platform/format.h"
#include "platform/path.h"

#include <cstdarg>
#include <cstring>
#include <iniparser.h>

namespace
{
// The library reports syntax errors through this; a file that cannot be opened is reported by the reader.
int IniparserError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = platform::VStringPrintf(format, args);
    va_end(args);
    if (text.find("cannot open") != std::string::npos)
        return 0;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    gLog.LogAddColor(LOG_RED, "INI: %s", text.c_str());
    return 0;
}

std::string LookupKey(const char* section, const char* key)
{
    return platform::StringPrintf("%s:%s", section, key);
}

template <class T> T Low(long value)
{
    return static_cast<T>(static_cast<uint64_t>(value));
}
}

IniFile::~IniFile()
{
    if (dict_)
        iniparser_freedict(dict_);
}

bool IniFile::Load(const std::string& path)
{
    static const bool hooked = [] {
        iniparser_set_error_callback(IniparserError);
        return true;
    }();
    (void)hooked;
    if (dict_)
    {
        iniparser_freedict(dict_);
        dict_ = nullptr;
    }
    std::string native = platform::NativePath(path);
    if (!platform::FileExists(native))
        return false;
    dict_ = iniparser_load(native.c_str());
    return dict_ != nullptr;
}

std::string IniFile::GetString(const char* section, const char* key, const char* defaultValue) const
{
    return IniReadString(dict_, section, key, defaultValue);
}

int IniFile::GetInt(const char* section, const char* key, int defaultValue) const
{
    if (!dict_)
        return defaultValue;
    return iniparser_getint(dict_, LookupKey(section, key).c_str(), defaultValue);
}

long IniFile::GetLong(const char* section, const char* key, long defaultValue) const
{
    if (!dict_)
        return defaultValue;
    return iniparser_getlongint(dict_, LookupKey(section, key).c_str(), defaultValue);
}

double IniFile::GetDouble(const char* section, const char* key, double defaultValue) const
{
    if (!dict_)
        return defaultValue;
    return iniparser_getdouble(dict_, LookupKey(section, key).c_str(), defaultValue);
}

bool IniFile::Has(const char* section, const char* key) const
{
    return dict_ && iniparser_find_entry(dict_, LookupKey(section, key).c_str()) != 0;
}

std::string IniReadString(const dictionary* dict, const char* section, const char* key, const char* defaultValue)
{
    if (!dict)
        return defaultValue ? defaultValue : "";
    const char* value = iniparser_getstring(dict, LookupKey(section, key).c_str(), nullptr);
    if (!value)
        return defaultValue ? defaultValue : "";
    return value;
}

void CopyText(std::span<char> field, const std::string& text)
{
    if (field.empty())
        return;
    size_t n = std::min(text.size(), field.size() - 1);
    std::memcpy(field.data(), text.data(), n);
    std::memset(field.data() + n, 0, field.size() - n);
}

namespace
{
template <class T> bool IsZero(const IniTarget& target)
{
    auto* p = std::get_if<T*>(&target);
    return p && **p == 0;
}

void RefuseZeroDivisor(const IniSetting& row, const std::string& fileName)
{
    bool zero = IsZero<int32_t>(row.target) || IsZero<uint32_t>(row.target) || IsZero<int16_t>(row.target) ||
                IsZero<uint16_t>(row.target) || IsZero<uint8_t>(row.target) || IsZero<float>(row.target);
    if (!zero)
        return;
    gLog.LogAddColor(LOG_RED, "[%s] %s:%s is 0 but is a divisor: 1 is used", fileName.c_str(), row.section.c_str(),
                     row.key.c_str());
    std::visit(
        [](auto target) {
            if constexpr (std::is_pointer_v<decltype(target)>)
            {
                using T = std::remove_pointer_t<decltype(target)>;
                if constexpr (std::is_arithmetic_v<T>)
                    *target = T(1);
            }
        },
        row.target);
}

void ReadOne(const IniFile& file, const IniSetting& row)
{
    const char* section = row.section.c_str();
    const char* key = row.key.c_str();
    if (row.conv == IniConv::Text)
    {
        std::string value = file.GetString(section, key, row.text);
        if (auto* s = std::get_if<std::string*>(&row.target))
            **s = value;
        else if (auto* f = std::get_if<std::span<char>>(&row.target))
            CopyText(*f, value);
        return;
    }
    if (row.conv == IniConv::Real)
    {
        if (auto* f = std::get_if<float*>(&row.target))
            **f = static_cast<float>(file.GetDouble(section, key, row.number));
        return;
    }
    long value = file.GetLong(section, key, static_cast<long>(row.number));
    switch (row.conv)
    {
    case IniConv::Flag:
        value = value != 0 ? 1 : 0;
        break;
    case IniConv::Millis:
        value = static_cast<long>(static_cast<int32_t>(value) * 1000LL);
        break;
    default:
        break;
    }
    std::visit(
        [&](auto target) {
            using P = decltype(target);
            if constexpr (std::is_pointer_v<P>)
            {
                using T = std::remove_pointer_t<P>;
                if constexpr (std::is_integral_v<T>)
                    *target = Low<T>(value);
                else if constexpr (std::is_same_v<T, float>)
                    *target = static_cast<float>(static_cast<int32_t>(value));
            }
        },
        row.target);
}
}

void ReadIniSettings(const IniFile& file, const std::vector<IniSetting>& rows, const std::string& fileName)
{
    for (const IniSetting& row : rows)
    {
        ReadOne(file, row);
        if (row.divisor)
            RefuseZeroDivisor(row, fileName);
    }
}

IniSetting IniInt(std::string section, std::string key, int32_t& field, int32_t defaultValue)
{
    return {std::move(section), std::move(key), &field, IniConv::Int, double(defaultValue), ""};
}

IniSetting IniUInt(std::string section, std::string key, uint32_t& field, uint32_t defaultValue)
{
    return {std::move(section), std::move(key), &field, IniConv::Int, double(defaultValue), ""};
}

IniSetting IniWord(std::string section, std::string key, uint16_t& field, int32_t defaultValue)
{
    return {std::move(section), std::move(key), &field, IniConv::Short, double(defaultValue), ""};
}

IniSetting IniShort(std::string section, std::string key, int16_t& field, int32_t defaultValue)
{
    return {std::move(section), std::move(key), &field, IniConv::Short, double(defaultValue), ""};
}

IniSetting IniByte(std::string section, std::string key, uint8_t& field, int32_t defaultValue)
{
    return {std::move(section), std::move(key), &field, IniConv::Byte, double(defaultValue), ""};
}

IniSetting IniFlag(std::string section, std::string key, uint8_t& field, int32_t defaultValue)
{
    return {std::move(section), std::move(key), &field, IniConv::Flag, double(defaultValue), ""};
}

IniSetting IniMillis(std::string section, std::string key, int32_t& field, int32_t defaultSeconds)
{
    return {std::move(section), std::move(key), &field, IniConv::Millis, double(defaultSeconds), ""};
}

IniSetting IniReal(std::string section, std::string key, float& field, double defaultValue)
{
    return {std::move(section), std::move(key), &field, IniConv::Real, defaultValue, ""};
}

IniSetting IniIntAsFloat(std::string section, std::string key, float& field, int32_t defaultValue)
{
    return {std::move(section), std::move(key), &field, IniConv::IntAsFloat, double(defaultValue), ""};
}

IniSetting Divisor(IniSetting row)
{
    row.divisor = true;
    return row;
}

IniSetting IniText(std::string section, std::string key, std::string& field, const char* defaultValue)
{
    return {std::move(section), std::move(key), &field, IniConv::Text, 0, defaultValue};
}

IniSetting IniText(std::string section, std::string key, std::span<char> field, const char* defaultValue)
{
    return {std::move(section), std::move(key), field, IniConv::Text, 0, defaultValue};
}
