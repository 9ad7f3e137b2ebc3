#pragma once
// The illusion temple event and its temples.
// TODO(build): the loaders below are empty until the instanced events are built.
#include <cstdint>

class CIllusionTempleProcess_Renewal
{
public:
    virtual ~CIllusionTempleProcess_Renewal() = default;

    uint8_t GetMinutesToNextStart() const;
};

class CIllusionTempleEvent_Renewal
{
public:
    virtual ~CIllusionTempleEvent_Renewal() = default;

    // the files of "\\Events\\IllusionTemple_Renewal\\"
    void LoadEventFiles();
    void IllusionTemple_EventInit();
    CIllusionTempleProcess_Renewal& FirstTemple();

    uint8_t Enable = 0; // the event's enable byte
};

extern CIllusionTempleEvent_Renewal g_IllusionTempleEvent;
