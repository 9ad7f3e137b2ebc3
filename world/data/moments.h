#pragma once
// The moments the object code raises and the features and events react to. Each moment is one list of plain
// function pointers; its order is written once, in the registration table of the start-up layer
// (world/app/moment_table.cpp), so the object code raises a moment without naming who listens.
#include "world/base/moment_list.h"

#include <cstdint>
#include <optional>
#include <vector>

struct OBJECT_DATA;

// A user leaves the map he stands on: for the destination map, or out of the world on a close.
inline constexpr int kLeavesTheWorld = -1;
extern NotifyMoment<OBJECT_DATA&, int> gMomentLeaveMap;

// A user's character leaves the world: the character goes back to account state (the slot stays connected).
extern NotifyMoment<OBJECT_DATA&> gMomentLogOut;

// A killing blow as the steps of a death see it.
struct Death
{
    OBJECT_DATA& victim;
    OBJECT_DATA& attacker;
    OBJECT_DATA& killer; // the credited killer
    int damage;          // as experience counts it: none for an elemental blow
    int damageFlag;
    int damageType; // with the killing blow's marks
    int skill;
};

// The answer of a death's step that ends the death there: the rest of its list does not run.
struct DeathEndsHere
{
};

// A step of a death that only reacts and never ends it.
template <void (*Step)(Death&)>
std::optional<DeathEndsHere> DeathStep(Death& death)
{
    Step(death);
    return std::nullopt;
}

// A monster dies: its credit, the events of its map, the death shown, the kill points and the experience, in
// order, until a step ends the death.
extern AskMoment<DeathEndsHere, Death&> gMomentMonsterDies;

// A dead object is due back. A dead monster or NPC: the first listener that takes it (hands it to its event,
// deletes it or keeps it dead) decides, and one that none takes respawns (index: its slot).
enum class DueBackClaim
{
    Taken,
};
extern AskMoment<DueBackClaim, OBJECT_DATA&, int> gMomentDueBackTaken;
// A dead user's respawn place, by his death map: the first listener that places him decides; none places him
// on his death map's own regen cell.
extern AskMoment<DueBackClaim, OBJECT_DATA&, int> gMomentRespawnPlace;
// A dead user stands on his respawn cell of this server and sees what is around him (index: his slot).
extern NotifyMoment<OBJECT_DATA&, int> gMomentRespawned;

// A character enters the world: the steps after its set-up that tell him the state of his map's events and
// count him in.
extern NotifyMoment<OBJECT_DATA&> gMomentLogIn;

// A user enters a map by a gate move, once he is shown at his new place.
extern NotifyMoment<OBJECT_DATA&> gMomentEnterMap;

// Why a user may not go to a map, and how he is told.
struct MoveRefusal
{
    int text = -1;            // the notice that tells him why; -1 none
    bool ownListOnly = false; // only the list of what he sees is emptied; his watchers keep him
};
// May a user go there: asked of a gate move (the gate asked for, the gate it resolved to, the destination map)
// once he has left his event map; the first answer refuses the move and he stays where he stands.
extern AskMoment<MoveRefusal, OBJECT_DATA&, int, int, int> gMomentMayMoveThere;
// May a user take the warp (its number): asked before the warp's cost and level; an answer refuses it.
extern AskMoment<MoveRefusal, OBJECT_DATA&, int> gMomentMayWarpThere;

// A player dies: the kill points, the event map's steps for the dead, the penalties and player-kill rules, the
// death shown and the fortress's log, in order.
extern NotifyMoment<Death&> gMomentPlayerDies;

// The answer of the death-penalty exemption that spares a dying player his losses.
struct PenaltySpared
{
};

// A step of the exemption that only reacts and never spares.
template <void (*Step)(OBJECT_DATA&, OBJECT_DATA&)>
std::optional<PenaltySpared> PenaltyStep(OBJECT_DATA& victim, OBJECT_DATA& killer)
{
    Step(victim, killer);
    return std::nullopt;
}

// The death-penalty exemption (the dying player, his killer): the events of his map and of the world's state
// are asked in their order; the first that spares him decides, the events before it still react.
extern AskMoment<PenaltySpared, OBJECT_DATA&, OBJECT_DATA&> gMomentPenaltyExemption;

// A dying player is not spared: the events react before he loses items, zen and experience.
extern NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentPenaltyDue;

// A monster is hit and lives: the bosses' steps by the life left, before the hit is shown.
extern NotifyMoment<OBJECT_DATA&> gMomentBossHitLives;

// A second passes. The per-second pass asks, of a monster and then of a monster or an NPC, who steps it this
// second: the first listener that answers ends the object's second (now: the pass's clock).
enum class SecondPassed
{
    ObjectDone,
};
extern AskMoment<SecondPassed, OBJECT_DATA&, int, uint32_t> gMomentMonsterSecond;
extern AskMoment<SecondPassed, OBJECT_DATA&, int> gMomentNpcSecond;
// An object in play: its monster skill elements tick, then its timed skills count down.
extern NotifyMoment<OBJECT_DATA&> gMomentSkillTimeSecond;
// A user's timers of the second: the custom quest's, then his minute counters.
extern NotifyMoment<OBJECT_DATA&> gMomentUserTimersSecond;
// A user's second ends (index: his slot).
extern NotifyMoment<OBJECT_DATA&, int> gMomentUserSecondEnd;

// A user who changed maps is placed on his new map (index: his slot).
extern NotifyMoment<OBJECT_DATA&, int> gMomentMapChangeArrival;
// A user's teleport is done: he stands on his new cell.
extern NotifyMoment<OBJECT_DATA&, int> gMomentTeleportArrival;

// --- the questions of a kill's experience and murder rules, and of the position check ---

// The yes of a yes-no question to the events: the first that says yes decides; none says no.
struct EventSaysYes
{
};

// The yes of a question the event answers with a truth.
inline std::optional<EventSaysYes> YesWhen(bool yes)
{
    if (yes)
        return EventSaysYes{};
    return std::nullopt;
}

// A player's share of a kill's experience on a map whose event gives it by its own rule (the player, the monster,
// his damage, the monster's life, the zen out-value): the experience the event gave.
extern AskMoment<uint32_t, OBJECT_DATA&, OBJECT_DATA&, int, int, int&> gMomentKillExpShare;
// A party's kill on a map whose event shares its experience by its own rule (the killer, the monster, the damage
// and its flag): the event shared it.
extern AskMoment<EventSaysYes, OBJECT_DATA&, OBJECT_DATA&, int, int> gMomentPartyKillExpShare;
// The factor of a player's share of a kill on his event's map.
extern AskMoment<float, const OBJECT_DATA&> gMomentKillExpFactor;
// What the events add to a player's kill experience rate (true: to the master experience's).
extern AskMoment<float, bool> gMomentKillExpRateBonus;
// A monster's experience by its experience level was shared among its attackers (the monster, the killer).
extern NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentLevelExpShared;
// A player's kill of a player that an event takes as its own (the killer, the victim): no murder and no notice.
extern AskMoment<EventSaysYes, const OBJECT_DATA&, const OBJECT_DATA&> gMomentKillIsTheEvents;
// An event's battle runs on the map: a player's kill of a player there is no murder.
extern AskMoment<EventSaysYes, int> gMomentKillIsNoMurderOnMap;
// An event keeps the positions of the users of its map unchecked while its battle runs.
extern AskMoment<EventSaysYes, int> gMomentPositionUnchecked;
// A user stands on a blocked cell of an event's map: the gate the event sends him through.
extern AskMoment<int, const OBJECT_DATA&> gMomentBlockedCellGate;
// A player fights in an event (the player, the user whose event room counts): his record shows the fight's mark.
extern AskMoment<EventSaysYes, const OBJECT_DATA&, int> gMomentFightsInEvent;
// A user is of the castle owner's guild or of its union: his guild mark shows it.
extern AskMoment<EventSaysYes, int> gMomentCastleOwnerMember;
// A user stands in an open boss zone: he sees its boss (class 746) from anywhere inside it.
extern AskMoment<EventSaysYes, OBJECT_DATA&> gMomentInBossZone;

// --- gate moves, warps and ground items ---

class CMapItem;

// A gate move starts, before any rule can refuse it.
extern NotifyMoment<OBJECT_DATA&> gMomentGateMoveStarts;
// A gate move knows its destination map (the gate asked for, the destination), before the rules that refuse it.
extern NotifyMoment<OBJECT_DATA&, int, int> gMomentGateDestination;
// A user stays on his own cell after a gate move that his level, his state or the map servers refused.
extern NotifyMoment<OBJECT_DATA&> gMomentGateMoveRefused;
// Where a gate move places a user who goes on to the destination map (the gate, the destination, the arrival
// cell, which a listener may move): the first answer refuses the move and he stays.
extern AskMoment<MoveRefusal, OBJECT_DATA&, int, int, int16_t&, int16_t&> gMomentGateArrivalPlace;
// A user took a warp (the map he warped from), once its cost is paid.
extern NotifyMoment<OBJECT_DATA&, int> gMomentWarped;
// May a user start a warp where he stands: an answer keeps him there.
extern AskMoment<MoveRefusal, OBJECT_DATA&> gMomentMayWarpAway;
// An item a user carried lies on the ground (the map, its slot, the item, the user who dropped it).
extern NotifyMoment<int, int, const CMapItem&, int> gMomentCarriedItemDropped;
// An item on the ground vanishes (the map, the item, now).
extern NotifyMoment<int, const CMapItem&, uint32_t> gMomentGroundItemVanishes;

// --- a monster roams (the events' monsters) ---
// How far a monster may roam from its start cell: the event that placed it answers with its spot's distance (0
// keeps it on its cell); one that no event answers for roams by its spawn spot.
extern AskMoment<int, OBJECT_DATA&> gMomentMonsterRoamDistance;

// --- a monster's death message (the events' bosses and maps) ---
// The death message of a monster its death marked dead (the killer: the message's sender): the events' steps for
// it and the monster's own kill counts, in the table's order, before its drop. A step that let the object go has
// it deleted once every step saw it in the world.
struct MonsterDeathMessage
{
    OBJECT_DATA& monster;
    int killer;
    bool deleteLast = false;
};
extern NotifyMoment<MonsterDeathMessage&> gMomentMonsterDeathMessage;

// --- a monster of an event's group is attacked (the events' groups) ---
// A monster of an event's group is attacked: its group hears of the attacker (the sender).
extern NotifyMoment<OBJECT_DATA&, int> gMomentMonsterGroupAttacked;

// --- a monster message of an event's own kind (the boss zones) ---
// A queued monster message whose code the monster's own steps do not know (the monster, the code, the sender,
// the parameter): the event of the code runs it.
extern NotifyMoment<OBJECT_DATA&, int, int, int> gMomentMonsterEventMessage;

// --- a lord's raven and the levelling pets ---
// A lord's raven rests (the owner's slot): a log-in, a respawn, a gate move.
extern NotifyMoment<int> gMomentRavenRests;
// An object stops being a raven's target (the owner's slot, the object): it died or left.
extern NotifyMoment<int, int> gMomentRavenTargetGone;
// A raven strike shown before is due (the owner, the target, the strike kind, its special).
extern NotifyMoment<OBJECT_DATA*, OBJECT_DATA*, int, int> gMomentRavenStrikeDue;
// A user's raven steps with its owner's tick (the owner's slot).
extern NotifyMoment<int> gMomentRavenTick;
// A levelling pet's state is told to its owner (the owner, the pet's position, its kind, the change).
extern NotifyMoment<int, int, int, int> gMomentPetInfoDue;

// --- an attack and the skills' queued steps ---
class CMagicInf;
class CItem;
// An attack of one object on another is resolved (the attacker, the target, the skill slot, the skill message,
// the extra flag, a preset damage, the combo, the strike number, the follow-up mark, the monster attack kind).
extern NotifyMoment<OBJECT_DATA*, OBJECT_DATA*, CMagicInf*, int, uint8_t, int, int, uint8_t, uint8_t, int>
    gMomentAttackDue;
// May this user hit that player at all (the attacking user, the target): 1 allowed, 0 refused.
extern AskMoment<int, OBJECT_DATA*, OBJECT_DATA*> gMomentPvpAllowed;
// A queued step of an area skill is due (the caster, the slot, the point, the target, the step or counter).
extern NotifyMoment<int, CMagicInf*, int, int, int, int> gMomentSkillPulseDue;
extern NotifyMoment<int, CMagicInf*, int, int, int, int> gMomentAreaRepeatDue;
// A queued one-target strike of a barrage skill is due (the caster, the slot, the target): the ordinary and the
// master forms of the barrages and of the fighters' barrages.
extern NotifyMoment<int, CMagicInf*, int> gMomentBarrageStrikeDue;
extern NotifyMoment<int, CMagicInf*, int> gMomentMasterBarrageStrikeDue;
extern NotifyMoment<int, CMagicInf*, int> gMomentMonkBarrageStrikeDue;
extern NotifyMoment<int, CMagicInf*, int> gMomentMasterMonkBarrageStrikeDue;
// A drained skill ends and is used (the caster, the target, the slot, the combo).
extern NotifyMoment<int, int, CMagicInf*, int> gMomentSkillDispatchDue;
// The skill an item carries, 0 none.
extern AskMoment<int, const CItem&> gMomentItemSkill;

// --- a user's look from his rings ---
// A user's rings may have changed his look (his slot).
extern NotifyMoment<int> gMomentRingLookDue;

// --- master levels and the master skill tree ---
// Whether killing the monster may give the user experience at all (the user, the monster).
extern AskMoment<bool, OBJECT_DATA*, OBJECT_DATA*> gMomentMasterExpGainAllowed;
// A master's gain was added to his experience (the user, the gain, the monster's class): true when it was
// recorded without a level-up.
extern AskMoment<bool, OBJECT_DATA*, int64_t, int> gMomentMasterExpAdded;
// The master experience at which a master level comes (the level, held to the table).
extern AskMoment<int64_t, int> gMomentMasterLevelExp;
// The mana a master skill's level adds, in percent.
extern AskMoment<float, int> gMomentMasterManaIncrease;
// A row of the master value table at a level (the row, the level): the value the skill records' damage reads.
extern AskMoment<float, int, int> gMomentMasterSkillValue;
// The strong-mind resistance of the target against the attacker: 1 when it resists.
extern AskMoment<int, OBJECT_DATA*, OBJECT_DATA*> gMomentStrongMindResist;
// The skill lists' questions to the master tree (the object, the skill).
extern AskMoment<bool, OBJECT_DATA*, int> gMomentHasMasterSkillOfBrand;
extern AskMoment<bool, OBJECT_DATA*, int> gMomentShowWeaponMasterSkill;
extern AskMoment<bool, OBJECT_DATA*, int> gMomentHasWeaponMasterSkill;
// The damage a monster's slot of a master skill gets.
extern AskMoment<int, int> gMomentMonsterMasterSkillDamage;

// --- a kill's experience ---
// The experience bonus of worn items, buffs and maps on an experience amount (the user, the killed or null, the
// amount, the event-reward mark).
extern NotifyMoment<OBJECT_DATA*, OBJECT_DATA*, uint32_t*, int> gMomentExpBonusDue;

// --- the events' rules of an attack ---
// An event protects the monster from users (its class, map and cell).
extern AskMoment<EventSaysYes, int, int, int, int> gMomentMonsterProtected;
// The state of a user's event room (his slot), and of an event room (its number).
extern AskMoment<int, int> gMomentUserRoomState;
extern AskMoment<int, int> gMomentRoomState;
// A user takes part in an event's team fight (his slot); the two users stand on one team; the user plays in it.
extern AskMoment<EventSaysYes, int> gMomentInTeamFight;
extern AskMoment<EventSaysYes, int, int> gMomentSameTeam;
extern AskMoment<int, int> gMomentPlaysTeamFight;
// The war event lets the attacker hit that player (the two slots), or a monster of that class.
extern AskMoment<EventSaysYes, int, int> gMomentMayAttackPlayer;
extern AskMoment<EventSaysYes, int, int> gMomentMayAttackObelisk;
// The monster of an event's zone may be attacked now (its slot).
extern AskMoment<EventSaysYes, int> gMomentMonsterAttackable;
// An event's battle runs on the map: a chaos castle's, or the survival battle's on map 97.
extern AskMoment<EventSaysYes, int> gMomentCastleBattleRuns;
// The temple event: a temple's state (its number), whether the user of a slot is protected on its map, the team
// of a user on a temple map (the map, his slot), and whether a user holds the relic.
extern AskMoment<int, int> gMomentTempleState;
extern AskMoment<int, int, int> gMomentTempleProtected;
extern AskMoment<int, int, int> gMomentTempleTeam;
extern AskMoment<EventSaysYes, int> gMomentRelicHolder;
// A user's look changed on the castle siege server: his side's mark follows (his slot).
extern NotifyMoment<int> gMomentSideMarkDue;
// A user stands in the open boss zone of his map (his slot).
extern AskMoment<EventSaysYes, int> gMomentInMapBossZone;
// The killer skill of an event's map strikes (the caster, the skill, the target).
extern NotifyMoment<int, int, int> gMomentEventKillerSkill;

// --- the monster code's own steps (the object code and the fights tell the monsters) ---
// A monster's or NPC's tick that no monster AI runs: its action.
extern NotifyMoment<OBJECT_DATA&> gMomentMonsterActionTick;
// A monster or NPC takes a message (the code, the sender, the parameter): from its queue, or at once from a hit.
extern NotifyMoment<OBJECT_DATA&, int, int, int> gMomentMonsterMessage;
// A dead monster or NPC that nothing took is due back (its slot): yes when it is back in the world; none leaves it
// dead or removed.
extern AskMoment<EventSaysYes, int> gMomentMonsterBack;
// A monster of a herd dies, once its death's steps ran: its herd hears of it.
extern NotifyMoment<OBJECT_DATA&> gMomentHerdMemberDies;
// A player's evolving monster dies (the monster, the attacker).
extern NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentEvolvingMonsterDies;
// A second of a monster of an evolving run (its slot, now): the run's time limit and the awakening.
extern NotifyMoment<OBJECT_DATA&, int, uint32_t> gMomentEvolvingMonsterSecond;
// A user's object closes (his slot): the monsters he owns end with him, then his party lets him go.
extern NotifyMoment<int> gMomentOwnerCloses;
// The owner of an evolving monster (its slot): -1 when none.
extern AskMoment<int, int> gMomentEvolvingMonsterOwner;
// The evolving monsters are switched on.
extern AskMoment<EventSaysYes> gMomentEvolvingMonstersOn;
// A user attacked or attacking whose summon is out (the user, the other side): the summon may take his side.
extern NotifyMoment<OBJECT_DATA&, int> gMomentSummonTakesSides;
// A user's trade partner is a bot (the bot, the user): the bot's kind takes the trade.
extern NotifyMoment<int, int> gMomentBotTradePartner;
// A bot's buff duration for a skill (the bot, the skill): 0 when it has none.
extern AskMoment<int, int, int> gMomentBotBuffTime;
// The spawn table is loaded: the events' fixed monsters, as fixed spots for its end.
struct MonsterSpawnSpot;
extern NotifyMoment<std::vector<MonsterSpawnSpot>&> gMomentEventSpawnSpots;

// --- the events' monsters in the monster code (its tick, its attacks, its respawn, its skills) ---
// A monster's tick that its event's zone runs itself (a boss): yes ends the tick there.
extern AskMoment<EventSaysYes, OBJECT_DATA&> gMomentMonsterTickTaken;
// A gate object's tick (attribute 51-58): its event checks whether it vanishes.
extern NotifyMoment<OBJECT_DATA&> gMomentGateObjectTick;
// A monster's act that its event runs by the monster's class: whether the tick goes on after it.
extern AskMoment<bool, OBJECT_DATA&> gMomentMonsterActByClass;
// A monster that may act: the events' steps before its mood decision.
extern NotifyMoment<OBJECT_DATA&> gMomentMonsterActs;
// A boss of an event attacks its target with its own skills: yes when it did.
extern AskMoment<EventSaysYes, OBJECT_DATA&, OBJECT_DATA&> gMomentBossSkillAttack;
// A follower found an object to fight (the follower, the object): an event's rule may refuse it.
extern AskMoment<EventSaysYes, OBJECT_DATA&, int> gMomentFollowerTargetRefused;
// An idle act of a monster that is no lord: the events' bosses' own idle steps.
extern NotifyMoment<OBJECT_DATA&> gMomentMonsterIdleAct;
// A chasing monster lost the line to its target: an event's boss may move to another user.
extern NotifyMoment<OBJECT_DATA&> gMomentMonsterLosesTarget;
// The battle core's boss comes back.
extern NotifyMoment<OBJECT_DATA&> gMomentCoreBossRespawns;
// A monster comes back (its slot): the events whose lists hold it forget it (forgotten: set when one did).
extern NotifyMoment<int, bool&> gMomentEventMonsterForgotten;
// A monster of an event's map comes back: the event's cell for it (yes with the cell set).
extern AskMoment<EventSaysYes, OBJECT_DATA&, int16_t&, int16_t&> gMomentEventMapRespawnCell;
// A monster of an event's list comes back: its event regenerates it, or it stands on its start cell again.
enum class EventRespawn
{
    Regenerated,
    AtStartCell,
};
extern AskMoment<EventRespawn, OBJECT_DATA&> gMomentEventListRespawn;
// A monster AI element calls in a group of monsters (the group).
extern NotifyMoment<int> gMomentAiElementSummons;
// The number of skill units a boss of an event chooses from (the boss).
extern AskMoment<int, int> gMomentBossSkillChoices;
// The lake's boss casts its ice square.
extern AskMoment<EventSaysYes> gMomentIceSquarePhase;
// The healer of an event's zone looks for its most wounded ally (the healer): its index, -1 none.
extern AskMoment<int, const OBJECT_DATA&> gMomentWeakestZoneAlly;
// A skill element of an event's boss strikes (the boss, the target, the element's kind).
extern NotifyMoment<OBJECT_DATA&, OBJECT_DATA&, int> gMomentBossSkillElement;

// --- a monster's kill for the quests and the hunting record ---
// A quest monster (classes 409-412) is killed (the monster, the killer).
extern NotifyMoment<OBJECT_DATA&, int> gMomentQuestMonsterKilled;
// A monster's death message counts the kill for its killer (the user, the monster): his experience quests, then
// his hunting record.
extern NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentKillCounted;

// --- the requests a monster or a bot sends as a client would (the frame, its size, the sender); its skills and
// walks go through the requests asked as the client would send them, below ---
extern NotifyMoment<const uint8_t*, int, int> gMomentMonsterAttackRequest;
extern NotifyMoment<const uint8_t*, int, int> gMomentBotTradeResponse;

// --- a user's log-in and log-out, as the social records see them ---
// A character starts leaving the world, once his trade is cancelled and before his duel pair is reset.
extern NotifyMoment<OBJECT_DATA&> gMomentLogOutStarts;
// A leaving character is closed (logged), before the buffs of the closing go: his name is free again.
extern NotifyMoment<OBJECT_DATA&> gMomentCharacterClosed;
// The last step of a log-out: the records the character held are free for the next one.
extern NotifyMoment<OBJECT_DATA&> gMomentLogOutDone;

// --- duels ---
// A duel partner's blow killed him (the killer, the victim), once the death is marked a duel's.
extern NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentDuelKill;
// A player killed by his duel pair keeps his experience and zen: the kill scores (the killer).
extern NotifyMoment<OBJECT_DATA&> gMomentDuelPairKill;
// A user stands on his new place after a gate move (the destination), once his move protection is set.
extern NotifyMoment<OBJECT_DATA&, int> gMomentGateMoveDone;
// A rectangle of cells.
struct CellRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
// The room of the duel map (6) a dead user respawns in (index: his slot); none: no room lists him.
extern AskMoment<CellRect, int> gMomentDuelRoomOf;
// The state of the duel channel a character (his name) duels in.
extern AskMoment<int, const char*> gMomentDuelChannelOf;
// A duel is won: the winner's reward, a bag of items into his case (the bag, his slot, the reward's kind).
extern NotifyMoment<int, int, uint8_t> gMomentDuelRewardDue;

// --- the factions' battle zones ---
// A map is a battle zone, where the members of the two factions fight each other.
extern AskMoment<EventSaysYes, int> gMomentBattleZoneMap;
// A user's faction (1 or 2; 0 none).
extern AskMoment<int, OBJECT_DATA&> gMomentFactionOf;
// A battle zone map (its number) is open to the user.
extern AskMoment<EventSaysYes, OBJECT_DATA&, int> gMomentBattleZoneOpenTo;
// The seconds a user who attacked in a battle zone waits before a gate move takes him out of it.
extern AskMoment<int> gMomentBattleZoneStaySeconds;
// A warp (its number) leads into a battle zone.
extern AskMoment<EventSaysYes, int> gMomentBattleZoneWarp;
// A user of a faction takes a warp into a battle zone, once he is told: the party he may not keep there.
extern NotifyMoment<OBJECT_DATA&> gMomentBattleZoneWarpTaken;
// May the joiner enter the owner's party (the owner, the joiner): the text that refuses it, after every other
// refusal.
extern AskMoment<int, OBJECT_DATA&, OBJECT_DATA&> gMomentPartyJoinRefusal;
// A player's kill of a player is announced (the killer, the victim).
extern NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentPlayerKillAnnounced;
// A player killed by a player outside the battle zones is due his penalties, before his item loss (the victim).
extern NotifyMoment<OBJECT_DATA&> gMomentPlayerKillLossDue;
// A dying player's item loss is done, before his duel score and his experience and zen loss (the victim).
extern NotifyMoment<OBJECT_DATA&> gMomentItemLossDone;
// A player's kill of a player counts on a map that raises PK levels, before the killer's level rises (the killer).
extern NotifyMoment<OBJECT_DATA&> gMomentMurderCounts;
// A user's own creation list and guild mark were sent to him, before his watchers get them.
extern NotifyMoment<OBJECT_DATA&> gMomentShownToSelf;
// A user's creation list and guild mark were sent to his watchers.
extern NotifyMoment<OBJECT_DATA&> gMomentShownToWatchers;
// An item drop made as the user's own request would make it (the request, its length, his slot, the forced
// flag): the drop's result.
extern AskMoment<int, const uint8_t*, int, int, int> gMomentItemDropAsked;
// A user leaves his party as his own leave request would make him (the request, its length, his slot, whether
// he asked).
extern NotifyMoment<const uint8_t*, int, int, bool> gMomentPartyLeaveAsked;

// --- what the shops, the companions, the records of a hunt and the offline play hear of, and ask ---

class CItem;
struct VUZIRUV_CASE_ITEM;

// A closing character gives his period records back, once his character is stored.
extern NotifyMoment<OBJECT_DATA&> gMomentPeriodListReleased;
// The number of resets from which a level-up gives no points (-1: none).
extern AskMoment<int32_t> gMomentLevelUpPointBlock;
// A user's level-up is recalculated: what depends on his level is checked, before the maxima grow.
extern NotifyMoment<OBJECT_DATA&> gMomentLevelUpRecalculated;
// A user's level-up or master level-up is shown to him.
extern NotifyMoment<OBJECT_DATA&> gMomentLevelUpShown;
// A reset clears the master level: a character under the master level has no master info.
extern AskMoment<EventSaysYes> gMomentMasterLevelCleared;
// A user's heal counts for his record (the healer, the amount).
extern NotifyMoment<int, int> gMomentHealCounted;
// A user's kill experience counts for his record (the user, the monster's class, the experience).
extern NotifyMoment<int, int, int64_t> gMomentKillExpCounted;
// A user's helpers drop their attack targets: after his kill, when his duel ends.
extern NotifyMoment<OBJECT_DATA&> gMomentAttackTargetsDropped;
// A user attacks an object (the attacker, the attacked): the helpers take it as their target.
extern NotifyMoment<OBJECT_DATA&, int> gMomentAttackTargetTaken;
// A hit user's equipped helpers wear down (the user, the damage).
extern NotifyMoment<OBJECT_DATA&, int> gMomentHitWearsHelpers;
// An equipped helper's option of a type (the user, the type, its value, the opponent or none): yes with its value.
extern AskMoment<EventSaysYes, OBJECT_DATA*, int, int&, OBJECT_DATA*> gMomentHelperOption;
// The sum of the equipped helpers' options of a query (the user, the sum, the query).
extern NotifyMoment<OBJECT_DATA*, int&, int> gMomentHelperOptionSum;
// A delayed object message of a fired helper option comes due (the object, the target, the type, the slot).
extern NotifyMoment<int, int, int, int> gMomentHelperOptionDue;
// A playing user's second, after his buffs' check.
extern NotifyMoment<OBJECT_DATA&> gMomentPlayingUserSecond;
// A second of an object's counters of the helper macro (index: its slot).
extern NotifyMoment<OBJECT_DATA&, int> gMomentMacroSecond;
// A user's online seconds count, before his custom quest's.
extern NotifyMoment<OBJECT_DATA&> gMomentOnlineSecond;
// How many minutes an offline shop stays (0: no limit).
extern AskMoment<int> gMomentOfflineShopMinutes;
// A playing user's object tick, after his messages.
extern NotifyMoment<OBJECT_DATA&> gMomentUserTick;
// A ground item comes into the view of a user who plays by himself (the user, the item, its slot).
extern NotifyMoment<int, const CMapItem&, int> gMomentItemInPlayView;
// Users in offline levelling cannot be hit by users.
extern AskMoment<EventSaysYes> gMomentOfflineUsersImmortal;
// A bow's arrows wear out for a user who plays by himself (true: offline levelling, false: automatic attack).
extern AskMoment<EventSaysYes, bool> gMomentSelfPlayArrowsWear;
// A user's work in place stops: a gate move or a duel takes him away (his slot).
extern NotifyMoment<int> gMomentWorkInPlaceStops;
// A twinkle monster respawns (its slot).
extern NotifyMoment<int> gMomentTwinkleRespawns;
// The repair value of a pickaxe repair item (its code, its level); -1 repairs it fully.
extern AskMoment<int, int, int> gMomentPickaxeRepairValue;
// The play time of accounts is counted.
extern AskMoment<EventSaysYes> gMomentPlayTimeCounted;
// A user's account leaves the server while logged or playing (his slot): his play time is saved.
extern NotifyMoment<int> gMomentPlayTimeSaveDue;
// The shops' viewport pass over the objects (their count).
extern NotifyMoment<int> gMomentShopViewportPass;
// A killed monster's drops are due: its kill coin first (the monster's slot).
extern NotifyMoment<int> gMomentKillCoinDue;
// A reward goes into a user's reward storage (the user, the reward, the days it keeps).
extern NotifyMoment<int, const VUZIRUV_CASE_ITEM&, int> gMomentCaseRewardDue;
// Whether an item code is one of the cash shop's items.
extern AskMoment<EventSaysYes, int> gMomentCashItem;
// A companion is placed at a free position of the companion inventory (the user's slot, the user, the placed
// item, its expiry: -1 expired, a date above 0, 0 its own period).
extern NotifyMoment<int, OBJECT_DATA&, CItem&, int64_t> gMomentCompanionPlaced;
// A companion leaves the companion inventory, before it is cleared (the user, the item).
extern NotifyMoment<OBJECT_DATA&, const CItem&> gMomentCompanionDeleted;
// Whether a companion moving to an active slot may stand beside the other active one (the moving, the other):
// 0 or the refusal.
extern AskMoment<int, const CItem&, const CItem&> gMomentCompanionSlotConflict;
// A companion moved into or out of an active slot (the user's slot, the target, the source).
extern NotifyMoment<int, int, int> gMomentCompanionEquipped;

// --- the object table is built and freed, a record is reset ---
// The table's user slots are counted (the players): what is kept per user slot beside the table is sized.
extern NotifyMoment<int> gMomentUserSlotsCounted;
// The table is built, or stays as far as it was built when its building failed.
extern NotifyMoment<> gMomentObjectTableBuilt;
// The table goes, before anything of it is released: every user leaves and every connection closes, in order.
extern NotifyMoment<> gMomentObjectTableClosing;
// The table's objects are gone: what finds them by their place forgets them (a new table may come at the same
// address).
extern NotifyMoment<> gMomentObjectsGone;
// What is kept per user slot beside the table goes back.
extern NotifyMoment<> gMomentUserSlotsGone;
// The table is freed: what was written of its objects is closed.
extern NotifyMoment<> gMomentObjectTableFreed;
// An object's record is reset: what the client requests keep of it is reset too.
extern NotifyMoment<OBJECT_DATA&> gMomentRecordReset;
// A monster of a player's evolution run goes with the run, or with the player's reset record (its slot).
extern NotifyMoment<int> gMomentEvolutionMonsterDeleteDue;

// --- an item's bytes ---
// An item code is an errtel's: its packed forms carry the socket bonus where other items carry the harmony byte.
extern AskMoment<EventSaysYes, int> gMomentErrtelCode;

// --- a character's figures are due ---
// A change that moves a user's figures (his items, buffs, skills, level or master tree) is done (index: his
// slot): his figures are recalculated and sent.
extern NotifyMoment<int> gMomentFiguresDue;
// A weapon's wear changed its durability state and the user's figures were recalculated: the weapon-kind
// bonuses of his hands are applied again.
extern NotifyMoment<OBJECT_DATA*> gMomentWeaponBonusesDue;

// --- what the object code tells the item and quest features ---

// A user killed a monster (the user, the monster): his companions' kill conditions, then the quests count the kill.
extern NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentUserKilledMonster;
// A user's blow killed a player (the user): the quests of his map count the kill.
extern NotifyMoment<OBJECT_DATA&> gMomentUserKilledPlayer;
// A user's level rose, once the level-up is shown.
extern NotifyMoment<OBJECT_DATA&> gMomentLevelRose;
// The zen a monster of that level drops on the map by the map's own table; none or 0: the monster's own.
extern AskMoment<int, int, int> gMomentMapZenAmount;
// A trade ends because its user leaves the world (the trading user's slot; also said of his partner).
extern NotifyMoment<int> gMomentTradeAbortedOnClose;
// A leaving user's open box transaction ends (his slot; true: a mix or paid upgrade under way keeps its result).
extern NotifyMoment<int, bool> gMomentLeavingTransactionEnds;
// A leaving user's inventory is his saved one again, not a transaction's working copy: the answer says it is.
extern AskMoment<EventSaysYes, int> gMomentInventoryRestored;
// A leaving user's character is about to be saved: his timed items let him go.
extern NotifyMoment<OBJECT_DATA&> gMomentCharacterSaving;
class CItem;
// An item whose socket bonus is its element (a pentagram or an errtel): the pentagram feature says so.
extern AskMoment<EventSaysYes, const CItem&> gMomentItemCarriesElement;

// --- what the item, drop and mix code tells the features above it ---

// A user got an item by the inventory's rules or by a trade (his slot): the quests that ask for items.
extern NotifyMoment<int> gMomentItemGot;
// A user received an item by a trade (his slot, the item's code and level): the quests that ask for it.
extern NotifyMoment<int, int, int> gMomentTradedItemReceived;
// May a quest item move where the flag says (the code, the flag): the quests' item rules say yes.
extern AskMoment<EventSaysYes, int, int> gMomentQuestItemMayMove;
// A trade is cancelled (the user's slot): his mix boxes are emptied.
extern NotifyMoment<int> gMomentTradeCancelled;
// An item code is a material of the custom mixes: the mixes say yes.
extern AskMoment<EventSaysYes, int> gMomentCustomMixMaterial;
// A combination of the chaos box ends without an item (the user's slot, the result code).
extern NotifyMoment<int, uint8_t> gMomentMixEndsEmpty;
// The tax rate in percent of a user's combination: the castle's.
extern AskMoment<int, int> gMomentMixTaxRate;
// The tax a combination collected (zen): the castle's tribute.
extern NotifyMoment<int> gMomentMixTaxCollected;
// A user is of the castle owner's own guild (not of its union).
extern AskMoment<EventSaysYes, int> gMomentCastleOwnerGuildMember;
// A lord's combination was made: his day's allowance shrinks.
extern NotifyMoment<> gMomentLordMixMade;
// A user's item is refused on the temple maps (the code).
extern AskMoment<EventSaysYes, int> gMomentItemRefusedOnTempleMaps;
// The temple's relic moved in a user's inventory (the map, the user, the position).
extern NotifyMoment<int, int, int> gMomentRelicMoved;
// A user rides or leaves his mount as the pet window asks it (the frame, its size, the user).
extern NotifyMoment<const uint8_t*, int, int> gMomentPetWindowRequest;
// A custom evolution gives a quest clear reward (the user, its kind).
extern NotifyMoment<OBJECT_DATA&, int> gMomentQuestClearReward;
// A dead monster's drop: the quests drop their item for the killer (the monster, the killer) and say so.
extern AskMoment<EventSaysYes, int, int> gMomentQuestItemDrop;
// A card game is on: the ground drops of its cards run.
extern AskMoment<EventSaysYes> gMomentCardGameOn;
// A monster dies on the tournament's arena map (the monster, the killer): its event's own reward.
extern NotifyMoment<int, int> gMomentArenaMonsterReward;
// A monster dies on a castle battle map (the map, the monster, the killer): its event's own reward.
extern NotifyMoment<int, int, int> gMomentCastleMapMonsterReward;
// A guardian obelisk is destroyed (the destroyer).
extern NotifyMoment<OBJECT_DATA&> gMomentGuardianObeliskDestroyed;

// --- the client engine, the character windows and the service links ---

struct ExtendedCharacterFigures;
// The character window is refreshed: its derived figures are worked out again and filled in for the window.
extern NotifyMoment<OBJECT_DATA&, ExtendedCharacterFigures&> gMomentCharacterWindowFigures;

class wsPellamCli;
// A service link's connect notice (the link, whether it came up), once the link itself reacted.
extern NotifyMoment<const wsPellamCli&, bool> gMomentLinkConnectDone;
// The login service orders a reload (byte 3 of its order: the kind).
extern NotifyMoment<int> gMomentReloadOrdered;

// --- requests the server makes on a user's behalf, as if his client had sent the frame (frame, length, index) ---
extern NotifyMoment<const uint8_t*, int, int> gMomentUseItemAsked;
extern NotifyMoment<const uint8_t*, int, int> gMomentMagicAttackAsked;
extern NotifyMoment<const uint8_t*, int, int> gMomentDurationMagicAsked;
extern NotifyMoment<const uint8_t*, int, int> gMomentMultiSkillAttackAsked;
extern NotifyMoment<const uint8_t*, int, int> gMomentItemGetAsked;
extern NotifyMoment<const uint8_t*, int, int> gMomentPositionSetAsked;
extern NotifyMoment<const uint8_t*, int, int> gMomentTradeCancelAsked;
extern NotifyMoment<const uint8_t*, int, int> gMomentWarehouseCloseAsked;

// A user's second: the watchdogs of his client's silence, and (of a user not trading offline) of its file check.
extern NotifyMoment<OBJECT_DATA&> gMomentSilenceWatchdogs;
extern NotifyMoment<OBJECT_DATA&> gMomentFileCheckWatchdog;

// A shop keeper is placed on the Crywolf map of the siege server (its slot).
extern NotifyMoment<int> gMomentCrywolfShopPlaced;

// A request to walk, as the client would send it, that stops a walking user where he stands (frame, length, index).
extern NotifyMoment<const uint8_t*, int, int> gMomentPathMoveAsked;
// A user's hunting record counts a blow shown to him or by him (the user, the monster, the damage): taken from a
// monster, dealt to a monster, and their elemental kinds.
extern NotifyMoment<int, int, int> gMomentHuntDamageTaken;
extern NotifyMoment<int, int, int> gMomentHuntAttackDamage;
extern NotifyMoment<int, int, int> gMomentHuntElementalDamageTaken;
extern NotifyMoment<int, int, int> gMomentHuntElementalDamage;
// A companion inventory slot's item was sent (the user, the slot, the item's code): a period companion's time follows.
extern NotifyMoment<int, int, int> gMomentPexiSlotSent;
// A user's windows show his extended figures: they are filled in as the last recalculation left them.
extern NotifyMoment<OBJECT_DATA&, ExtendedCharacterFigures&> gMomentExtendedFiguresDue;
// Whether the VIP levels are in force, as the login service is told at log-in.
extern AskMoment<int32_t> gMomentVipLevelType;
// A user's move to another map server is asked of the login service (index: his slot).
extern NotifyMoment<int> gMomentMapServerMoveRequested;
// A user's move to another map server is refused before it is asked (index: his slot): he gets its failure answer.
extern NotifyMoment<int> gMomentMapServerMoveRefused;

// A service confirmed saves it had not confirmed yet (world/wire/links/link_save_queue.h): what waits for them may go.
extern NotifyMoment<> gMomentSavesConfirmed;

// --- the senders' and the link requests' questions to the features ---
class CItem;
// A character is saved (his record, his slot): the records the features keep of him are saved with him, after his
// figures' log lines and his pets' values (and, for a move, before the move's save).
extern NotifyMoment<OBJECT_DATA&, int> gMomentCharacterSaveDue;
// A user is under an effect of that buff.
extern AskMoment<EventSaysYes, OBJECT_DATA*, int> gMomentHasBuffEffect;
// A user is told a text as a notice.
extern NotifyMoment<int, const char*> gMomentTextNotice;
// The event experience over the normal one in percent, and a user's VIP experience rate, as shown to him.
extern AskMoment<float> gMomentEventExpRatio;
extern AskMoment<float, const OBJECT_DATA&> gMomentVipExpRate;
// The fruit points a character may gain.
extern AskMoment<int, OBJECT_DATA*> gMomentMaxFruitPoint;
// A character's maximum BP is due again.
extern NotifyMoment<OBJECT_DATA*> gMomentMaxBPDue;
// The skill list's questions: the weapons carried allow the skill; the ordinary form of a skill (a master skill
// of its brand and the skill an item carries are asked by the moments above).
extern AskMoment<EventSaysYes, OBJECT_DATA*, int> gMomentSkillUsableByWeapon;
extern AskMoment<int, int> gMomentNormalBrandOfSkill;

// --- what the object code asks of the inventory ---

// An item of a user's inventory is used up and goes (the user, the position).
extern NotifyMoment<int, int> gMomentInventoryItemGone;
// Whether a user may wear the item (the user, the item, the rule's mode): the inventory's answer, 1 he may.
extern AskMoment<int, int, const CItem&, int> gMomentMayWearItem;

// --- a broken guardian's replacement ---
// A bag item moves into the pet slot (the user, its bag position, its bytes): yes when the move is refused.
extern AskMoment<EventSaysYes, int, int, uint8_t*> gMomentPetSlotMoveRefused;
// A user's look is built again from what he wears (his slot).
extern NotifyMoment<int> gMomentAppearanceDue;
