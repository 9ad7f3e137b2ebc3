#pragma once
// What the obelisk war's files share: the users it talks to, the server group, its storage requests and its
// group notices.
#include "world/events/siege/arca_battle.h"
#include "world/data/object_data.h"
#include "world/data/object_predicates.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct GUILD_DATA;
namespace pugi
{
class xml_node;
}

namespace arca
{
// Every object of the user range with Type 1 and Connected 3; notClosing also drops users in a close countdown.
template <class F>
void ForEachPlayingUser(F&& f, bool notClosing = false);

using rules::IsPlayingUser;
bool IsPlayingUserNotClosing(int index);
// The user's guild record, or null.
GUILD_DATA* GuildOf(const OBJECT_DATA& o);
// This server's map-server group, or -1.
int ServerGroup();
// To the storage service.
void SendToStorage(const void* frame, int size);
// Tests see every storage request of the war and the Acheron guardian instead of the link.
using StorageObserver = std::function<void(const uint8_t* frame, int size)>;
void SetStorageObserverForTest(StorageObserver observer);
// The numbered text as a printf format with one int, one name (or none) to every world server of the group; a
// text whose conversions do not fit is logged and sent as it stands.
void GroupText(int number, int value);
void GroupTextWithName(int number, const char* name);
void GroupTextPlain(int number);
// To every playing user (notClosing: not in a close countdown).
void SendToPlayingUsers(const void* frame, int size, bool notClosing);
// Buff 178 + attribute for attributes 1 to 5, else 0.
int WinnerBuff(int attribute);
// Copies at most 8 bytes of a guild name into a 9-byte field.
void PutGuildName(char (&to)[9], const char* from);
bool SameGuildName(const char* a, const char* b);
bool InSafeZone(const OBJECT_DATA& o);

// The seven attributes of an ActiveDay row in document order, Sunday first; today's value of them.
void ReadActiveDays(const pugi::xml_node& node, std::array<int32_t, 7>& days);
int ActiveToday(const std::array<int32_t, 7>& days);
// The earliest open time later today: Armed with the milliseconds to it; PassedToday (remaining -100) when
// every time has passed; None when no time is usable at all.
enum class StartFound
{
    None,
    PassedToday,
    Armed,
};
StartFound NextStart(const std::vector<ArcaOpenTime>& times, int64_t& remaining, const ArcaOpenTime*& next);
// At least a second since the last count: the elapsed time off the remaining, the tick moved on.
bool SecondPassed(int64_t& remaining, uint64_t& lastTick);
// rand() % 5 + 1 drawn until five distinct values came, in the order they came.
std::array<int32_t, 5> ShuffledAttributes();
// StartX, StartY, EndX, EndY of a row.
ArcaBox ReadBox(const pugi::xml_node& row);
} // namespace arca

#include "world/data/object_table.h"

template <class F>
void arca::ForEachPlayingUser(F&& f, bool notClosing)
{
    if (gObj == nullptr)
        return;
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        if (notClosing ? IsPlayingUserNotClosing(i) : IsPlayingUser(i))
            f(gObj[i]);
}
