#include "world/app/reload_layout.h"

#include "common/log.h"
#include "platform/path.h"

#include <strings.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The folder of data/ that every world server's own folder is laid out from first.
constexpr const char* kWorldServerBase = "Valdor";

struct Layout
{
    fs::path run;
    std::string folder; // the working folder's name under run
    fs::path data;
    fs::path local;
};

std::optional<Layout> gLayout;
std::set<std::string> gLookedAt; // the paths this reload has looked at
platform::PathHook gHook;

bool Same(const std::string& a, const char* b)
{
    return ::strcasecmp(a.c_str(), b) == 0;
}

bool IsDataFolder(const std::string& name)
{
    return Same(name, "Data") || ::strncasecmp(name.c_str(), "Data-", 5) == 0;
}

// The files run.sh writes into after it laid them out: the world server's settings (its keys from worlds.ini, the
// ports, the link key) and the server tables (from worlds.ini).
bool WrittenAtStart(const Layout& l, const fs::path& relative)
{
    std::vector<std::string> parts;
    for (const fs::path& part : relative)
        parts.push_back(part.string());
    if (parts.size() != 2)
        return false;
    if (parts[0] == l.folder)
        return Same(parts[1], "Valdor.ini");
    return IsDataFolder(parts[0]) && (Same(parts[1], "MapServerInfo.xml") || Same(parts[1], "MapServerInfo.ini"));
}

// The folders the lay-out takes a file of that first folder from, the one that wins first.
std::vector<fs::path> SourceFolders(const Layout& l, const std::string& first)
{
    std::vector<fs::path> folders;
    if (first != l.folder && !IsDataFolder(first))
        return folders;
    if (!l.local.empty())
        folders.push_back(l.local / first);
    folders.push_back(l.data / first);
    if (first == l.folder)
        folders.push_back(l.data / kWorldServerBase);
    return folders;
}

bool RegularFile(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The source over the laid-out copy, by a rename so that no reader sees half a file; the copy keeps its rights.
bool PutInPlace(const fs::path& source, const fs::path& laidOut, std::error_code& ec)
{
    const bool existed = RegularFile(laidOut);
    fs::create_directories(laidOut.parent_path(), ec);
    if (ec)
        return false;
    const fs::path temporary = laidOut.string() + ".reload";
    fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec);
    if (!ec && existed)
        fs::permissions(temporary, fs::status(laidOut).permissions(), ec);
    if (!ec)
        fs::rename(temporary, laidOut, ec);
    if (ec)
    {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

void LayOutAnew(const std::string& slashed)
{
    const Layout& l = *gLayout;
    std::error_code ec;
    const fs::path asked = fs::absolute(slashed, ec).lexically_normal();
    if (ec)
        return;
    const fs::path relative = asked.lexically_relative(l.run);
    if (relative.empty() || *relative.begin() == ".." || *relative.begin() == ".")
        return;
    const std::string first = relative.begin()->string();
    const std::vector<fs::path> folders = SourceFolders(l, first);
    // Each path is looked at once a reload: its sources do not change meanwhile.
    if (folders.empty() || !gLookedAt.insert(asked.string()).second)
        return;
    const fs::path rest = relative.lexically_relative(first);
    if (WrittenAtStart(l, relative))
    {
        if (RegularFile(platform::NativePath(asked.string())))
            gLog.LogAdd("[Reload] %s read as run.sh wrote it at its start (a restart takes an edit of data/ or local/)",
                        asked.c_str());
        return;
    }
    for (const fs::path& folder : folders)
    {
        const fs::path source = platform::NativePath((folder / rest).string());
        if (!RegularFile(source))
            continue;
        // A file not laid out yet takes the source's own spelling, as the copy of run.sh gives it.
        fs::path laidOut = platform::NativePath(asked.string());
        if (!RegularFile(laidOut))
            laidOut = l.run / first / source.lexically_relative(folder);
        std::string now;
        std::string wanted;
        if (platform::ReadFile(laidOut.string(), now) && platform::ReadFile(source.string(), wanted) && now == wanted)
            gLog.LogAdd("[Reload] %s read as laid out from %s", laidOut.c_str(), source.c_str());
        else if (PutInPlace(source, laidOut, ec))
            gLog.LogAdd("[Reload] %s laid out anew from %s", laidOut.c_str(), source.c_str());
        else
            gLog.LogAddColor(LOG_RED, "[Reload] %s could not be laid out anew from %s (%s): read as it stands",
                             laidOut.c_str(), source.c_str(), ec.message().c_str());
        return;
    }
}
} // namespace

std::optional<RunLayout> RunLayoutOfThisServer()
{
    const char* data = std::getenv("VALDOR_DATA");
    if (data == nullptr || *data == '\0')
        return std::nullopt;
    std::error_code ec;
    const fs::path work = fs::current_path(ec);
    if (ec)
        return std::nullopt;
    const char* local = std::getenv("VALDOR_LOCAL");
    return RunLayout{work.string(), data, local != nullptr ? local : ""};
}

void BeginReloadLayout(const std::optional<RunLayout>& layout)
{
    EndReloadLayout();
    if (!layout)
        return;
    std::error_code ec;
    fs::path work = fs::absolute(layout->workFolder, ec).lexically_normal();
    if (!ec && work.filename().empty())
        work = work.parent_path();
    if (ec || work.filename().empty() || !work.has_parent_path())
        return;
    const fs::path data = fs::absolute(layout->data, ec).lexically_normal();
    const fs::path local = layout->local.empty() ? fs::path() : fs::absolute(layout->local, ec).lexically_normal();
    if (ec)
        return;
    gLayout = Layout{work.parent_path(), work.filename().string(), data, local};
    gHook = LayOutAnew;
    platform::SetThreadPathHook(&gHook);
}

void EndReloadLayout()
{
    platform::SetThreadPathHook(nullptr);
    gLayout.reset();
    gLookedAt.clear();
}
