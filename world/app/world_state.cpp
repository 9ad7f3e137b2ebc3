#include "world/data/world_state.h"

#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/devil_square.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/events/instanced/imperial_guardian.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/events/siege/crywolf.h"
#include "world/events/siege/crywolf_altar.h"
#include "world/events/world/exp_event.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/kundun_event.h"
#include "world/events/world/last_man_standing.h"
#include "world/events/world/raklion.h"

// Bound at compile time, so a reader during static initialisation already sees the event's part.
constinit const WorldState gWorldState{
    .castleSiege = g_CastleSiege,
    .castleSiegeSync = g_CastleSiegeSync,
    .crywolf = g_Crywolf,
    .crywolfSync = g_CrywolfSync,
    .crywolfAltars = CCrywolfAltar::Altars,
    .arcaBattle = g_ArcaBattle,
    .acheronGuardian = g_AcheronGuardianEvent,
    .raklion = g_Raklion,
    .raklionBattle = g_Raklion.BattleOfSelupan,
    .fereaBossZone = g_FereaBossZone,
    .devilSquare = g_DevilSquare,
    .devilSquareFinal = g_DevilSquareFinal,
    .lastManStanding = g_LastManStanding,
    .expEvent = g_ExpEvent,
    .kundun = g_KundunEvent,
    .bloodCastle = g_BloodCastle,
    .imperialGuardian = g_ImperialGuardian,
};
