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
    // the party's per-second update
    void SecondStep(int partyNumber);
};

extern PartyClass gParty;
