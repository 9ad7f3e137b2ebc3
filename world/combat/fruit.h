#pragma once
// Stat fruits: the level table of the points fruits may add or take over a character's life.
// TODO(build): the tables and the fruit operations come with the combat subsystem.

struct OBJECT_DATA;

class CFruit
{
public:
    virtual ~CFruit() = default;

    // the entry of the object's class table for its Level; 0 outside 1..400
    int GetMaxFruitPoint(OBJECT_DATA* lpObj) const;
};

extern CFruit gFruit;
