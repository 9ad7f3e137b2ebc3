// The registration table: who reacts to each moment the object code raises, in the order the moment's steps run.
// Each list's order is written here once; the object code raises the moment and names none of them.
#include "world/data/moments.h"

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
#include "world/events/world/worm_trainer.h"
#include "world/monsters/monster_death_message.h"
#include "world/objects/death_penalty.h"
#include "world/objects/object_death.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_state.h"
#include "world/objects/player_records.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_brands.h"
#include "world/skills/skill_use.h"
#include "world/skills/transform_ring.h"

#include <algorithm>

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

// --- a lord's raven and the levelling pets ---
namespace
{
// The yes of a question the event answers with a truth.
std::optional<EventSaysYes> YesWhen(bool yes)
{
    if (yes)
        return EventSaysYes{};
    return std::nullopt;
}
} // namespace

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
// The first master data: the master level system.
constinit NotifyMoment<OBJECT_DATA*> gMomentFirstMasterData = {
    [](OBJECT_DATA* obj) { gMasterLevelSystem.SetFirstMasterData(obj); },
};

// A stored master skill back in the list: the master skill tree.
constinit AskMoment<int, OBJECT_DATA*, int, int> gMomentMasterSkillAdded = {
    [](OBJECT_DATA* obj, int skill, int level) -> std::optional<int> {
        return gMasterLevelSkillTreeSystem.AddMasterSkill(obj, skill, level);
    },
};
// Its effect value: the master skill tree.
constinit NotifyMoment<OBJECT_DATA*, int, int> gMomentMasterSkillValueStored = {
    [](OBJECT_DATA* obj, int skill, int level) {
        gMasterLevelSkillTreeSystem.StoreMasterSkillValue(obj, skill, level);
    },
};
// A master skill's mana: the master skill tree.
constinit AskMoment<float, int> gMomentMasterManaIncrease = {
    [](int level) -> std::optional<float> { return gMasterLevelSkillTreeSystem.GetMasterSkillManaIncrease(level); },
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

// The castle map's battle: the chaos castles.
constinit AskMoment<EventSaysYes, int> gMomentCastleBattleRuns = {
    ChaosCastleBattleRuns,
};
// The castle map's experience factor: the chaos castles.
constinit AskMoment<float, const OBJECT_DATA&> gMomentCastleExpFactor = {
    ChaosCastleKillExpFactor,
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
