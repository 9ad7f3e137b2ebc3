#pragma once
// The crywolf defence.
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.
#include <cstdint>
#include <string>

class CCrywolf
{
public:
    virtual ~CCrywolf() = default;

    // "\\Events\\CryWolf.xml"
    void LoadData(const std::string& path);

    uint8_t Enable = 0;
    int32_t EventState = 0; // 0 none, then notices, ready, start, end
};

extern CCrywolf g_Crywolf;
