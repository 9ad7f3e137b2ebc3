#include "world/skills/skill_hit_box.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/world_lock.h"

#include <fstream>
#include <iterator>
#include <vector>

CSkillHitBox gSkillSpearHitBox;
CSkillHitBox gSkillElectHitBox;

void CSkillHitBox::Load(const std::string& path)
{
    std::ifstream file(platform::NativePath(path), std::ios::binary);
    if (!file)
    {
        gLog.MsgBox("%s file load fail", path.c_str());
        return;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() != kFileSize)
    {
        gLog.MsgBox("Wrong file size - %s", path.c_str());
        return;
    }
    {
        CsLock lock(WorldLock());
        for (size_t i = 0; i < kFileSize; ++i)
            table_[i] = static_cast<uint8_t>(bytes[i]);
    }
    gLog.LogAdd("%s file loaded", path.c_str());
}

uint8_t CSkillHitBox::HitCheck(int angle, int x1, int y1, int x2, int y2) const
{
    const int step = angle / 10;
    if (step < 0 || step >= kDirections)
        return 0;
    const int column = x2 - x1 + 10;
    const int row = y2 - y1 + 10;
    if (column < 0 || column >= kSide || row < 0 || row >= kSide)
        return 0;
    return table_[static_cast<size_t>((step * kSide + row) * kSide + column)];
}
