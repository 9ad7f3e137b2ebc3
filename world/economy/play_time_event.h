#pragma once
// The play-time event (PlayTimeEvent.ini).
// TODO(build): the loaders below are empty until the economy and player services are built.

class CPlayTimeEvent
{
public:
    virtual ~CPlayTimeEvent() = default;

    void LoadPlayTimeEvent();
    // The event runs; its storage answers are taken only then.
    bool IsEnabled() const;
};

extern CPlayTimeEvent g_PlayTimeEvent;
