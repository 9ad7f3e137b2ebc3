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
#include "world/crafting/mix_system.h"
#include "world/crafting/pentagram_mix_system.h"
#include "world/drops/item_drop.h"
#include "world/items/inventory.h"
#include "world/items/item.h"
#include "world/items/pentagram_item.h"
#include "world/items/period_item.h"
#include "world/items/trade_box.h"
#include "world/monsters/monster_death_message.h"
#include "world/objects/death_penalty.h"
#include "world/objects/object_death.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_state.h"
#include "world/objects/player_records.h"
#include "world/protocol/pet_window_requests.h"
#include "world/quests/custom_quest.h"
#include "world/quests/quest_exp_info.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/quests/quest_info.h"
#include "world/quests/quest_system.h"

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

// --- what the object code tells the item and quest features ---

// A user killed a monster: the quests count it, the daily quests' kill before the custom quest's.
constinit NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentUserKilledMonster = {
    [](OBJECT_DATA& user, OBJECT_DATA& monster) {
        g_QuestSystem.OnMonsterKill(&user, &monster);
        g_CustomQuest.MonsterKilled(&user, monster.Class);
    },
};

// A user's second: the custom quest's timer.
constinit NotifyMoment<OBJECT_DATA&> gMomentCustomQuestSecond = {
    [](OBJECT_DATA& user) { g_CustomQuest.UserTick(user.m_Index); },
};

// A user killed a player: the episode quests' player kills on his map.
constinit NotifyMoment<OBJECT_DATA&> gMomentUserKilledPlayer = {
    [](OBJECT_DATA& user) { g_QuestExpProgMng.UpdateEventMapAsk(QUEST_ASK_PVP_POINT, &user, user.MapNumber, 1); },
};

// A user's level rose: the episode quests' level asks.
constinit NotifyMoment<OBJECT_DATA&> gMomentLevelRose = {
    [](OBJECT_DATA& user) { g_QuestExpProgMng.UpdateAskProgressByType(user.m_Index, QUEST_ASK_LEVEL_UP); },
};

// The map zen table of the drops.
constinit AskMoment<int, int, int> gMomentMapZenAmount = {
    [](int map, int monsterLevel) -> std::optional<int> { return GetMapZenDropAmount(map, monsterLevel); },
};

// A trade ends on a close: the trade box is given back.
constinit NotifyMoment<int> gMomentTradeAbortedOnClose = {
    gObjTradeAbort,
};

// A leaving user's box transaction: kept or undone.
constinit NotifyMoment<int, bool> gMomentLeavingTransactionEnds = {
    [](int index, bool kept) {
        if (kept)
            gObjInventoryCommit(index);
        else
            gObjInventoryRollback(index);
    },
};

// A leaving user's saved inventory.
constinit AskMoment<EventSaysYes, int> gMomentInventoryRestored = {
    [](int index) -> std::optional<EventSaysYes> {
        if (!gObjFixInventoryPointer(index))
            return std::nullopt;
        return EventSaysYes{};
    },
};

// A character is about to be saved on leaving: the timed items' list.
constinit NotifyMoment<OBJECT_DATA&> gMomentCharacterSaving = {
    [](OBJECT_DATA& obj) { gPeriodItemEx.RemoveUser(&obj); },
};

// The pentagram feature's errtels.
constinit AskMoment<EventSaysYes, int> gMomentErrtelCode = {
    [](int code) -> std::optional<EventSaysYes> {
        if (!gPentagramSystem.IsErrtel(code))
            return std::nullopt;
        return EventSaysYes{};
    },
};

// The pentagram feature's items with an element.
constinit AskMoment<EventSaysYes, const CItem&> gMomentItemCarriesElement = {
    [](const CItem& item) -> std::optional<EventSaysYes> {
        if (!(gPentagramSystem.IsPentagramItem(item) || gPentagramSystem.IsErrtel(item.m_Code)))
            return std::nullopt;
        return EventSaysYes{};
    },
};

// --- what the item, drop and mix code tells the features above it ---

// A user got an item: the episode quests' item asks.
constinit NotifyMoment<int> gMomentItemGot = {
    [](int index) { g_QuestExpProgMng.UpdateAskProgressByType(index, QUEST_ASK_GET_ITEM); },
};

// A traded item arrived: the episode quest that asks for it shows its progress.
constinit NotifyMoment<int, int, int> gMomentTradedItemReceived = {
    [](int index, int code, int level) { g_QuestExpProgMng.SendGetItemQuestInfo(index, code, level); },
};

// The episode quests' item rules.
constinit AskMoment<EventSaysYes, int, int> gMomentQuestItemMayMove = {
    [](int code, int flag) -> std::optional<EventSaysYes> {
        if (!g_QuestExpInfo.CheckQuestItemInfo(code, flag))
            return std::nullopt;
        return EventSaysYes{};
    },
};

// A cancelled trade: the chaos box, then the pentagram mix box.
constinit NotifyMoment<int> gMomentTradeCancelled = {
    [](int index) {
        g_MixSystem.ClearChaosBox(index);
        g_PentagramMixSystem.ClearPentagramMixBox(index);
    },
};

// The custom mixes' materials.
constinit AskMoment<EventSaysYes, int> gMomentCustomMixMaterial = {
    [](int code) -> std::optional<EventSaysYes> {
        if (!g_MixSystem.IsCustomMixItem(code))
            return std::nullopt;
        return EventSaysYes{};
    },
};

// A combination without an item: the mixes' answer, which ends it.
constinit NotifyMoment<int, uint8_t> gMomentMixEndsEmpty = {
    [](int index, uint8_t result) { g_MixSystem.ChaosMixResultMsg(index, result); },
};

// The castle's combination tax.
constinit AskMoment<int, int> gMomentMixTaxRate = {
    [](int index) -> std::optional<int> { return g_CastleSiegeSync.GetMixTaxRate(index); },
};

// A combination's tax: the castle's tribute.
constinit NotifyMoment<int> gMomentMixTaxCollected = {
    [](int amount) { g_CastleSiegeSync.AddTributeMoney(amount); },
};

// The castle owner's guild, as the group's castle data knows it.
constinit AskMoment<EventSaysYes, int> gMomentCastleOwnerGuildMember = {
    [](int index) -> std::optional<EventSaysYes> {
        if (g_CastleSiegeSync.CheckCastleOwnerMember(index) != 1)
            return std::nullopt;
        return EventSaysYes{};
    },
};

// A lord's combination: the siege's daily allowance.
constinit NotifyMoment<> gMomentLordMixMade = {
    [] { --g_CastleSiege.LordMixRemain; },
};

// The temple's forbidden items and transformation rings.
constinit AskMoment<EventSaysYes, int> gMomentItemRefusedOnTempleMaps = {
    [](int code) -> std::optional<EventSaysYes> {
        if (!(CIllusionTempleEvent_Renewal::IsForbiddenItem(code) ||
              CIllusionTempleEvent_Renewal::IsTransformRingItem(code)))
            return std::nullopt;
        return EventSaysYes{};
    },
};

// The temple's relic holder.
constinit NotifyMoment<int, int, int> gMomentRelicMoved = {
    [](int map, int index, int position) { g_IllusionTempleEvent.SetRelicsInventoryPos(map, index, position); },
};

// The pet window's request handler.
constinit NotifyMoment<const uint8_t*, int, int> gMomentPetWindowRequest = {
    CGInvenPetRecv,
};

// The quests' clear rewards.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentQuestClearReward = {
    [](OBJECT_DATA& obj, int kind) { g_QuestInfo.ApplyQuestClearReward(&obj, kind); },
};

// The quests' drops for the killer.
constinit AskMoment<EventSaysYes, int, int> gMomentQuestItemDrop = {
    [](int monster, int killer) -> std::optional<EventSaysYes> {
        if (g_QuestInfo.DropQuestItemForKiller(monster, killer) == 0)
            return std::nullopt;
        return EventSaysYes{};
    },
};

// The card game's switch.
constinit AskMoment<EventSaysYes> gMomentCardGameOn = {
    []() -> std::optional<EventSaysYes> {
        if (!g_VyrRummyMng.IsEventEnabled())
            return std::nullopt;
        return EventSaysYes{};
    },
};

// The tournament's arena rewards.
constinit NotifyMoment<int, int> gMomentArenaMonsterReward = {
    [](int monster, int killer) { g_ChaosCastleFinal.SearchCCFNDropMonsterItem(monster, killer); },
};

// The chaos castles' rewards, by the castle of the map.
constinit NotifyMoment<int, int, int> gMomentCastleMapMonsterReward = {
    [](int map, int monster, int killer) {
        g_ChaosCastle.DropMonsterRewardItem(CChaosCastle::GetCastleIndexByMap(map), monster, killer);
    },
};

// The guardian event's obelisks.
constinit NotifyMoment<OBJECT_DATA&> gMomentGuardianObeliskDestroyed = {
    [](OBJECT_DATA& destroyer) { g_AcheronGuardianEvent.DestroyObelisk(&destroyer); },
};

// --- what the object code asks of the inventory ---

// The inventory lets the item go.
constinit NotifyMoment<int, int> gMomentInventoryItemGone = {
    [](int index, int position) { gObjInventoryDeleteItem(index, position); },
};

// The inventory's wear rules.
constinit AskMoment<int, int, const CItem&, int> gMomentMayWearItem = {
    [](int index, const CItem& item, int mode) -> std::optional<int> { return gObjCanEquipItem(index, item, mode); },
};
