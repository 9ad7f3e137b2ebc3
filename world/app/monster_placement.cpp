#include "world/app/monster_placement.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "world/economy/mine_system.h"
#include "world/economy/shop_mng.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/devil_square.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/events/instanced/imperial_guardian.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_deep_event.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/crywolf.h"
#include "world/events/siege/tvt_event.h"
#include "world/events/world/automatic_query.h"
#include "world/events/world/core_magriffi.h"
#include "world/events/world/cupons.h"
#include "world/events/world/custom_event_drop.h"
#include "world/events/world/event_mon_set_base.h"
#include "world/events/world/exp_event.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/invasion_manager.h"
#include "world/events/world/kanturu.h"
#include "world/events/world/kethotum_event.h"
#include "world/events/world/kundun_event.h"
#include "world/events/world/last_man_standing.h"
#include "world/events/world/medusa_event.h"
#include "world/events/world/moss_merchant.h"
#include "world/events/world/nixies_lake.h"
#include "world/events/world/raklion.h"
#include "world/events/world/ring_attack_event.h"
#include "world/events/world/santa_village.h"
#include "world/events/world/scramble_word.h"
#include "world/events/world/worm_trainer.h"
#include "world/events/world/xmas_attack_event.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/world_lock.h"
#include "world/wire/service_link_sockets.h"
#include "world/monsters/bot_system.h"
#include "world/data/monsters/monster_attr.h"
#include "world/monsters/monster_item_mng.h"
#include "world/objects/monster_set_base.h"
#include "world/monsters/raklion_monster_mng.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/quests/quest_system.h"

#include <array>

namespace
{
constexpr int kCrywolfMap = 34;
constexpr int kCastleCrownClass = 216;
constexpr int kNixieBossClass = 746;
constexpr int kBloodCastleSpotClass = 232;

bool IsSiegeWorld()
{
    return rules::IsCastleSiegeServer();
}

using rules::InRange;

// Maps whose monsters their events place: never here, or (the blood castles) only class 232.
bool SkippedSpot(const MonsterSpawnSpot& spot)
{
    if (spot.Map == 9 || spot.Map == 32)
        return true;
    return (InRange(spot.Map, 11, 17) || spot.Map == 52) && spot.Class != kBloodCastleSpotClass;
}

void ListPlacedObject(const OBJECT_DATA& obj, int index)
{
    if (IsSiegeWorld())
    {
        if (obj.Class == kCastleCrownClass)
            g_CastleSiege.CastleCrownIndex = index;
        if (obj.Type == OBJ_NPC && obj.MapNumber == kCrywolfMap && obj.Class != 406 && obj.Class != 407)
        {
            if (InRange(obj.Class, 205, 209))
                CCrywolf::Append(g_Crywolf.AltarList, g_Crywolf.AltarCount, index);
            else
                CCrywolf::Append(g_Crywolf.NpcList, g_Crywolf.NpcCount, index);
        }
        if (obj.Class == kNixieBossClass)
            g_NixiesLakeBossZone.CheckUsersInZone();
    }
    if (obj.Type == OBJ_MONSTER && obj.MapNumber == kCrywolfMap)
        CCrywolf::Append(g_Crywolf.MonsterList, g_Crywolf.MonsterListCount, index);
}

void ResetCrywolfLists()
{
    g_Crywolf.NpcList.fill(-1);
    g_Crywolf.AltarList.fill(-1);
    g_Crywolf.MonsterList.fill(-1);
    g_Crywolf.NpcCount = g_Crywolf.AltarCount = g_Crywolf.MonsterListCount = 0;
}

bool IsSwitchOn(int eventSwitch)
{
    return gConfigread.IsEventSwitchOn(eventSwitch);
}

void ClearWithoutSwitch(int eventSwitch, uint8_t& enable)
{
    if (!IsSwitchOn(eventSwitch))
        enable = 0;
}

void CastleAssault()
{
    CCastleDeepEvent& e = g_CastleDeepEvent;
    if (!IsSwitchOn(EVENT_SWITCH_CASTLE_ASSAULT) || e.Enable == 0)
    {
        e.Enable = 0;
        if (e.State <= 2)
            e.State = 0;
        return;
    }
    if (e.State <= 2)
    {
        e.State = 1;
        e.SyncStartTime();
    }
}

void Raklion()
{
    if (!IsSwitchOn(EVENT_SWITCH_RAKLION))
    {
        g_Raklion.Enable = 0;
        return;
    }
    if (g_Raklion.Enable != 1)
        return;
    g_RaklionMonsterMng.CreateAllMonsters();
    g_Raklion.SetState_END();
    g_RaklionUtil.NotifyRaklionState(g_Raklion.GetRaklionState(), g_Raklion.GetRaklionDetailState());
}

void ObeliskWar()
{
    PMSG_ARCA_BATTLE_STATE_SYNC sync{};
    if (!IsSwitchOn(EVENT_SWITCH_OBELISK_WAR) || g_ArcaBattle.Enable == 0)
    {
        g_ArcaBattle.Enable = 0;
        g_ArcaBattle.SetState(0);
        sync.state = 0;
    }
    else
    {
        g_ArcaBattle.SetState(1);
        sync.state = 1;
    }
    sync.group = static_cast<int16_t>(g_MapServerManager.GetMapSvrGroup());
    wsKestrinLink.SendPacket(&sync, sizeof(sync));
}

void Bots()
{
    gBotCount = 0;
    LoadBotList(gConfigArdo.BotList_Locate);
}

const EventStartStep kEventStart[] = {
    {"CQuestSystem::Init", [] { g_QuestSystem.Init(); }},
    {"CCustomEventDrop::Init", [] { g_CustomEventDrop.Init(); }},
    {"CTvTEvent::Init", [] { g_TvTEvent.Init(); }},
    {"CCupons::Init", [] { g_Cupons.Init(); }},
    {"CScrambleWorld::Init", [] { g_ScrambleWorld.Init(); }},
    {"CDevilSquare, CBloodCastle, CChaosCastle::Init",
     [] {
         g_DevilSquare.Init();
         g_BloodCastle.Init();
         g_ChaosCastle.Init();
     }},
    {"CCastleDeepEvent", CastleAssault},
    {"CCrywolf, CKanturu",
     [] {
         ClearWithoutSwitch(EVENT_SWITCH_CRYWOLF, g_Crywolf.Enable);
         ClearWithoutSwitch(EVENT_SWITCH_KANTURU, g_Kanturu.Enable);
     }},
    {"CRaklion", Raklion},
    {"FereaBossZone::Init",
     [] {
         if (g_FereaBossZone.RespawnDieBossType == 0)
             g_FereaBossZone.Init();
     }},
    {"CInvasionManager, CNixiesLakeBossZone::Init",
     [] {
         g_InvasionManager.Init();
         g_NixiesLakeBossZone.Init();
     }},
    {"CMossMerchant, CSantaVillage",
     [] {
         g_MossMerchant.ResetEvent();
         g_SantaVillage.ResetEvent();
     }},
    {"CKundunEvent::Init",
     [] {
         if (g_KundunEvent.RespawnDieBossType == 0)
             g_KundunEvent.Init();
     }},
    {"CCoreMagriffi", [] { g_CoreMagriffi.Init(); }},
    {"CMedusaEvent::Init",
     [] {
         if (g_MedusaEvent.RespawnDieBossType == 0)
             g_MedusaEvent.Init();
     }},
    {"CKethotumEvent, CExpEvent::Init",
     [] {
         g_KethotumEvent.Init();
         g_ExpEvent.Init();
     }},
    {"CWormTrainer", [] { g_WormTrainer.Init(); }},
    {"CDoppelGangerRenewal::Init", [] { g_DoppleganerEvent.Init(); }},
    {"CImperialGuardian",
     [] { ClearWithoutSwitch(EVENT_SWITCH_IMPERIAL_GUARDIAN, g_ImperialGuardian.Enable); }},
    {"CRingAttackEvent, CXMasAttackEvent::Init",
     [] {
         g_RingAttackEvent.Init();
         g_XMasAttackEvent.Init();
     }},
    {"CArcaBattle", ObeliskWar},
    {"CAcheronGuardianEvent",
     [] { ClearWithoutSwitch(EVENT_SWITCH_ACHERON_GUARDIAN, g_AcheronGuardianEvent.Enable); }},
    {"ChaosCastleFinal, CDevilSquareFinal, CIllusionTempleEvent_Renewal",
     [] {
         g_ChaosCastleFinal.Init();
         g_DevilSquareFinal.Init();
         g_IllusionTempleEvent.IllusionTemple_EventInit();
     }},
    {"CLastManStanding",
     [] { ClearWithoutSwitch(EVENT_SWITCH_LAST_MAN_STANDING, g_LastManStanding.Enable); }},
    {"CShopMng::PlaceShopNpcs, CMineSystem::SetTwinkleInfo",
     [] {
         g_ShopMng.PlaceShopNpcs();
         g_MineSystem.SetTwinkleInfo();
     }},
    {"CBotSystem::LoadData", Bots},
    {"EventMapPointIntegration",
     [] {
         StartScheduledEvent(EVENT_SWITCH_EVENT_MAP_ENTRY, g_EventMapPointIntegration.Enable,
                             g_EventMapPointIntegration.Reset.State,
                             [] { g_EventMapPointIntegration.CalcNextLimitReset(); });
     }},
    {"CAutomaticQuery", [] { g_AutomaticQuery.Init(); }},
};

// The objects of the monster range go; on the castle-siege world the siege's own NPCs stay.
void EmptyMonsterRange()
{
    for (int i = 0; i < gConfigread.MonsterCount && i < ObjectTableCount(); ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (o.Type == OBJ_MONSTER || o.Type == OBJ_NPC)
        {
            if (IsSiegeWorld() && o.CsNpcType != 0)
                continue;
            if (o.CurrentAI != 0)
            {
                o.Live = 0;
                gObjSendDisappearToViewers(&o);
                gObjRemoveFromOthersViewports(&o);
            }
            gObjDel(i);
        }
        else if (o.Type == OBJ_USER && o.lpUserData != nullptr && o.lpUserData->IsBot == 1)
        {
            o.Type = static_cast<uint16_t>(-1);
            ReleaseBotRecord(o);
            o.lpUserData = nullptr;
            gObjDel(i);
        }
    }
}
} // namespace

std::span<const EventStartStep> EventStartSteps()
{
    return kEventStart;
}

void StartScheduledEvent(int eventSwitch, uint8_t& enable, int32_t& state, void (*syncStartTime)())
{
    if (!IsSwitchOn(eventSwitch))
    {
        enable = 0;
        return;
    }
    if (enable == 0)
    {
        state = 0;
        return;
    }
    state = 1;
    syncStartTime();
}

int PlaceSpawnTableMonsters()
{
    CsLock world(WorldLock());
    int placed = 0;
    int noSlot = 0;
    for (int spotIndex = 0; spotIndex < gMSetBase.m_Count; ++spotIndex)
    {
        const MonsterSpawnSpot& spot = gMSetBase.m_Spot[static_cast<size_t>(spotIndex)];
        if (SkippedSpot(spot))
            continue;
        const int index = gObjAddMonster(spot.Map);
        if (index < 0)
        {
            ++noSlot;
            continue;
        }
        gObjPlaceMonsterAtSpawn(index, spotIndex);
        if (gObjInitMonsterByClass(index, spot.Class) == 0)
        {
            // A class the attribute table lacks would keep its slot reserved for ever.
            gObjDel(index);
            continue;
        }
        ListPlacedObject(gObj[index], index);
        ++placed;
    }
    if (noSlot > 0)
        gLog.LogAddColor(LOG_RED, "[MonsterPlacement] %d spawn spots skipped: no free monster slot", noSlot);
    return placed;
}

void PlaceMonstersAndStartEvents()
{
    CsLock world(WorldLock());
    PlaceSpawnTableMonsters();
    for (const EventStartStep& step : kEventStart)
        step.run();
}

void ReloadMonsters()
{
    // The timers and the client workers run meanwhile: objects change only under the world lock.
    CsLock world(WorldLock());
    EmptyMonsterRange();
    if (IsSiegeWorld())
        ResetCrywolfLists();
    gMAttr.LoadMonsterList(gConfigArdo.MonsterList_Locate);
    gMSetBase.LoadSpawnList(gConfigArdo.MonsterSpawn_Locate);
    g_EventMonSetBase.LoadData(gConfigArdo.MonsterSpawnEvent_Locate);
    g_IllusionTempleEvent.ResetAllStoneRecords();
    g_MonsterItemMng.Init();
    gObjMonsterCursor = 0;
    PlaceMonstersAndStartEvents();
}
