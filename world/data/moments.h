#pragma once
// The moments the object code raises and the features and events react to. Each moment is one list of plain
// function pointers; its order is written once, in the registration table of the start-up layer
// (world/app/moment_table.cpp), so the object code raises a moment without naming who listens.
#include <array>
#include <cstddef>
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
