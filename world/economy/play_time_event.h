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
    // Opens a thrown play-time reward box (14,354 or 14,355); true when it was opened.
    bool OpenRewardBox(int index, int code);
};

extern CPlayTimeEvent g_PlayTimeEvent;
