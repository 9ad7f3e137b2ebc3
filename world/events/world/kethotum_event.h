#pragma once
// The burning Kethotum event (Events\\BurningKethotum.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CKethotumEvent
{
public:
    virtual ~CKethotumEvent() = default;

    // "Events\\BurningKethotum.xml"
    void LoadData(const std::string& path);
    void Init();
};

extern CKethotumEvent g_KethotumEvent;
