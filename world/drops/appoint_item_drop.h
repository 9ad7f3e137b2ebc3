#pragma once
// The appointed item drops (\\Monsters\\AppointItemDrop.xml).
// TODO(build): the loaders below are empty until the drops and item bags are built.

class AppointItemDrop
{
public:
    virtual ~AppointItemDrop() = default;

    void LoadData();
};

extern AppointItemDrop g_AppointItemDrop;
