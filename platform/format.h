#pragma once
// printf-style formatting into std::string, with the compiler checking the arguments.
#include <cstdarg>
#include <string>

#define PRINTF_FORMAT(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))

namespace platform
{
std::string StringPrintf(const char* format, ...) PRINTF_FORMAT(1, 2);
std::string VStringPrintf(const char* format, va_list args);
}
