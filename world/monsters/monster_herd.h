#pragma once
// A herd: monsters that share a centre cell and a radius on one map. They spawn in the circle's square,
// roam inside it, help a member that is attacked and come back inside it after death. Invasion and
// instance events derive their herds from this base and replace some of its operations.
#include "platform/critical_section.h"
#include "world/data/moments.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

struct OBJECT_DATA;

struct MonsterHerdMember
{
    int32_t Index = -1;
    int32_t Class = 0;
    uint8_t X = 0; // spawn cell
    uint8_t Y = 0;
    int32_t MayRespawn = 0;
};

class MonsterHerd
{
public:
    MonsterHerd() = default;
    // Members still standing are let go (their herd link cleared); they are not deleted.
    virtual ~MonsterHerd();
    MonsterHerd(const MonsterHerd&) = delete;
    MonsterHerd& operator=(const MonsterHerd&) = delete;

    // 1 with the area set when the map, cell and radius are valid and the cell is open; else 0, unchanged.
    virtual int Configure(int map, int radius, int x, int y);
    // One member at a random cell of the area; 1 or 0.
    virtual int SpawnMember(int monsterClass, int mayRespawn, int aggressive);
    // 0 to 15; other values are ignored.
    virtual void SetRange(int radius);
    virtual void SetCenter(int x, int y);
    virtual int Begin();
    // Deletes every member.
    virtual void End();
    virtual int IsWithinRange(int index) const;
    virtual int GetCenter(uint8_t& x, uint8_t& y) const;
    // A cell inside the map whose attribute is 0, at most radius from the centre on each axis; 100 tries.
    virtual int PickSpawnCell(uint8_t& x, uint8_t& y) const;
    virtual int IsCellFree(int x, int y) const;
    virtual int MoveCenter(int x, int y);
    virtual int MemberDropHook(OBJECT_DATA* member);
    // The member record of a playing monster of this herd (a copy), or false.
    virtual bool FindMember(int index, MonsterHerdMember& out) const;
    // A member was hit: the other members may come to help.
    virtual void OnMemberHit(OBJECT_DATA* member, int attacker);
    virtual void RallyMembers(OBJECT_DATA* member, int target, int chance);
    // The member's mood decision on each tick.
    virtual void MemberTick(OBJECT_DATA* member);
    virtual void MemberMove(OBJECT_DATA* member);
    virtual void AttackHook(OBJECT_DATA* member, OBJECT_DATA* target);
    // A member is dying (the death code).
    virtual void MemberDied(OBJECT_DATA* member);
    // A dead member's respawn inside the area; 1 when it is back.
    virtual int RegenMember(OBJECT_DATA* member);
    virtual int Hook21();
    virtual int Hook22();
    virtual void Hook23(int value);
    virtual int Hook24();

    int Map() const { return map_; }
    int Radius() const { return radius_; }
    bool IsConfigured() const { return configured_ != 0; }
    bool IsActive() const { return active_ != 0; }
    size_t MemberCount() const;

protected:
    // The indexes of the members still in play as this herd's, taken under the lock: the help and rally
    // walks must not walk the map while a spawn or End changes it. A slot freed since (a reload of the
    // monsters) and taken by another object is not a member.
    std::vector<int> MemberIndexes() const;
    bool OwnsMember(int index) const;
    void Help(OBJECT_DATA* member, int attacker, int idleChance, int busyChance);

    int32_t map_ = -1;
    int32_t centerX_ = 0;
    int32_t centerY_ = 0;
    int32_t radius_ = 0;
    int32_t configured_ = 0;
    int32_t active_ = 0;
    std::map<int, MonsterHerdMember> members_;
    mutable CriticalSection lock_;
};

// A dead monster that comes back with its AI group or its herd (a step of a dead object due back).
std::optional<DueBackClaim> gObjDueBackWithItsGroup(OBJECT_DATA& obj, int index);
