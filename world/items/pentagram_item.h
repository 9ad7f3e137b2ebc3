#pragma once
// The pentagram items: which codes are pentagrams, and what the monster drops ask of the pentagram system.
#include <cstdint>
#include <vector>

// One row of the element-rate table: a server code and the rates per 10000 of fire, water, wind, earth and the
// fifth element.
struct PentagramElementRate
{
    int32_t ServerCode = 0;
    int32_t Rates[5] = {};
};

class CPentagramSystem
{
public:
    virtual ~CPentagramSystem() = default;

    bool IsPentagramItem(int code) const;
    // Rolls and creates a pentagram item for the killed monster's top damage dealer; 1 when one was created.
    int DropPentagramItem(int monsterIndex);
    // Marks the open slots (1) of a new errtel item in the five slot bytes.
    void RollPentagramSockets(int code, uint8_t (&slots)[5]) const;
    // The element-rate table (at most 14 rows).
    const std::vector<PentagramElementRate>& ElementRates() const;
};

extern CPentagramSystem gPentagramSystem;
