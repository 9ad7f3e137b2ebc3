#pragma once
// The moments the object code raises and the features and events react to. Each moment is one list of plain
// function pointers; its order is written once, in the registration table of the start-up layer
// (world/app/moment_table.cpp), so the object code raises a moment without naming who listens.
#include "world/base/moment_list.h"

#include <cstdint>
#include <optional>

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
// An object in play counts down its timed skills (after its skill elements' tick).
extern NotifyMoment<OBJECT_DATA&> gMomentSkillTimeSecond;
// A user's minute counters of the second (after the custom quest's).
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
// The drop of an inventory item (with its forced flag): the drop's answer code.
extern AskMoment<int, const uint8_t*, int, int, int> gMomentItemDropAsked;
// The party leave (with whether the user asked for it himself).
extern NotifyMoment<const uint8_t*, int, int, bool> gMomentPartyLeaveAsked;
extern NotifyMoment<const uint8_t*, int, int> gMomentPositionSetAsked;
extern NotifyMoment<const uint8_t*, int, int> gMomentTradeCancelAsked;
extern NotifyMoment<const uint8_t*, int, int> gMomentWarehouseCloseAsked;

// A closing user's party lets him go (index: his slot).
extern NotifyMoment<int> gMomentPartyLeaveOnClose;
// A user's second: the watchdogs of his client's silence, and (of a user not trading offline) of its file check.
extern NotifyMoment<OBJECT_DATA&> gMomentSilenceWatchdogs;
extern NotifyMoment<OBJECT_DATA&> gMomentFileCheckWatchdog;

// A monster of the imperial guardian's maps that may not be attacked yet (its slot).
extern AskMoment<EventSaysYes, int> gMomentGuardedMonster;
// The obelisk war refuses a user's attack on a monster (his slot, the monster's class).
extern AskMoment<EventSaysYes, int, int> gMomentObeliskRefusesAttack;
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
// The use type of a skill (its number) as the skill table gives it.
extern AskMoment<int, int> gMomentSkillUseType;
// A companion inventory slot's item was sent (the user, the slot, the item's code): a period companion's time follows.
extern NotifyMoment<int, int, int> gMomentPexiSlotSent;
// A user's windows show his extended figures: they are filled in as the last recalculation left them.
extern NotifyMoment<OBJECT_DATA&, ExtendedCharacterFigures&> gMomentExtendedFiguresDue;
// Whether the VIP levels are in force, as the login service is told at log-in.
extern AskMoment<int32_t> gMomentVipLevelType;
// A user's move to another map server is asked of the login service (index: his slot).
extern NotifyMoment<int> gMomentMapServerMoveRequested;

// --- the senders' and the link requests' questions to the features ---
class CItem;
// A party of that number exists; the member in a slot of it (-1 none).
extern AskMoment<EventSaysYes, int> gMomentPartyExists;
extern AskMoment<int, int, int> gMomentPartyMemberAt;
// The gens influence of a user (0 none).
extern AskMoment<int, OBJECT_DATA*> gMomentGensInfluence;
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
// The skill list's questions: the weapons carried allow the skill; a master skill of its brand replaces it; the
// skill is an item's; the ordinary form of a skill; the skill an item carries.
extern AskMoment<EventSaysYes, OBJECT_DATA*, int> gMomentSkillUsableByWeapon;
extern AskMoment<EventSaysYes, OBJECT_DATA*, int> gMomentHasMasterSkillOfBrand;
extern AskMoment<EventSaysYes, int> gMomentIsItemSkill;
extern AskMoment<int, int> gMomentNormalBrandOfSkill;
extern AskMoment<int, const CItem&> gMomentItemSkill;
