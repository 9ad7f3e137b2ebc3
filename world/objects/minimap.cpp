#include "world/objects/minimap.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

CSendNPCInfo gSendNPCInfo;

namespace
{
void CopyName(char (&field)[MINIMAP_NAME_SIZE], const char* text)
{
    // The first 31 bytes; a name that long has no terminating zero.
    const size_t length = std::min(std::strlen(text), static_cast<size_t>(MINIMAP_NAME_SIZE));
    std::memset(field, 0, MINIMAP_NAME_SIZE);
    std::memcpy(field, text, length);
}

// The records start at the first Tag child; every element from there on is one record.
template <typename Read>
void ReadRecords(const pugi::xml_node& list, Read read)
{
    for (pugi::xml_node node = list.child("Tag"); node; node = node.next_sibling())
    {
        if (node.type() == pugi::node_element)
            read(node);
    }
}

uint8_t Byte(const pugi::xml_node& node, const char* name)
{
    return static_cast<uint8_t>(node.attribute(name).as_int(0));
}

PMSG_MINIMAP_OBJECT ObjectNotice(uint8_t id, uint8_t kind, uint8_t displayType, uint8_t hide, uint8_t x, uint8_t y,
                                 const char (&name)[MINIMAP_NAME_SIZE])
{
    PMSG_MINIMAP_OBJECT notice{};
    notice.h.set(0xE7, 0x03, sizeof(PMSG_MINIMAP_OBJECT));
    notice.Id = id;
    notice.Kind = kind;
    notice.DisplayType = displayType;
    notice.Hide = hide;
    notice.X = x;
    notice.Y = y;
    std::memcpy(notice.Name, name, MINIMAP_NAME_SIZE);
    return notice;
}

// The first NPC of that class on the map, in index order; life and connection do not matter. -1 when none.
int FollowedNpc(int map, int npcClass)
{
    const int monsters = std::min(gConfigread.MonsterCount, ObjectTableCount());
    for (int index = 0; index < monsters && gObj != nullptr; ++index)
    {
        const OBJECT_DATA& obj = gObj[index];
        if (obj.Type != OBJ_USER && obj.MapNumber == map && obj.Class == npcClass)
            return index;
    }
    return -1;
}
} // namespace

void CSendNPCInfo::LoadScript(const char* path)
{
    if (path == nullptr)
    {
        gLog.LogAdd("[SendNPCInfo] lpFileName is null!!");
        return;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.LogAdd("%s load fail (%s)", path, result.description());
        return;
    }
    pugi::xml_node root = doc.child("MiniMapObjects");
    ReadRecords(root.child("TypeOne"),
                [this](const pugi::xml_node& node)
                {
                    MINIMAP_TYPEONE_DATA mark;
                    mark.Id = Byte(node, "Id");
                    mark.MapNumber = static_cast<int16_t>(node.attribute("MapNumber").as_int(0));
                    mark.NPCIndex = Byte(node, "NPCIndex");
                    mark.X = Byte(node, "X");
                    mark.Y = Byte(node, "Y");
                    mark.DisplayType = Byte(node, "DisplayType");
                    mark.SyncType = Byte(node, "SyncType");
                    CopyName(mark.Name, node.attribute("Name").as_string());
                    m_TypeOne.push_back(mark);
                });
    ReadRecords(root.child("TypeTwo"),
                [this](const pugi::xml_node& node)
                {
                    MINIMAP_TYPETWO_DATA mark;
                    mark.Id = Byte(node, "Id");
                    mark.MapNumber = static_cast<int16_t>(node.attribute("MapNumber").as_int(0));
                    mark.X = Byte(node, "X");
                    mark.Y = Byte(node, "Y");
                    CopyName(mark.Name, node.attribute("Name").as_string());
                    m_TypeTwo.push_back(mark);
                });
}

bool CSendNPCInfo::CheckUserIndex(int userIndex, int line) const
{
    if (userIndex >= 0 && userIndex < ObjectTableCount())
        return true;
    gLog.LogAdd("error : %s %d", "SendNPCInfo", line);
    return false;
}

std::vector<PMSG_MINIMAP_OBJECT> CSendNPCInfo::TypeOneObjects(int map) const
{
    std::vector<PMSG_MINIMAP_OBJECT> notices;
    for (const MINIMAP_TYPEONE_DATA& mark : m_TypeOne)
    {
        if (mark.MapNumber != map)
            continue;
        uint8_t x = mark.X;
        uint8_t y = mark.Y;
        if (mark.SyncType == 2)
        {
            const int found = FollowedNpc(map, mark.NPCIndex);
            if (found < 0)
                continue;
            x = static_cast<uint8_t>(gObj[found].X);
            y = static_cast<uint8_t>(gObj[found].Y);
        }
        else if (mark.SyncType != 1)
            continue;
        notices.push_back(ObjectNotice(mark.Id, 1, mark.DisplayType, 0, x, y, mark.Name));
    }
    return notices;
}

std::vector<PMSG_MINIMAP_OBJECT> CSendNPCInfo::TypeTwoObjects(int map) const
{
    std::vector<PMSG_MINIMAP_OBJECT> notices;
    for (const MINIMAP_TYPETWO_DATA& mark : m_TypeTwo)
    {
        if (mark.MapNumber == map)
            notices.push_back(ObjectNotice(mark.Id, 0, 1, 0, mark.X, mark.Y, mark.Name));
    }
    return notices;
}

std::vector<PMSG_MINIMAP_MARK> CSendNPCInfo::TypeOneCompact(int map) const
{
    std::vector<PMSG_MINIMAP_MARK> notices;
    for (const MINIMAP_TYPEONE_DATA& mark : m_TypeOne)
    {
        if (mark.MapNumber != map)
            continue;
        PMSG_MINIMAP_MARK notice{};
        notice.h.set(0xE7, 0x04, sizeof(PMSG_MINIMAP_MARK));
        notice.Id = mark.Id;
        notice.Kind = 1;
        notice.DisplayType = mark.DisplayType;
        notice.Hide = 0;
        notice.X = mark.X;
        notice.Y = mark.Y;
        notices.push_back(notice);
    }
    return notices;
}

std::pair<std::optional<PMSG_MINIMAP_OBJECT>, std::optional<PMSG_MINIMAP_OBJECT>>
CSendNPCInfo::NpcMovedNotices(int oldMap, int newMap, int oldX, int oldY, int newX, int newY, int npcClass) const
{
    std::optional<PMSG_MINIMAP_OBJECT> removal;
    std::optional<PMSG_MINIMAP_OBJECT> showing;
    for (const MINIMAP_TYPEONE_DATA& mark : m_TypeOne)
    {
        if (mark.SyncType != 2 || mark.NPCIndex != npcClass)
            continue;
        if (mark.MapNumber == oldMap)
            removal = ObjectNotice(mark.Id, 1, mark.DisplayType, 1, static_cast<uint8_t>(oldX),
                                   static_cast<uint8_t>(oldY), mark.Name);
        if (mark.MapNumber == newMap)
            showing = ObjectNotice(mark.Id, 1, mark.DisplayType, 0, static_cast<uint8_t>(newX),
                                   static_cast<uint8_t>(newY), mark.Name);
    }
    return {removal, showing};
}

void CSendNPCInfo::SendTypeOneObjects(int userIndex, int map)
{
    if (!CheckUserIndex(userIndex, __LINE__))
        return;
    for (const PMSG_MINIMAP_OBJECT& notice : TypeOneObjects(map))
        ClientPacketSend(userIndex, &notice, static_cast<int>(sizeof(notice)));
}

std::vector<PMSG_MINIMAP_OBJECT> CSendNPCInfo::FollowingObjects(int npcClass) const
{
    std::vector<PMSG_MINIMAP_OBJECT> notices;
    for (const MINIMAP_TYPEONE_DATA& mark : m_TypeOne)
    {
        const int found = mark.SyncType == 2 && mark.NPCIndex == npcClass ? FollowedNpc(mark.MapNumber, npcClass) : -1;
        if (found >= 0)
            notices.push_back(ObjectNotice(mark.Id, 1, mark.DisplayType, 0, static_cast<uint8_t>(gObj[found].X),
                                           static_cast<uint8_t>(gObj[found].Y), mark.Name));
    }
    return notices;
}

void CSendNPCInfo::SendTypeTwoObjects(int userIndex, int map)
{
    if (!CheckUserIndex(userIndex, __LINE__))
        return;
    for (const PMSG_MINIMAP_OBJECT& notice : TypeTwoObjects(map))
        ClientPacketSend(userIndex, &notice, static_cast<int>(sizeof(notice)));
}

void CSendNPCInfo::SendTypeOneCompact(int userIndex, int map)
{
    if (!CheckUserIndex(userIndex, __LINE__))
        return;
    for (const PMSG_MINIMAP_MARK& notice : TypeOneCompact(map))
        ClientPacketSend(userIndex, &notice, static_cast<int>(sizeof(notice)));
}

void CSendNPCInfo::SendNpcMoved(int oldMap, int newMap, int oldX, int oldY, int newX, int newY, int npcClass)
{
    const auto [removal, showing] = NpcMovedNotices(oldMap, newMap, oldX, oldY, newX, newY, npcClass);
    if (gObj == nullptr)
        return;
    for (int index = ObjectFirstUserIndex(); index < ObjectTableCount(); ++index)
    {
        const OBJECT_DATA& obj = gObj[index];
        if (obj.Connected != PLAYER_PLAYING)
            continue;
        if (obj.MapNumber == oldMap)
        {
            if (removal)
                ClientPacketSend(index, &*removal, static_cast<int>(sizeof(*removal)));
        }
        else if (obj.MapNumber == newMap && showing)
            ClientPacketSend(index, &*showing, static_cast<int>(sizeof(*showing)));
    }
}
