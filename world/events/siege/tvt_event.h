#pragma once
// The team-versus-team event (Events\\TvTEvent.xml).
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.
#include <string>

class CTvTEvent
{
public:
    virtual ~CTvTEvent() = default;

    void Init();
    // "Events\\TvTEvent.xml"
    void LoadData(const std::string& path);
};

extern CTvTEvent g_TvTEvent;
