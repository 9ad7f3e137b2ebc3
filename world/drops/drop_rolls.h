#pragma once
// What the drop managers and the death-drop pickers share: their rolls on the frame's generators, the
// level and option rules, the attribute readers of their XML files, the option bytes of a new item and the
// request that hands a drop to the item creation.
#include "world/base/settings/xml_settings.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct OBJECT_DATA;

constexpr int DROP_SOCKET_BYTES = 5;
constexpr int DROP_EXC_BYTES = 9;
constexpr uint8_t DROP_NO_SOCKET = 255;
constexpr uint8_t DROP_EMPTY_SOCKET = 254;

namespace drops
{
// The integer part of (a WELL512 number / 2^32 * (scale + 1)): 0..scale.
int32_t RollScale(int32_t scale);
// A C-library number uniform over 0..n-1 (drawn again past the last whole multiple of n); n above 32768 takes
// the wide generator (the C one stops at 32767), n below 1 gives 0 without a draw.
int32_t CrtBelow(int32_t n);
// The level rule of the death-drop lists (WELL512 over min..max).
int32_t ListLevel(int32_t minLevel, int32_t maxLevel);
// min + a C-library number modulo (max - min + 1); min when max does not lie above it.
int32_t RangeLevel(int32_t minLevel, int32_t maxLevel);
// The additional option level of k (0-2) and p (0-99): 3, 2 or 1 when p is below 4, 8 or 12, else 0.
int32_t OptionLevelOf(int32_t k, int32_t p);
// A rolled additional option: 3 with chance 1 in 5, otherwise 0, 1 or 2 alike.
int32_t RolledOptionLevel();
// The entry whose part of 0..sum-1 holds r, each entry as wide as its weight (weights below 1 hold
// nothing); -1 when r lies past them all.
int WeightedIndex(const std::vector<int32_t>& weights, int64_t r);

// The entry at which the running sum of the qualifying entries' Rate passes r, or null.
template <class Entry, class Qualifies>
const Entry* FirstPastRoll(const std::vector<Entry>& list, int64_t r, Qualifies qualifies)
{
    int64_t sum = 0;
    for (const Entry& e : list)
    {
        if (!qualifies(e))
            continue;
        sum += e.Rate;
        if (r < sum)
            return &e;
    }
    return nullptr;
}

// A bound of the rule files: 65535 sets no limit.
bool WithinLimits(int value, uint16_t low, uint16_t high);
// The stored flag or option, or a random one below the modulus when it is 255.
int StoredOrRandom(uint8_t stored, int modulus);

// Elemental items: category 12 with index 200-220 or any category with index 306-310.
bool IsElementalFamily(int code);
// The elemental family or a pentagram item.
bool IsElementalItem(int code);

// Attributes of the drop files: decimal or hexadecimal ("0x"), the default when missing.
int32_t XmlInt(const pugi::xml_node& node, const char* name, int32_t byDefault = 0);
// True when the text begins with 1, t, T, y or Y.
bool XmlFlag(const pugi::xml_node& node, const char* name);
// "MAX" 820, missing 730, otherwise the number.
int32_t XmlPlayerMaxLevel(const pugi::xml_node& node);
// Numbers separated by ";" into nine bytes in order (255 in the free places; parts that are not decimal
// integers skipped, more than nine ignored).
void XmlExcList(const pugi::xml_node& node, const char* name, uint8_t (&exc)[DROP_EXC_BYTES]);
// Parses the file; a failure shows the box of the format ("...%s...(%s)": path, parser's text).
bool LoadDropXml(pugi::xml_document& doc, const std::string& path, const char* failFormat);
// The same box for a file that parsed but lacks its root element.
void ShowMissingRoot(const std::string& path, const char* failFormat, const char* rootName);

// The entries of a list file: the root element by its name, then from its first child element of the item
// name on, that element and every following sibling element. Nothing, with the file's box, when the file does
// not parse or has no such root (an empty root element gives an empty list).
template <class Entry, class Read>
std::optional<std::vector<Entry>> ReadDropList(const std::string& path, const char* failFormat, const char* rootName,
                                               const char* itemName, Read read)
{
    pugi::xml_document doc;
    if (!LoadDropXml(doc, path, failFormat))
        return std::nullopt;
    const pugi::xml_node root = doc.child(rootName);
    if (!root)
    {
        ShowMissingRoot(path, failFormat, rootName);
        return std::nullopt;
    }
    std::vector<Entry> entries;
    ForEachElementFrom(root.child(itemName), [&](const pugi::xml_node& node) { entries.push_back(read(node)); });
    return entries;
}

// The excellent mask of nine option bytes: 254 first rolls for the item's kinds, 253 rolls the count of
// the second byte, otherwise each byte below 6 is a bit (5 - n) and 6 and above goes into the first free
// socket byte unless one holds it already; 255 is skipped.
int ExcellentMaskOf(const uint8_t (&exc)[DROP_EXC_BYTES], int code, uint8_t (&sockets)[DROP_SOCKET_BYTES]);
// The excellent options rolled by the item's kinds (the special table for KindA 6), with a given count when one
// is given; extra option numbers go into the socket bytes.
int RollExcellentByKind(int code, uint8_t (&sockets)[DROP_SOCKET_BYTES], std::optional<int> count);
// The options named one by one: each byte below 6 is a bit (5 - n), 6 and above goes into the first free
// socket byte unless one holds it already, 255 adds nothing.
int ExcellentMaskOfNumbers(const uint8_t (&exc)[DROP_EXC_BYTES], uint8_t (&sockets)[DROP_SOCKET_BYTES]);

// The monster's top damage dealer, or null.
OBJECT_DATA* TopDamageDealer(const OBJECT_DATA& monster);
// The object at the index when it lies inside the table, else null.
OBJECT_DATA* ObjectAt(int index);

// One item for the item creation of the storage service.
struct DropItemRequest
{
    int creator = -1;
    int destination = 0; // the map whose ground receives it
    int x = 0;
    int y = 0;
    int code = -1;
    int level = 0;
    int durability = 0; // 0: the item's full durability
    int skill = 0;
    int luck = 0;
    int option = 0;
    int lootOwner = -1;
    int excellent = 0;
    int setOption = 0;
    int64_t expiry = 0;
    uint8_t sockets[DROP_SOCKET_BYTES] = {DROP_NO_SOCKET, DROP_NO_SOCKET, DROP_NO_SOCKET, DROP_NO_SOCKET,
                                          DROP_NO_SOCKET};
    uint8_t element = 0;
};
// The drop managers' first two steps: both objects inside the table, and a roll per 1,000,000 below the use rate.
bool ManagerAsked(const OBJECT_DATA* killer, const OBJECT_DATA* monster, int32_t useRate);
// An item made at the object's cell, the object as its creator.
DropItemRequest ItemAt(const OBJECT_DATA& place, int code, int level, int lootOwner);
// The object's index, or -1 for none.
int IndexOf(const OBJECT_DATA* object);
// Hands the item to ItemCreate.
void CreateDropItem(const DropItemRequest& request);
// Tests see every request before it goes (empty to stop).
void SetDropItemObserverForTest(std::function<void(const DropItemRequest&)> observer);
// Tests name a monster's top damage dealer while the hit-damage lists are not kept (empty to stop).
void SetTopDamageDealerForTest(std::function<int(const OBJECT_DATA&)> pick);
} // namespace drops
