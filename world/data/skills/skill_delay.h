#pragma once
// The per-user skill delay list: the last allowed use of every skill number, held against the skill
// table's Delay column.
#include <array>
#include <cstdint>

class CSkillDelay
{
public:
    virtual ~CSkillDelay() = default;

    // Every last-use time back to 0 (the per-user reset).
    void Init() { lastUse_.fill(0); }
    // True when the skill may be used now, which records the use; a skill without delay records nothing.
    bool Check(int skill);

private:
    std::array<uint64_t, 800> lastUse_{};
};
