#pragma once
// The marriage system (\\Character\\MarriageSystem.xml).
// TODO(build): the loaders below are empty until the social systems and chat are built.
#include <string>

class CMarry
{
public:
    virtual ~CMarry() = default;

    // "\\Character\\MarriageSystem.xml"
    void LoadData(const std::string& path);
    // The chat commands: a proposal to a user (-1 none named), its acceptance, and the divorce.
    void MarryRequestCommand(int userIndex, int targetIndex);
    void AcceptMarriageCommand(int userIndex);
    void DivorceCommand(int userIndex);
};

extern CMarry Marry;
