#pragma once
// The "section:key" INI reads of the settings readers, and the key tables they are written as.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

struct _dictionary_;
typedef struct _dictionary_ dictionary;

// The parsed file, released when it goes out of scope.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const std::string& path) { Load(path); }
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // False (and nothing parsed) when the file cannot be read.
    bool Load(const std::string& path);
    bool Loaded() const { return dict_ != nullptr; }
    const dictionary* Dict() const { return dict_; }

    std::string GetString(const char* section, const char* key, const char* defaultValue) const;
    // Automatic base: decimal, "0x" hexadecimal, a leading "0" octal.
    int GetInt(const char* section, const char* key, int defaultValue) const;
    long GetLong(const char* section, const char* key, long defaultValue) const;
    double GetDouble(const char* section, const char* key, double defaultValue) const;
    bool Has(const char* section, const char* key) const;

private:
    dictionary* dict_ = nullptr;
};

// The string stored under "section:key", or the default when the key is absent.
std::string IniReadString(const dictionary* dict, const char* section, const char* key, const char* defaultValue);

// How a value read becomes the field.
enum class IniConv : uint8_t
{
    Int,        // 32-bit as read
    Short,      // low 16 bits
    Byte,       // low 8 bits
    Flag,       // 1 when non-zero
    Millis,     // seconds in the file, milliseconds in the field
    Real,       // decimal number into a float
    IntAsFloat, // integer in the file, its value as a float
    Text,       // text, cut to the field
};

using IniTarget =
    std::variant<int32_t*, uint32_t*, int16_t*, uint16_t*, uint8_t*, float*, std::string*, std::span<char>>;

// One key of a settings file: where it goes, its default and its conversion.
struct IniSetting
{
    std::string section;
    std::string key;
    IniTarget target;
    IniConv conv = IniConv::Int;
    double number = 0;     // default of a numeric key
    const char* text = ""; // default of a text key
    bool divisor = false;  // 0 is refused (with a log line naming the key) and 1 used
};

// Reads every row into its field; rows of a missing key take their defaults. fileName names the file in
// the log line of a refused divisor.
void ReadIniSettings(const IniFile& file, const std::vector<IniSetting>& rows, const std::string& fileName);

// Row builders: a table then reads like the file's key list.
IniSetting IniInt(std::string section, std::string key, int32_t& field, int32_t defaultValue);
IniSetting IniUInt(std::string section, std::string key, uint32_t& field, uint32_t defaultValue);
IniSetting IniWord(std::string section, std::string key, uint16_t& field, int32_t defaultValue);
IniSetting IniShort(std::string section, std::string key, int16_t& field, int32_t defaultValue);
IniSetting IniByte(std::string section, std::string key, uint8_t& field, int32_t defaultValue);
IniSetting IniFlag(std::string section, std::string key, uint8_t& field, int32_t defaultValue);
IniSetting IniMillis(std::string section, std::string key, int32_t& field, int32_t defaultSeconds);
IniSetting IniReal(std::string section, std::string key, float& field, double defaultValue);
IniSetting IniIntAsFloat(std::string section, std::string key, float& field, int32_t defaultValue);
// The row as a divisor: a 0 read is refused and 1 used.
IniSetting Divisor(IniSetting row);
IniSetting IniText(std::string section, std::string key, std::string& field, const char* defaultValue);
IniSetting IniText(std::string section, std::string key, std::span<char> field, const char* defaultValue);

// Copies text into a fixed field, cut to the field minus its terminator.
void CopyText(std::span<char> field, const std::string& text);
