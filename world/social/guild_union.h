#pragma once
// The guild union and rival table.
// TODO(build): the loaders below are empty until the social systems and chat are built.

class TUnion
{
public:
    virtual ~TUnion() = default;

    // under the table's lock; -1
    int DelAllUnion();
};

extern TUnion UnionManager;
