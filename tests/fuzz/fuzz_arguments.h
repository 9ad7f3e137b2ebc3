#pragma once
// The harnesses enter a working folder of their own (the programs read their settings from it), so the
// fuzzer's relative paths are made absolute first: the corpus folders and files, and where findings go
// (the folder the target was started in unless -artifact_prefix says otherwise).
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz
{
inline void AbsoluteArguments(int* argc, char*** argv)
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
    pointers.clear();
    for (std::string& t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(texts.size());
    *argv = pointers.data();
}
} // namespace fuzz
