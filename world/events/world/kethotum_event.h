#pragma once
// The burning Kethotum event (Events\\BurningKethotum.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

struct OBJECT_DATA;

class CKethotumEvent
{
public:
    virtual ~CKethotumEvent() = default;

    // "Events\\BurningKethotum.xml"
    void LoadData(const std::string& path);
    void Init();
    uint8_t RewardOn = 0; // kills on map 116 are rewarded
    void GiveKillReward(OBJECT_DATA* monster, OBJECT_DATA* killer);
};

extern CKethotumEvent g_KethotumEvent;
