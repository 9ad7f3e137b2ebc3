#pragma once
// The base of every attacker (player and monster attacks, the raven, the companion): the checks that stand
// between an attack and its damage. It holds no data; every check reads and writes the object records it is
// given and answers a verdict to its caller.
#include <cstdint>

struct OBJECT_DATA;

class CObjBaseAttack
{
public:
    CObjBaseAttack() = default;
    virtual ~CObjBaseAttack() = default;

    // 1 the attack may go on, 0 refused for lack of ammunition (elves with a bow)
    int ConsumeArrow(OBJECT_DATA* attacker);
    // 1 allowed, 0 refused (safe zones, an attack position the client should not have sent)
    int CheckAttackArea(OBJECT_DATA* attacker, OBJECT_DATA* target);
    // user: the attacking user, or the summoner of an attacking summon; 1 allowed, 0 refused
    int CheckPvpAllowed(OBJECT_DATA* user, OBJECT_DATA* target);
    // 1 the skill's side effect took hold or the skill has none, 0 it was resisted or blocked
    int ApplySkillEffect(OBJECT_DATA* attacker, OBJECT_DATA* target, int skill);
    // 1 hit, 0 miss (the miss has already been sent). lowRate is set to 1 when the attack rate lies below the
    // defence rate; hitCount is the strike number of a multi-strike skill, 0 for a single blow.
    virtual int CheckHit(OBJECT_DATA* attacker, OBJECT_DATA* target, int skill, uint8_t skillSuccess,
                         int sendSkillMessage, int& lowRate, uint8_t hitCount);
    // User against user while the shield system is on; 1 hit, 0 miss (sent, unless either is no user).
    int CheckHitPvP(OBJECT_DATA* attacker, OBJECT_DATA* target, int skill, uint8_t hitCount);
    // The effective defence; ignored is set to 1 when the ignore roll took it away, before holds it as it was.
    int GetTargetDefense(OBJECT_DATA* attacker, OBJECT_DATA* target, int& ignored, int& before);
    // Members of the object's party (itself included) on its map within distance 10; 0 without a party.
    int CountNearbyPartyMembers(OBJECT_DATA* obj);
    // ORs the strike mark of a multi-strike skill into the flags.
    void SetComboDamageFlag(int cls, int skill, int& flags, uint8_t hitCount);
};
