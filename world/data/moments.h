#pragma once
// The moments the object code raises and the features and events react to. Each moment is one list of plain
// function pointers; its order is written once, in the registration table of the start-up layer
// (world/app/moment_table.cpp), so the object code raises a moment without naming who listens.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

struct OBJECT_DATA;

// A death's list holds the object's own steps between the events' too.
inline constexpr std::size_t kMomentCapacity = 32;

// One moment's listeners, in the order of the registration table.
template <typename Callback>
struct MomentList
{
    constexpr MomentList(std::initializer_list<Callback> list)
    {
        for (Callback c : list)
            callbacks[count++] = c;
    }

    std::array<Callback, kMomentCapacity> callbacks{};
    std::size_t count = 0;
};

// Every callback runs, in the list's order.
template <typename... Args>
struct NotifyMoment : MomentList<void (*)(Args...)>
{
    using MomentList<void (*)(Args...)>::MomentList;

    void Raise(Args... args) const
    {
        for (std::size_t i = 0; i < this->count; ++i)
            this->callbacks[i](args...);
    }
};

// A question to the listeners: the first that answers decides and the rest are not asked;
// an empty answer passes the question on.
template <typename Answer, typename... Args>
struct AskMoment : MomentList<std::optional<Answer> (*)(Args...)>
{
    using MomentList<std::optional<Answer> (*)(Args...)>::MomentList;

    std::optional<Answer> Ask(Args... args) const
    {
        for (std::size_t i = 0; i < this->count; ++i)
            if (std::optional<Answer> answer = this->callbacks[i](args...))
                return answer;
        return std::nullopt;
    }
};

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

// --- what the object code tells the item and quest features ---

// A user killed a monster (the user, the monster): the quests count the kill.
extern NotifyMoment<OBJECT_DATA&, OBJECT_DATA&> gMomentUserKilledMonster;
// A user's second, before his minute counters: the custom quest's timer.
extern NotifyMoment<OBJECT_DATA&> gMomentCustomQuestSecond;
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
// An item code of an errtel: the pentagram feature says so.
extern AskMoment<EventSaysYes, int> gMomentErrtelCode;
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

// --- what the object code asks of the inventory ---

// An item of a user's inventory is used up and goes (the user, the position).
extern NotifyMoment<int, int> gMomentInventoryItemGone;
// Whether a user may wear the item (the user, the item, the rule's mode): the inventory's answer, 1 he may.
extern AskMoment<int, int, const CItem&, int> gMomentMayWearItem;
