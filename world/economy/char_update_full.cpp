#include "world/economy/char_update_full.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/base/settings/xml_settings.h"
#include "world/items/appearance.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/data/items/set_item.h"
#include "world/data/items/socket_option.h"
#include "world/items/excellent_option_picks.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/wire/item_create.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <sstream>

CCharUpdateFull g_CharUpdateFull;

namespace
{
constexpr uint8_t kRandomKind = 255;  // a random excellent set from the item's kind
constexpr uint8_t kRandomCount = 254; // a random set of the count the second value gives
constexpr uint8_t kNoExcellent = 253;
constexpr int kLastPlainCode = 16383;
constexpr int kCloseToServerSelection = 2;

int Attr(const pugi::xml_node& n, const char* name)
{
    return n.attribute(name).as_int();
}

std::vector<uint8_t> ExcellentList(const char* text)
{
    std::vector<uint8_t> out;
    std::stringstream in(text);
    std::string value;
    while (std::getline(in, value, ';') && out.size() < CHAR_UPDATE_EXCELLENT_MAX)
    {
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 0);
        if (value.empty() || *end != '\0' || number < 0 || number > 255)
        {
            gLog.LogAdd("[CharacterUpdate] excellent value \"%s\" is not a number 0-255, skipped", value.c_str());
            continue;
        }
        out.push_back(static_cast<uint8_t>(number));
    }
    return out;
}

// 1 to 5 when the row asks for 0 or 255.
uint8_t ElementOrRandom(uint8_t element)
{
    return element == 0 || element == 255 ? static_cast<uint8_t>(platform::rand() % 5 + 1) : element;
}
} // namespace

void CCharUpdateFull::LoadCharacterUpdate(const std::string& path)
{
    pugi::xml_document doc;
    if (!LoadSettingsXml(doc, path))
        return;
    std::vector<CharacterUpdateRow> rows;
    ForEachElementFrom(doc.child("CharacterUpdate").child("Info"), [&](const pugi::xml_node& info) {
        ForEachElementFrom(info.child("Item"), [&](const pugi::xml_node& item) {
            CharacterUpdateRow r;
            r.Class = Attr(info, "Class");
            r.Enable = Attr(info, "Enable");
            r.ChangeUp = Attr(info, "ChangeUp");
            r.Level = Attr(info, "Level");
            r.MLevel = Attr(info, "MLevel");
            r.MPoint = Attr(info, "MPoint");
            r.Strenght = Attr(info, "Strenght");
            r.Dexterity = Attr(info, "Dexterity");
            r.Vitality = Attr(info, "Vitality");
            r.Energy = Attr(info, "Energy");
            r.LeaderShip = Attr(info, "LeaderShip");
            r.Cat = Attr(item, "Cat");
            r.Index = Attr(item, "Index");
            r.Durability = static_cast<uint8_t>(Attr(item, "Durability"));
            r.ItemLevel = static_cast<uint8_t>(Attr(item, "Level"));
            r.Skill = static_cast<uint8_t>(Attr(item, "Skill"));
            r.Luck = static_cast<uint8_t>(Attr(item, "Luck"));
            r.Option = static_cast<uint8_t>(Attr(item, "Option"));
            r.Excellent = ExcellentList(item.attribute("Excellent").as_string());
            r.Ancient = static_cast<uint8_t>(Attr(item, "Ancient"));
            r.SocketCount = static_cast<uint8_t>(Attr(item, "SocketCount"));
            r.Element = static_cast<uint8_t>(Attr(item, "Element"));
            r.ExpireItem = Attr(item, "ExpireItem");
            rows.push_back(std::move(r));
        });
    });
    Rows = std::move(rows);
}

CharUpdateExcellent CCharUpdateFull::ReadExcellent(const std::vector<uint8_t>& list, int code)
{
    CharUpdateExcellent out;
    if (list.empty() || list[0] == kNoExcellent)
        return out;
    if (list[0] == kRandomKind)
    {
        out.bits = gObjMonsterRandomExcellentOption(out.sockets, GetItemKindA(code));
        return out;
    }
    if (list[0] == kRandomCount)
    {
        // Exactly that many of the six option bits, drawn one by one from those left.
        const int wanted = std::min<int>(list.size() > 1 ? list[1] : 0, 6);
        for (int drawn = 0; drawn < wanted; ++drawn)
        {
            int pick = platform::rand() % (6 - drawn);
            for (int bit = 0; bit < 6; ++bit)
            {
                if ((out.bits & (1 << bit)) != 0)
                    continue;
                if (pick-- == 0)
                {
                    out.bits |= static_cast<uint8_t>(1 << bit);
                    break;
                }
            }
        }
        return out;
    }
    for (const uint8_t value : list)
    {
        if (value <= 5)
        {
            out.bits |= static_cast<uint8_t>(1 << (5 - value));
            continue;
        }
        bool placed = false;
        for (const uint8_t socket : out.sockets)
            placed = placed || socket == value;
        for (uint8_t& socket : out.sockets)
        {
            if (placed)
                break;
            if (socket == 255)
            {
                socket = value;
                placed = true;
            }
        }
    }
    return out;
}

void CCharUpdateFull::ApplyToCharacter(OBJECT_DATA* user)
{
    if (user == nullptr)
        return;
    OBJECT_DATA& u = *user;
    for (const CharacterUpdateRow& r : Rows)
    {
        if (r.Class != u.Class || r.Enable == 0)
            continue;
        u.ChangeUp = static_cast<uint8_t>(r.ChangeUp);
        u.Level = static_cast<int16_t>(r.Level);
        u.mLevel = static_cast<int16_t>(r.MLevel);
        u.mlPoint = r.MPoint;
        u.Strength = static_cast<uint16_t>(r.Strenght);
        u.Dexterity = static_cast<uint16_t>(r.Dexterity);
        u.Vitality = static_cast<uint16_t>(r.Vitality);
        u.Energy = static_cast<uint16_t>(r.Energy);
        u.Leadership = static_cast<uint16_t>(r.LeaderShip);
        gObjMakeAppearance(u.m_Index);

        const int code = r.Cat * 512 + r.Index;
        const uint8_t setOption = r.Ancient != 0 && gSetItemOption.IsSetItem(code) != 0
                                      ? static_cast<uint8_t>(gSetItemOption.GenSetType(code))
                                      : 0;
        CharUpdateExcellent excellent = ReadExcellent(r.Excellent, code);
        uint8_t mainAttribute = 0;
        if (code >= 0 && code <= kLastPlainCode && ItemAttribute[code].Type == 2 && r.SocketCount != 0)
        {
            const int opened = platform::rand() % r.SocketCount + 1;
            for (int i = 0; i < opened && i < MAX_SOCKET_SLOT; ++i)
                excellent.sockets[i] = SOCKET_SLOT_EMPTY;
        }
        if (gPentagramSystem.IsPentagramItem(code))
        {
            const int count = r.SocketCount == 255 ? platform::rand() % 6 : r.SocketCount;
            for (int i = 0; i < count && i < MAX_SOCKET_SLOT; ++i)
                excellent.sockets[i] = SOCKET_SLOT_EMPTY;
            mainAttribute = ElementOrRandom(r.Element);
        }
        else if (gPentagramSystem.IsErrtel(code))
        {
            mainAttribute = static_cast<uint8_t>(ElementOrRandom(r.Element) | 0x10);
            excellent.sockets[0] = 1;
            for (int i = 1; i < MAX_SOCKET_SLOT; ++i)
                excellent.sockets[i] = 255;
        }
        ItemCreate(u.m_Index, ITEM_CREATE_GIFT, static_cast<uint8_t>(u.X), static_cast<uint8_t>(u.Y), code,
                   r.ItemLevel, r.Durability == 0 ? 255 : r.Durability, r.Skill, r.Luck, r.Option, -1, excellent.bits,
                   setOption, r.ExpireItem, excellent.sockets, mainAttribute);
    }
    gObjBeginClose(u.m_Index, kCloseToServerSelection);
}
