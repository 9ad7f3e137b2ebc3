#pragma once
// The news broadcasts (\\Other\\NewsSystem.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

class CNotice
{
public:
    virtual ~CNotice() = default;

    // "\\Other\\NewsSystem.xml"
    void LoadNewsSystem(const std::string& path);
};

extern CNotice g_Notice;
