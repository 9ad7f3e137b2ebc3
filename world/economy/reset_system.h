#pragma once
// The character reset (\\Character\\ResetSystem.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

class CResetFree
{
public:
    virtual ~CResetFree() = default;

    // "\\Character\\ResetSystem.xml"
    void LoadResetSystem(const std::string& path);
};

extern CResetFree g_ResetSystem;
