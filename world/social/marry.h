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
};

extern CMarry Marry;
