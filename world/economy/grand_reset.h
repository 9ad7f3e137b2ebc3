#pragma once
// The grand reset (\\Character\\GrandReset.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

class CGrandReset
{
public:
    virtual ~CGrandReset() = default;

    // "\\Character\\GrandReset.xml"
    void LoadGrandReset(const std::string& path);
};

extern CGrandReset g_GrandReset;
