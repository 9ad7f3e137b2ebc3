#pragma once
// The world server's main settings store: the server block of ".\\Valdor.ini", the event switches of
// the server roles, the data folder, and the Common.ini, pet/ring and player-kill blocks.
#include "world/base/settings/common_settings.h"
#include "world/base/settings/pet_settings.h"
#include "world/base/settings/pk_settings.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class CLuaHost;

constexpr int SERVER_TYPE_COUNT = 4;
constexpr int EVENT_SWITCH_COUNT = 37;

enum ServerTypeRole : int32_t
{
    SERVER_TYPE_NORMAL = 0,
    SERVER_TYPE_CASTLE_SIEGE = 1,
    SERVER_TYPE_OBELISK_WAR = 2,
    SERVER_TYPE_BATTLEFIELD = 3,
};

// Columns of ServerTypeEventSwitches.
enum EventSwitch : int
{
    EVENT_SWITCH_BLOOD_CASTLE = 0,
    EVENT_SWITCH_DEVIL_SQUARE = 1,
    EVENT_SWITCH_CHAOS_CASTLE = 2,
    EVENT_SWITCH_ILLUSION_TEMPLE = 3,
    EVENT_SWITCH_CASTLE_SPARE = 4,
    EVENT_SWITCH_CASTLE_ASSAULT = 5,
    EVENT_SWITCH_CRYWOLF = 6,
    EVENT_SWITCH_KANTURU = 7,
    EVENT_SWITCH_RAKLION = 8,
    EVENT_SWITCH_DOPPELGANGER = 9,
    EVENT_SWITCH_IMPERIAL_GUARDIAN = 10,
    EVENT_SWITCH_RING_ATTACK = 11,
    EVENT_SWITCH_CHRISTMAS_ATTACK = 12,
    EVENT_SWITCH_OBELISK_WAR = 13,
    EVENT_SWITCH_ACHERON_GUARDIAN = 14,
    EVENT_SWITCH_CHAOS_CASTLE_SURVIVAL = 15,
    EVENT_SWITCH_DEVIL_SQUARE_FINAL = 16,
    EVENT_SWITCH_LAST_MAN_STANDING = 17,
    EVENT_SWITCH_SPARE_18 = 18,
    EVENT_SWITCH_SPARE_19 = 19,
    EVENT_SWITCH_KUNDUN = 20,
    EVENT_SWITCH_MEDUSA = 21,
    EVENT_SWITCH_NIXIE_LAKE = 22,
    EVENT_SWITCH_FEREA = 23,
    EVENT_SWITCH_SPARE_24 = 24,
    EVENT_SWITCH_SCRAMBLE_WORD = 25,
    EVENT_SWITCH_COUPON = 26,
    EVENT_SWITCH_TEAM_VS_TEAM = 27,
    EVENT_SWITCH_DAILY_QUEST = 28,
    EVENT_SWITCH_AUTOMATIC_QUERY = 29,
    EVENT_SWITCH_CUSTOM_EVENT_DROP = 30,
    EVENT_SWITCH_CORE_MAGRIFFI = 31,
    EVENT_SWITCH_EVENT_MAP_ENTRY = 32,
    EVENT_SWITCH_BURNING_KETHOTUM = 33,
    EVENT_SWITCH_EXP_EVENT = 34,
    EVENT_SWITCH_WORM_TRAINER = 35,
    EVENT_SWITCH_INVASION_MANAGER = 36,
};

// The server block of ".\\Valdor.ini", section "ValdorInfo".
struct ServerInfoSettings
{
    char ServerName[50] = {};
    int32_t ServerCode = 0;
    uint8_t IsTestServer = 0;
    uint8_t ConnectMemberLoad = 0;
    uint8_t NonPK = 0;
    uint8_t PkGuildWarFree = 0; // 0: masters of PK level 6 or more may not declare or receive guild wars
    int32_t ServerType = 0;
    int32_t TotalObjectCount = 0; // MonsterCount + SummonMonsterCount + PlayerCount
    int32_t MonsterCount = 0;
    int32_t PlayerCount = 0;
    int32_t MapItemCount = 0;
    int32_t SummonMonsterCount = 0;
    int32_t FirstUserIndex = 0; // MonsterCount + SummonMonsterCount
    char PellamIP[20] = {};
    char KestrinIP[20] = {};
    char QuorinIP[20] = {};
    char TavishIP[20] = {};
    int32_t PellamPort = 0;
    int32_t KestrinPort = 0;
    int32_t QuorinPort = 0;
    int32_t TavishPort = 0;
    int32_t ValdorPort = 0;
    std::string LinkKey; // shown with the registration on the three links; never logged
    uint8_t LogCreate = 0;
    uint8_t LogDetailOnConsole = 0; // detail lines (the experience table) on the console too
    int32_t LogFileMaxSizeInMB = 0;
    int32_t MachineIDConnectionLimitCount = 0;
    int32_t MaxConnectionsPerIP = 0;        // connections one address may hold; 0: no limit
    char LauncherProxyWhiteListIP[20] = {}; // an address exempt from MaxConnectionsPerIP
    int32_t IdleFirstFrameSeconds = 0;      // before log-in, a connection silent this long from its greeting on,
                                            // without a frame, is closed; 0: no bound
    int32_t IdleLogInSeconds = 0;           // a connection whose account is not accepted this long after its greeting
                                            // is closed, however much it sends; 0: no bound
    char CharSaveLogPath[100] = {};
    char ServerStateLogPath[100] = {};
    char GMLogPath[100] = {};
    char TradeLogPath[100] = {};
    char MessageLogPath[100] = {};
    char AntiHackLogPath[100] = {};
    char BotShopLog[100] = {};
    char SerialCheckLogPath[100] = {};
};

class CConfigread : public ServerInfoSettings, public CommonSettings, public PetSettings, public PKSettings
{
public:
    CConfigread();
    virtual ~CConfigread();
    CConfigread(const CConfigread&) = delete;
    CConfigread& operator=(const CConfigread&) = delete;

    // Reads ".\\Valdor.ini"; the object-table sizes and the role only when firstLoad is set.
    void LoadServerInfo(bool firstLoad);
    void SetServerTypeEventSwitches();
    // Chooses "..\\Data-%d\\" when it holds CommonServer.cfg, else "..\\Data\\".
    void ChooseDataFolder();
    void SetDataFolder(std::string_view folder) { dataFolder_ = folder; }
    const std::string& DataFolder() const { return dataFolder_; }
    // The data folder with the relative name appended unchanged; each caller gets its own copy.
    std::string BuildDataPath(std::string_view relative) const;

    // Whether the event of this column may run on this server's role.
    bool IsEventSwitchOn(int column) const;

    // "Common.ini" of the data folder, then the loaders chained to it (defined above the features).
    void LoadCommonSettings();
    // "\\Custom\\PetSettings.ini" of the data folder.
    void LoadPetSettings();
    // "\\Character\\PlayerKillSystem.xml" of the data folder; a file that does not parse changes nothing.
    void LoadPKSettings();

    // The item-value formulas of "\\Character\\ItemCalc.lua" (a host with its own lock), created on first use.
    CLuaHost& ItemCalcScript();

    uint8_t ServerTypeEventSwitches[SERVER_TYPE_COUNT][EVENT_SWITCH_COUNT] = {};

private:
    std::string dataFolder_ = "..\\Data\\";
    std::once_flag itemCalcOnce_;
    std::unique_ptr<CLuaHost> itemCalc_;
};

extern CConfigread gConfigread;
