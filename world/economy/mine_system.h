#pragma once
// The mining system (MiningSystem.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.

class CMineSystem
{
public:
    virtual ~CMineSystem() = default;

    void LoadData();
};

extern CMineSystem g_MineSystem;
