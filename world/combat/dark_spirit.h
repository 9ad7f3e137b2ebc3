#pragma once
// The raven pet of a user (dark lord) and its attacks.
// TODO(build): the raven comes with combat and character statistics.

class CDarkSpirit
{
public:
    // The raven of the owner drops that object as its target.
    static void ReleaseTarget(int ownerIndex, int targetIndex);
};
