// The helpers the obelisk war and the Acheron guardian share.
#include "world/events/siege/arca_battle_util.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/crt_random.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/objects/map.h"
#include "world/data/user_data.h"
#include "world/wire/service_link_sockets.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <utility>

namespace arca
{

bool IsPlayingUserNotClosing(int index)
{
    return IsPlayingUser(index) && gObjIsUserNotClosing(index);
}

GUILD_DATA* GuildOf(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->lpGuild : nullptr;
}

int ServerGroup()
{
    return g_MapServerManager.GetMapSvrGroup();
}

namespace
{
StorageObserver gStorageObserver;
}

void SetStorageObserverForTest(StorageObserver observer)
{
    gStorageObserver = std::move(observer);
}

void SendToStorage(const void* frame, int size)
{
    if (gStorageObserver)
        return gStorageObserver(static_cast<const uint8_t*>(frame), size);
    wsKestrinLink.SendPacket(frame, size);
}

void GroupText(int number, int value)
{
    GDReqMapSvrMsgMultiCast(ServerGroup(), FormatLanguageText(number, value).c_str());
}

void GroupTextWithName(int number, const char* name)
{
    GDReqMapSvrMsgMultiCast(ServerGroup(), FormatLanguageText(number, name).c_str());
}

void GroupTextPlain(int number)
{
    GDReqMapSvrMsgMultiCast(ServerGroup(), gLanguage.GetText(number));
}

void SendToPlayingUsers(const void* frame, int size, bool notClosing)
{
    ForEachPlayingUser([&](OBJECT_DATA& o) { ClientPacketSend(o.m_Index, frame, size); }, notClosing);
}

int WinnerBuff(int attribute)
{
    return attribute >= 1 && attribute <= 5 ? 178 + attribute : 0;
}

void PutGuildName(char (&to)[9], const char* from)
{
    std::memset(to, 0, sizeof to);
    if (from != nullptr)
        std::memcpy(to, from, strnlen(from, 8));
}

bool SameGuildName(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strncmp(a, b, 8) == 0;
}

bool InSafeZone(const OBJECT_DATA& o)
{
    return IsValidMapNumber(o.MapNumber) && (MapC[o.MapNumber].GetCellAttribute(o.X, o.Y) & MAP_ATTR_SAFE) != 0;
}
} // namespace arca

namespace arca
{
void ReadActiveDays(const pugi::xml_node& node, std::array<int32_t, 7>& days)
{
    days.fill(0);
    size_t day = 0;
    for (const pugi::xml_attribute a : node.attributes())
        if (day < days.size())
            days[day++] = a.as_int();
}

int ActiveToday(const std::array<int32_t, 7>& days)
{
    const int day = platform::LocalNow().tm_wday;
    return day >= 0 && day < 7 ? days[static_cast<size_t>(day)] : 0;
}

StartFound NextStart(const std::vector<ArcaOpenTime>& times, int64_t& remaining, const ArcaOpenTime*& next)
{
    const std::tm now = platform::LocalNow();
    const int nowMinutes = now.tm_hour * 60 + now.tm_min;
    next = nullptr;
    bool anyUsable = false;
    for (const ArcaOpenTime& t : times)
    {
        const int at = t.Hour * 60 + t.Minute;
        anyUsable = anyUsable || at < 24 * 60 + 60;
        if (at > nowMinutes && (next == nullptr || at < next->Hour * 60 + next->Minute))
            next = &t;
    }
    if (!anyUsable)
        return StartFound::None;
    if (next == nullptr)
    {
        remaining = -100;
        return StartFound::PassedToday;
    }
    remaining =
        ((static_cast<int64_t>(next->Hour - now.tm_hour) * 60 + next->Minute - now.tm_min) * 60 - now.tm_sec) * 1000;
    return StartFound::Armed;
}

bool SecondPassed(int64_t& remaining, uint64_t& lastTick)
{
    const uint64_t now = GetTickCount64();
    const uint64_t elapsed = now - lastTick;
    if (elapsed < 1000)
        return false;
    remaining -= static_cast<int64_t>(elapsed);
    lastTick = now;
    return true;
}

std::array<int32_t, 5> ShuffledAttributes()
{
    std::array<int32_t, 5> out{};
    bool seen[6] = {};
    for (size_t k = 0; k < out.size();)
    {
        const int value = platform::rand() % 5 + 1;
        if (seen[value])
            continue;
        seen[value] = true;
        out[k++] = value;
    }
    return out;
}

ArcaBox ReadBox(const pugi::xml_node& row)
{
    return {row.attribute("StartX").as_int(), row.attribute("StartY").as_int(), row.attribute("EndX").as_int(),
            row.attribute("EndY").as_int()};
}
} // namespace arca
