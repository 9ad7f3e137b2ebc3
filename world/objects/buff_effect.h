#pragma once
// What each buff effect type does to an object's figures when a buff is put into a slot and taken out,
// and the effect types that act once a second (damage over time).
struct OBJECT_DATA;

class CBuffEffect
{
public:
    virtual ~CBuffEffect() = default;

    // Nothing for a missing object, one not in play, or a type without a rule.
    void ApplyEffect(OBJECT_DATA* obj, int effectType, int value);
    void RevertEffect(OBJECT_DATA* obj, int effectType, int value);
    // Types 18, 19 and 80 (and 90 from the 500 ms tick) deal their damage; other types do nothing.
    void ApplyTickEffect(OBJECT_DATA* obj, int effectType, int value);
};

extern CBuffEffect gBuffEffect;
