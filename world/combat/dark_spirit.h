#pragma once
// The raven of a dark lord: one record per user slot.

class CDarkSpirit
{
public:
    virtual ~CDarkSpirit() = default;

    // command 0 with target -1: the raven's command is reset and it stands
    void SetCommand(int command, int target);
    // the raven drops that object as its target
    void ReleaseTarget(int index);
};

// The raven record of a user slot; null outside the user range or while the records do not exist.
CDarkSpirit* gObjDarkSpirit(int index);
