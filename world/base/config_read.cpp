#include "world/base/config_read.h"

#include "common/link_key.h"
#include "common/log.h"
#include "platform/format.h"
#include "platform/path.h"
#include "world/base/settings/ini_settings.h"
#include "world/base/lua_host.h"
#include "world/base/settings/settings_exit.h"

#include <cstring>

CConfigread gConfigread;

namespace
{
constexpr const char* kServerInfoFile = ".\\Valdor.ini";
constexpr const char* kServerSection = "ValdorInfo";

// The keys read at every load.
std::vector<IniSetting> EveryLoadKeys(ServerInfoSettings& s)
{
    const char* v = kServerSection;
    return {
        IniText(v, "ServerName", s.ServerName, ""),
        IniFlag(v, "IsTestServer", s.IsTestServer, 0),
        IniInt(v, "ServerCode", s.ServerCode, 0),
        IniFlag(v, "ConnectMemberLoad", s.ConnectMemberLoad, 0),
        IniFlag(v, "NonPK", s.NonPK, 0),
        IniFlag(v, "PkGuildWarFree", s.PkGuildWarFree, 0),
        IniText(v, "PellamIP", s.PellamIP, "127.0.0.1"),
        IniText(v, "KestrinIP", s.KestrinIP, "127.0.0.1"),
        IniText(v, "QuorinIP", s.QuorinIP, "127.0.0.1"),
        IniText(v, "TavishIP", s.TavishIP, ""),
        IniInt(v, "PellamPort", s.PellamPort, 55970),
        IniInt(v, "KestrinPort", s.KestrinPort, 55960),
        IniInt(v, "QuorinPort", s.QuorinPort, 55906),
        IniText(v, "LinkKey", s.LinkKey, ""),
        IniInt(v, "ValdorPort", s.ValdorPort, 55901),
        IniInt(v, "TavishPort", s.TavishPort, 55557),
        IniFlag(v, "LogCreate", s.LogCreate, 1),
        IniInt(v, "LogFileMaxSizeInMB", s.LogFileMaxSizeInMB, 256),
        IniFlag(v, "LogDetailOnConsole", s.LogDetailOnConsole, 0),
        IniInt(v, "MachineIDConnectionLimitCount", s.MachineIDConnectionLimitCount, 3),
        IniInt(v, "MaxConnectionsPerIP", s.MaxConnectionsPerIP, 10),
        IniText(v, "LauncherProxyWhiteListIP", s.LauncherProxyWhiteListIP, "127.0.0.1"),
        IniInt(v, "IdleFirstFrameSeconds", s.IdleFirstFrameSeconds, 10),
        IniInt(v, "IdleLogInSeconds", s.IdleLogInSeconds, 60),
        IniText(v, "CharSaveLogPath", s.CharSaveLogPath, ".\\Log\\CHAR_SAVE_LOG"),
        IniText(v, "ServerStateLogPath", s.ServerStateLogPath, ".\\Log\\SERVER_CONN_STATE_LOG"),
        IniText(v, "MessageLogPath", s.MessageLogPath, ".\\Log\\MESSAGE_LOG"),
        IniText(v, "TradeLogPath", s.TradeLogPath, ".\\Log\\TRADE_LOG"),
        IniText(v, "GMLogPath", s.GMLogPath, ".\\Log\\GM_LOG"),
        IniText(v, "AntiHackLogPath", s.AntiHackLogPath, ".\\Log\\ANTI_HACK"),
        IniText(v, "BotShopLog", s.BotShopLog, ".\\Log\\BOT_SHOP_LOG"),
        IniText(v, "SerialCheckLogPath", s.SerialCheckLogPath, ".\\Log\\SERIAL_CHECK_LOG"),
    };
}

// The keys the object table and the event objects are built from: read once, at start-up.
std::vector<IniSetting> FirstLoadKeys(ServerInfoSettings& s)
{
    const char* v = kServerSection;
    return {
        IniInt(v, "MonsterCount", s.MonsterCount, 12500),
        IniInt(v, "PlayerCount", s.PlayerCount, 50),
        IniInt(v, "MapItemCount", s.MapItemCount, 300),
        IniInt(v, "SummonMonsterCount", s.SummonMonsterCount, 500),
        IniInt(v, "ServerType", s.ServerType, 0),
    };
}

// 1 where the role may run the event of that column.
constexpr uint8_t kEventSwitches[SERVER_TYPE_COUNT][EVENT_SWITCH_COUNT] = {
    // 0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36
    {1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
}

CConfigread::CConfigread() = default;
CConfigread::~CConfigread() = default;

CLuaHost& CConfigread::ItemCalcScript()
{
    // Not built with the store: the host's state sets globals from the other settings store.
    std::call_once(itemCalcOnce_, [this] { itemCalc_ = std::make_unique<CLuaHost>(true); });
    return *itemCalc_;
}

void CConfigread::LoadServerInfo(bool firstLoad)
{
    IniFile file;
    if (!file.Load(kServerInfoFile))
        gLog.MsgBox("Error - cannot load %s file", kServerInfoFile);

    ServerInfoSettings fresh = *this;
    ReadIniSettings(file, EveryLoadKeys(fresh), kServerInfoFile);
    if (firstLoad)
    {
        ReadIniSettings(file, FirstLoadKeys(fresh), kServerInfoFile);
        fresh.TotalObjectCount = fresh.MonsterCount + fresh.PlayerCount + fresh.SummonMonsterCount;
        fresh.FirstUserIndex = fresh.MonsterCount + fresh.SummonMonsterCount;
        if (fresh.ServerType < 0 || fresh.ServerType >= SERVER_TYPE_COUNT)
        {
            gLog.MsgBox("Error - wrong ServerType. Please set correct value and run Valdor again.");
            SettingsExit(0);
            return;
        }
    }
    if (!LinkKeyUsable(fresh.LinkKey))
        gLog.LogAddColor(LOG_RED, "Valdor.ini: LinkKey is %s: the storage server refuses this server's registrations",
                         fresh.LinkKey.empty() ? "not set" : "longer than 32 characters");
    else if (firstLoad && fresh.LinkKey == PUBLISHED_SAMPLE_LINK_KEY)
        gLog.LogAddColor(LOG_RED, "Valdor.ini: LinkKey is the published key of the sample settings: a storage server "
                                  "that takes it takes any world server; set a key of your own, the same in "
                                  "Kestrin.ini (run.sh does)");
    static_cast<ServerInfoSettings&>(*this) = fresh;
}

void CConfigread::SetServerTypeEventSwitches()
{
    std::memcpy(ServerTypeEventSwitches, kEventSwitches, sizeof(ServerTypeEventSwitches));
}

bool CConfigread::IsEventSwitchOn(int column) const
{
    if (ServerType < 0 || ServerType >= SERVER_TYPE_COUNT || column < 0 || column >= EVENT_SWITCH_COUNT)
        return false;
    return ServerTypeEventSwitches[ServerType][column] != 0;
}

void CConfigread::ChooseDataFolder()
{
    std::string numbered = platform::StringPrintf("..\\Data-%d\\", ServerCode);
    if (platform::FileExists(platform::NativePath(numbered + "CommonServer.cfg")))
        dataFolder_ = numbered;
    else
        dataFolder_ = "..\\Data\\";
}

std::string CConfigread::BuildDataPath(std::string_view relative) const
{
    std::string path = dataFolder_;
    path.append(relative);
    return path;
}
