#pragma once
// The doppelganger event.
// TODO(build): the loaders below are empty until the instanced events are built.

class CDoppelGangerRenewal
{
public:
    virtual ~CDoppelGangerRenewal() = default;

    // its files of "\\Events\\DoppelGanger_Renewal\\"
    void Init();
};

extern CDoppelGangerRenewal g_DoppleganerEvent;
