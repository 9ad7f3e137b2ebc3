#pragma once
// What every harness of the fuzz targets needs: a clear stop when it cannot set up, a working folder of
// its own with a copy of sample files, and the fuzzer's relative paths made absolute before a harness
// enters that folder (the programs read their settings from the working folder).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

namespace fuzz
{
// Prints "fuzz WHO: WHY" and ends the process (a harness that cannot set up has nothing to run).
[[noreturn]] void Fail(const char* who, const std::string& why);

// The repository the targets were built from (its sample data and scripts).
std::filesystem::path SourceDir();

// A new folder under the system's temporary folder ("PREFIX.XXXXXX") holding a copy of source.
std::filesystem::path CopyToWorkFolder(const char* prefix, const std::filesystem::path& source);
// Removes it again (at the process's end).
void RemoveWorkFolder(const std::filesystem::path& folder);

// Hands the bytes on as a socket delivers them, in receives of at most step bytes (0: all at once):
// take gets each receive's bytes and returns how many it took (the room after the bytes it holds), 0 to
// stop (the connection closed or its buffer is full).
void Receive(std::span<const uint8_t> bytes, size_t step, const std::function<size_t(const uint8_t*, size_t)>& take);

// The corpus folders and files, and where findings go (the folder the target was started in unless
// -artifact_prefix says otherwise), as absolute paths, and the target's own default flags (each unless
// the command line gives that flag); called from LLVMFuzzerInitialize.
void PrepareArguments(int* argc, char*** argv, std::initializer_list<const char*> defaults = {});
} // namespace fuzz
