#include "platform/ini_file.h"

#include "platform/path.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

namespace
{
struct IniSection
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
};

struct IniDocument
{
    std::vector<IniSection> sections;
    int64_t mtime = 0;
    int64_t size = -1;
};

std::string Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string Unquote(std::string v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool SameNoCase(const std::string& a, const char* b)
{
    return ::strcasecmp(a.c_str(), b) == 0;
}

std::vector<IniSection> Parse(const std::string& text)
{
    std::vector<IniSection> sections;
    std::istringstream in(text);
    std::string line;
    IniSection* current = nullptr;
    while (std::getline(in, line))
    {
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';')
            continue;
        if (t[0] == '[')
        {
            size_t close = t.find(']');
            sections.push_back({Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)), {}});
            current = &sections.back();
            continue;
        }
        if (!current)
            continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos)
            current->entries.emplace_back(t, "");
        else
            current->entries.emplace_back(Trim(t.substr(0, eq)), Unquote(Trim(t.substr(eq + 1))));
    }
    return sections;
}

std::mutex g_cacheMutex;
std::map<std::string, std::shared_ptr<const IniDocument>> g_cache;

// The parsed file, re-read when its time stamp or size changed; null when it cannot be read.
std::shared_ptr<const IniDocument> Load(const char* file)
{
    std::string path = platform::NativePath(file ? file : "");
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return nullptr;
    int64_t mtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    std::lock_guard lock(g_cacheMutex);
    auto it = g_cache.find(path);
    if (it != g_cache.end() && it->second->mtime == mtime && it->second->size == st.st_size)
        return it->second;
    std::string text;
    if (!platform::ReadFile(path, text))
        return nullptr;
    auto doc = std::make_shared<IniDocument>();
    doc->sections = Parse(text);
    doc->mtime = mtime;
    doc->size = st.st_size;
    g_cache[path] = doc;
    return doc;
}

const std::string* Find(const IniDocument& doc, const char* section, const char* key)
{
    for (const auto& s : doc.sections)
    {
        if (!SameNoCase(s.name, section))
            continue;
        for (const auto& [k, v] : s.entries)
            if (SameNoCase(k, key))
                return &v;
        return nullptr; // only the first section of that name counts
    }
    return nullptr;
}
}

namespace platform
{
int ParseLeadingInt(const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    uint32_t value = 0;
    while (*p >= '0' && *p <= '9')
        value = value * 10 + static_cast<uint32_t>(*p++ - '0'); // wraps like the 32-bit original
    return static_cast<int>(negative ? 0u - value : value);
}
}

std::string GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, const char* file)
{
    if (section && key)
        if (auto doc = Load(file))
            if (const std::string* v = Find(*doc, section, key))
                return *v;
    std::string def = defaultValue ? defaultValue : "";
    while (!def.empty() && def.back() == ' ')
        def.pop_back();
    return def;
}

size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* out, size_t size,
                               const char* file)
{
    if (!out || size == 0)
        return 0;
    std::string v = GetPrivateProfileString(section, key, defaultValue, file);
    size_t n = std::min(v.size(), size - 1);
    std::memcpy(out, v.data(), n);
    out[n] = '\0';
    return n;
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file)
{
    std::string v = GetPrivateProfileString(section, key, "", file);
    if (v.empty())
        return defaultValue;
    return platform::ParseLeadingInt(v.c_str());
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file)
{
    if (!section || !file)
        return false;
    std::string path = platform::NativePath(file);
    std::vector<std::string> lines;
    {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
    }
    // Locate the section's header and its end.
    size_t header = lines.size(), end = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::string t = Trim(lines[i]);
        if (t.empty() || t[0] != '[')
            continue;
        if (header == lines.size())
        {
            size_t close = t.find(']');
            if (SameNoCase(Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)), section))
                header = i;
        }
        else
        {
            end = i;
            break;
        }
    }
    if (!key)
    {
        if (header != lines.size())
            lines.erase(lines.begin() + static_cast<long>(header), lines.begin() + static_cast<long>(end));
    }
    else
    {
        if (header == lines.size())
        {
            if (!value)
                return true;
            lines.push_back(std::string("[") + section + "]");
            header = lines.size() - 1;
            end = lines.size();
        }
        size_t found = end;
        for (size_t i = header + 1; i < end; ++i)
        {
            std::string t = Trim(lines[i]);
            if (t.empty() || t[0] == ';')
                continue;
            if (SameNoCase(Trim(t.substr(0, t.find('='))), key))
            {
                found = i;
                break;
            }
        }
        if (!value)
        {
            if (found != end)
                lines.erase(lines.begin() + static_cast<long>(found));
        }
        else if (found != end)
            lines[found] = std::string(key) + "=" + value;
        else
        {
            // After the section's last non-blank line.
            size_t at = end;
            while (at > header + 1 && Trim(lines[at - 1]).empty())
                --at;
            lines.insert(lines.begin() + static_cast<long>(at), std::string(key) + "=" + value);
        }
    }
    // Written beside the file and moved over it whole: a full disk leaves the old file as it was.
    const std::string written = path + ".new";
    {
        std::ofstream out(written, std::ios::trunc);
        for (const auto& l : lines)
            out << l << '\n';
        out.close();
        if (!out)
        {
            std::remove(written.c_str());
            return false;
        }
    }
    if (std::rename(written.c_str(), path.c_str()) != 0)
    {
        std::remove(written.c_str());
        return false;
    }
    {
        std::lock_guard lock(g_cacheMutex);
        g_cache.erase(path);
    }
    return true;
}
