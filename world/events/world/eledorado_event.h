#pragma once
// The golden invasion (\\Events\\GoldenInvasion.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.

class CEledoradoEvent
{
public:
    virtual ~CEledoradoEvent() = default;

    void LoadData();
};

extern CEledoradoEvent gEledoradoEvent;
