#pragma once
// The worm trainer event (Events\\WormTrainer.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CWormTrainer
{
public:
    virtual ~CWormTrainer() = default;

    // "Events\\WormTrainer.xml"
    void LoadData(const std::string& path);
    void Init();
};

extern CWormTrainer g_WormTrainer;
