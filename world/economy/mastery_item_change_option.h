#pragma once
// The mastery item option changes (Items\\MasteryItemChangeOption.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

class CMasteryItemChangeOption
{
public:
    virtual ~CMasteryItemChangeOption() = default;

    // "Items\\MasteryItemChangeOption.xml"
    void LoadMasteryChangeOption(const std::string& path);
};

extern CMasteryItemChangeOption g_MasteryItemChangeOption;
