#pragma once
// Paths as the game code writes them ("..\\Data\\Maps\\X.att") turned into Linux paths.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace platform
{
// Backslashes become slashes, repeated separators one; every part that does not exist as
// written is looked up without regard to case in its folder. A part found nowhere stays as written.
std::string NativePath(std::string_view path);

// While one is set on a thread, every path that thread converts is shown to it first (slashed, before the
// look-up), so that it may put the file in place; paths converted inside it are not shown again. Null ends it.
using PathHook = std::function<void(const std::string& slashed)>;
void SetThreadPathHook(const PathHook* hook);

bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);
// Creates one folder level; true when it exists afterwards.
bool CreateDirectory(std::string_view path);
// Size in bytes, 0 when the file cannot be read.
uint64_t FileSize(std::string_view path);
// fopen on the native path.
std::FILE* OpenFile(std::string_view path, const char* mode);
// Whole file as bytes; false when it cannot be read.
bool ReadFile(std::string_view path, std::string& out);
}
