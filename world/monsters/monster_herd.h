#pragma once
// A group of monsters around a centre on one map that help each other and respawn inside their area;
// invasion and event herds derive from it.
// TODO(build): the herds come with the monsters and monster AI.

struct OBJECT_DATA;

class MonsterHerd
{
public:
    virtual ~MonsterHerd() = default;

    // A member was killed; the base herd does nothing, the invasion herds react to their bosses.
    virtual void MemberDied(OBJECT_DATA* lpMember);
};
