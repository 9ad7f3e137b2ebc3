#pragma once
// The raven of a lord: one record per user slot.
// TODO(build): the raven comes with combat and character statistics.

class CDarkSpirit
{
public:
    // the raven drops that object as its target
    void ReleaseTarget(int target);
};

// The raven of a user slot, null for an index outside the user range.
CDarkSpirit* gObjDarkSpirit(int userIndex);
