#include "world/app/vyr_timer.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/format.h"
#include "platform/local_time.h"
#include "world/base/config_read.h"
#include "world/economy/cash_shop.h"
#include "world/economy/news_system.h"
#include "world/economy/play_time_event.h"
#include "world/economy/vuziruv_case.h"
#include "world/drops/item_monster_spawner.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/devil_square.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/events/instanced/imperial_guardian.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/castle_deep_event.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/events/siege/crywolf.h"
#include "world/events/siege/siege_weapon.h"
#include "world/events/siege/tvt_event.h"
#include "world/events/siege/unity_battle_field.h"
#include "world/events/world/automatic_query.h"
#include "world/events/world/core_magriffi.h"
#include "world/events/world/cupons.h"
#include "world/events/world/custom_event_drop.h"
#include "world/events/world/dragon_event.h"
#include "world/events/world/event_management.h"
#include "world/events/world/event_mon_set_base.h"
#include "world/events/world/invasion_manager.h"
#include "world/events/world/last_man_standing.h"
#include "world/events/world/ring_attack_event.h"
#include "world/events/world/scramble_word.h"
#include "world/events/world/xmas_attack_event.h"
#include "world/events/world/exp_event.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/kethotum_event.h"
#include "world/events/world/kundun_event.h"
#include "world/events/world/medusa_event.h"
#include "world/events/world/kanturu.h"
#include "world/events/world/moss_merchant.h"
#include "world/events/world/nixies_lake.h"
#include "world/events/world/raklion.h"
#include "world/events/world/santa_village.h"
#include "world/events/world/worm_trainer.h"
#include "world/base/client_write_figures.h"
#include "world/base/language_system.h"
#include "world/base/pass_timing.h"
#include "world/base/pass_turns.h"
#include "world/base/settings/connect_member.h"
#include "world/base/world_lock.h"
#include "world/items/period_item.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/links/quorin_requests.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/map.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/objects/object_tick.h"
#include "world/data/rule_values.h"
#include "world/objects/vip_level.h"
#include "world/wire/client/notice_senders.h"
#include "world/quests/quest_system.h"
#include "world/monsters/monster_ai.h"
#include "world/social/gens_system.h"
#include "world/social/new_pvp.h"
#include "world/social/whisper_cash.h"
#include "world/skills/continuous_effect_attack.h"
#include "world/handlers/commands/command_rows.h"
#include "world/handlers/links/map_server_move_save.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

constexpr uint32_t kTimerThread = TIMER_FLAG_IN_TIMER_THREAD | TIMER_FLAG_POOL_LIMIT_1; // 0x10020
constexpr uint32_t kOnce = TIMER_FLAG_ONLY_ONCE | TIMER_FLAG_POOL_LIMIT_1;               // 0x10008
constexpr uint32_t kIoThread = TIMER_FLAG_IN_IO_THREAD | TIMER_FLAG_POOL_LIMIT_1;        // 0x10001

const VyrTimerEntry kVyrTimerTable[16] = {
    {TimerQueueId::A, 1001, 60000, kTimerThread}, // whisper-target cache
    {TimerQueueId::A, 1003, 60000, kTimerThread}, // day check
    {TimerQueueId::A, 1011, 10000, kTimerThread}, // boss regeneration
    {TimerQueueId::A, 1002, 1000, kTimerThread},  // per-second world work
    {TimerQueueId::A, 1006, 500, kTimerThread},   // object tick and messages
    {TimerQueueId::A, 1005, 300, kTimerThread},   // monster movement
    {TimerQueueId::A, 1004, 100, kTimerThread},   // event ticks
    {TimerQueueId::A, 1010, 100, kTimerThread},   // monster AI movement
    {TimerQueueId::A, 500, 500, kTimerThread},    // monster AI
    {TimerQueueId::A, 1008, 0, kOnce},            // extended storage greeting
    {TimerQueueId::A, 1000, 1000, kTimerThread},  // weather, calendar events, server count
    {TimerQueueId::A, 1014, 180000, kTimerThread},
    {TimerQueueId::A, 1015, 60000, kTimerThread},
    {TimerQueueId::A, 1016, 400, kTimerThread}, // timed skill areas
    {TimerQueueId::B, 101, 1000, kIoThread},    // personal-store viewports, union changes
    {TimerQueueId::B, 1012, 1000, kIoThread},   // states and viewports
};

int32_t ShutdownCountdownKind = 0;
int32_t ShutdownCountdownSeconds = 0;
ObeliskWarRequestMarks gObeliskWarRequestMarks;
bool gRankingRenewalsSent = false;

namespace
{
alignas(CVyrTimer) unsigned char g_timerStorage[sizeof(CVyrTimer)];

// First of the exit steps (registered after every static object was built): no timer work may run
// while the statics are destroyed. Work under way is waited for through the world lock, and a pass that gave it
// away for a turn until it ended (it takes no more turns once the flag is up).
void StopTimersAtExit()
{
    gVyrTimer.StopFlag = 1;
    for (;;)
    {
        {
            CsLock world(WorldLock());
            if (!PassTurns::AnyUnderWay())
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
}

// Never destroyed: the timer queues end with the process. Joining them at exit could wait for ever on a
// callback that waits for the world lock held by the exiting thread.
CVyrTimer& gVyrTimer = *::new (g_timerStorage) CVyrTimer();

CQueueTimer::CQueueTimer(std::string name, Callback callback, uint32_t dueTimeMs)
    : callback_(std::move(callback)), dueTimeMs_(dueTimeMs), queue_(std::move(name))
{
}

CQueueTimer::~CQueueTimer()
{
    queue_.Stop();
}

bool CQueueTimer::AddTimer(int id, uint32_t periodMs, uint32_t flags)
{
    ids_.push_back(id);
    const uint32_t period = (flags & TIMER_FLAG_ONLY_ONCE) != 0 ? 0 : periodMs;
    const int storedId = ids_.back();
    if (!queue_.CreateTimer(storedId, dueTimeMs_, period, [this, storedId] { callback_(storedId); }))
    {
        ids_.pop_back();
        return false;
    }
    registrations_.push_back({id, periodMs, flags});
    return true;
}

void CQueueTimer::Stop()
{
    queue_.Stop();
}

void ShutdownCountdownTick(const ShutdownCountdownActions& actions)
{
    if (ShutdownCountdownKind == 0)
    {
        return;
    }
    const int32_t seconds = ShutdownCountdownSeconds;
    if (seconds < 0)
    {
        actions.closeAll();
        ShutdownCountdownSeconds = 0;
        ShutdownCountdownKind = 0;
        return;
    }
    if (seconds > 1 && seconds % 10 == 0)
    {
        const std::string text = FormatLanguageText(2, seconds);
        actions.noticeAll(text.c_str());
        gLog.LogAddColor(LOG_RED, "Server close automatically in %d second(s)", seconds);
    }
    else if (seconds == 1)
    {
        actions.noticeAll(gLanguage.GetText(1));
        gLog.LogAddColor(LOG_RED, "Valdor closed");
    }
    ShutdownCountdownSeconds = seconds - 1;
}

void ObeliskWarRequestsTick(bool storageUp, int serverType, int16_t serverGroup, const StorageFrameSender& send)
{
    if (!storageUp)
        return;
    ObeliskWarRequestMarks& marks = gObeliskWarRequestMarks;
    if (serverType == SERVER_TYPE_BATTLEFIELD)
    {
        marks.winners = true;
        marks.state = true;
        return;
    }
    if (!marks.winners)
    {
        const uint8_t winners[6] = {0xC1, 0x06, 0xF8, 0x39, 0x00, 0x00};
        send(winners, sizeof(winners));
        marks.winners = true;
    }
    if (serverType != SERVER_TYPE_OBELISK_WAR && !marks.state)
    {
        const uint8_t state[4] = {0xC1, 0x04, 0xF8, 0x3F};
        send(state, sizeof(state));
        marks.state = true;
    }
    if (serverType == SERVER_TYPE_OBELISK_WAR && !marks.warMulticast)
    {
        const auto group = static_cast<uint16_t>(serverGroup);
        const uint8_t multicast[8] = {0xC1, 0x08, 0xF8, 0x3E, static_cast<uint8_t>(group & 0xFF),
                                      static_cast<uint8_t>(group >> 8), static_cast<uint8_t>(g_ArcaBattle.State), 0x00};
        send(multicast, sizeof(multicast));
        marks.warMulticast = true;
    }
    if (serverType == SERVER_TYPE_OBELISK_WAR && !marks.acheronMulticast)
    {
        const auto group = static_cast<uint16_t>(serverGroup);
        const uint8_t play[8] = {0xC1, 0x08, 0xF8, 0xF0, static_cast<uint8_t>(group & 0xFF),
                                 static_cast<uint8_t>(group >> 8), g_AcheronGuardianEvent.PlayFlag, 0x00};
        send(play, sizeof(play));
        marks.acheronMulticast = true;
    }
}

void RankingRenewalsSendOnce(const StorageFrameSender& send)
{
    if (gRankingRenewalsSent)
        return;
    gRankingRenewalsSent = true;
    const std::tm now = platform::LocalNow();
    const int32_t year = now.tm_year + 1900;
    for (uint8_t kind = 2; kind <= 4; ++kind)
    {
        uint8_t renewal[16] = {0xC1, 0x10, 0xFD, 0x03, kind};
        std::memcpy(renewal + 8, &year, sizeof(year));
        renewal[12] = static_cast<uint8_t>(now.tm_mon + 1);
        renewal[13] = static_cast<uint8_t>(now.tm_mday);
        send(renewal, sizeof(renewal));
    }
}

CVyrTimer::CVyrTimer()
    : queueA_("TimerQueueA", [this](int id) { QueueACallback(id); }),
      queueB_("TimerQueueB", [this](int id) { QueueBCallback(id); })
{
}

CVyrTimer::~CVyrTimer()
{
    StopQueues();
}

void CVyrTimer::StopQueues()
{
    queueA_.Stop();
    queueB_.Stop();
}

void CVyrTimer::Start()
{
    if (started_)
    {
        return;
    }
    started_ = true;
    if (this == &gVyrTimer)
    {
        std::atexit(StopTimersAtExit);
    }
    const std::tm now = platform::LocalNow();
    logDay_ = now.tm_mday;
    logMonth_ = now.tm_mon + 1;
    logYear_ = now.tm_year + 1900;
    for (const VyrTimerEntry& entry : kVyrTimerTable)
    {
        CQueueTimer& queue = entry.queue == TimerQueueId::A ? queueA_ : queueB_;
        if (!queue.AddTimer(entry.id, entry.periodMs, entry.flags))
        {
            gLog.LogAddColor(LOG_RED, "[Timer] timer %d could not be created", entry.id);
        }
    }
}

// Each queue's lock is held by the queue around the callback; the world lock is taken inside it.
// Nothing holding the world lock ever waits for a queue's lock, so the two cannot deadlock.
void CVyrTimer::QueueACallback(int id)
{
    if (StopFlag.load() == 1)
    {
        return;
    }
    CsLock world(WorldLock());
    if (StopFlag.load() == 1)
    {
        return; // stopped while waiting for the lock
    }
    RunQueueA(id);
}

void CVyrTimer::QueueBCallback(int id)
{
    if (StopFlag.load() == 1)
    {
        return;
    }
    CsLock world(WorldLock());
    if (StopFlag.load() == 1)
    {
        return;
    }
    RunQueueB(id);
}

void CVyrTimer::DayCheck()
{
    const std::tm now = platform::LocalNow();
    const int day = now.tm_mday, month = now.tm_mon + 1, year = now.tm_year + 1900;
    if (day > logDay_ || month > logMonth_ || year > logYear_)
    {
        logDay_ = day;
        logMonth_ = month;
        logYear_ = year;
        gLog.CheckRollover();
        if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
        {
            g_ChaosCastleFinal.EndOfDay();
            g_DevilSquareFinal.DayChanged();
        }
    }
}

void CVyrTimer::RunQueueA(int id)
{
    switch (id)
    {
    case 500:
        MonsterAIRunAll();
        break;
    case 1000:
        for (int map = 0; map < MAX_NUMBER_MAP; ++map)
        {
            MapC[map].WeatherProcess();
        }
        if (gConfigread.ServerType == SERVER_TYPE_NORMAL)
        {
            if (DragonEvent)
                DragonEvent->Run();
            g_EventManager.Run();
        }
        g_VipSystem.CheckNightRates();
        GDReqMapSrvGroupServerCount();
        break;
    case 1001:
        gWhisperCash.Expire();
        break;
    case 1002:
    {
        PassTimer timed(SecondPassTiming());
        PassTurns turns(StopFlag);
        ShutdownCountdownTick({
            [](const char* text) { GCNoticeSendAll(text); },
            [] { gObjCloseAllConnections(); },
        });
        g_CashShop.RemoveExpiredPeriodItems();
        g_Notice.Tick();
        MapServerMoveSaveTimeouts();
        gObjSecondProc(&turns);
        timed.NotHeld(turns.Away());
        gObjReleaseIdleUserStorage();
        gConMember.PeriodicReload();
        if (g_GensSystem.AbusingResetTime >= 1)
            for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
                if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER)
                    g_GensSystem.KillListTick(&gObj[i]);
        ObeliskWarRequestsTick(wsKestrinLink.IsUp(), gConfigread.ServerType,
                               static_cast<int16_t>(g_MapServerManager.GetMapSvrGroup()),
                               [](const uint8_t* frame, int length) { wsKestrinLink.SendPacket(frame, length); });
        if (rules::IsCastleSiegeServer())
        {
            if (g_CastleSiege.DataLoadState == CASTLESIEGE_DATALOAD_2 && wsKestrinLink.IsUp())
                g_CastleSiege.DataRequest();
            g_CastleSiege.SendCastleStateSync();
        }
        g_CastleSiegeSync.SendTributeMoney();
        if (rules::IsCastleSiegeServer())
            g_Crywolf.SendStateToStorage();
        // The last step of the second: play time counts for players only, so the monster range is not walked.
        for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
            if (gObj[i].Connected >= PLAYER_LOGGED)
                g_PlayTimeEvent.Tick(i);
        ReportWorldLockHolds();
        ReportClientWrites();
        break;
    }
    case 1003:
        DayCheck();
        break;
    case 1004:
        // the doppelganger's monsters step first
        g_DoppleganerEvent.MoveMosterProc();
        ItemMonsterSpawner::GetInstance().ExpireSpots();
        if (gConfigread.ServerType == SERVER_TYPE_NORMAL)
        {
            g_BloodCastle.Run();
            g_DevilSquare.Run();
            g_RingAttackEvent.Run();
            g_XMasAttackEvent.Run();
            g_ChaosCastle.Run();
            g_IllusionTempleEvent.Run();
        }
        if (rules::IsCastleSiegeServer())
        {
            g_CastleSiege.Run();
            g_CastleSiege.ResetLordMixLimit();
            g_CastleDeepEvent.Run();
            g_Crywolf.Run();
        }
        else
            g_Kanturu.Run();
        if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
        {
            g_ChaosCastleFinal.Run();
            RankingRenewalsSendOnce(
                [](const uint8_t* frame, int length) { wsKestrinLink.SendPacket(frame, length); });
            g_DevilSquareFinal.OnTimer();
        }
        // Then every role's events, in this fixed order.
        g_DoppleganerEvent.Run();
        g_ImperialGuardian.Run();
        CWeapon::Run();
        g_QuestSystem.Run();
        g_CustomEventDrop.Run();
        g_TvTEvent.Run();
        g_ScrambleWorld.Run();
        g_Cupons.Run();
        g_Raklion.Run();
        g_LastManStanding.Run();
        // the time-limited items expire while their owner plays
        gPeriodItemEx.CheckExpiredPeriodItem();
        g_VuziruvCase.CheckExpiredItems();
        g_ArcaBattle.Run();
        g_AcheronGuardianEvent.Run();
        if (g_FereaBossZone.RespawnDieBossType == 0)
            g_FereaBossZone.Run();
        g_NixiesLakeBossZone.Run();
        CommandAutoResetTick();
        g_InvasionManager.Run();
        g_MossMerchant.Run();
        g_SantaVillage.Run();
        if (g_MedusaEvent.RespawnDieBossType == 0)
            g_MedusaEvent.Run();
        if (g_KundunEvent.RespawnDieBossType == 0)
            g_KundunEvent.Run();
        g_EventMapPointIntegration.Run();
        g_CoreMagriffi.Run();
        g_KethotumEvent.Run();
        g_ExpEvent.Run();
        g_AutomaticQuery.Run();
        g_WormTrainer.Run();
        break;
    case 1005:
        MoveMosterProc();
        break;
    case 1006:
        gObjTick();
        g_NewPVP.Tick();
        break;
    case 1008:
        QuorinGuildListRequestSend();
        break;
    case 1010:
        MonsterAIMoveTick();
        break;
    case 1011:
        g_MedusaEvent.CheckRegen();
        g_KundunEvent.CheckRegen();
        if (g_FereaBossZone.RespawnDieBossType == 1)
            g_FereaBossZone.CrystalBallRegen();
        if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && wsKestrinLink.IsUp())
            g_ChaosCastleFinal.ResetStep();
        break;
    case 1014:
        if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
            for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
                if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER)
                    g_UnityBattleField.GDReqUBFAccountUserInfo(i, 1);
        break;
    case 1015:
        g_EventMonSetBase.Run();
        break;
    case 1016:
        for (int slot = 0; slot < EFFECT_AREA_SLOTS; ++slot)
            gContinuousEffectAttackManager.CheckUsers(slot);
        for (int slot = 0; slot < EFFECT_AREA_SLOTS; ++slot)
            gContinuousEffectAttackManager.AddUsers(slot);
        for (int slot = 0; slot < EFFECT_AREA_SLOTS; ++slot)
            gContinuousEffectAttackManager.Tick(slot);
        break;
    default:
        break;
    }
}

void CVyrTimer::RunQueueB(int id)
{
    switch (id)
    {
    case 101:
        gObjPersonalStoreAndUnionPass();
        break;
    case 1012:
    {
        PassTimer timed(StatePassTiming());
        gObjStateTimerPass();
        break;
    }
    default:
        break;
    }
}
