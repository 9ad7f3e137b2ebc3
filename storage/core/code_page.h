#pragma once
// The game's texts are bytes of the Windows code page 1252. Five of its bytes (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) name no character, so the database server cannot take them in that code page; the
// storage server therefore speaks UTF-8 to the server and converts itself, mapping those five to
// the control characters of the same number, so that every byte a name can hold comes back as it went.
#include <string>
#include <string_view>

// True for the names the database server knows code page 1252 by (WIN1252, Windows-1252, CP1252; any case).
bool IsCodePage1252(std::string_view encoding);

std::string Cp1252ToUtf8(std::string_view text);
// Characters outside the code page become '?', as do broken sequences.
std::string Utf8ToCp1252(std::string_view text);
