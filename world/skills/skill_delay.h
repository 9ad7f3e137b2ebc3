#pragma once
// The per-player skill delay list.
#include <array>
#include <cstdint>

// TODO(build): the delay checks come with the skills subsystem.
class CSkillDelay
{
public:
    static constexpr int kTableSize = 6400;
    void Init() { table_.fill(0); }

private:
    std::array<uint8_t, kTableSize> table_{};
};
