#pragma once
// The party table, one party record per user slot.
// TODO(build): the loaders below are empty until the social systems and chat are built.

class PartyClass
{
public:
    virtual ~PartyClass() = default;

    void AllocPartyArray();
    // at shutdown
    void FreePartyArray();
};

extern PartyClass gParty;
