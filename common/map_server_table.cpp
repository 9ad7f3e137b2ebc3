#include "common/map_server_table.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"

#include <pugixml.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

CMapServerManager g_MapServerManager;

namespace
{
// Written while the world's globals are built, read at run time.
constinit std::atomic<const MapServerWorldHooks*> g_worldHooks{nullptr};

int16_t StartEntry(int initSetting)
{
    switch (initSetting)
    {
    case -1:
        return MAPSVR_HIGHEST_HOST;
    case 0:
        return MAPSVR_RANDOM_HOST;
    default:
        return MAPSVR_HOSTED;
    }
}

bool IsRoutedByMap79(int currentMap)
{
    return (currentMap >= 45 && currentMap <= 50) || (currentMap >= 97 && currentMap <= 99);
}
} // namespace

void RegisterMapServerWorldHooks(const MapServerWorldHooks* hooks)
{
    g_worldHooks.store(hooks);
}

const MapServerWorldHooks* RegisteredMapServerWorldHooks()
{
    return g_worldHooks.load();
}

void _MAPSVR_DATA::Clear(int16_t mapEntry)
{
    m_bIN_USE = 0;
    m_btMAPSVR_GROUP = 255;
    m_sSVR_CODE = -1;
    std::memset(m_cIPADDR, 0, sizeof(m_cIPADDR));
    m_wPORT = 0;
    for (int16_t& entry : m_sMAP_MOVE)
        entry = mapEntry;
}

CMapServerManager::CMapServerManager() : m_MapSvrData(MAX_MAPSVR_GROUP * MAX_MAPSVR_PER_GROUP)
{
    platform::srand(static_cast<uint32_t>(std::time(nullptr)));
}

CMapServerManager::CMapServerManager(const MapServerWorldHooks* hooks)
    : m_MapSvrData(MAX_MAPSVR_GROUP * MAX_MAPSVR_PER_GROUP), useRegisteredHooks_(false), hooks_(hooks)
{
    platform::srand(static_cast<uint32_t>(std::time(nullptr)));
}

CMapServerManager::~CMapServerManager() = default;

const MapServerWorldHooks* CMapServerManager::Hooks() const
{
    return useRegisteredHooks_ ? RegisteredMapServerWorldHooks() : hooks_;
}

int16_t CMapServerManager::OwnServerCode() const
{
    const MapServerWorldHooks* hooks = Hooks();
    return hooks && hooks->ownServerCode ? hooks->ownServerCode() : -1;
}

int CMapServerManager::GroupCount(int group) const
{
    return group >= 0 && group < MAX_MAPSVR_GROUP ? m_iMAPSVR_GROUP_COUNT[group] : 0;
}

void CMapServerManager::FatalExit(int code)
{
    if (exitHandler_)
    {
        exitHandler_(code);
        return;
    }
    std::fflush(nullptr);
    std::exit(code);
}

void CMapServerManager::Reset()
{
    for (_MAPSVR_DATA& record : m_MapSvrData)
        record.Clear(MAPSVR_HOSTED);
    m_iMAPSVR_GROUP_COUNT.fill(0);
    m_mapSVRCODE_MAP.clear();
    m_lpThisMapSvrData = nullptr;
    std::strcpy(m_szClientVersion, "000000");
    std::memset(m_szClientSerial, 0, sizeof(m_szClientSerial));
}

void CMapServerManager::LoadData(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return;
    const bool world = IsWorldSide();

    CsLock lock(m_critSVRCODE_MAP);
    Reset();

    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("File not found %s", path);
        FatalExit(1);
        return;
    }

    pugi::xml_node root = doc.child("MapServer");
    if (world)
        LoadServerInfo(root.child("ServerInfo"));
    if (!LoadServerList(root.child("ServerList"), world))
        return;
    if (!LoadServerMapping(root.child("ServerMapping"), world))
        return;
    if (!world)
        return;

    const int16_t ownCode = OwnServerCode();
    auto own = m_mapSVRCODE_MAP.find(ownCode);
    if (own != m_mapSVRCODE_MAP.end())
    {
        m_lpThisMapSvrData = own->second;
        return;
    }
    gLog.MsgBox("[MapServerMng] CMapServerManager::LoadData() - file load error : This ValdorCode (%d) doesn't "
                "Exist at file '%s' != sSVR_CODE",
                ownCode, path);
}

void CMapServerManager::LoadServerInfo(const pugi::xml_node& info)
{
    std::snprintf(m_szClientSerial, sizeof(m_szClientSerial), "%s", info.attribute("Serial").as_string());

    // "1.04.05": one character of the first part, two of each of the others.
    const std::string version = info.attribute("Version").as_string();
    const size_t widths[3] = {1, 2, 2};
    size_t out = 0;
    size_t begin = 0;
    for (size_t part = 0; part < 3 && begin <= version.size(); ++part)
    {
        size_t end = version.find('.', begin);
        if (end == std::string::npos)
            end = version.size();
        for (size_t i = 0; i < widths[part]; ++i, ++out)
        {
            if (begin + i < end)
                m_szClientVersion[out] = version[begin + i];
        }
        begin = end + 1;
    }
}

bool CMapServerManager::LoadServerList(const pugi::xml_node& list, bool world)
{
    for (pugi::xml_node server = list.child("Server"); server; server = server.next_sibling("Server"))
    {
        const int code = server.attribute("Code").as_int();
        const int group = server.attribute("Group").as_int();
        const int initSetting = server.attribute("Initiation").as_int();
        const char* address = server.attribute("IP").as_string();
        const int port = server.attribute("Port").as_int();

        if (code < 0)
        {
            gLog.MsgBox(
                world ? "[MapServerMng] CMapServerManager::LoadData() - file load error : sSVR_CODE < 0 (SVR:%d) - 1"
                      : "[MapServerMng] file load error - sSVR_CODE < 0 (SVR: %d) - 1",
                code);
            return false;
        }
        if (initSetting < -1 || initSetting > 1)
        {
            gLog.MsgBox(world ? "[MapServerMng] CMapServerManager::LoadData() - file load error : iInitSetting "
                                "Value:%d (SVR:%d) - 1"
                              : "[MapServerMng] file load error - iInitSetting Value:%d (SVR: %d) - 1",
                        initSetting, code);
            return false;
        }
        if (address[0] == '\0')
        {
            gLog.MsgBox(world ? "[MapServerMng] CMapServerManager::LoadData() - file load error : No IpAddress (SVR:%d)"
                              : "[MapServerMng] file load error - No IpAddress (SVR: %d)",
                        code);
            return false;
        }
        if (group < 0 || group >= MAX_MAPSVR_GROUP)
        {
            gLog.MsgBox(world ? "[MapServerMng] CMapServerManager::LoadData() - file load error : Map Server Group "
                                "Index (IDX:%d)"
                              : "[MapServerMng] file load error - Map Server Group Index (IDX: %d)",
                        group);
            return false;
        }
        if (m_iMAPSVR_GROUP_COUNT[group] >= MAX_MAPSVR_PER_GROUP)
        {
            gLog.MsgBox(world ? "[MapServerMng] CMapServerManager::LoadData() - file load error : No Space to Save "
                                "SvrInfo (SVR:%d)"
                              : "[MapServerMng] file load error - No Space to Save SvrInfo (SVR: %d)",
                        code);
            return false;
        }

        _MAPSVR_DATA& record = m_MapSvrData[group * MAX_MAPSVR_PER_GROUP + m_iMAPSVR_GROUP_COUNT[group]];
        record.Clear(StartEntry(initSetting));
        record.m_bIN_USE = 1;
        record.m_sSVR_CODE = static_cast<int16_t>(code);
        record.m_btMAPSVR_GROUP = static_cast<uint8_t>(group);
        std::snprintf(record.m_cIPADDR, sizeof(record.m_cIPADDR), "%s", address);
        record.m_wPORT = static_cast<uint16_t>(port);
        // A later server with the same code takes the code over; the earlier record stays in use.
        m_mapSVRCODE_MAP[record.m_sSVR_CODE] = &record;
        ++m_iMAPSVR_GROUP_COUNT[group];
    }
    return true;
}

bool CMapServerManager::LoadServerMapping(const pugi::xml_node& mapping, bool world)
{
    for (pugi::xml_node rule = mapping.child("Server"); rule; rule = rule.next_sibling("Server"))
    {
        const int code = rule.attribute("Code").as_int();
        const int moveAble = rule.attribute("MoveAble").as_int();
        const int map = rule.attribute("MapNumber").as_int();
        const int dest = rule.attribute("DestServerCode").as_int();

        if (code < 0)
        {
            gLog.MsgBox(
                world ? "[MapServerMng] CMapServerManager::LoadData() - file load error : sSVR_CODE < 0 (SVR:%d) - 2"
                      : "[MapServerMng] file load error - sSVR_CODE < 0 (SVR: %d) - 2",
                code);
            return false;
        }
        if (dest < -2)
        {
            gLog.MsgBox(world ? "[MapServerMng] CMapServerManager::LoadData() - file load error : sDEST_SVR_CODE < -1 "
                                "(SVR:%d, DEST_SVR:%d) - 2"
                              : "[MapServerMng] file load error - sDEST_SVR_CODE < -1 (SVR:%d, DEST_SVR: %d) - 2",
                        code, dest);
            return false;
        }
        auto found = m_mapSVRCODE_MAP.find(static_cast<int16_t>(code));
        if (found == m_mapSVRCODE_MAP.end())
        {
            gLog.MsgBox(world ? "[MapServerMng] CMapServerManager::LoadData() - file load error : sSVR_CODE wasn't "
                                "registered (SVR:%d)"
                              : "[MapServerMng] file load error - sSVR_CODE wasn't registered (SVR: %d)",
                        code);
            return false;
        }
        if (moveAble != 0 && moveAble != 1)
        {
            gLog.MsgBox(world ? "[MapServerMng] CMapServerManager::LoadData() - file load error : "
                                "lpMapSvrData->m_sSVR_CODE != sSVR_CODE (SVR:%d, OPT:%d)"
                              : "[MapServerMng] file load error - lpMapSvrData->m_sSVR_CODE != sSVR_CODE (SVR: %d, "
                                "OPT: %d)",
                        code, moveAble);
            return false;
        }
        // A negative map number would index before the table: refused like one past its end.
        if (map < 0 || map >= MAPSVR_MAP_COUNT)
        {
            gLog.MsgBox(world ? "[MapServerMng] CMapServerManager::LoadData() - file load error : Map Number is out "
                                "of bound (SVR:%d, MAP:%d)"
                              : "[MapServerMng] file load error - Map Number is out of bound (SVR: %d, MAP: %d)",
                        code, map);
            return false;
        }
        found->second->m_sMAP_MOVE[map] = moveAble == 1 ? MAPSVR_HOSTED : static_cast<int16_t>(dest);
    }
    return true;
}

_MAPSVR_DATA* CMapServerManager::FindLocked(int16_t code)
{
    auto found = m_mapSVRCODE_MAP.find(code);
    return found == m_mapSVRCODE_MAP.end() ? nullptr : found->second;
}

int16_t CMapServerManager::HighestHost(int column, int16_t fallback)
{
    CsLock lock(m_critSVRCODE_MAP);
    int16_t chosen = fallback;
    for (const auto& [code, record] : m_mapSVRCODE_MAP)
    {
        if (record->m_bIN_USE == 1 && record->m_sMAP_MOVE[column] == MAPSVR_HOSTED)
            chosen = record->m_sSVR_CODE;
    }
    return chosen;
}

int16_t CMapServerManager::RandomHost(int column, int16_t fallback)
{
    CsLock lock(m_critSVRCODE_MAP);
    std::vector<int16_t> hosts;
    for (const auto& [code, record] : m_mapSVRCODE_MAP)
    {
        if (record->m_bIN_USE == 1 && record->m_sMAP_MOVE[column] == MAPSVR_HOSTED)
            hosts.push_back(record->m_sSVR_CODE);
    }
    if (hosts.empty())
        return fallback;
    return hosts[static_cast<size_t>(platform::rand()) % hosts.size()];
}

int16_t CMapServerManager::CheckMoveMapSvr(int index, int map, int16_t preferred)
{
    const MapServerWorldHooks* hooks = Hooks();
    int currentMap = -1;
    if (hooks == nullptr || hooks->playingUserMap == nullptr || !hooks->playingUserMap(index, currentMap))
        return OwnServerCode();
    return SelectServerForMap(currentMap, map, preferred);
}

int16_t CMapServerManager::SelectServerForMap(int currentMap, int map, int16_t preferred)
{
    const int16_t ownCode = OwnServerCode();
    if (map < 0 || map >= MAPSVR_MAP_COUNT || m_lpThisMapSvrData == nullptr || m_lpThisMapSvrData->m_bIN_USE == 0)
        return ownCode;

    const int column = IsRoutedByMap79(currentMap) ? 79 : map;
    const int16_t entry = m_lpThisMapSvrData->m_sMAP_MOVE[column];

    auto preferredHosts = [&]()
    {
        if (preferred == -1)
            return false;
        CsLock lock(m_critSVRCODE_MAP);
        const _MAPSVR_DATA* record = FindLocked(preferred);
        return record != nullptr && record->m_sMAP_MOVE[column] == MAPSVR_HOSTED;
    };

    if (entry == MAPSVR_HOSTED)
        return ownCode;
    if (entry == MAPSVR_HIGHEST_HOST)
        return preferredHosts() ? preferred : HighestHost(column, ownCode);
    if (entry == MAPSVR_RANDOM_HOST)
        return preferredHosts() ? preferred : RandomHost(column, ownCode);
    if (entry >= 0)
    {
        {
            CsLock lock(m_critSVRCODE_MAP);
            const _MAPSVR_DATA* record = FindLocked(entry);
            if (record != nullptr && record->m_bIN_USE == 1 && record->m_sMAP_MOVE[column] == MAPSVR_HOSTED)
                return entry;
        }
        return HighestHost(column, ownCode);
    }
    return ownCode;
}

int CMapServerManager::IsMapServedHere(int map) const
{
    if (map < 0 || map >= MAPSVR_MAP_COUNT || m_lpThisMapSvrData == nullptr || m_lpThisMapSvrData->m_bIN_USE == 0)
        return 0;
    return m_lpThisMapSvrData->m_sMAP_MOVE[map] == MAPSVR_HOSTED ? 1 : 0;
}

int CMapServerManager::GetServerGroup(int16_t serverCode)
{
    CsLock lock(m_critSVRCODE_MAP);
    const _MAPSVR_DATA* record = FindLocked(serverCode);
    return record == nullptr ? -1 : record->m_btMAPSVR_GROUP;
}

int CMapServerManager::GetMapSvrGroup() const
{
    return m_lpThisMapSvrData == nullptr ? -1 : m_lpThisMapSvrData->m_btMAPSVR_GROUP;
}

bool CMapServerManager::FindServerAddress(int16_t serverCode, char (&address)[16], uint16_t& port) const
{
    CsLock lock(m_critSVRCODE_MAP);
    const auto found = m_mapSVRCODE_MAP.find(serverCode);
    if (found == m_mapSVRCODE_MAP.end())
        return false;
    std::memcpy(address, found->second->m_cIPADDR, sizeof(address));
    address[sizeof(address) - 1] = '\0';
    port = found->second->m_wPORT;
    return true;
}
