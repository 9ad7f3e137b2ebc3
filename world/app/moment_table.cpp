// The registration table: who reacts to each moment the object code raises, in the order the moment's steps run.
// Each list's order is written here once; the object code raises the moment and names none of them.
#include "world/data/moments.h"

#include "world/app/character_save_steps.h"
#include "world/app/data_load.h"
#include "world/app/script_exports.h"
#include "world/app/server_init.h"
#include "world/base/engine_moments.h"
#include "world/wire/client/extended_character_messages.h"
#include "world/combat/derived_stats.h"
#include "world/objects/exp_manager.h"
#include "world/combat/extended_figures.h"
#include "world/combat/fruit.h"
#include "world/objects/shield_bp_maxima.h"
#include "world/economy/hunting_record.h"
#include "world/economy/offline_trade.h"
#include "world/economy/pexi_system.h"
#include "world/economy/vip_system.h"
#include "world/combat/calc_character.h"
#include "common/named_log_file.h"
#include "world/drops/event_item_bags.h"
#include "world/combat/dark_spirit.h"
#include "world/combat/exp_bonus_items.h"
#include "world/combat/obj_attack.h"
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
#include "world/events/world/event_commands.h"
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
#include "world/handlers/links/map_server_move_save.h"
#include "world/items/inventory.h"
#include "world/objects/close_answer.h"
#include "world/wire/links/log_out_hold.h"
#include "world/items/inventory_move.h"
#include "world/data/items/item.h"
#include "world/items/pentagram_item.h"
#include "world/items/period_item.h"
#include "world/items/trade_box.h"
#include "world/economy/cash_shop.h"
#include "world/economy/custom_attack.h"
#include "world/economy/mine_system.h"
#include "world/economy/online_time_reward.h"
#include "world/economy/personal_store.h"
#include "world/economy/pexi_inventory_steps.h"
#include "world/economy/play_guide.h"
#include "world/economy/play_time_event.h"
#include "world/economy/reset_system.h"
#include "world/economy/vuziruv_case.h"
#include "world/economy/vyr_helper.h"
#include "world/events/monster_event_steps.h"
#include "world/monsters/bot_buff.h"
#include "world/monsters/bot_system.h"
#include "world/monsters/evolution_monster_mng.h"
#include "world/monsters/monster_actions.h"
#include "world/monsters/monster_bosses.h"
#include "world/events/world/worm_trainer.h"
#include "world/monsters/monster_death_message.h"
#include "world/monsters/monster_herd.h"
#include "world/monsters/monster_skill.h"
#include "world/objects/connection_policy.h"
#include "world/objects/death_penalty.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/inventory_pets.h"
#include "world/objects/object_death.h"
#include "world/data/object_grid.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_state.h"
#include "world/handlers/client/anti_hack_reports.h"
#include "world/handlers/client/pet_window_requests.h"
#include "world/quests/custom_quest.h"
#include "world/quests/quest_exp_info.h"
#include "world/objects/viewport.h"
#include "world/handlers/client/client_handler_fields.h"
#include "world/handlers/client/item_pick_drop.h"
#include "world/handlers/client/item_use.h"
#include "world/wire/client/join_senders.h"
#include "world/handlers/client/party_requests.h"
#include "world/handlers/client/protocol_core.h"
#include "world/wire/client/protocol_route.h"
#include "world/social/block_chat_user.h"
#include "world/social/command_behaviours.h"
#include "world/social/gens_system.h"
#include "world/social/new_pvp.h"
#include "world/social/whisper_cash.h"
#include "world/handlers/client/attack_requests.h"
#include "world/handlers/client/movement_requests.h"
#include "world/handlers/client/trade.h"
#include "world/handlers/commands/command_rows.h"
#include "world/handlers/client/warehouse_requests.h"
#include "world/handlers/links/map_server_move_save.h"
#include "world/objects/buff_operations.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/quests/quest_info.h"
#include "world/quests/quest_system.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_brands.h"
#include "world/skills/skill_use.h"
#include "world/skills/transform_ring.h"
#include "world/wire/links/save_logs.h"

#include <algorithm>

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

// A second passes: an object's monster skill elements tick, then the timed skills of an object in play count down.
constinit NotifyMoment<OBJECT_DATA&> gMomentSkillTimeSecond = {
    [](OBJECT_DATA& obj) { gObjSkillElementTick(&obj); },
    IllusionTempleOnSkillTimeSecond,
};

// A second passes: a user's custom quest timer, then his minute counters.
constinit NotifyMoment<OBJECT_DATA&> gMomentUserTimersSecond = {
    [](OBJECT_DATA& user) { g_CustomQuest.UserTick(user.m_Index); },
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

// --- a lord's raven and the levelling pets ---

// A raven rests: the user's raven record.
constinit NotifyMoment<int> gMomentRavenRests = {
    [](int owner) {
        if (CDarkSpirit* raven = gObjDarkSpirit(owner))
            raven->SetCommand(RAVEN_MODE_REST, -1);
    },
};

// A raven's target goes: the user's raven record.
constinit NotifyMoment<int, int> gMomentRavenTargetGone = {
    [](int owner, int target) {
        if (CDarkSpirit* raven = gObjDarkSpirit(owner))
            raven->ReleaseTarget(target);
    },
};

// A raven strike is due: the user's raven resolves it.
constinit NotifyMoment<OBJECT_DATA*, OBJECT_DATA*, int, int> gMomentRavenStrikeDue = {
    [](OBJECT_DATA* owner, OBJECT_DATA* target, int kind, int special) {
        if (CDarkSpirit* raven = gObjDarkSpirit(owner->m_Index))
            raven->RunAttack(owner, target, kind, special);
    },
};

// A raven steps: the user's raven record.
constinit NotifyMoment<int> gMomentRavenTick = {
    [](int owner) {
        if (CDarkSpirit* raven = gObjDarkSpirit(owner))
            raven->Tick();
    },
};

// A pet's state is told: the pet message.
constinit NotifyMoment<int, int, int, int> gMomentPetInfoDue = {
    GCPetItemInfoSend,
};

// --- an attack and the skills' queued steps ---

// An attack is resolved: attack resolution.
constinit NotifyMoment<OBJECT_DATA*, OBJECT_DATA*, CMagicInf*, int, uint8_t, int, int, uint8_t, uint8_t, int>
    gMomentAttackDue = {
        [](OBJECT_DATA* attacker, OBJECT_DATA* target, CMagicInf* skill, int sendSkillMessage, uint8_t extraFlag,
           int presetDamage, int comboAttack, uint8_t hitCount, uint8_t isFollowUpHit, int monsterAttackKind) {
            gObjAttack.ResolveAttack(attacker, target, skill, sendSkillMessage, extraFlag, presetDamage, comboAttack,
                                     hitCount, isFollowUpHit, monsterAttackKind);
        },
};

// May a user hit a player: the attack checks' player-kill rules.
constinit AskMoment<int, OBJECT_DATA*, OBJECT_DATA*> gMomentPvpAllowed = {
    [](OBJECT_DATA* user, OBJECT_DATA* target) -> std::optional<int> {
        return gObjAttack.CheckPvpAllowed(user, target);
    },
};

// A pulse step of an area skill: the skill use.
constinit NotifyMoment<int, CMagicInf*, int, int, int, int> gMomentSkillPulseDue = {
    CObjUseSkill::SkillPulseArea,
};
// A repeat of the master area skill: the skill use.
constinit NotifyMoment<int, CMagicInf*, int, int, int, int> gMomentAreaRepeatDue = {
    CObjUseSkill::RepeatAreaSkillStep,
};

// A barrage strike: the skill use.
constinit NotifyMoment<int, CMagicInf*, int> gMomentBarrageStrikeDue = {
    [](int caster, CMagicInf* skill, int target) { CObjUseSkill::SkillBarrageJustOneTarget(caster, skill, target); },
};
// A master barrage strike: the master tree's routine.
constinit NotifyMoment<int, CMagicInf*, int> gMomentMasterBarrageStrikeDue = {
    MLS_SkillBarrageJustOneTarget,
};
// A fighter's barrage strike: the skill use.
constinit NotifyMoment<int, CMagicInf*, int> gMomentMonkBarrageStrikeDue = {
    [](int caster, CMagicInf* skill, int target) {
        CObjUseSkill::SkillMonkBarrageJustOneTarget(caster, skill, target);
    },
};
// A fighter's master barrage strike: the master tree's routine.
constinit NotifyMoment<int, CMagicInf*, int> gMomentMasterMonkBarrageStrikeDue = {
    MLS_SkillMonkBarrageJustOneTarget,
};

// A drained skill is used: the skill use.
constinit NotifyMoment<int, int, CMagicInf*, int> gMomentSkillDispatchDue = {
    [](int index, int target, CMagicInf* skill, int combo) {
        CObjUseSkill::DispatchSkill(index, target, skill, combo);
    },
};

// The skill an item carries: the skill brands.
constinit AskMoment<int, const CItem&> gMomentItemSkill = {
    [](const CItem& item) -> std::optional<int> { return GetItemSkill(item); },
};

// The rings' look: the transformation rings.
constinit NotifyMoment<int> gMomentRingLookDue = {
    [](int index) { gObjCheckTransformRing(index); },
};

// --- master levels and the master skill tree ---

// The master experience gate: the master level system.
constinit AskMoment<bool, OBJECT_DATA*, OBJECT_DATA*> gMomentMasterExpGainAllowed = {
    [](OBJECT_DATA* user, OBJECT_DATA* monster) -> std::optional<bool> {
        return gMasterLevelSystem.CheckMasterExpGain(user, monster);
    },
};
// A master's gain: the master level system.
constinit AskMoment<bool, OBJECT_DATA*, int64_t, int> gMomentMasterExpAdded = {
    [](OBJECT_DATA* user, int64_t gain, int monsterClass) -> std::optional<bool> {
        return gMasterLevelSystem.AddMasterExp(user, gain, monsterClass);
    },
};
// The master experience table: the master level system.
constinit AskMoment<int64_t, int> gMomentMasterLevelExp = {
    [](int level) -> std::optional<int64_t> {
        return gMasterLevelSystem.MasterExpTable[std::clamp<int>(level, 0, MAX_MASTER_EXP)];
    },
};
// A master skill's mana: the master skill tree.
constinit AskMoment<float, int> gMomentMasterManaIncrease = {
    [](int level) -> std::optional<float> { return gMasterLevelSkillTreeSystem.GetMasterSkillManaIncrease(level); },
};
// A master value: the master skill tree.
constinit AskMoment<float, int, int> gMomentMasterSkillValue = {
    [](int row, int level) -> std::optional<float> { return gMasterLevelSkillTreeSystem.GetMasterSkillValue(row, level); },
};
// The strong mind: the master skill tree.
constinit AskMoment<int, OBJECT_DATA*, OBJECT_DATA*> gMomentStrongMindResist = {
    [](OBJECT_DATA* attacker, OBJECT_DATA* target) -> std::optional<int> {
        return gMasterLevelSkillTreeSystem.CheckStrongMindResist(attacker, target);
    },
};
// A master skill of the brand held: the master skill tree.
constinit AskMoment<bool, OBJECT_DATA*, int> gMomentHasMasterSkillOfBrand = {
    [](OBJECT_DATA* obj, int skill) -> std::optional<bool> {
        return gMasterLevelSkillTreeSystem.HasMasterSkillOfBrand(obj, skill);
    },
};
// A weapon's master skill shown: the master skill tree.
constinit AskMoment<bool, OBJECT_DATA*, int> gMomentShowWeaponMasterSkill = {
    [](OBJECT_DATA* obj, int skill) -> std::optional<bool> {
        return gMasterLevelSkillTreeSystem.ShowWeaponMasterSkill(obj, skill);
    },
};
// A weapon's master skill held: the master skill tree.
constinit AskMoment<bool, OBJECT_DATA*, int> gMomentHasWeaponMasterSkill = {
    [](OBJECT_DATA* obj, int skill) -> std::optional<bool> {
        return gMasterLevelSkillTreeSystem.HasWeaponMasterSkill(obj, skill);
    },
};
// A monster's master skill damage: the master skill tree.
constinit AskMoment<int, int> gMomentMonsterMasterSkillDamage = {
    [](int skill) -> std::optional<int> { return gMasterLevelSkillTreeSystem.GetMonsterSkillDamage(skill); },
};

// The experience bonus: the worn items, buffs and maps.
constinit NotifyMoment<OBJECT_DATA*, OBJECT_DATA*, uint32_t*, int> gMomentExpBonusDue = {
    gObjApplyExpBonusItems,
};

// --- the events' rules of an attack ---

// A protected monster: the worm trainer's zones.
constinit AskMoment<EventSaysYes, int, int, int, int> gMomentMonsterProtected = {
    [](int monsterClass, int map, int x, int y) {
        return YesWhen(g_WormTrainer.IsProtectedMonster(monsterClass, map, x, y));
    },
};

// A user's event room: the survival rooms.
constinit AskMoment<int, int> gMomentUserRoomState = {
    [](int index) -> std::optional<int> { return g_LastManStanding.GetUserRoomState(index); },
};
// An event room: the survival rooms.
constinit AskMoment<int, int> gMomentRoomState = {
    [](int room) -> std::optional<int> { return g_LastManStanding.GetRoomState(room); },
};

// In the team fight: the team match.
constinit AskMoment<EventSaysYes, int> gMomentInTeamFight = {
    [](int index) { return YesWhen(g_TvTEvent.IsActiveTvTUser(index)); },
};
// One team: the team match.
constinit AskMoment<EventSaysYes, int, int> gMomentSameTeam = {
    [](int a, int b) { return YesWhen(g_TvTEvent.CheckTeamAttack(a, b)); },
};
// Playing the team fight: the team match.
constinit AskMoment<int, int> gMomentPlaysTeamFight = {
    [](int index) -> std::optional<int> { return g_TvTEvent.IsPlayingTvTUser(index); },
};

// A player the war lets be hit: the obelisk war.
constinit AskMoment<EventSaysYes, int, int> gMomentMayAttackPlayer = {
    [](int attacker, int target) { return YesWhen(g_ArcaBattle.CanAttackPlayer(attacker, target)); },
};
// A monster the war lets be hit: the obelisk war.
constinit AskMoment<EventSaysYes, int, int> gMomentMayAttackObelisk = {
    [](int attacker, int monsterClass) { return YesWhen(g_ArcaBattle.CanAttackObelisk(attacker, monsterClass)); },
};

// A zone's monster that may be attacked: the imperial guardian's zones.
constinit AskMoment<EventSaysYes, int> gMomentMonsterAttackable = {
    [](int index) { return YesWhen(g_ImperialGuardian.IsAttackableMonster(index)); },
};

// The castle maps' battles: the chaos castles', and the survival battle's on map 97.
constinit AskMoment<EventSaysYes, int> gMomentCastleBattleRuns = {
    ChaosCastleBattleRuns,
    ChaosCastleFinalBattleRuns,
};

// A temple's state: the temple event.
constinit AskMoment<int, int> gMomentTempleState = {
    [](int temple) -> std::optional<int> { return g_IllusionTempleEvent.GetTempleState(temple); },
};
// A protected user: the temple event.
constinit AskMoment<int, int, int> gMomentTempleProtected = {
    [](int slot, int map) -> std::optional<int> { return g_IllusionTempleEvent.IsProtectedUser(slot, map); },
};
// A user's team: the temple event.
constinit AskMoment<int, int, int> gMomentTempleTeam = {
    [](int map, int index) -> std::optional<int> { return g_IllusionTempleEvent.GetUserTeam(map, index); },
};
// The relic's holder: the temple event.
constinit AskMoment<EventSaysYes, int> gMomentRelicHolder = {
    [](int index) { return YesWhen(g_IllusionTempleEvent.CheckRelicsHolder(index)); },
};

// A user's side mark: the castle siege.
constinit NotifyMoment<int> gMomentSideMarkDue = {
    [](int index) { g_CastleSiege.ApplyJoinSideMark(index); },
};

// A user in his map's open boss zone: the ferea zone.
constinit AskMoment<EventSaysYes, int> gMomentInMapBossZone = {
    [](int index) { return YesWhen(g_FereaBossZone.IsInBossZone(index)); },
};

// The killer skill of an event's map: the doppelganger's.
constinit NotifyMoment<int, int, int> gMomentEventKillerSkill = {
    [](int killer, int skill, int target) { g_DoppleganerEvent.KillerSkillAttack(killer, skill, target); },
};

// --- the monster code's own steps (the object code and the fights tell the monsters) ---
// A monster's or NPC's tick: its action.
constinit NotifyMoment<OBJECT_DATA&> gMomentMonsterActionTick = {
    [](OBJECT_DATA& obj) { gObjMonsterActionTick(&obj); },
};

// A monster or NPC takes a message: the monster's message steps.
constinit NotifyMoment<OBJECT_DATA&, int, int, int> gMomentMonsterMessage = {
    [](OBJECT_DATA& obj, int code, int sender, int parameter) { gObjMonsterMessageProc(&obj, code, sender, parameter); },
};

// A dead monster or NPC is due back: its respawn.
constinit AskMoment<EventSaysYes, int> gMomentMonsterBack = {
    [](int index) -> std::optional<EventSaysYes> {
        if (gObjMonsterRespawn(index) == 0)
            return std::nullopt;
        return EventSaysYes{};
    },
};

// A monster of a herd dies: its herd.
constinit NotifyMoment<OBJECT_DATA&> gMomentHerdMemberDies = {
    [](OBJECT_DATA& obj) { static_cast<MonsterHerd*>(obj.Herd)->MemberDied(&obj); },
};

// An evolving monster dies: its run.
constinit NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentEvolvingMonsterDies = {
    [](OBJECT_DATA& monster, OBJECT_DATA& attacker) { g_EvoMonMng.OnMonsterDie(&monster, &attacker); },
};

// A second of an evolving run's monster: its run's timers.
constinit NotifyMoment<OBJECT_DATA&, int, uint32_t> gMomentEvolvingMonsterSecond = {
    EvolutionMonsterOnSecond,
};

// A user's object closes: his evolving run, then his party.
constinit NotifyMoment<int> gMomentOwnerCloses = {
    [](int index) { g_EvoMonMng.OnOwnerLeave(index); },
    gObjPartyLeaveOnClose,
};

// The owner of an evolving monster: as its run knows him.
constinit AskMoment<int, int> gMomentEvolvingMonsterOwner = {
    [](int index) -> std::optional<int> { return g_EvoMonMng.GetOwnerIndex(index); },
};

// The evolving monsters are on: by their file.
constinit AskMoment<EventSaysYes> gMomentEvolvingMonstersOn = {
    []() -> std::optional<EventSaysYes> {
        if (!g_EvoMonMng.IsEnabled())
            return std::nullopt;
        return EventSaysYes{};
    },
};

// A user's summon takes his side: the illusion.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentSummonTakesSides = {
    [](OBJECT_DATA& user, int other) { gObjCallSummonToDefend(&user, other); },
};

// A user's trade partner is a bot: the crafting bot takes the trade.
constinit NotifyMoment<int, int> gMomentBotTradePartner = {
    [](int bot, int user) {
        if (GetBotType(bot) == BOT_TYPE_CRAFTER)
            BotCraftExchange(user, gObj[bot].BotId);
    },
};

// A bot's buff duration: its buff list.
constinit AskMoment<int, int, int> gMomentBotBuffTime = {
    [](int bot, int skill) -> std::optional<int> { return GetBotBuffTime(bot, skill); },
};

// The spawn table is loaded: the blood castles' fixed monsters.
constinit NotifyMoment<std::vector<MonsterSpawnSpot>&> gMomentEventSpawnSpots = {
    BloodCastleSpawnSpots,
};

// --- the events' monsters in the monster code ---
// A monster's tick its zone runs: the Ferea boss, the lake's boss (each by its class).
constinit AskMoment<EventSaysYes, OBJECT_DATA&> gMomentMonsterTickTaken = {
    FereaBossTakesTick,
    NixiesLakeBossTakesTick,
};

// A gate object's tick: the Kalima gates.
constinit NotifyMoment<OBJECT_DATA&> gMomentGateObjectTick = {
    KalimaGateTick,
};

// A monster's act by its class: the soccer ball, the imperial guardian's monsters.
constinit AskMoment<bool, OBJECT_DATA&> gMomentMonsterActByClass = {
    BattleSoccerBallAct,
    ImperialGuardianMonsterAct,
};

// A monster that may act: the castle's mercenaries choose, then the doppelganger's circle.
constinit NotifyMoment<OBJECT_DATA&> gMomentMonsterActs = {
    MercenaryAct,
    DoppelgangerMagicCircle,
};

// A boss attacks with its own skills: the battle core's, Ferea's, the lake's (each by its class).
constinit AskMoment<EventSaysYes, OBJECT_DATA&, OBJECT_DATA&> gMomentBossSkillAttack = {
    CoreMagriffiBossAttack,
    FereaBossAttack,
    NixiesLakeBossAttack,
};

// A follower's target: the imperial maps' rule, then the obelisk war's.
constinit AskMoment<EventSaysYes, OBJECT_DATA&, int> gMomentFollowerTargetRefused = {
    ImperialGuardianRefusesTarget,
    ArcaBattleRefusesTarget,
};

// An idle act: the battle core's boss and illusions, Ferea (each by its class).
constinit NotifyMoment<OBJECT_DATA&> gMomentMonsterIdleAct = {
    CoreMagriffiOnIdle,
    FereaBossOnIdle,
};

// A chasing monster lost its target's line: Ferea.
constinit NotifyMoment<OBJECT_DATA&> gMomentMonsterLosesTarget = {
    FereaBossOnTargetLost,
};

// The battle core's boss comes back: the battle core.
constinit NotifyMoment<OBJECT_DATA&> gMomentCoreBossRespawns = {
    CoreMagriffiOnBossRespawn,
};

// A monster comes back: the dragons, the attack event, the golden invasion forget it.
constinit NotifyMoment<int, bool&> gMomentEventMonsterForgotten = {
    DragonEventForgets,
    AttackEventForgets,
    EledoradoForgets,
};

// A monster of an event's map comes back: the devil squares' cells.
constinit AskMoment<EventSaysYes, OBJECT_DATA&, int16_t&, int16_t&> gMomentEventMapRespawnCell = {
    DevilSquareRespawnCell,
};

// A monster of an event's list comes back: the events' own monsters, then the invasions'.
constinit AskMoment<EventRespawn, OBJECT_DATA&> gMomentEventListRespawn = {
    EventMonSetBaseRespawn,
    InvasionRespawn,
};

// An AI element calls in monsters: Kanturu's.
constinit NotifyMoment<int> gMomentAiElementSummons = {
    [](int group) { g_KanturuMonsterMng.SetMonsters(group); },
};

// A boss's skill units to choose from: Ferea's.
constinit AskMoment<int, int> gMomentBossSkillChoices = {
    FereaBossSkillChoices,
};

// The ice square: the lake's boss.
constinit AskMoment<EventSaysYes> gMomentIceSquarePhase = {
    NixiesLakeIceSquarePhase,
};

// A healer's most wounded ally: the imperial guardian's zone.
constinit AskMoment<int, const OBJECT_DATA&> gMomentWeakestZoneAlly = {
    [](const OBJECT_DATA& m) -> std::optional<int> {
        return gObjFindMostWoundedZoneMonster(m.ImperialGuardianZone, m.m_Index);
    },
};

// A boss's skill element: Ferea's, the lake's (each by its kind).
constinit NotifyMoment<OBJECT_DATA&, OBJECT_DATA&, int> gMomentBossSkillElement = {
    FereaBossSkillElement,
    NixiesLakeSkillElement,
};

// --- a monster's kill for the quests and the hunting record ---
// A quest monster is killed: the quest's kill, then the third quest's.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentQuestMonsterKilled = {
    [](OBJECT_DATA& monster, int killer) {
        g_QuestInfo.OnQuestMonsterKill(monster.m_Index, killer);
        g_QuestInfo.OnThirdQuestMonsterKill(monster.m_Index);
    },
};

// A kill counts for its killer: the experience quests' kill, then their item drop, then the hunting record.
constinit NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentKillCounted = {
    [](OBJECT_DATA& user, OBJECT_DATA& monster) {
        g_QuestExpProgMng.KillMonster(&user, &monster);
        g_QuestExpProgMng.MonsterKillQuestItemDrop(&user, &monster);
    },
    [](OBJECT_DATA& user, OBJECT_DATA& monster) { g_HuntingRecord.AddKillCount(user.m_Index, monster.m_Index); },
};

// --- the requests a monster or a bot sends: the client request handlers ---
constinit NotifyMoment<const uint8_t*, int, int> gMomentMonsterAttackRequest = {
    CGAttack,
};
constinit NotifyMoment<const uint8_t*, int, int> gMomentBotTradeResponse = {
    CGTradeResponseRecv,
};

// --- a user's log-in and log-out, as the social records see them ---
// A character starts leaving: his duel requests, channels and watching.
constinit NotifyMoment<OBJECT_DATA&> gMomentLogOutStarts = {
    [](OBJECT_DATA& obj) { g_NewPVP.CancelOnExit(&obj); },
};

// A leaving character is closed: the whisper targets' entry of his name.
constinit NotifyMoment<OBJECT_DATA&> gMomentCharacterClosed = {
    [](OBJECT_DATA& obj) { gWhisperCash.Remove(obj.Name); },
};

// The last step of a log-out: his chat block list's record.
constinit NotifyMoment<OBJECT_DATA&> gMomentLogOutDone = {
    [](OBJECT_DATA& obj) { g_BlockChatUserSystem.ReleaseRecord(&obj); },
};

// --- duels ---
// A duel partner's blow killed him: the duel's score and its end.
constinit NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentDuelKill = {
    [](OBJECT_DATA& killer, OBJECT_DATA& victim) { g_NewPVP.CheckDuelWin(&killer, &victim); },
};

// A player killed by his duel pair: the killer's duel score.
constinit NotifyMoment<OBJECT_DATA&> gMomentDuelPairKill = {
    [](OBJECT_DATA& killer) { g_NewPVP.AddDuelScore(&killer); },
};

// A user after a gate move: his duel request and his duel.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentGateMoveDone = {
    DuelOnGateMoveDone,
};

// A dead user's duel room.
constinit AskMoment<CellRect, int> gMomentDuelRoomOf = {
    DuelRoomOf,
};

// A character's duel channel.
constinit AskMoment<int, const char*> gMomentDuelChannelOf = {
    [](const char* name) -> std::optional<int> { return g_NewPVP.FindChannelByName(name); },
};

// A duel's winner: the bag of items into his case.
constinit NotifyMoment<int, int, uint8_t> gMomentDuelRewardDue = {
    [](int bag, int index, uint8_t kind) { g_EventItemsBagManager.GiveItemsToVuziruvCase(bag, index, kind); },
};

// --- the factions' battle zones ---
// A battle zone map: as the factions' file lists them.
constinit AskMoment<EventSaysYes, int> gMomentBattleZoneMap = {
    GensIsBattleZoneMap,
};

// A user's faction: his record's.
constinit AskMoment<int, OBJECT_DATA&> gMomentFactionOf = {
    GensFactionOf,
};

// A battle zone open to a user: his faction's access to the map.
constinit AskMoment<EventSaysYes, OBJECT_DATA&, int> gMomentBattleZoneOpenTo = {
    GensOpensBattleZone,
};

// The wait after an attack in a battle zone: the factions' file's.
constinit AskMoment<int> gMomentBattleZoneStaySeconds = {
    GensBattleZoneStaySeconds,
};

// A warp into a battle zone: the factions' file's warp list.
constinit AskMoment<EventSaysYes, int> gMomentBattleZoneWarp = {
    GensIsBattleZoneWarp,
};

// A warp into a battle zone: the party the user may not keep there.
constinit NotifyMoment<OBJECT_DATA&> gMomentBattleZoneWarpTaken = {
    [](OBJECT_DATA& obj) { g_GensSystem.LeavePartyInBattleZone(&obj); },
};

// A party join: the factions' refusal.
constinit AskMoment<int, OBJECT_DATA&, OBJECT_DATA&> gMomentPartyJoinRefusal = {
    GensPartyJoinRefusal,
};

// A player's kill of a player announced: the factions' contribution points.
constinit NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentPlayerKillAnnounced = {
    [](OBJECT_DATA& killer, OBJECT_DATA& victim) { g_GensSystem.AddContributePoint(&killer, &victim); },
};

// A player killed by a player outside the battle zones: the outlaw's item drop.
constinit NotifyMoment<OBJECT_DATA&> gMomentPlayerKillLossDue = {
    [](OBJECT_DATA& victim) { g_GensSystem.UserDieItemDrop(&victim); },
};

// A dying player's item loss done: the outlaw's zen drop.
constinit NotifyMoment<OBJECT_DATA&> gMomentItemLossDone = {
    [](OBJECT_DATA& victim) { g_GensSystem.PkPenaltyDropZen(&victim); },
};

// A murder counts: the outlaw's buff.
constinit NotifyMoment<OBJECT_DATA&> gMomentMurderCounts = {
    [](OBJECT_DATA& killer) { g_GensSystem.PkPenaltyBuff(&killer); },
};

// A user shown to himself: his faction's record.
constinit NotifyMoment<OBJECT_DATA&> gMomentShownToSelf = {
    [](OBJECT_DATA& obj) { g_GensSystem.GCSendGensInfo(&obj); },
};

// A user shown to his watchers: his faction's mark to them.
constinit NotifyMoment<OBJECT_DATA&> gMomentShownToWatchers = {
    [](OBJECT_DATA& obj) { g_GensSystem.GCSendGensInfluenceViewport(&obj); },
};

// An item drop as the user's own request: the drop request's handler.
constinit AskMoment<int, const uint8_t*, int, int, int> gMomentItemDropAsked = {
    [](const uint8_t* packet, int length, int index, int forced) -> std::optional<int> {
        return CGItemDropRequest(packet, length, index, forced);
    },
};

// A party leave as the user's own request: the leave request's handler.
constinit NotifyMoment<const uint8_t*, int, int, bool> gMomentPartyLeaveAsked = {
    CGPartyLeaveRecv,
};

// --- what the shops, the companions, the records of a hunt and the offline play hear of, and ask ---

// A closing character gives his companion period list back.
constinit NotifyMoment<OBJECT_DATA&> gMomentPeriodListReleased = {
    [](OBJECT_DATA& obj) { g_PexiSystem.ReleasePeriodList(&obj); },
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
    []() { return YesWhen(g_ResetSystem.ClearMasterLevel); },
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
    [](OBJECT_DATA* obj, int type, int& value, OBJECT_DATA* target) {
        return YesWhen(g_PexiSystem.CheckAttackOption(obj, type, value, target));
    },
};

// The helpers' option sum: the equipped companions'.
constinit NotifyMoment<OBJECT_DATA*, int&, int> gMomentHelperOptionSum = {
    [](OBJECT_DATA* obj, int& value, int query) { g_PexiSystem.GetEquipOptionValue(obj, value, query); },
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
    []() { return YesWhen(g_CustomAttack.InmortalMode != 0); },
};

// Arrows that wear out in self play: the automatic attack's and the offline levelling's settings.
constinit AskMoment<EventSaysYes, bool> gMomentSelfPlayArrowsWear = {
    [](bool offline) {
        return YesWhen((offline ? g_CustomAttack.OffLevelDecArrow : g_CustomAttack.AutoAttackDecArrow) == 1);
    },
};

// Work in place stops: a running mining is cancelled.
constinit NotifyMoment<int> gMomentWorkInPlaceStops = {
    [](int index) {
        if (g_MineSystem.IsMining(index))
            g_MineSystem.CancelMining(index);
    },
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
    []() { return YesWhen(g_PlayTimeEvent.IsEnabled()); },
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
    [](int code) { return YesWhen(CCashShop::IsCashItem(code)); },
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

// --- the object table is built and freed, a record is reset ---
// The table's user slots are counted: the dark spirits of the users.
constinit NotifyMoment<int> gMomentUserSlotsCounted = {
    gObjDarkSpiritAllocate,
};

// The table is built: the view frustums' corners.
constinit NotifyMoment<> gMomentObjectTableBuilt = {
    gObjBuildViewFrustumTemplate,
};

// The table goes: every user is disconnected, then every connection left is closed.
constinit NotifyMoment<> gMomentObjectTableClosing = {
    gObjDisconnectAllUsers,
    gObjCloseAllConnections,
};

// The table's objects are gone: the grid forgets them.
constinit NotifyMoment<> gMomentObjectsGone = {
    [] { gObjGrid.Clear(); },
};

// The user slots' side tables go: the dark spirits.
constinit NotifyMoment<> gMomentUserSlotsGone = {
    gObjDarkSpiritFree,
};

// The table is freed: the character save log.
constinit NotifyMoment<> gMomentObjectTableFreed = {
    [] { gCharSaveLog.reset(); },
};

// A record is reset: the client request handlers' fields.
constinit NotifyMoment<OBJECT_DATA&> gMomentRecordReset = {
    gObjResetClientHandlerFields,
};
// A monster of an evolution run goes: the object's deletion.
constinit NotifyMoment<int> gMomentEvolutionMonsterDeleteDue = {
    [](int index) { gObjDel(index); },
};

// --- an item's bytes ---
// An errtel's code: as the pentagram system knows its errtels.
constinit AskMoment<EventSaysYes, int> gMomentErrtelCode = {
    [](int code) { return YesWhen(gPentagramSystem.IsErrtel(code)); },
};

// --- a character's figures are due ---
// The character recalculation alone.
constinit NotifyMoment<int> gMomentFiguresDue = {
    CalCharacterOnFiguresDue,
};

// The recalculation's weapon-kind bonuses alone.
constinit NotifyMoment<OBJECT_DATA*> gMomentWeaponBonusesDue = {
    CalCharacterOnWeaponBonusesDue,
};

// --- what the object code tells the item and quest features ---

// A user killed a monster: the companions' kill conditions, then the quests count it, the daily quests' kill before
// the custom quest's.
constinit NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentUserKilledMonster = {
    [](OBJECT_DATA& user, OBJECT_DATA& monster) { g_PexiSystem.CountMonsterKill(&user, monster.Class); },
    [](OBJECT_DATA& user, OBJECT_DATA& monster) {
        g_QuestSystem.OnMonsterKill(&user, &monster);
        g_CustomQuest.MonsterKilled(&user, monster.Class);
    },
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
constinit NotifyMoment<const uint8_t*, int, int> gMomentPositionSetAsked = {
    CGPositionSetRecv,
};
constinit NotifyMoment<const uint8_t*, int, int> gMomentTradeCancelAsked = {
    CGTradeCancelButtonRecv,
};
constinit NotifyMoment<const uint8_t*, int, int> gMomentWarehouseCloseAsked = {
    CGWarehouseUseEnd,
};

// A user's second: the client watchdogs.
constinit NotifyMoment<OBJECT_DATA&> gMomentSilenceWatchdogs = {
    AntiHackSilenceWatchdogs,
};
constinit NotifyMoment<OBJECT_DATA&> gMomentFileCheckWatchdog = {
    AntiHackFileCheckWatchdog,
};

// A shop keeper on the Crywolf map joins the Crywolf NPCs.
constinit NotifyMoment<int> gMomentCrywolfShopPlaced = {
    [](int index) { CCrywolf::Append(g_Crywolf.NpcList, g_Crywolf.NpcCount, index); },
};

// --- the client engine and the script host ---

// A new connection's address: the per-address limit.
constinit AskMoment<bool, const char*> gMomentConnectionAdmitted = {
    [](const char* address) -> std::optional<bool> { return ConnectionAddressAdmitted(address); },
};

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

// The services confirmed saves: the accounts whose leaves waited for them are freed, the moves that waited go on,
// and the leavers are told they left.
constinit NotifyMoment<> gMomentSavesConfirmed = {
    LogOutHoldSavesConfirmed,
    MapServerMovesSavesConfirmed,
    CloseAnswersSavesConfirmed,
};

// A character's save: the features' records of him, in the order they have always gone out.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentCharacterSaveDue = {
    CompanionsOnCharacterSave,
    LuckyItemsOnCharacterSave,
    QuestsOnCharacterSave,
    GensOnCharacterSave,
    BombHuntOnCharacterSave,
    EventInventoryOnCharacterSave,
    HuntingRecordOnCharacterSave,
    PentagramOnCharacterSave,
    CashShopOnCharacterSave,
    RestoreItemsOnCharacterSave,
    EventMapsOnCharacterSave,
};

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

// A move to another map server is refused before the login service is asked: the failure answer of a move.
constinit NotifyMoment<int> gMomentMapServerMoveRefused = {
    [](int index) { RefuseMapServerMove(index); },
};

// A user's buff effects.
constinit AskMoment<EventSaysYes, OBJECT_DATA*, int> gMomentHasBuffEffect = {
    [](OBJECT_DATA* obj, int buffIndex) { return YesWhen(gObjHasBuffEffect(obj, buffIndex)); },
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
    [](OBJECT_DATA* obj, int skill) { return YesWhen(gObjIsSkillUsableByWeapon(obj, skill)); },
};
constinit AskMoment<int, int> gMomentNormalBrandOfSkill = {
    [](int skill) -> std::optional<int> { return GetNormalBrandOfSkill(skill); },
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

// --- a broken guardian's replacement: the inventory's move and the look ---
constinit AskMoment<EventSaysYes, int, int, uint8_t*> gMomentPetSlotMoveRefused = {
    [](int index, int position, uint8_t* description) -> std::optional<EventSaysYes> {
        uint8_t sourceChanged = 0;
        uint8_t targetChanged = 0;
        if (gObjInventoryMoveItem(index, position, PET_POSITION, sourceChanged, targetChanged, BOX_INVENTORY,
                                  BOX_INVENTORY, description) == ITEM_MOVE_REFUSED)
            return EventSaysYes{};
        return std::nullopt;
    },
};
constinit NotifyMoment<int> gMomentAppearanceDue = {
    gObjMakeAppearance,
};

// --- the chat commands' table ---
// The command table's row sets, in the order a later row of an ID wins: the behaviours of most lie above the
// social features.
constinit NotifyMoment<CommandRowSets&> gMomentCommandRowsWanted = {
    [](CommandRowSets& sets) { sets.push_back(GameMasterCommandRows()); },
    [](CommandRowSets& sets) { sets.push_back(PlayerCommandRows()); },
    [](CommandRowSets& sets) { sets.push_back(VipCommandRows()); },
    [](CommandRowSets& sets) { sets.push_back(ServiceCommandRows()); },
    [](CommandRowSets& sets) { sets.push_back(kEventCommandRows); },
};
