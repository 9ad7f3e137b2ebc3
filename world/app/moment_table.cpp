// The registration table: who reacts to each moment the object code raises, in the order the moment's steps run.
// Each list's order is written here once; the object code raises the moment and names none of them.
#include "world/data/moments.h"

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
#include "world/economy/cash_shop.h"
#include "world/economy/custom_attack.h"
#include "world/economy/hunting_record.h"
#include "world/economy/mine_system.h"
#include "world/economy/offline_trade.h"
#include "world/economy/online_time_reward.h"
#include "world/economy/personal_store.h"
#include "world/economy/pexi_inventory_steps.h"
#include "world/economy/pexi_system.h"
#include "world/economy/play_guide.h"
#include "world/economy/play_time_event.h"
#include "world/economy/reset_system.h"
#include "world/economy/vuziruv_case.h"
#include "world/economy/vyr_helper.h"
#include "world/monsters/monster_death_message.h"
#include "world/objects/death_penalty.h"
#include "world/objects/object_death.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_state.h"
#include "world/objects/player_records.h"

// A user leaves a map. A gate move's party release on the doppelganger and imperial maps follows the list.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentLeaveMap = {
    BloodCastleOnLeaveMap,
    IllusionTempleOnLeaveMap,
    DevilSquareFinalOnLeaveMap,
    DoppelgangerOnLeaveMap,
};

// A character leaves the world. An unfinished mining is stored last.
constinit NotifyMoment<OBJECT_DATA&> gMomentLogOut = {
    LastManStandingOnLogOut,
    [](OBJECT_DATA& obj) { gMomentLeaveMap.Raise(obj, kLeavesTheWorld); },
    [](OBJECT_DATA& obj) { gObjLogChaosBoxItems(&obj); },
    VyrRummyOnLogOut,
    BombHuntOnLogOut,
    [](OBJECT_DATA& obj) {
        if (g_MineSystem.IsMining(obj.m_Index))
            g_MineSystem.CheckIsUPTUserWhenDisconnect(obj.m_Index);
    },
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

// A gate move knows its destination: the companions' map conditions, the obelisk war's guild buff.
constinit NotifyMoment<OBJECT_DATA&, int, int> gMomentGateDestination = {
    [](OBJECT_DATA& obj, int, int destination) { g_PexiSystem.SetDestinationMap(&obj, destination); },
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

// --- what the shops, the companions, the records of a hunt and the offline play hear of, and ask ---

// A character's set-up takes his companion period list.
constinit NotifyMoment<OBJECT_DATA&> gMomentPeriodListTaken = {
    [](OBJECT_DATA& obj) { g_PexiSystem.TakePeriodList(&obj); },
};

// A closing character gives his companion period list back.
constinit NotifyMoment<OBJECT_DATA&> gMomentPeriodListReleased = {
    [](OBJECT_DATA& obj) { g_PexiSystem.ReleasePeriodList(&obj); },
};

// The items with socket data of their own: the companions and the evolution stones.
constinit AskMoment<EventSaysYes, int> gMomentKeepsSocketData = {
    [](int code) -> std::optional<EventSaysYes> {
        if (g_PexiSystem.IsPexiSpecialItem(code) || g_PexiSystem.IsPexiItemCode(code))
            return EventSaysYes{};
        return std::nullopt;
    },
};

// The resets that end the level-up points: the reset rules'.
constinit AskMoment<int32_t> gMomentLevelUpPointBlock = {
    []() -> std::optional<int32_t> { return g_ResetSystem.BlockLevelUpPoint; },
};

// A recalculated level-up: the companions' level conditions.
constinit NotifyMoment<OBJECT_DATA&> gMomentLevelUpRecalculated = {
    [](OBJECT_DATA& obj) { g_PexiSystem.CheckPexiConditionLevel(&obj); },
};

// A level-up shown: the play guide's options.
constinit NotifyMoment<OBJECT_DATA&> gMomentLevelUpShown = {
    [](OBJECT_DATA& obj) { g_PlayGuide.SearchGuideOption(&obj); },
};

// The master level a reset clears: the reset rules'.
constinit AskMoment<EventSaysYes> gMomentMasterLevelCleared = {
    []() -> std::optional<EventSaysYes> {
        if (g_ResetSystem.ClearMasterLevel)
            return EventSaysYes{};
        return std::nullopt;
    },
};

// A hit on a monster counts: the hunting record.
constinit NotifyMoment<int, int, int> gMomentMonsterDamageCounted = {
    [](int user, int monster, int damage) { g_HuntingRecord.AddAttackDamage(user, monster, damage); },
};

// A heal counts: the hunting record.
constinit NotifyMoment<int, int> gMomentHealCounted = {
    [](int user, int amount) { g_HuntingRecord.AddHealingAmount(user, amount); },
};

// Kill experience counts: the hunting record.
constinit NotifyMoment<int, int, int64_t> gMomentKillExpCounted = {
    [](int user, int monsterClass, int64_t experience) {
        g_HuntingRecord.AddHuntingExp(user, monsterClass, experience);
    },
};

// A kill counts: the hunting record.
constinit NotifyMoment<int, int> gMomentKillCounted = {
    [](int user, int monster) { g_HuntingRecord.AddKillCount(user, monster); },
};

// A credited monster kill: the companions' kill conditions.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentMonsterKillCredited = {
    [](OBJECT_DATA& killer, int monsterClass) { g_PexiSystem.CountMonsterKill(&killer, monsterClass); },
};

// The attack targets dropped: the companions'.
constinit NotifyMoment<OBJECT_DATA&> gMomentAttackTargetsDropped = {
    [](OBJECT_DATA& obj) { g_PexiSystem.ResetAttackTarget(&obj); },
};

// An attacked object: the companions' option targets.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentAttackTargetTaken = {
    [](OBJECT_DATA& attacker, int target) { g_PexiSystem.SetAttackOptionTargets(&attacker, target); },
};

// A hit user: his equipped companions lose life.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentHitWearsHelpers = {
    [](OBJECT_DATA& obj, int damage) { g_PexiSystem.WearDownEquipped(&obj, damage); },
};

// A helper's option: the equipped companions'.
constinit AskMoment<EventSaysYes, OBJECT_DATA*, int, int&, OBJECT_DATA*> gMomentHelperOption = {
    [](OBJECT_DATA* obj, int type, int& value, OBJECT_DATA* target) -> std::optional<EventSaysYes> {
        if (g_PexiSystem.CheckAttackOption(obj, type, value, target))
            return EventSaysYes{};
        return std::nullopt;
    },
};

// The helpers' option sum: the equipped companions'.
constinit AskMoment<EventSaysYes, OBJECT_DATA*, int&, int> gMomentHelperOptionSum = {
    [](OBJECT_DATA* obj, int& value, int query) -> std::optional<EventSaysYes> {
        if (g_PexiSystem.GetEquipOptionValue(obj, value, query))
            return EventSaysYes{};
        return std::nullopt;
    },
};

// A fired option's delayed effect: the companions'.
constinit NotifyMoment<int, int, int, int> gMomentHelperOptionDue = {
    [](int index, int target, int type, int slot) { g_PexiSystem.CombatOptionEffect(index, target, type, slot); },
};

// A playing user's second: the companions' upkeep.
constinit NotifyMoment<OBJECT_DATA&> gMomentPlayingUserSecond = {
    [](OBJECT_DATA& obj) { g_PexiSystem.CompanionUpkeep(&obj); },
};

// A second of the helper macro: the hunting record's time, then the helper's minute and its charge.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentMacroSecond = {
    [](OBJECT_DATA&, int index) { g_HuntingRecord.SecondTick(index); },
    [](OBJECT_DATA& obj, int) { VYRHelper::MinuteStep(obj); },
};

// The online seconds: the online time rewards.
constinit NotifyMoment<OBJECT_DATA&> gMomentOnlineSecond = {
    OnlineTimeRewardSecond,
};

// An offline shop's minutes: the offline trade's limit.
constinit AskMoment<int> gMomentOfflineShopMinutes = {
    []() -> std::optional<int> { return OfflineTrade::GetMaxTime(); },
};

// A playing user's tick: the automatic attack's driver.
constinit NotifyMoment<OBJECT_DATA&> gMomentUserTick = {
    [](OBJECT_DATA& obj) { g_CustomAttack.Tick(&obj); },
};

// A ground item in a self-playing user's view: the automatic attack's pick-up.
constinit NotifyMoment<int, const CMapItem&, int> gMomentItemInPlayView = {
    [](int index, const CMapItem& item, int slot) { g_CustomAttack.CheckPickUp(index, item, slot); },
};

// Immortal offline users: the offline levelling's rule.
constinit AskMoment<EventSaysYes> gMomentOfflineUsersImmortal = {
    []() -> std::optional<EventSaysYes> {
        if (g_CustomAttack.InmortalMode != 0)
            return EventSaysYes{};
        return std::nullopt;
    },
};

// Arrows that wear out in self play: the automatic attack's and the offline levelling's settings.
constinit AskMoment<EventSaysYes, bool> gMomentSelfPlayArrowsWear = {
    [](bool offline) -> std::optional<EventSaysYes> {
        if ((offline ? g_CustomAttack.OffLevelDecArrow : g_CustomAttack.AutoAttackDecArrow) == 1)
            return EventSaysYes{};
        return std::nullopt;
    },
};

// Work in place stops: a running mining is cancelled.
constinit NotifyMoment<int> gMomentWorkInPlaceStops = {
    [](int index) {
        if (g_MineSystem.IsMining(index))
            g_MineSystem.CancelMining(index);
    },
};

// A teleport command: the mining is cancelled.
constinit NotifyMoment<int> gMomentCommandTeleport = {
    [](int index) { g_MineSystem.CancelMining(index); },
};

// A twinkle respawns: the mining's twinkle record.
constinit NotifyMoment<int> gMomentTwinkleRespawns = {
    [](int index) { g_MineSystem.ResetTwinkleOnRespawn(index); },
};

// A pickaxe repair's value: the mining's repair table.
constinit AskMoment<int, int, int> gMomentPickaxeRepairValue = {
    [](int code, int level) -> std::optional<int> { return g_MineSystem.GetRepairValue(code, level); },
};

// Counted play time: the play time event's switch.
constinit AskMoment<EventSaysYes> gMomentPlayTimeCounted = {
    []() -> std::optional<EventSaysYes> {
        if (g_PlayTimeEvent.IsEnabled())
            return EventSaysYes{};
        return std::nullopt;
    },
};

// A leaving account's play time: the play time event's save.
constinit NotifyMoment<int> gMomentPlayTimeSaveDue = {
    [](int index) { g_PlayTimeEvent.GDReqSavePlayTime(index); },
};

// The shops' viewport pass: the personal stores'.
constinit NotifyMoment<int> gMomentShopViewportPass = {
    CPersonalStore::ViewportPassAll,
};

// A killed monster's drops: the cash shop's kill coin.
constinit NotifyMoment<int> gMomentKillCoinDue = {
    [](int monster) { g_CashShop.GiveMonsterKillCoin(monster); },
};

// A reward for the reward storage: the storage request.
constinit NotifyMoment<int, const VUZIRUV_CASE_ITEM&, int> gMomentCaseRewardDue = {
    [](int index, const VUZIRUV_CASE_ITEM& item, int days) { g_VuziruvCase.GDReqAddItemToStorage(index, item, days); },
};

// A cash item: the cash shop's code ranges.
constinit AskMoment<EventSaysYes, int> gMomentCashItem = {
    [](int code) -> std::optional<EventSaysYes> {
        if (CCashShop::IsCashItem(code))
            return EventSaysYes{};
        return std::nullopt;
    },
};

// A placed companion: its period.
constinit NotifyMoment<int, OBJECT_DATA&, CItem&, int64_t> gMomentCompanionPlaced = {
    PexiPlacedPeriod,
};

// A deleted companion: its period.
constinit NotifyMoment<OBJECT_DATA&, const CItem&> gMomentCompanionDeleted = {
    PexiDeletedPeriod,
};

// Two active companions side by side: the companion table's ranks and pairs.
constinit AskMoment<int, const CItem&, const CItem&> gMomentCompanionSlotConflict = {
    [](const CItem& moving, const CItem& other) -> std::optional<int> { return PexiActiveSlotConflict(moving, other); },
};

// An equipped or unequipped companion: its effect.
constinit NotifyMoment<int, int, int> gMomentCompanionEquipped = {
    [](int index, int target, int source) { g_PexiSystem.EquipPexi(index, target, source); },
};
