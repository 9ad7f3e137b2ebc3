#pragma once
// Private-profile INI reads and writes with the Windows rules the settings readers rely on:
// section and key names without regard to case, the first occurrence wins, values trimmed and
// unquoted, the default when the file, section or key is missing, integers parsed from their
// leading decimal digits.
#include <cstddef>
#include <string>

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file);
// Copies at most size - 1 characters and a terminator; returns the number copied.
size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* out,
                               size_t size, const char* file);
std::string GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                    const char* file);
// A null key deletes the section, a null value deletes the key; false when the file cannot be written.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);

namespace platform
{
// The leading-number rule of the profile reads: blanks, a sign, decimal digits; 0 when none.
int ParseLeadingInt(const char* text);
}
