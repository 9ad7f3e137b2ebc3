#pragma once
// Minimap marks: NPCs (TypeOne, optionally following a live NPC) and named places (TypeTwo) of each map,
// read once from "\\Maps\\MiniMap.xml" and sent to a player for the map he stands on.
#include "common/packet_frame.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

constexpr int MINIMAP_NAME_SIZE = 31;

struct MINIMAP_TYPEONE_DATA
{
    uint8_t NPCIndex = 0;
    uint8_t Id = 0;
    uint8_t DisplayType = 0;
    uint8_t SyncType = 0; // 1 fixed cell, 2 the live NPC's cell; others only in the compact list
    int16_t MapNumber = 0;
    uint8_t X = 0;
    uint8_t Y = 0;
    char Name[MINIMAP_NAME_SIZE] = {};
};

struct MINIMAP_TYPETWO_DATA
{
    uint8_t Id = 0;
    uint8_t X = 0;
    uint8_t Y = 0;
    int16_t MapNumber = 0;
    char Name[MINIMAP_NAME_SIZE] = {};
};

#pragma pack(push, 1)
struct PMSG_MINIMAP_OBJECT // C1 E7 03
{
    PBMSG_HEAD2 h;
    uint8_t Id;
    uint8_t Kind; // 1 TypeOne, 0 TypeTwo
    uint8_t DisplayType;
    uint8_t Hide; // 0 show, 1 take away
    uint8_t X;
    uint8_t Y;
    char Name[MINIMAP_NAME_SIZE];
};
struct PMSG_MINIMAP_MARK // C1 E7 04
{
    PBMSG_HEAD2 h;
    uint8_t Id;
    uint8_t Kind;
    uint8_t DisplayType;
    uint8_t Hide;
    uint8_t X;
    uint8_t Y;
};
#pragma pack(pop)
static_assert(sizeof(PMSG_MINIMAP_OBJECT) == 41);
static_assert(sizeof(PMSG_MINIMAP_MARK) == 10);

class CSendNPCInfo
{
public:
    CSendNPCInfo() = default;
    virtual ~CSendNPCInfo() = default;

    // Appends the marks of the file to the two lists.
    void LoadScript(const char* path);

    void SendTypeOneObjects(int userIndex, int map);
    void SendTypeTwoObjects(int userIndex, int map);
    void SendNpcMoved(int oldMap, int newMap, int oldX, int oldY, int newX, int newY, int npcClass);
    void SendTypeOneCompact(int userIndex, int map);

    // The notices the senders send, in order.
    std::vector<PMSG_MINIMAP_OBJECT> TypeOneObjects(int map) const;
    std::vector<PMSG_MINIMAP_OBJECT> TypeTwoObjects(int map) const;
    std::vector<PMSG_MINIMAP_MARK> TypeOneCompact(int map) const;
    std::vector<PMSG_MINIMAP_OBJECT> FollowingObjects(int npcClass) const;
    // The removal notice for the old map's players and the showing notice for the new map's.
    std::pair<std::optional<PMSG_MINIMAP_OBJECT>, std::optional<PMSG_MINIMAP_OBJECT>>
    NpcMovedNotices(int oldMap, int newMap, int oldX, int oldY, int newX, int newY, int npcClass) const;

    const std::vector<MINIMAP_TYPEONE_DATA>& TypeOne() const { return m_TypeOne; }
    const std::vector<MINIMAP_TYPETWO_DATA>& TypeTwo() const { return m_TypeTwo; }

private:
    bool CheckUserIndex(int userIndex, int line) const;

    std::vector<MINIMAP_TYPEONE_DATA> m_TypeOne;
    std::vector<MINIMAP_TYPETWO_DATA> m_TypeTwo;
};

extern CSendNPCInfo gSendNPCInfo;
