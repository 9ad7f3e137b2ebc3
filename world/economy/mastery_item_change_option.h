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
    // changes the mastery option of the item at the target position; 1 on success
    int ChangeOption(int index, int source, int target);
};

extern CMasteryItemChangeOption g_MasteryItemChangeOption;
