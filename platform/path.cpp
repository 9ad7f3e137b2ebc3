#include "platform/path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <utility>

namespace platform
{
namespace
{
bool Exists(const std::string& p)
{
    struct stat st;
    return ::stat(p.empty() ? "." : p.c_str(), &st) == 0;
}

// The entry of folder dir whose name equals name without regard to case, or "".
std::string FindNoCase(const std::string& dir, const std::string& name)
{
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string found;
    while (dirent* e = ::readdir(d))
    {
        if (::strcasecmp(e->d_name, name.c_str()) == 0)
        {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

thread_local const PathHook* tPathHook = nullptr;
}

void SetThreadPathHook(const PathHook* hook)
{
    tPathHook = hook;
}

std::string NativePath(std::string_view path)
{
    std::string slashed;
    slashed.reserve(path.size());
    for (char c : path)
    {
        char s = c == '\\' ? '/' : c;
        if (s == '/' && !slashed.empty() && slashed.back() == '/')
            continue;
        slashed.push_back(s);
    }
    if (tPathHook != nullptr && !slashed.empty())
    {
        const PathHook* hook = std::exchange(tPathHook, nullptr);
        (*hook)(slashed);
        tPathHook = hook;
    }
    if (slashed.empty() || Exists(slashed))
        return slashed;

    // Walk the parts; the first one found nowhere ends the look-up.
    std::string out;
    size_t pos = 0;
    if (slashed[0] == '/')
    {
        out = "/";
        pos = 1;
    }
    bool resolving = true;
    while (pos <= slashed.size())
    {
        size_t next = slashed.find('/', pos);
        if (next == std::string::npos)
            next = slashed.size();
        std::string part = slashed.substr(pos, next - pos);
        if (!part.empty())
        {
            std::string candidate = out + part;
            if (resolving && part != "." && part != ".." && !Exists(candidate))
            {
                std::string dir = out.empty() ? std::string(".") : out;
                std::string match = FindNoCase(dir, part);
                if (!match.empty())
                    candidate = out + match;
                else
                    resolving = false;
            }
            out = candidate;
        }
        if (next < slashed.size())
            out.push_back('/');
        pos = next + 1;
    }
    return out;
}

bool FileExists(std::string_view path)
{
    struct stat st;
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view path)
{
    struct stat st;
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectory(std::string_view path)
{
    std::string p = NativePath(path);
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (::mkdir(p.c_str(), 0755) == 0)
        return true;
    return DirectoryExists(p);
}

uint64_t FileSize(std::string_view path)
{
    struct stat st;
    if (::stat(NativePath(path).c_str(), &st) != 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

std::FILE* OpenFile(std::string_view path, const char* mode)
{
    return std::fopen(NativePath(path).c_str(), mode);
}

bool ReadFile(std::string_view path, std::string& out)
{
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}
