#pragma once
// The two gens factions (\\Character\\GensSystem.xml).
// TODO(build): the loaders below are empty until the social systems and chat are built.
#include <string>

class GensSystem
{
public:
    virtual ~GensSystem() = default;

    // "\\Character\\GensSystem.xml"
    void LoadData(const std::string& path);
};

extern GensSystem g_GensSystem;
