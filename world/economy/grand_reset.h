#pragma once
// The grand reset (\\Character\\GrandReset.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

class CGrandReset
{
public:
    virtual ~CGrandReset() = default;

    // "\\Character\\GrandReset.xml"
    void LoadGrandReset(const std::string& path);
    void GrandResetCommand(OBJECT_DATA* user);

    // Read by the loader (pending above): a user whose grand-reset count reached these cannot grand-reset.
    int32_t MaximumGReset = 0;
    int32_t MaximumGResetVip = 0;
};

extern CGrandReset g_GrandReset;
