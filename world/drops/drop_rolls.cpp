#include "world/drops/drop_rolls.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/base/random.h"
#include "world/items/excellent_options.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/objects/monster_hit_damage.h"
#include "world/data/object_table.h"
#include "world/wire/item_create.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace
{
std::function<void(const drops::DropItemRequest&)> g_observer;
std::function<int(const OBJECT_DATA&)> g_topDealer;

bool HoldsByte(const uint8_t (&sockets)[DROP_SOCKET_BYTES], uint8_t value)
{
    return std::find(std::begin(sockets), std::end(sockets), value) != std::end(sockets);
}
} // namespace

namespace drops
{
int32_t RollScale(int32_t scale)
{
    return static_cast<int32_t>(static_cast<double>(gWRandom512.Next()) * (1.0 / 4294967296.0) *
                                (static_cast<double>(scale) + 1.0));
}

int32_t CrtBelow(int32_t n)
{
    constexpr int32_t kRange = platform::CRT_RAND_MAX + 1;
    if (n < 1)
        return 0;
    if (n > kRange)
        return static_cast<int32_t>(LargeRandomNext() % static_cast<uint32_t>(n));
    // Numbers past the last whole multiple of n are drawn again: over 0..32767 a plain modulo of 10000 makes
    // 0..2767 a third likelier than the rest, and a chance of 2000 in 10000 comes out near 2440.
    const int32_t limit = kRange - kRange % n;
    int32_t r = platform::rand();
    while (r >= limit)
        r = platform::rand();
    return r % n;
}

int32_t ListLevel(int32_t minLevel, int32_t maxLevel)
{
    if (maxLevel == 0)
        return 0;
    if (maxLevel <= minLevel)
        return minLevel;
    const int32_t level = gWRandom512.RandomRange(minLevel, maxLevel);
    return level < minLevel || level > maxLevel ? minLevel : level;
}

int32_t RangeLevel(int32_t minLevel, int32_t maxLevel)
{
    if (maxLevel <= minLevel)
        return minLevel;
    return minLevel + CrtBelow(maxLevel - minLevel + 1);
}

int32_t OptionLevelOf(int32_t k, int32_t p)
{
    if (k == 0 && p < 4)
        return 3;
    if (k == 1 && p < 8)
        return 2;
    if (k == 2 && p < 12)
        return 1;
    return 0;
}

int32_t RolledOptionLevel()
{
    return CrtBelow(5) == 0 ? 3 : CrtBelow(3);
}

int WeightedIndex(const std::vector<int32_t>& weights, int64_t r)
{
    int64_t end = 0;
    for (size_t i = 0; i < weights.size(); ++i)
    {
        end += std::max<int32_t>(weights[i], 0);
        if (r < end && weights[i] > 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool WithinLimits(int value, uint16_t low, uint16_t high)
{
    constexpr uint16_t kNoLimit = 65535;
    return (low == kNoLimit || value >= low) && (high == kNoLimit || value <= high);
}

int StoredOrRandom(uint8_t stored, int modulus)
{
    return stored == 255 ? CrtBelow(modulus) : stored;
}

bool IsElementalFamily(int code)
{
    const int index = ItemIndex(code);
    return (ItemCategory(code) == 12 && index >= 200 && index <= 220) || (index >= 306 && index <= 310);
}

bool IsElementalItem(int code)
{
    return IsElementalFamily(code) || gPentagramSystem.IsErrtel(code);
}

int32_t XmlInt(const pugi::xml_node& node, const char* name, int32_t byDefault)
{
    return node.attribute(name).as_int(byDefault);
}

bool XmlFlag(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_bool(false);
}

int32_t XmlPlayerMaxLevel(const pugi::xml_node& node)
{
    const pugi::xml_attribute a = node.attribute("PlayerMaxLevel");
    if (!a)
        return 730;
    if (std::string_view(a.value()) == "MAX")
        return 820;
    return a.as_int();
}

void XmlExcList(const pugi::xml_node& node, const char* name, uint8_t (&exc)[DROP_EXC_BYTES])
{
    std::fill(std::begin(exc), std::end(exc), DROP_NO_SOCKET);
    std::string_view text = node.attribute(name).value();
    int stored = 0;
    while (!text.empty() && stored < DROP_EXC_BYTES)
    {
        const size_t cut = text.find(';');
        const std::string part(text.substr(0, cut));
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
        char* end = nullptr;
        const long value = std::strtol(part.c_str(), &end, 10);
        if (part.empty() || end == part.c_str() || *end != '\0')
            continue;
        exc[stored++] = static_cast<uint8_t>(value);
    }
}

bool LoadDropXml(pugi::xml_document& doc, const std::string& path, const char* failFormat)
{
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (result)
        return true;
    gLog.MsgBox(failFormat, path.c_str(), result.description());
    return false;
}

void ShowMissingRoot(const std::string& path, const char* failFormat, const char* rootName)
{
    const std::string reason = std::string("no ") + rootName + " element";
    gLog.MsgBox(failFormat, path.c_str(), reason.c_str());
}

int RollExcellentByKind(int code, uint8_t (&sockets)[DROP_SOCKET_BYTES], std::optional<int> count)
{
    const int kindA = GetItemKindA(code);
    const int kindB = IsValidItemCode(code) ? ItemAttribute[code].KindB : 0;
    if (kindA == 6)
        return count ? ExcellentOptionsRollSpecialCount(6, kindB, sockets, *count)
                     : ExcellentOptionsRollSpecial(6, kindB, sockets);
    return count ? ExcellentOptionsRollCount(kindA, sockets, *count) : ExcellentOptionsRoll(kindA, sockets);
}

int ExcellentMaskOfNumbers(const uint8_t (&exc)[DROP_EXC_BYTES], uint8_t (&sockets)[DROP_SOCKET_BYTES])
{
    int mask = 0;
    for (const uint8_t number : exc)
    {
        if (number == DROP_NO_SOCKET)
            continue;
        if (number < 6)
        {
            mask |= 1 << (5 - number);
            continue;
        }
        if (HoldsByte(sockets, number))
            continue;
        uint8_t* free = std::find(std::begin(sockets), std::end(sockets), DROP_NO_SOCKET);
        if (free != std::end(sockets))
            *free = number;
    }
    return mask;
}

int ExcellentMaskOf(const uint8_t (&exc)[DROP_EXC_BYTES], int code, uint8_t (&sockets)[DROP_SOCKET_BYTES])
{
    if (exc[0] == 254)
        return RollExcellentByKind(code, sockets, std::nullopt);
    if (exc[0] == 253)
        return RollExcellentByKind(code, sockets, exc[1]);
    return ExcellentMaskOfNumbers(exc, sockets);
}

OBJECT_DATA* ObjectAt(int index)
{
    return gObjIndexInRange(index) ? &gObj[index] : nullptr;
}

OBJECT_DATA* TopDamageDealer(const OBJECT_DATA& monster)
{
    return ObjectAt(g_topDealer ? g_topDealer(monster) : gObjMonsterGetTopHitDamageUser(&monster));
}

bool ManagerAsked(const OBJECT_DATA* killer, const OBJECT_DATA* monster, int32_t useRate)
{
    if (killer == nullptr || monster == nullptr || ObjectAt(killer->m_Index) == nullptr ||
        ObjectAt(monster->m_Index) == nullptr)
        return false;
    return static_cast<int32_t>(LargeRandomNext() % 1000000u) < useRate;
}

DropItemRequest ItemAt(const OBJECT_DATA& place, int code, int level, int lootOwner)
{
    DropItemRequest item;
    item.creator = place.m_Index;
    item.destination = place.MapNumber;
    item.x = place.X;
    item.y = place.Y;
    item.code = code;
    item.level = level;
    item.lootOwner = lootOwner;
    return item;
}

int IndexOf(const OBJECT_DATA* object)
{
    return object != nullptr ? object->m_Index : -1;
}

void CreateDropItem(const DropItemRequest& request)
{
    if (g_observer)
        g_observer(request);
    ItemCreate(request.creator, request.destination, request.x, request.y, request.code, request.level,
               request.durability, request.skill, request.luck, request.option, request.lootOwner, request.excellent,
               request.setOption, request.expiry, request.sockets, request.element);
}

void SetDropItemObserverForTest(std::function<void(const DropItemRequest&)> observer)
{
    g_observer = std::move(observer);
}

void SetTopDamageDealerForTest(std::function<int(const OBJECT_DATA&)> pick)
{
    g_topDealer = std::move(pick);
}
} // namespace drops
