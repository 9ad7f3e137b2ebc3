#include "world/app/event_reload.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/devil_square.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/events/instanced/imperial_guardian.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_deep_event.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/crywolf.h"
#include "world/events/world/kanturu.h"
#include "world/events/world/raklion.h"
#include "world/base/config_read.h"
#include "world/app/load_steps.h"
#include "world/monsters/monster_stat_calc.h"
#include "world/monsters/raklion_monster_mng.h"
#include "world/data/rule_values.h"

#include <string>

namespace
{
std::string Data(const char* relative)
{
    return gConfigread.BuildDataPath(relative);
}

void NotSupported()
{
    gLog.LogAddColor(RGB(0, 0, 255), "Function not supported");
}

bool SwitchOff(int column)
{
    return !gConfigread.IsEventSwitchOn(column);
}

bool BothActiveToday()
{
    return ObeliskEventsShareToday();
}

void ReloadBloodCastle()
{
    RunLoadStep("CBloodCastle::LoadEventSettings",
                [] { g_BloodCastle.LoadEventSettings(Data("\\Events\\BloodCastle\\BloodCastle.xml")); });
    RunLoadStep("CBloodCastle::LoadMonsterList",
                [] { g_BloodCastle.LoadMonsterList(Data("\\Events\\BloodCastle\\BloodCastle_Monster.xml")); });
    RunLoadStep("CBloodCastle::Init", [] { g_BloodCastle.Init(); });
}

void ReloadDevilSquare()
{
    RunLoadStep("CDevilSquare::LoadEventSettings",
                [] { g_DevilSquare.LoadEventSettings(Data("\\Events\\DevilSquare\\DevilSquare.xml")); });
    RunLoadStep("CDevilSquare::LoadMonsterList",
                [] { g_DevilSquare.LoadMonsterList(Data("\\Events\\DevilSquare\\DevilSquare_Monsters.xml")); });
    RunLoadStep("CDevilSquare::Init", [] { g_DevilSquare.Init(); });
}

void ReloadChaosCastle()
{
    RunLoadStep("CChaosCastle::LoadEventSettings",
                [] { g_ChaosCastle.LoadEventSettings(Data("\\Events\\ChaosCastle\\ChaosCastle.xml")); });
    RunLoadStep("CChaosCastle::LoadMonsterSetBase",
                [] { g_ChaosCastle.LoadMonsterSetBase(Data("\\Events\\ChaosCastle\\ChaosCastle_Monster.xml")); });
    RunLoadStep("CChaosCastle::Init", [] { g_ChaosCastle.Init(); });
}

void ReloadIllusionTemple()
{
    if (gConfigread.ServerType == SERVER_TYPE_NORMAL)
        RunLoadStep("CIllusionTempleEvent_Renewal::LoadEventFiles", [] { g_IllusionTempleEvent.LoadEventFiles(); });
    RunLoadStep("CIllusionTempleEvent_Renewal::IllusionTemple_EventInit",
                [] { g_IllusionTempleEvent.IllusionTemple_EventInit(); });
}

void ReloadCastleSiege()
{
    if (!rules::IsCastleSiegeServer())
    {
        NotSupported();
        return;
    }
    int prepared = 0;
    RunLoadStep("CCastleSiege::PrepareLoad",
                [&prepared] { prepared = g_CastleSiege.PrepareLoad(g_MapServerManager.GetMapSvrGroup()); });
    if (prepared != 1)
        return;
    int loaded = 0;
    RunLoadStep("CCastleSiege::LoadData",
                [&loaded] { loaded = g_CastleSiege.LoadData(Data("\\Events\\CastleSiege.xml")); });
    if (loaded == 0)
        return;
    RunLoadStep("CCastleSiege::LoadPreFixData", [] {
        g_CastleSiege.LoadPreFixData(Data("\\Events\\CastleSiege.xml"));
        g_CastleSiege.DataLoadState = 2;
    });
}

void ReloadCastleDeep()
{
    if (!rules::IsCastleSiegeServer())
    {
        NotSupported();
        return;
    }
    RunLoadStep("CCastleDeepEvent::LoadData", [] { g_CastleDeepEvent.LoadData(Data("\\Events\\LorenDeep.xml")); });
    CCastleDeepEvent& deep = g_CastleDeepEvent;
    if (SwitchOff(EVENT_SWITCH_CASTLE_ASSAULT) || deep.Enable == 0)
    {
        deep.Enable = 0;
        if (deep.State <= 2)
            deep.State = 0;
    }
    else if (deep.State <= 2)
    {
        deep.State = 1;
        RunLoadStep("CCastleDeepEvent::SyncStartTime", [] { g_CastleDeepEvent.SyncStartTime(); });
    }
}

void ReloadCrywolf()
{
    if (!rules::IsCastleSiegeServer())
    {
        NotSupported();
        return;
    }
    RunLoadStep("CCrywolf::LoadData", [] { g_Crywolf.LoadData(Data("\\Events\\CryWolf.xml")); });
    if (SwitchOff(EVENT_SWITCH_CRYWOLF))
        g_Crywolf.Enable = 0;
}

void ReloadKanturu()
{
    if (rules::IsCastleSiegeServer())
    {
        NotSupported();
        return;
    }
    RunLoadStep("CKanturu::LoadData", [] { g_Kanturu.LoadData(Data("\\Events\\Kanturu\\KanturuEvent.xml")); });
    RunLoadStep("CKanturuMonsterMng::LoadData",
                [] { g_KanturuMonsterMng.LoadData(Data("\\Events\\Kanturu\\KanturuEvent_Monster.xml")); });
    if (SwitchOff(EVENT_SWITCH_KANTURU))
        g_Kanturu.Enable = 0;
}

void ReloadRaklion()
{
    if (gConfigread.ServerType != SERVER_TYPE_NORMAL)
    {
        NotSupported();
        return;
    }
    RunLoadStep("CRaklion::LoadData", [] { g_Raklion.LoadData(Data("\\Events\\Raklion\\RaklionHatchery.xml")); });
    RunLoadStep("CRaklionMonsterMng::LoadSpawnList",
                [] { g_RaklionMonsterMng.LoadSpawnList(Data("\\Events\\Raklion\\RaklionHatchery_Monsters.xml")); });
    if (SwitchOff(EVENT_SWITCH_RAKLION))
    {
        g_Raklion.Enable = 0;
        return;
    }
    if (g_Raklion.Enable == 0)
        return;
    RunLoadStep("CRaklionMonsterMng::CreateAllMonsters", [] { g_RaklionMonsterMng.CreateAllMonsters(); });
    RunLoadStep("CRaklion::SetState_END", [] { g_Raklion.SetState_END(); });
    RunLoadStep("CRaklionUtil::NotifyRaklionState", [] {
        g_RaklionUtil.NotifyRaklionState(g_Raklion.GetRaklionState(), g_Raklion.GetRaklionDetailState());
    });
}

void ReloadDoppelganger()
{
    RunLoadStep("CDoppelGangerRenewal::Init", [] { g_DoppleganerEvent.Init(); });
}

void ReloadImperialGuardian()
{
    RunLoadStep("CImperialGuardian::LoadSettings",
                [] { g_ImperialGuardian.LoadSettings(Data("\\Events\\ImperialGuardian\\ImperialGuardian.ini")); });
    RunLoadStep("CMonsterStatCalc::LoadData", [] {
        g_MonsterStatCalc.LoadData(Data("\\Events\\ImperialGuardian\\ImperialGuardian_Monster_Info.xml"));
    });
    if (SwitchOff(EVENT_SWITCH_IMPERIAL_GUARDIAN))
        g_ImperialGuardian.Enable = 0;
}

void ReloadArcaBattle()
{
    RunLoadStep("CArcaBattle::LoadData", [] { g_ArcaBattle.LoadData(Data("\\Events\\ArcaBattle\\ArcaBattle.xml")); });
    RunLoadStep("CArcaBattle::LoadBootyMixData",
                [] { g_ArcaBattle.LoadBootyMixData(Data("\\Events\\ArcaBattle\\ArcaBattle_BootyMix.xml")); });
    if (BothActiveToday())
    {
        gLog.MsgBox("Error - ArcaBattle and AcheronGuardian cannot be active at the same day - ArcaBattle disabled.");
        g_ArcaBattle.Enable = 0;
    }
    RunLoadStep("CArcaBattle::Init", [] { g_ArcaBattle.Init(); });
}

void ReloadAcheronGuardian()
{
    RunLoadStep("CAcheronGuardianEvent::LoadData",
                [] { g_AcheronGuardianEvent.LoadData(Data("\\Events\\AcheronGuardian.xml")); });
    if (BothActiveToday())
    {
        gLog.MsgBox(
            "Error - ArcaBattle and AcheronGuardian cannot be active at the same day - Acheron Guardian disabled.");
        g_AcheronGuardianEvent.Enable = 0;
    }
    if (SwitchOff(EVENT_SWITCH_ACHERON_GUARDIAN))
        g_AcheronGuardianEvent.Enable = 0;
}
} // namespace

void ReloadEvent(int number)
{
    using Reload = void (*)();
    static constexpr Reload kReloads[15] = {
        ReloadBloodCastle,  ReloadDevilSquare, ReloadChaosCastle, ReloadIllusionTemple, ReloadCastleSiege,
        ReloadCastleDeep,   ReloadCrywolf,     ReloadKanturu,     ReloadRaklion,        ReloadDoppelganger,
        ReloadImperialGuardian, nullptr,       nullptr,           ReloadArcaBattle,     ReloadAcheronGuardian,
    };
    if (number < 0 || number >= static_cast<int>(std::size(kReloads)) || kReloads[number] == nullptr)
        return;
    kReloads[number]();
}
