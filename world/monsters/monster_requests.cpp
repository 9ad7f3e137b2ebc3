#include "world/monsters/monster_requests.h"

#include "world/data/moments.h"
#include "world/data/object_data.h"
#include "world/objects/path_finder.h"
#include "world/wire/walk_directions.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr int kMaxMultiTargets = 5;
constexpr int kWalkHead = 6;

uint8_t High(int value)
{
    return static_cast<uint8_t>((value >> 8) & 0xFF);
}

uint8_t Low(int value)
{
    return static_cast<uint8_t>(value & 0xFF);
}
} // namespace

int MonsterDirectionTo(int dx, int dy)
{
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    for (int dir = 0; dir < 8; ++dir)
        if (DirectionTable[dir].dx == sx && DirectionTable[dir].dy == sy)
            return dir;
    return 0; // the same cell
}

void gObjMonsterFace(OBJECT_DATA& monster, const OBJECT_DATA& target)
{
    monster.Dir = static_cast<uint8_t>(MonsterDirectionTo(target.X - monster.X, target.Y - monster.Y));
}

void MonsterPlainAttackRequest(OBJECT_DATA& monster, int target)
{
    const uint8_t frame[7] = {0xC1, 7, 0xDF, High(target), Low(target), MONSTER_ATTACK_ACTION, monster.Dir};
    gMomentMonsterAttackRequest.Raise(frame, sizeof(frame), monster.m_Index);
}

void MonsterSkillRequest(OBJECT_DATA& monster, int target, int slot)
{
    const uint8_t frame[7] = {0xC1, 7, 0x19, High(target), High(slot), Low(target), Low(slot)};
    gMomentMagicAttackAsked.Raise(frame, sizeof(frame), monster.m_Index);
}

void MonsterDurationRequest(OBJECT_DATA& monster, int x, int y, int slot, int dir, int target)
{
    uint8_t frame[13] = {0xC1, 13, 0x1E};
    frame[3] = static_cast<uint8_t>(x);
    frame[4] = High(slot);
    frame[5] = static_cast<uint8_t>(y);
    frame[6] = Low(slot);
    frame[7] = static_cast<uint8_t>(dir);
    frame[8] = High(target);
    frame[10] = Low(target); // then the target position and the duration key, both 0
    gMomentDurationMagicAsked.Raise(frame, sizeof(frame), monster.m_Index);
}

void MonsterMultiSkillRequest(OBJECT_DATA& monster, int slot, const std::vector<int>& targets)
{
    const int count = std::min<int>(static_cast<int>(targets.size()), kMaxMultiTargets);
    uint8_t frame[9 + 3 * kMaxMultiTargets] = {};
    const int size = 9 + 3 * count;
    frame[0] = 0xC1;
    frame[1] = static_cast<uint8_t>(size);
    frame[2] = 0xD3;
    frame[3] = High(slot);
    frame[4] = static_cast<uint8_t>(count);
    frame[5] = Low(slot);
    for (int i = 0; i < count; ++i)
    {
        frame[9 + 3 * i] = High(targets[static_cast<size_t>(i)]);
        frame[11 + 3 * i] = Low(targets[static_cast<size_t>(i)]);
    }
    gMomentMultiSkillAttackAsked.Raise(frame, size, monster.m_Index);
}

void MonsterWalkRequest(OBJECT_DATA& monster, const PathRecord& path)
{
    const int steps = std::clamp(path.Count - 1, 0, MAX_PATH_POINTS - 1);
    uint8_t frame[kWalkHead + MAX_PATH_POINTS / 2 + 1] = {};
    const int size = kWalkHead + (steps + 1) / 2;
    frame[0] = 0xC1;
    frame[1] = static_cast<uint8_t>(size);
    frame[2] = 0xD7;
    frame[3] = static_cast<uint8_t>(path.X[0]);
    frame[4] = static_cast<uint8_t>(path.Y[0]);
    int first = 0;
    for (int i = 1; i <= steps; ++i)
    {
        const int dir = MonsterDirectionTo(path.X[i] - path.X[i - 1], path.Y[i] - path.Y[i - 1]);
        if (i == 1)
            first = dir;
        uint8_t& b = frame[5 + (i + 1) / 2];
        b = static_cast<uint8_t>(i % 2 == 1 ? (b & 0x0F) | (dir << 4) : (b & 0xF0) | dir);
    }
    frame[5] = static_cast<uint8_t>((first << 4) | steps);
    gMomentPathMoveAsked.Raise(frame, size, monster.m_Index);
}
