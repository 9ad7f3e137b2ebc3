#pragma once
// A skill's area shape by heading: 36 headings of 10 degrees, each a 21 x 21 grid of cell offsets -10..+10
// around the caster. Loaded byte for byte from a hit-box file ("SkillSpear.hit", "SkillElect.hit").
#include <array>
#include <cstdint>
#include <string>

class CSkillHitBox
{
public:
    static constexpr int kDirections = 36;
    static constexpr int kSide = 21;
    static constexpr size_t kFileSize = static_cast<size_t>(kDirections) * kSide * kSide; // 15876

    virtual ~CSkillHitBox() = default;

    // A file that cannot be read or has another size is reported and leaves the table as it was.
    void Load(const std::string& path);
    // The table byte for the heading (degrees) and the offset of cell 2 from cell 1; 0 out of range.
    uint8_t HitCheck(int angle, int x1, int y1, int x2, int y2) const;

private:
    std::array<uint8_t, kFileSize> table_{};
};

extern CSkillHitBox gSkillSpearHitBox;
extern CSkillHitBox gSkillElectHitBox;
