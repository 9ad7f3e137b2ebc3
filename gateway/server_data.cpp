#include "gateway/server_data.h"

#include "common/log.h"
#include "common/packet_cursor.h"
#include "platform/path.h"
#include "platform/ticks.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <set>

CServerData gServerData;

namespace
{
void CopyText(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    std::strncpy(field, text, size - 1);
}

// Refused datagrams could flood the log: one line a second, with the count held back.
class DropLog
{
public:
    void Line(const char* format, const char* sender, int value)
    {
        std::lock_guard lock(mutex_);
        uint32_t now = GetTickCount();
        if (logged_ && now - last_ < 1000)
        {
            ++suppressed_;
            return;
        }
        logged_ = true;
        last_ = now;
        std::string message = platform::StringPrintf(format, sender, value);
        if (suppressed_ > 0)
            message += platform::StringPrintf(" (%d more dropped)", suppressed_);
        suppressed_ = 0;
        gLog.LogAddColor(LOG_RED, "%s", message.c_str());
    }

private:
    std::mutex mutex_;
    bool logged_ = false;
    uint32_t last_ = 0;
    int suppressed_ = 0;
};

DropLog gDropLog;

// Codes no server of the list has: each is logged at its first datagram only (a world server left out of
// the list sends one every second).
class UnknownCodes
{
public:
    bool First(int code)
    {
        std::lock_guard lock(mutex_);
        return seen_.insert(code).second;
    }

private:
    std::mutex mutex_;
    std::set<int> seen_;
};

UnknownCodes gUnknownCodes;
}

CServerData::CServerData() = default;
CServerData::~CServerData() = default;

bool CServerData::Load(const char* path)
{
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("%s load fail (%s)", path, result.description());
        return false;
    }
    std::lock_guard lock(lock_);
    int index = 0;
    for (pugi::xml_node server = doc.child("ServerList").child("Server"); server && index < MAX_SERVER_LIST;
         server = server.next_sibling("Server"), ++index)
    {
        TvServerEntry& e = entries_[index];
        e.UserCount = 0;
        e.MaxUserCount = 0;
        e.LoadPercent = 0;
        e.StatusTime = 0;
        e.Code = static_cast<uint16_t>(server.attribute("Code").as_int());
        CopyText(e.Name, sizeof e.Name, server.attribute("Name").as_string());
        CopyText(e.IP, sizeof e.IP, server.attribute("IP").as_string());
        e.Port = static_cast<uint16_t>(server.attribute("Port").as_int());
        e.Visible = server.attribute("Visible").as_int() != 0 ? 1 : 0;
        e.Listed = 1;
        gLog.LogAddColor(RGB(0, 128, 0),
                         "[Server Data] Loaded Server(s) info CODE: (%d), NAME: (%s), IP: (%s), PORT: (%d), "
                         "VISIBLE: (%d), INDEX: (%d)",
                         e.Code, e.Name, e.IP, e.Port, e.Visible, index);
    }
    return true;
}

void CServerData::CheckSilentServers()
{
    uint32_t now = GetTickCount();
    std::lock_guard lock(lock_);
    for (TvServerEntry& e : entries_)
    {
        if (e.StatusTime == 0 || now - e.StatusTime < SERVER_SILENCE_MS)
            continue;
        e.StatusTime = 0;
        e.UserCount = 0;
        e.MaxUserCount = 0;
        e.LoadPercent = 0;
    }
}

TvStatusResult CServerData::ApplyStatus(const ServerStatusPacket& status, const char* sender)
{
    // The code travels signed: 32768 and above never match an entry.
    int code = static_cast<int16_t>(status.ServerCode);
    std::lock_guard lock(lock_);
    bool known = false;
    bool allowed = false;
    for (const TvServerEntry& e : entries_)
    {
        if (!e.Listed || e.Code != code)
            continue;
        known = true;
        if (std::strcmp(e.IP, sender) == 0)
            allowed = true;
    }
    if (!known)
        return TvStatusResult::UnknownCode;
    if (!allowed)
        return TvStatusResult::SenderRefused;
    // 0 means "no datagram", so a datagram at tick 0 is stamped 1.
    uint32_t now = std::max<uint32_t>(GetTickCount(), 1);
    for (TvServerEntry& e : entries_)
    {
        if (!e.Listed || e.Code != code)
            continue;
        e.MaxUserCount = status.MaxUserCount;
        e.LoadPercent = status.LoadPercent;
        e.Flags = status.Flags;
        e.UserCount = status.UserCount;
        e.StatusTime = now;
    }
    return TvStatusResult::Applied;
}

CServerData::Table CServerData::Snapshot() const
{
    std::lock_guard lock(lock_);
    return entries_;
}

bool CServerData::FindByCode(uint16_t code, TvServerEntry& out) const
{
    std::lock_guard lock(lock_);
    for (const TvServerEntry& e : entries_)
    {
        if (e.Listed && e.Code == code)
        {
            out = e;
            return true;
        }
    }
    return false;
}

int CServerData::CountAlive() const
{
    std::lock_guard lock(lock_);
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(),
                      [](const TvServerEntry& e) { return e.Listed && e.StatusTime != 0; }));
}

void TvServerStatusUpdate(const uint8_t* frame, int size, const char* sender)
{
    const ServerStatusPacket* status =
        size > 0 ? FrameAs<ServerStatusPacket>(frame, static_cast<size_t>(size)) : nullptr;
    if (status == nullptr || frame[0] != 0xC1)
    {
        gDropLog.Line("[ServerStatus] Malformed status datagram from [%s] dropped (size %d)", sender, size);
        return;
    }
    const int code = static_cast<int16_t>(status->ServerCode);
    switch (gServerData.ApplyStatus(*status, sender))
    {
    case TvStatusResult::SenderRefused:
        gDropLog.Line("[ServerStatus] Status datagram from [%s] for server code (%d) refused: not the listed address",
                      sender, code);
        break;
    case TvStatusResult::UnknownCode:
        if (gUnknownCodes.First(code))
            gLog.LogAddColor(LOG_ORANGE,
                             "[ServerStatus] Status datagram from [%s] for server code (%d) ignored: no server of "
                             "the list has that code (logged once)",
                             sender, code);
        break;
    case TvStatusResult::Applied:
        break;
    }
}
