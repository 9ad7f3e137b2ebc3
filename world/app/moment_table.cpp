// The registration table: who reacts to each moment the object code raises, in the order the moment's steps run.
// Each list's order is written here once; the object code raises the moment and names none of them.
#include "world/data/moments.h"

#include "world/app/data_load.h"
#include "world/app/script_exports.h"
#include "world/app/server_init.h"
#include "world/base/engine_moments.h"
#include "world/base/extended_character_messages.h"
#include "world/combat/derived_stats.h"
#include "world/combat/exp_manager.h"
#include "world/combat/extended_figures.h"
#include "world/combat/fruit.h"
#include "world/combat/shield_bp_maxima.h"
#include "world/economy/hunting_record.h"
#include "world/economy/offline_trade.h"
#include "world/economy/pexi_system.h"
#include "world/economy/vip_system.h"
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
#include "world/events/siege/battle_soccer.h"
#include "world/events/siege/castle_deep_event.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/events/siege/crywolf.h"
#include "world/events/siege/crywolf_altar.h"
#include "world/events/siege/siege_npcs.h"
#include "world/events/siege/siege_weapon.h"
#include "world/events/siege/tvt_event.h"
#include "world/events/siege/unity_battle_field.h"
#include "world/events/world/attack_event.h"
#include "world/events/world/bomb_hunt.h"
#include "world/events/world/bonus_event.h"
#include "world/events/world/core_magriffi.h"
#include "world/events/world/dragon_event.h"
#include "world/events/world/eledorado_event.h"
#include "world/events/world/event_mon_set_base.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/invasion_manager.h"
#include "world/events/world/kalima_gate.h"
#include "world/events/world/kanturu.h"
#include "world/events/world/kanturu_monster_mng.h"
#include "world/events/world/kethotum_event.h"
#include "world/events/world/kundun_event.h"
#include "world/events/world/last_man_standing.h"
#include "world/events/world/medusa_event.h"
#include "world/events/world/nixies_lake.h"
#include "world/events/world/raklion.h"
#include "world/events/world/vyr_rummy.h"
#include "world/items/item.h"
#include "world/monsters/monster_death_message.h"
#include "world/objects/death_penalty.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/object_death.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_state.h"
#include "world/objects/player_records.h"
#include "world/protocol/anti_hack_reports.h"
#include "world/protocol/attack_requests.h"
#include "world/protocol/item_pick_drop.h"
#include "world/protocol/item_use.h"
#include "world/protocol/join_senders.h"
#include "world/protocol/movement_requests.h"
#include "world/protocol/party_requests.h"
#include "world/protocol/protocol_core.h"
#include "world/protocol/protocol_route.h"
#include "world/protocol/trade.h"
#include "world/protocol/warehouse_requests.h"
#include "world/skills/buff_operations.h"
#include "world/skills/magic_damage.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_brands.h"
#include "world/social/gens_system.h"
#include "world/social/party.h"

// A user leaves a map. A gate move's party release on the doppelganger and imperial maps follows the list.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentLeaveMap = {
    BloodCastleOnLeaveMap,
    IllusionTempleOnLeaveMap,
    DevilSquareFinalOnLeaveMap,
    DoppelgangerOnLeaveMap,
};

// A character leaves the world.
constinit NotifyMoment<OBJECT_DATA&> gMomentLogOut = {
    LastManStandingOnLogOut,
    [](OBJECT_DATA& obj) { gMomentLeaveMap.Raise(obj, kLeavesTheWorld); },
    [](OBJECT_DATA& obj) { gObjLogChaosBoxItems(&obj); },
    VyrRummyOnLogOut,
    BombHuntOnLogOut,
};

// A monster dies. The kill's credit and death message, the events of the monster's map and kind (the obelisk
// war's error ends the death), the murder points hunted off and the recovery due; the death shown; the kill
// points, the eggs and the gold monster; the experience, which ends the death of a victim that gives none;
// the devil square's score. The herd and the monster's figures follow the list.
constinit AskMoment<DeathEndsHere, Death&> gMomentMonsterDies = {
    DeathStep<EventMapIntegrationOnKill>,
    DeathStep<gObjMonsterKillCredit>,
    DeathStep<CrywolfOnMonsterDies>,
    DeathStep<CastleDeepOnMonsterDies>,
    DeathStep<KanturuOnMonsterDies>,
    DeathStep<gObjEscortDied>,
    DeathStep<CoreMagriffiOnMonsterDies>,
    DeathStep<BloodCastleOnMonsterDies>,
    DeathStep<KethotumOnMonsterDies>,
    ArcaBattleOnMonsterDies,
    DeathStep<ChaosCastleOnMonsterDies>,
    DeathStep<ChaosCastleFinalOnMonsterDies>,
    DeathStep<DoppelgangerOnMonsterDies>,
    DeathStep<DevilSquareFinalOnMonsterDies>,
    DeathStep<gObjHuntingPkPoints>,
    DeathStep<InvasionOnMonsterDies>,
    DeathStep<gObjKillRecoveryDue>,
    DeathStep<gObjDeathShown>,
    DeathStep<ImperialGuardianOnDeath>,
    DeathStep<EventMapIntegrationOnMonsterDies>,
    DeathStep<RaklionOnMonsterDies>,
    DeathStep<EledoradoOnMonsterDies>,
    gObjKillExperience,
    DeathStep<DevilSquareOnMonsterDies>,
};

// A dead monster or NPC is due back: who takes it instead of its respawn, first come first served. The object
// steps that follow the list keep the imperial guardian's and the obelisks' objects as they are.
constinit AskMoment<DueBackClaim, OBJECT_DATA&, int> gMomentDueBackTaken = {
    DevilSquareOnDueBack,
    DevilSquareFinalOnDueBack,
    CrywolfOnDueBack,
    KanturuOnDueBack,
    gObjDueBackWithItsGroup,
    BloodCastleOnDueBack,
    DoppelgangerOnDueBack,
    gObjDueBackRemoved,
    SiegeNpcsOnDueBack,
};

// A dead user's respawn place: the first rule that places him; none leaves him on his death map's regen cell.
constinit AskMoment<DueBackClaim, OBJECT_DATA&, int> gMomentRespawnPlace = {
    BattleSoccerOnRespawnPlace,
    gObjRespawnByKillerOrDuelRoom,
    TvTOnRespawnPlace,
    gObjRespawnOnSamePlaceOrFixed,
    DevilSquareOnRespawnPlace,
    gObjRespawnByMapRules,
    CastleSiegeOnRespawnPlace,
    CrywolfOnRespawnPlace,
    KanturuOnRespawnPlace,
    IllusionTempleOnRespawnPlace,
    RaklionOnRespawnPlace,
    ImperialGuardianOnRespawnPlace,
    DoppelgangerOnRespawnPlace,
    ArcaBattleOnRespawnPlace,
};

// A dead user stands on his respawn cell of this server.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentRespawned = {
    DragonEventOnArrival,
    EledoradoOnArrival,
    DevilSquareFinalOnRespawned,
    gObjRespawnGameMasterMark,
    CastleSiegeOnArrival,
};

// A second passes: a monster's steps; the first that answers ends its second.
constinit AskMoment<SecondPassed, OBJECT_DATA&, int, uint32_t> gMomentMonsterSecond = {
    KundunOnMonsterSecond,
    SiegeNpcsOnMonsterSecond,
    gObjLongLifeMonsterSecond,
    InvasionOnMonsterSecond,
    gObjTimeLimitMonsterSecond,
    CannonTowerOnMonsterSecond,
};

// A second passes: the steps of a monster or NPC that the monster's steps did not end.
constinit AskMoment<SecondPassed, OBJECT_DATA&, int> gMomentNpcSecond = {
    CrywolfOnNpcSecond,
    CastleCrownOnNpcSecond,
    SiegeWeaponOnNpcSecond,
};

// A second passes: the timed skills of an object in play count down.
constinit NotifyMoment<OBJECT_DATA&> gMomentSkillTimeSecond = {
    IllusionTempleOnSkillTimeSecond,
};

// A second passes: a user's minute counters.
constinit NotifyMoment<OBJECT_DATA&> gMomentUserTimersSecond = {
    NixiesLakeOnUserSecond,
};

// A second passes: the end of a user's second.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentUserSecondEnd = {
    BattleSoccerOnUserSecond,
};

// A user who changed maps stands on his new map. The boss zone's buff is the object step between.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentMapChangeArrival = {
    DragonEventOnArrival,
    CastleSiegeOnArrival,
    [](OBJECT_DATA& obj, int) { gObjSetBossZoneBuff(obj); },
    FereaBossZoneOnArrival,
    EledoradoOnArrival,
};

// A user's teleport is done.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentTeleportArrival = {
    CastleSiegeOnTeleportArrival,
};

// A character enters the world. The boss zone's buff and the billing count sit between the boss zone's state
// and the golden invasion.
constinit NotifyMoment<OBJECT_DATA&> gMomentLogIn = {
    DragonEventOnLogIn,
    CastleSiegeOnLogIn,
    FereaBossZoneOnLogIn,
    gObjSetBossZoneBuff,
    [](OBJECT_DATA& obj) { gObjCountBillingKind(obj.m_Index, 1); },
    EledoradoEventOnLogIn,
};

// A user enters a map by a gate move.
constinit NotifyMoment<OBJECT_DATA&> gMomentEnterMap = {
    DevilSquareFinalOnEnterMap,
};

// May a user go there by a gate move. The mount and flight rules sit between the castle entrance and Raklion;
// the Kalima gate never refuses but goes once he leaves Kalima, before the VIP rule can still refuse.
constinit AskMoment<MoveRefusal, OBJECT_DATA&, int, int, int> gMomentMayMoveThere = {
    CastleSiegeMayMoveThere,
    gObjMountRefusal,
    RaklionMayMoveThere,
    KalimaGateOnMoveThere,
};

// May a user take a warp.
constinit AskMoment<MoveRefusal, OBJECT_DATA&, int> gMomentMayWarpThere = {
    CastleSiegeSyncMayWarpThere,
};

// A player dies. The doppelganger maps' kill points, the temple's kill and relic, the chaos castles' and the
// survival map's dead; the penalties and player-kill rules; the death shown; the fortress's log.
constinit NotifyMoment<Death&> gMomentPlayerDies = {
    EventMapIntegrationOnKill,
    IllusionTempleOnPlayerDies,
    ChaosCastleOnPlayerDies,
    ChaosCastleFinalOnPlayerDies,
    gObjPlayerDeathSteps,
    gObjDeathShown,
    ImperialGuardianOnDeath,
};

// The death-penalty exemption, asked of a player who dies outside a guild war. Its order is not the log-out's.
constinit AskMoment<PenaltySpared, OBJECT_DATA&, OBJECT_DATA&> gMomentPenaltyExemption = {
    DevilSquareSparesDeath,
    PenaltyStep<DevilSquareFinalOnPenalty>,
    BloodCastleSparesDeath,
    PenaltyStep<LastManStandingOnPenalty>,
    AcheronGuardianSparesDeath,
    ArcaBattleSparesDeath,
    PenaltyStep<IllusionTempleOnPenalty>,
    gObjChaosMapsSpareDeath,
    CastleSiegeSparesDeath,
};

// A dying player's penalties are due: after his death is logged and his item's loss rolled, before he loses.
constinit NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentPenaltyDue = {
    TvTOnPenaltyDue,
};

// A boss is hit and lives: the lord's phases, the crystal ball's summons, the ferea boss's minions.
constinit NotifyMoment<OBJECT_DATA&> gMomentBossHitLives = {
    gObjLordPhase,
    FereaBossZoneOnBossHit,
    FereaBossOnBossHit,
};

// --- the questions of a kill's experience and murder rules, and of the position check ---

// A player's share of a kill: the devil square's own.
constinit AskMoment<uint32_t, OBJECT_DATA&, OBJECT_DATA&, int, int, int&> gMomentKillExpShare = {
    DevilSquareKillExpShare,
};

// A party's kill: the devil square's own sharing.
constinit AskMoment<EventSaysYes, OBJECT_DATA&, OBJECT_DATA&, int, int> gMomentPartyKillExpShare = {
    DevilSquarePartyKillExpShare,
};

// The factor of a player's share: a chaos castle's.
constinit AskMoment<float, const OBJECT_DATA&> gMomentKillExpFactor = {
    ChaosCastleKillExpFactor,
};

// What is added to the kill experience rate: the bonus window's.
constinit AskMoment<float, bool> gMomentKillExpRateBonus = {
    BonusEventKillExpRate,
};

// A monster's experience by its level was shared: the event map's kill points.
constinit NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentLevelExpShared = {
    EventMapIntegrationOnLevelExpShared,
};

// A player kill an event takes as its own: the team match's, the survival rooms' fight.
constinit AskMoment<EventSaysYes, const OBJECT_DATA&, const OBJECT_DATA&> gMomentKillIsTheEvents = {
    TvTTakesKill,
    LastManStandingTakesKill,
};

// The maps where a player kill is no murder: the chaos castles' and the final's battles.
constinit AskMoment<EventSaysYes, int> gMomentKillIsNoMurderOnMap = {
    ChaosCastleBattleRuns,
    ChaosCastleFinalBattleRuns,
};

// The maps whose users' positions go unchecked: the chaos castles' battles, the final's on the battlefield.
constinit AskMoment<EventSaysYes, int> gMomentPositionUnchecked = {
    ChaosCastleBattleRuns,
    ChaosCastleFinalKeepsPositions,
};

// A user on a blocked cell: the temple's battle sends him through his team's gate.
constinit AskMoment<int, const OBJECT_DATA&> gMomentBlockedCellGate = {
    IllusionTempleBlockedCellGate,
};

// A player fights in an event: the survival room's fight, the team match.
constinit AskMoment<EventSaysYes, const OBJECT_DATA&, int> gMomentFightsInEvent = {
    LastManStandingFightsInRoom,
    TvTFightsInMatch,
};

// A user of the castle owner's guild or union: as the group's castle data knows the owner.
constinit AskMoment<EventSaysYes, int> gMomentCastleOwnerMember = {
    CastleSiegeSyncOwnerMember,
};

// A user in an open boss zone: the lake's.
constinit AskMoment<EventSaysYes, OBJECT_DATA&> gMomentInBossZone = {
    NixiesLakeInBossZone,
};

// --- gate moves, warps and ground items ---

// A gate move starts: the blood castle lets its user go.
constinit NotifyMoment<OBJECT_DATA&> gMomentGateMoveStarts = {
    BloodCastleOnGateMoveStarts,
};

// A gate move knows its destination: the obelisk war's guild buff.
constinit NotifyMoment<OBJECT_DATA&, int, int> gMomentGateDestination = {
    ArcaBattleOnGateDestination,
};

// A refused gate move leaves the user where he stands: the siege battle's marks.
constinit NotifyMoment<OBJECT_DATA&> gMomentGateMoveRefused = {
    CastleSiegeOnGateMoveRefused,
};

// Where a gate move places a user: the obelisk war's maps.
constinit AskMoment<MoveRefusal, OBJECT_DATA&, int, int, int16_t&, int16_t&> gMomentGateArrivalPlace = {
    ArcaBattleOnGateArrivalPlace,
};

// A user took a warp: Raklion's fighters.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentWarped = {
    RaklionOnWarped,
};

// May a user start a warp: the temple's relic holder.
constinit AskMoment<MoveRefusal, OBJECT_DATA&> gMomentMayWarpAway = {
    IllusionTempleMayWarpAway,
};

// A carried item lies on the ground: the castle's quest weapon.
constinit NotifyMoment<int, int, const CMapItem&, int> gMomentCarriedItemDropped = {
    BloodCastleOnCarriedItemDropped,
};

// An item on the ground vanishes: the temple's relic.
constinit NotifyMoment<int, const CMapItem&, uint32_t> gMomentGroundItemVanishes = {
    IllusionTempleOnGroundItemVanishes,
};

// --- a monster roams (the events' monsters) ---
// The invasions, the timed spawns and the battle core's maps, then the devil squares and the chaos castles.
constinit AskMoment<int, OBJECT_DATA&> gMomentMonsterRoamDistance = {
    DragonEventRoamDistance,
    AttackEventRoamDistance,
    EledoradoRoamDistance,
    EventMonSetBaseRoamDistance,
    BattleCoreRoamDistance,
    DevilSquareRoamDistance,
    ChaosCastleRoamDistance,
};

// --- a monster's death message (the events' bosses and maps) ---
// The siege's release, the Kalima gate, the monster's kill counts, the doppelganger room; then the bosses' own
// ends, by class. The drop follows the list.
constinit NotifyMoment<MonsterDeathMessage&> gMomentMonsterDeathMessage = {
    SiegeNpcsOnDeathMessage,
    KalimaGateOnDeathMessage,
    gObjMonsterKillCounts,
    DoppelgangerOnDeathMessage,
    FereaBossZoneOnDeathMessage,
    KundunOnDeathMessage,
    MedusaOnDeathMessage,
    CoreMagriffiOnDeathMessage,
    NixiesLakeOnDeathMessage,
    gObjLordSilvesterDeathMessage,
};

// --- a monster of an event's group is attacked (the events' groups) ---
constinit NotifyMoment<OBJECT_DATA&, int> gMomentMonsterGroupAttacked = {
    ImperialGuardianOnGroupAttacked,
};

// --- a monster message of an event's own kind (the boss zones) ---
constinit NotifyMoment<OBJECT_DATA&, int, int, int> gMomentMonsterEventMessage = {
    FereaBossOnEventMessage,
    NixiesLakeOnEventMessage,
};

// --- the client engine, the character windows and the service links ---

// The character window's figures: the derived figures, then the window's own.
constinit NotifyMoment<OBJECT_DATA&, ExtendedCharacterFigures&> gMomentCharacterWindowFigures = {
    [](OBJECT_DATA& obj, ExtendedCharacterFigures& figures) {
        gObjCalcDerivedStats(&obj, 0);
        gObjFillExtendedCharacterFigures(obj, figures);
    },
};

// A link's connect notice: the start-up's connects go on with the next link.
constinit NotifyMoment<const wsPellamCli&, bool> gMomentLinkConnectDone = {
    ServiceLinkConnectDone,
};

// The login service's reload order: the reload of its kind.
constinit NotifyMoment<int> gMomentReloadOrdered = {
    LoadServerDataReload,
};

// --- requests the server makes on a user's behalf: each goes to its handler ---
constinit NotifyMoment<const uint8_t*, int, int> gMomentUseItemAsked = {
    CGUseItemRecv,
};
constinit NotifyMoment<const uint8_t*, int, int> gMomentMagicAttackAsked = {
    CGMagicAttack,
};
constinit NotifyMoment<const uint8_t*, int, int> gMomentDurationMagicAsked = {
    CGDurationMagicRecv,
};
constinit NotifyMoment<const uint8_t*, int, int> gMomentMultiSkillAttackAsked = {
    CGMultiSkillAttackRecv,
};
constinit NotifyMoment<const uint8_t*, int, int> gMomentItemGetAsked = {
    CGItemGetRequest,
};
constinit AskMoment<int, const uint8_t*, int, int, int> gMomentItemDropAsked = {
    [](const uint8_t* packet, int length, int index, int forced) -> std::optional<int> {
        return CGItemDropRequest(packet, length, index, forced);
    },
};
constinit NotifyMoment<const uint8_t*, int, int, bool> gMomentPartyLeaveAsked = {
    CGPartyLeaveRecv,
};
constinit NotifyMoment<const uint8_t*, int, int> gMomentPositionSetAsked = {
    CGPositionSetRecv,
};
constinit NotifyMoment<const uint8_t*, int, int> gMomentTradeCancelAsked = {
    CGTradeCancelButtonRecv,
};
constinit NotifyMoment<const uint8_t*, int, int> gMomentWarehouseCloseAsked = {
    CGWarehouseUseEnd,
};

// A closing user leaves his party.
constinit NotifyMoment<int> gMomentPartyLeaveOnClose = {
    gObjPartyLeaveOnClose,
};

// A user's second: the client watchdogs.
constinit NotifyMoment<OBJECT_DATA&> gMomentSilenceWatchdogs = {
    AntiHackSilenceWatchdogs,
};
constinit NotifyMoment<OBJECT_DATA&> gMomentFileCheckWatchdog = {
    AntiHackFileCheckWatchdog,
};

// The imperial guardian's monsters that its stage keeps from attack.
constinit AskMoment<EventSaysYes, int> gMomentGuardedMonster = {
    [](int index) -> std::optional<EventSaysYes> {
        if (!g_ImperialGuardian.IsAttackableMonster(index))
            return EventSaysYes{};
        return std::nullopt;
    },
};

// The obelisk war's rule of who may attack an obelisk.
constinit AskMoment<EventSaysYes, int, int> gMomentObeliskRefusesAttack = {
    [](int attacker, int monsterClass) -> std::optional<EventSaysYes> {
        if (!g_ArcaBattle.CanAttackObelisk(attacker, monsterClass))
            return EventSaysYes{};
        return std::nullopt;
    },
};

// A shop keeper on the Crywolf map joins the Crywolf NPCs.
constinit NotifyMoment<int> gMomentCrywolfShopPlaced = {
    [](int index) { CCrywolf::Append(g_Crywolf.NpcList, g_Crywolf.NpcCount, index); },
};

// --- the client engine and the script host ---

// A new connection's user slot is set up.
constinit AskMoment<int, int, const char*, int> gMomentClientSlotTaken = {
    [](int socket, const char* address, int index) -> std::optional<int> { return gObjAdd(socket, address, index); },
};

// A connection's slot is set up: the join answer.
constinit NotifyMoment<int> gMomentClientJoined = {
    GCJoinResultSend,
};

// A new connection finds the server full: the refusal.
constinit NotifyMoment<int> gMomentServerFull = {
    GCServerFullSend,
};

// A connection floods: the anti-hack kick.
constinit NotifyMoment<int> gMomentPacketFloodKick = {
    [](int index) { GCAntiHackKickSend(index); },
};

// An offline trader's connection closes: his shop's close time.
constinit NotifyMoment<int, int> gMomentOfflineTraderClosed = {
    [](int kind, int index) { OfflineTrade::UpdateCloseTick(kind, index); },
};

// A closed connection's slot is emptied.
constinit NotifyMoment<int> gMomentClientSlotFreed = {
    [](int index) { gObjDel(index); },
};

// The dispatch's route of a frame, and whether the route does nothing.
constinit AskMoment<ProtocolRoute, uint8_t, const uint8_t*, int, int> gMomentFrameRoute = {
    [](uint8_t headCode, const uint8_t* frame, int length, int enciphered) -> std::optional<ProtocolRoute> {
        return ProtocolCoreRoute(headCode, frame, length, enciphered);
    },
};
constinit AskMoment<bool, const ProtocolRoute&> gMomentRouteIgnored = {
    [](const ProtocolRoute& route) -> std::optional<bool> { return ProtocolRouteIgnored(route); },
};

// Whether the dispatch is watched: of one sender, of any sender.
constinit AskMoment<bool, int> gMomentDispatchWatched = {
    [](int index) -> std::optional<bool> { return ProtocolCoreWatched(index); },
};
constinit AskMoment<bool> gMomentDispatchWatchingAny = {
    []() -> std::optional<bool> { return ProtocolCoreWatchingAny(); },
};

// A client frame's dispatch, and a routed frame's.
constinit NotifyMoment<uint8_t, const uint8_t*, int, int, int> gMomentFrameDispatch = {
    ProtocolCoreLocked,
};
constinit NotifyMoment<const ProtocolRoute&, uint8_t, const uint8_t*, int, int, int> gMomentRoutedFrameDispatch = {
    ProtocolCoreRouted,
};

// A new script state: the exported globals, then the exported functions.
constinit NotifyMoment<lua_State*> gMomentScriptStateMade = {
    [](lua_State* L) {
        LuaExport::AddGlobals(L);
        LuaExport::AddTable(L);
    },
};

// --- the senders' questions to the features ---

constinit NotifyMoment<const uint8_t*, int, int> gMomentPathMoveAsked = {
    CGPathMoveRecv,
};

// The hunting record's counts of blows.
constinit NotifyMoment<int, int, int> gMomentHuntDamageTaken = {
    [](int user, int monster, int damage) { g_HuntingRecord.AddDamageTaken(user, monster, damage); },
};
constinit NotifyMoment<int, int, int> gMomentHuntAttackDamage = {
    [](int user, int monster, int damage) { g_HuntingRecord.AddAttackDamage(user, monster, damage); },
};
constinit NotifyMoment<int, int, int> gMomentHuntElementalDamageTaken = {
    [](int user, int monster, int damage) { g_HuntingRecord.AddElementalDamageTaken(user, monster, damage); },
};
constinit NotifyMoment<int, int, int> gMomentHuntElementalDamage = {
    [](int user, int monster, int damage) { g_HuntingRecord.AddElementalDamage(user, monster, damage); },
};

// A skill's use type: the skill table's.
constinit AskMoment<int, int> gMomentSkillUseType = {
    [](int skill) -> std::optional<int> { return gMagicDamage.GetSkillUseType(skill); },
};

// A companion slot's item was sent: a period companion's time.
constinit NotifyMoment<int, int, int> gMomentPexiSlotSent = {
    [](int index, int position, int code) {
        if (g_PexiSystem.IsSetPeriodPexi(code))
            g_PexiSystem.GCSendPexiPeriodInfo(index, position);
    },
};

// A window refresh's extended figures.
constinit NotifyMoment<OBJECT_DATA&, ExtendedCharacterFigures&> gMomentExtendedFiguresDue = {
    [](OBJECT_DATA& obj, ExtendedCharacterFigures& figures) { gObjFillExtendedCharacterFigures(obj, figures); },
};

// The VIP levels' switch.
constinit AskMoment<int32_t> gMomentVipLevelType = {
    []() -> std::optional<int32_t> { return g_VipSystem.LevelType; },
};

// A move to another map server is asked: the doppelganger room of a playing user hears of it.
constinit NotifyMoment<int> gMomentMapServerMoveRequested = {
    [](int index) { g_DoppleganerEvent.MapServerMoveRequested(index); },
};

// A party and its members, as the party registry holds them.
constinit AskMoment<EventSaysYes, int> gMomentPartyExists = {
    [](int partyNumber) -> std::optional<EventSaysYes> {
        if (gParty.IsParty(partyNumber))
            return EventSaysYes{};
        return std::nullopt;
    },
};
constinit AskMoment<int, int, int> gMomentPartyMemberAt = {
    [](int partyNumber, int slot) -> std::optional<int> { return gParty.GetMemberIndex(partyNumber, slot); },
};

// A user's gens influence.
constinit AskMoment<int, OBJECT_DATA*> gMomentGensInfluence = {
    [](OBJECT_DATA* obj) -> std::optional<int> { return g_GensSystem.GetUserInfluence(obj); },
};

// A user's buff effects.
constinit AskMoment<EventSaysYes, OBJECT_DATA*, int> gMomentHasBuffEffect = {
    [](OBJECT_DATA* obj, int buffIndex) -> std::optional<EventSaysYes> {
        if (gObjHasBuffEffect(obj, buffIndex))
            return EventSaysYes{};
        return std::nullopt;
    },
};

// A text notice to a user.
constinit NotifyMoment<int, const char*> gMomentTextNotice = {
    [](int index, const char* text) { gObjSendFormattedNotice(index, "%s", text); },
};

// The experience rates shown to a user.
constinit AskMoment<float> gMomentEventExpRatio = {
    []() -> std::optional<float> {
        return gExpManager.Normal != 0.0f ? gExpManager.Event / gExpManager.Normal * 100.0f : 0.0f;
    },
};
constinit AskMoment<float, const OBJECT_DATA&> gMomentVipExpRate = {
    [](const OBJECT_DATA& obj) -> std::optional<float> { return gExpManager.GetUserVipRate(obj); },
};

// A character's fruit points and maximum BP.
constinit AskMoment<int, OBJECT_DATA*> gMomentMaxFruitPoint = {
    [](OBJECT_DATA* obj) -> std::optional<int> { return gFruit.GetMaxFruitPoint(obj); },
};
constinit NotifyMoment<OBJECT_DATA*> gMomentMaxBPDue = {
    gObjCalcMaxBP,
};

// The skill list's questions to the skills.
constinit AskMoment<EventSaysYes, OBJECT_DATA*, int> gMomentSkillUsableByWeapon = {
    [](OBJECT_DATA* obj, int skill) -> std::optional<EventSaysYes> {
        if (gObjIsSkillUsableByWeapon(obj, skill))
            return EventSaysYes{};
        return std::nullopt;
    },
};
constinit AskMoment<EventSaysYes, OBJECT_DATA*, int> gMomentHasMasterSkillOfBrand = {
    [](OBJECT_DATA* obj, int skill) -> std::optional<EventSaysYes> {
        if (gMasterLevelSkillTreeSystem.HasMasterSkillOfBrand(obj, skill))
            return EventSaysYes{};
        return std::nullopt;
    },
};
constinit AskMoment<EventSaysYes, int> gMomentIsItemSkill = {
    [](int skill) -> std::optional<EventSaysYes> {
        if (gMagicDamage.IsItemSkill(skill))
            return EventSaysYes{};
        return std::nullopt;
    },
};
constinit AskMoment<int, int> gMomentNormalBrandOfSkill = {
    [](int skill) -> std::optional<int> { return GetNormalBrandOfSkill(skill); },
};
constinit AskMoment<int, const CItem&> gMomentItemSkill = {
    [](const CItem& item) -> std::optional<int> { return GetItemSkill(item); },
};
