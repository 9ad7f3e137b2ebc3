#include "tests/fuzz/fuzz_support.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#ifndef FUZZ_SOURCE_DIR
#error "FUZZ_SOURCE_DIR names the repository (set by tests/fuzz/CMakeLists.txt)"
#endif

namespace fuzz
{
std::filesystem::path SourceDir()
{
    return FUZZ_SOURCE_DIR;
}

void Fail(const char* who, const std::string& why)
{
    std::fprintf(stderr, "fuzz %s: %s\n", who, why.c_str());
    std::_Exit(2);
}

std::filesystem::path CopyToWorkFolder(const char* prefix, const std::filesystem::path& source)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        Fail(prefix, "no temporary folder");
    const std::filesystem::path folder = pattern;
    std::error_code ec;
    std::filesystem::copy(source, folder, std::filesystem::copy_options::recursive, ec);
    if (ec)
        Fail(prefix, "cannot copy " + source.string() + ": " + ec.message());
    return folder;
}

void RemoveWorkFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void Receive(std::span<const uint8_t> bytes, size_t step, const std::function<size_t(const uint8_t*, size_t)>& take)
{
    if (step == 0)
        step = bytes.size();
    while (!bytes.empty())
    {
        const size_t n = take(bytes.data(), std::min(step, bytes.size()));
        if (n == 0)
            return;
        bytes = bytes.subspan(n);
    }
}

void PrepareArguments(int* argc, char*** argv, std::initializer_list<const char*> defaults)
{
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    const std::filesystem::path here = std::filesystem::current_path();
    bool artifactPrefix = false;
    texts.clear();
    for (int i = 0; i < *argc; ++i)
    {
        std::string a = (*argv)[i];
        for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-merge_control_file="})
        {
            const size_t n = std::strlen(flag);
            if (a.compare(0, n, flag) == 0 && a.size() > n && a[n] != '/')
                a = flag + (here / a.substr(n)).string();
        }
        if (a.rfind("-artifact_prefix=", 0) == 0)
            artifactPrefix = true;
        if (i > 0 && !a.empty() && a[0] != '-' && a[0] != '/')
            a = (here / a).string();
        texts.push_back(a);
    }
    if (!artifactPrefix)
        texts.push_back("-artifact_prefix=" + here.string() + "/");
    for (const std::string flag : defaults)
    {
        const std::string name = flag.substr(0, flag.find('=') + 1);
        bool given = false;
        for (const std::string& t : texts)
            given = given || t.rfind(name, 0) == 0;
        if (!given)
            texts.push_back(flag);
    }
    pointers.clear();
    for (std::string& t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(texts.size());
    *argv = pointers.data();
}
} // namespace fuzz
