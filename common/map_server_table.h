#pragma once
// The map-server table of the server groups ("MapServerInfo.xml"): which world server hosts which map,
// and where a player goes for a map that his server does not host. The world server and the storage
// server load the same file; the storage server only asks for a server's group.
#include "platform/critical_section.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace pugi
{
class xml_node;
}

constexpr int MAX_MAPSVR_GROUP = 100;
constexpr int MAX_MAPSVR_PER_GROUP = 100;
constexpr int MAPSVR_MAP_COUNT = 117;

// Map-table entries below 0; 0 or more is a server code.
constexpr int16_t MAPSVR_HOSTED = -3;       // this server hosts the map
constexpr int16_t MAPSVR_HIGHEST_HOST = -2; // the hosting server with the highest code
constexpr int16_t MAPSVR_RANDOM_HOST = -1;  // a random hosting server

class _MAPSVR_DATA
{
public:
    _MAPSVR_DATA() { Clear(MAPSVR_HOSTED); }
    virtual ~_MAPSVR_DATA() = default;

    // Back to the construction values, every map entry set to mapEntry.
    void Clear(int16_t mapEntry);

    int32_t m_bIN_USE = 0;
    uint8_t m_btMAPSVR_GROUP = 255;
    int16_t m_sSVR_CODE = -1;
    char m_cIPADDR[16] = {};
    uint16_t m_wPORT = 0;
    int16_t m_sMAP_MOVE[MAPSVR_MAP_COUNT] = {};
};

// What the world server tells the table about itself; the storage server has none.
struct MapServerWorldHooks
{
    // This server's `ServerCode`.
    int16_t (*ownServerCode)() = nullptr;
    // True for a valid object index whose `Connected` is 3 (playing); map gets the object's current map.
    bool (*playingUserMap)(int index, int& map) = nullptr;
};

// The world server registers its hooks while its globals are built; a program without them (the
// storage server) loads the table the storage server's way.
void RegisterMapServerWorldHooks(const MapServerWorldHooks* hooks);
const MapServerWorldHooks* RegisteredMapServerWorldHooks();

class CMapServerManager
{
public:
    // The program's side: the world's when it registered its hooks, else the storage server's.
    CMapServerManager();
    // A fixed side: the world's with these hooks, or the storage server's for null.
    explicit CMapServerManager(const MapServerWorldHooks* hooks);
    virtual ~CMapServerManager();
    CMapServerManager(const CMapServerManager&) = delete;
    CMapServerManager& operator=(const CMapServerManager&) = delete;

    // Rebuilds the table from the file; an unreadable file ends the process (exit code 1).
    void LoadData(const char* path);
    // The code of the server that must receive the player on that map.
    int16_t CheckMoveMapSvr(int index, int map, int16_t preferred);
    // The rule of CheckMoveMapSvr once the player is known to be playing on currentMap.
    int16_t SelectServerForMap(int currentMap, int map, int16_t preferred);
    int IsMapServedHere(int map) const;
    // Storage server: the group of the server with that code, -1 when it is not listed.
    int GetServerGroup(int16_t serverCode);
    // This server's group, -1 without an own record.
    int GetMapSvrGroup() const;
    // World server: the address and port of the listed server with that code; false when none is listed.
    bool FindServerAddress(int16_t serverCode, char (&address)[16], uint16_t& port) const;

    const char* ClientVersion() const { return m_szClientVersion; }
    const char* ClientSerial() const { return m_szClientSerial; }
    bool IsWorldSide() const { return Hooks() != nullptr; }
    int16_t OwnServerCode() const;
    const _MAPSVR_DATA* OwnRecord() const { return m_lpThisMapSvrData; }
    int GroupCount(int group) const;

    // Tests watch the exit of an unreadable file; an empty handler restores the real exit.
    void SetFatalExitHandler(std::function<void(int code)> handler) { exitHandler_ = std::move(handler); }

private:
    const MapServerWorldHooks* Hooks() const;
    void Reset();
    bool LoadServerList(const pugi::xml_node& list, bool world);
    bool LoadServerMapping(const pugi::xml_node& mapping, bool world);
    void LoadServerInfo(const pugi::xml_node& info);
    _MAPSVR_DATA* FindLocked(int16_t code);
    int16_t HighestHost(int column, int16_t fallback);
    int16_t RandomHost(int column, int16_t fallback);
    void FatalExit(int code);

    std::vector<_MAPSVR_DATA> m_MapSvrData; // MAX_MAPSVR_GROUP groups of MAX_MAPSVR_PER_GROUP records
    std::array<int32_t, MAX_MAPSVR_GROUP> m_iMAPSVR_GROUP_COUNT{};
    std::map<int16_t, _MAPSVR_DATA*> m_mapSVRCODE_MAP;
    mutable CriticalSection m_critSVRCODE_MAP;
    _MAPSVR_DATA* m_lpThisMapSvrData = nullptr;
    char m_szClientVersion[8] = "000000";
    char m_szClientSerial[24] = {};

    bool useRegisteredHooks_ = true;
    const MapServerWorldHooks* hooks_ = nullptr;
    std::function<void(int)> exitHandler_;
};

extern CMapServerManager g_MapServerManager;
