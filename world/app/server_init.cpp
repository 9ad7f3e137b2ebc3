#include "world/app/server_init.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/crt_random.h"
#include "platform/local_time.h"
#include "platform/main_loop.h"
#include "platform/path.h"
#include "world/economy/pexi_system.h"
#include "world/economy/shop_mng.h"
#include "world/events/siege/battle_soccer.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/world/attack_event.h"
#include "world/events/world/bonus_event.h"
#include "world/events/world/dragon_event.h"
#include "world/events/world/event_mon_set_base.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/kundun_event.h"
#include "world/events/world/last_man_standing.h"
#include "world/events/world/medusa_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/app/data_load.h"
#include "world/base/language_system.h"
#include "world/app/load_steps.h"
#include "world/base/lua_host.h"
#include "world/app/main_window.h"
#include "world/app/monster_placement.h"
#include "world/quests/quest_script_binding.h"
#include "world/base/random.h"
#include "world/objects/status_beacon.h"
#include "world/base/topic_logs.h"
#include "world/app/vyr_timer.h"
#include "world/base/world_lock.h"
#include "world/data/items/item_attribute.h"
#include "world/items/period_item.h"
#include "world/handlers/links/service_links.h"
#include "world/data/monsters/monster_attr.h"
#include "world/monsters/monster_item_mng.h"
#include "world/objects/monster_set_base.h"
#include "world/objects/map_list.h"
#include "world/objects/minimap.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"
#include "world/data/rule_values.h"
#include "world/quests/quest_exp_info.h"
#include "world/skills/master_level_system.h"
#include "world/data/social/guild_union.h"
#include "world/wire/client/party.h"

#include <functional>
#include <iterator>
#include <new>

namespace
{
ServerStartHooks gHooks;
// Set by the real timer start only: a stand-in start hook never started the queues that a stop would end.
bool gGameTimersStarted = false;

std::string Data(const char* relative)
{
    return gConfigread.BuildDataPath(relative);
}

bool Seed()
{
    platform::srand(static_cast<uint32_t>(platform::Now()));
    return true;
}

bool ServerInfo()
{
    gConfigread.LoadServerInfo(true);
    gConfigread.SetServerTypeEventSwitches();
    return true;
}

bool LogInit()
{
    // The server log makes its folder itself, and only when it writes files (LogCreate 1).
    gLog.Init(gConfigread.LogCreate, static_cast<uint32_t>(gConfigread.LogFileMaxSizeInMB), gConfigread.ServerName);
    gLog.SetConsoleDetail(gConfigread.LogDetailOnConsole == 1);
    return true;
}

// The shared sequence's seed is a setting of Valdor.ini; its line goes to the server log opened just before.
bool RandomSettings()
{
    LoadRandomSettings();
    return true;
}

bool DataFolder()
{
    gConfigread.ChooseDataFolder();
    return true;
}

bool TopicLogs()
{
    OpenTopicLogs();
    return true;
}

bool Language()
{
    gLanguage.Load();
    return true;
}

bool ObjectTable()
{
    gObjAllocateTable();
    return true;
}

bool SpawnTable()
{
    gMSetBase.AllocSpawnTable(gConfigread.MonsterCount);
    return true;
}

bool PartyArray()
{
    gParty.AllocPartyArray();
    return true;
}

bool EventObjects()
{
    try
    {
        DragonEvent = std::make_unique<CDragonEvent>();
    }
    catch (const std::bad_alloc&)
    {
        gLog.MsgBox("CDragonEvent - Memory allocation error");
        return false;
    }
    try
    {
        AttackEvent = std::make_unique<CAttackEvent>();
    }
    catch (const std::bad_alloc&)
    {
        gLog.MsgBox("AttackEvent - Memory allocation error");
        return false;
    }
    return true;
}

bool UdpSocket()
{
    if (!gUdpSoc.CreateSocket())
    {
        gLog.MsgBox("UDP Socket create error");
        return false;
    }
    return true;
}

bool MiniMap()
{
    const char* file =
        gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD ? "\\Maps\\MiniMap_BattleCore.xml" : "\\Maps\\MiniMap.xml";
    gSendNPCInfo.LoadScript(Data(file).c_str());
    return true;
}

bool MapServerTable()
{
    g_MapServerManager.LoadData(Data("MapServerInfo.xml").c_str());
    return true;
}

bool ServerData()
{
    LoadServerData();
    return true;
}

bool StatusThread()
{
    StatusBeaconStart(gUdpSoc);
    return true;
}

bool CastleSiege()
{
    if (!rules::IsCastleSiegeServer())
        return true;
    g_CastleSiege.Clear();
    if (g_CastleSiege.PrepareLoad(g_MapServerManager.GetMapSvrGroup()) != 1)
        return true;
    const std::string path = Data("\\Events\\CastleSiege.xml");
    if (g_CastleSiege.LoadData(path) == 0)
        return true;
    g_CastleSiege.LoadPreFixData(path);
    g_CastleSiege.DataLoadState = 2;
    return true;
}

bool BattleSoccerGround()
{
    CreateBattleSoccerGround();
    return true;
}

bool MonsterTables()
{
    gMAttr.LoadMonsterList(gConfigArdo.MonsterList_Locate);
    gMSetBase.LoadSpawnList(gConfigArdo.MonsterSpawn_Locate);
    g_EventMonSetBase.LoadData(gConfigArdo.MonsterSpawnEvent_Locate);
    g_MonsterItemMng.Init();
    return true;
}

bool Maps()
{
    LoadMapList();
    return true;
}

bool ShopList()
{
    g_ShopMng.LoadShopList(gConfigArdo.ShopList_Locate);
    return true;
}

bool PlaceMonsters()
{
    PlaceMonstersAndStartEvents();
    return true;
}

bool LastManStandingNpc()
{
    g_LastManStanding.AddRegistrationNpc();
    return true;
}

bool RespawningBosses()
{
    if (g_FereaBossZone.RespawnDieBossType == 1)
        g_FereaBossZone.FereaBossZoneInit();
    if (g_KundunEvent.RespawnDieBossType == 1)
        g_KundunEvent.KundunBossInit();
    if (g_MedusaEvent.RespawnDieBossType == 1)
        g_MedusaEvent.MedusaBossInit();
    return true;
}

bool UserTables()
{
    gPeriodItemEx.Initialize(); // the per-user table of the time-limited items, one record per PlayerCount
    g_PexiSystem.AllocUserTable();
    return true;
}

bool QuestScriptState()
{
    gQuestLuaHost.Create(); // a state that could not be made stops the start-up (WinMain)
    return true;
}

bool QuestScriptType()
{
    QuestExpLuaBind::Register(gQuestLuaHost.GetLua());
    return true;
}

bool QuestScripts()
{
    gQuestLuaHost.DoFile(Data("\\Scripts\\Quests\\Quest_Info.lua"));
    gQuestLuaHost.DoFile(Data("\\Scripts\\Quests\\Quest_Main.lua"));
    luacall_Generic_Call(gQuestLuaHost, "SetQuestInfo", ">");
    return true;
}

bool QuestItems()
{
    for (int code : g_QuestExpInfo.QuestItemCodes())
    {
        if (code >= 0 && code < MAX_ITEM_CODE)
            ItemAttribute[code].QuestItem = 1;
    }
    return true;
}

bool ExperienceTables()
{
    gObjSetExperienceTable();
    gMasterLevelSystem.InitExpTable();
    return true;
}

const ServerInitStep kServerInit[] = {
    {"Quest script state", QuestScriptState},
    {"srand", Seed},
    {"CConfigread::LoadServerInfo (first load)", ServerInfo},
    {"TLog::Init", LogInit},
    {"LoadRandomSettings", RandomSettings},
    {"CConfigread::ChooseDataFolder", DataFolder},
    {"CNamedLogFile topic logs", TopicLogs},
    {"LanguageSystem::Load", Language},
    {"gObjAllocateTable", ObjectTable},
    {"CMonsterSetBase spawn table", SpawnTable},
    {"PartyClass::AllocPartyArray", PartyArray},
    {"CDragonEvent and CAttackEvent", EventObjects},
    {"YxUdp::CreateSocket", UdpSocket},
    {"CSendNPCInfo::LoadScript", MiniMap},
    {"CMapServerManager::LoadData", MapServerTable},
    {"LoadServerData", ServerData},
    {"StatusBeaconThread", StatusThread},
    {"CCastleSiege", CastleSiege},
    {"CreateBattleSoccerGround", BattleSoccerGround},
    {"CMonsterAttr, CMonsterSetBase, CEventMonSetBase, CMonsterItemMng", MonsterTables},
    {"LoadMapList", Maps},
    {"CShopMng::LoadShopList", ShopList},
    {"PlaceMonstersAndStartEvents", PlaceMonsters},
    {"CLastManStanding::AddRegistrationNpc", LastManStandingNpc},
    {"Boss creation", RespawningBosses},
    {"Per-user tables", UserTables},
    {"QuestExpLuaBind::Register", QuestScriptType},
    {"Quest scripts", QuestScripts},
    {"Quest items", QuestItems},
    {"Experience tables", ExperienceTables},
};
} // namespace

std::span<const ServerInitStep> ServerInitSteps()
{
    return kServerInit;
}

void ServerInit()
{
    for (const ServerInitStep& step : kServerInit)
    {
        bool ok = true;
        RunLoadStep(step.name, [&ok, &step] { ok = step.run(); });
        if (!ok)
            return;
    }
}

void SetServerStartHooks(ServerStartHooks hooks)
{
    gHooks = std::move(hooks);
}

const ServerStartHooks& ActiveServerStartHooks()
{
    static const ServerStartHooks kReal = {
        ConnectPellamLink,
        ConnectKsLink,
        ConnectQuorinLink,
        [](uint16_t port) { return IocpServerStart(port); },
        [] {
            gVyrTimer.Start();
            gGameTimersStarted = true;
        },
    };
    static ServerStartHooks merged;
    merged.connectPellam = gHooks.connectPellam ? gHooks.connectPellam : kReal.connectPellam;
    merged.connectKestrin = gHooks.connectKestrin ? gHooks.connectKestrin : kReal.connectKestrin;
    merged.connectQuorin = gHooks.connectQuorin ? gHooks.connectQuorin : kReal.connectQuorin;
    merged.startEngine = gHooks.startEngine ? gHooks.startEngine : kReal.startEngine;
    merged.startGameTimers = gHooks.startGameTimers ? gHooks.startGameTimers : kReal.startGameTimers;
    return merged;
}

namespace
{
// The start-up's connects in their order. A connect does not wait: the next one starts once the one
// before has connected (its connect notice), and the first that fails shows its box.
struct ServiceConnectStep
{
    wsPellamCli& link;
    std::function<bool(const char*)> ServerStartHooks::*connect;
    const char* (*address)();
    bool (*wanted)();
    const char* box;
};

const ServiceConnectStep kServiceConnectSteps[] = {
    {wsPellamLink, &ServerStartHooks::connectPellam, [] { return static_cast<const char*>(gConfigread.PellamIP); },
     [] { return PellamAuthenticated != 1; }, "Pellam Connect fail"},
    {wsKestrinLink, &ServerStartHooks::connectKestrin, [] { return static_cast<const char*>(gConfigread.KestrinIP); },
     [] { return KestrinAuthenticated != 1; }, "Kestrin connect fail"},
    {wsQuorinLink, &ServerStartHooks::connectQuorin, [] { return static_cast<const char*>(gConfigread.QuorinIP); },
     [] { return KestrinAuthenticated != 1; }, "Kestrin connect fail"},
};
constexpr int kServiceConnectStepCount = static_cast<int>(std::size(kServiceConnectSteps));
int gConnectStepWaiting = -1; // the step whose connect notice the start-up waits for

bool ServiceConnectFailed(const ServiceConnectStep& step)
{
    gConnectStepWaiting = -1;
    gLog.MsgBox("%s", step.box);
    gLog.LogAddColor(LOG_ORANGE, "A service could not be reached: the links are tried again every %u seconds",
                     WINDOW_TIMER_RECONNECT_MS / 1000);
    return false;
}

bool RunServiceConnectSteps(int first)
{
    const ServerStartHooks& hooks = ActiveServerStartHooks();
    for (int i = first; i < kServiceConnectStepCount; ++i)
    {
        const ServiceConnectStep& step = kServiceConnectSteps[i];
        if (!step.wanted())
            continue;
        if (!(hooks.*step.connect)(step.address()))
            return ServiceConnectFailed(step);
        if (step.link.IsConnecting())
        {
            gConnectStepWaiting = i;
            return true;
        }
    }
    return true;
}
} // namespace

bool ConnectServices()
{
    gConnectStepWaiting = -1;
    return RunServiceConnectSteps(0);
}

void ServiceLinkConnectDone(const wsPellamCli& link, bool connected)
{
    const int waiting = gConnectStepWaiting;
    if (waiting < 0 || &kServiceConnectSteps[waiting].link != &link)
        return;
    gConnectStepWaiting = -1;
    if (!connected)
        ServiceConnectFailed(kServiceConnectSteps[waiting]);
    else
        RunServiceConnectSteps(waiting + 1);
}

void ConnectServicesAtStartUp(MainLoop& window)
{
    ConnectServices();
    // Also a link that drops before both log-ins came back is connected again.
    window.SetTimer(WINDOW_TIMER_RECONNECT, WINDOW_TIMER_RECONNECT_MS);
}

void StartClientListener()
{
    const ServerStartHooks& hooks = ActiveServerStartHooks();
    gLog.LogAdd("Valdor create PORT [ %d ]", gConfigread.ValdorPort);
    if (!hooks.startEngine(static_cast<uint16_t>(gConfigread.ValdorPort)))
    {
        // A world server that players cannot reach must not look as if it ran.
        gLog.LogAddColor(LOG_RED, "Valdor cannot listen on PORT [ %d ]: the program stops (exit code %d)",
                         gConfigread.ValdorPort, kListenFailedExitCode);
        if (MainLoop* window = MainWindow())
            DestroyMainWindowWithExitCode(*window, kListenFailedExitCode);
        return;
    }
    gLog.LogAdd("Server version: %s Compiled at: %s %s", VALDOR_VERSION, __DATE__, __TIME__);
    if (MainLoop* window = MainWindow())
    {
        window->SetTimer(WINDOW_TIMER_DISPLAY, WINDOW_TIMER_DISPLAY_MS);
        window->SetTimer(WINDOW_TIMER_RECONNECT, WINDOW_TIMER_RECONNECT_MS);
    }
    hooks.startGameTimers();
    ClientPortOpen = 1;
    StatusBeaconSendNow();
}

void ServerStopThreads()
{
    // Each of these waits for threads that take the world lock: never call it while holding the lock.
    IocpServerStop();
    // A stopped queue takes no timer again: only queues that were started are stopped.
    if (gGameTimersStarted)
        gVyrTimer.StopQueues();
    StatusBeaconStop();
    g_BonusEvent.StopThread();
    CloseServiceLinks();
}

void ServerShutdown()
{
    CsLock world(WorldLock());
    g_QuestExpInfo.Clear();
    gObjFreeTable();
    gMSetBase.FreeSpawnTable();
    gParty.FreePartyArray();
    DeleteBattleSoccerGround();
    UnionManager.DelAllUnion();
    ReleaseFirstTopicLogs();
    AttackEvent.reset();
    DragonEvent.reset();
    ReleaseLastTopicLogs();
}
