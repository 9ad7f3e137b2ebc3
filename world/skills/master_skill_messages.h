#pragma once
// The client messages of the master levels and the master skill tree (head F3, sub-codes 50 to 53).
#include "common/packet_frame.h"

#include <cstddef>
#include <cstdint>

namespace MasterMsg
{
constexpr uint8_t kHead = 0xF3;
constexpr uint8_t kInfo = 0x50;
constexpr uint8_t kLearn = 0x52;
constexpr uint8_t kSkillList = 0x53;
constexpr int kMaxListEntries = 150;

#pragma pack(push, 1)
// C1 F3 52 from the client: the master skill to learn (or to raise).
struct LearnRequest
{
    PBMSG_HEAD2 h;
    int32_t skill;
};
static_assert(sizeof(LearnRequest) == 8);

// C1 1C F3 52, the answer to the learner only.
struct LearnAnswer
{
    PBMSG_HEAD2 h;
    uint8_t result; // 1 learned, 0 no slot, 2 not now, 3 number past the table, 4 refused by the tree, 6 trading
    uint8_t pad5;
    uint16_t masterPoint;
    uint8_t treeIndex;
    uint8_t pad9[3];
    int32_t skill; // -1 when nothing was learned
    int32_t level;
    float value;     // at the new level, -1 when 0 or less
    float nextValue; // at the level after, -1 when 0 or less or past the last level
};
static_assert(sizeof(LearnAnswer) == 28);
static_assert(offsetof(LearnAnswer, masterPoint) == 6 && offsetof(LearnAnswer, skill) == 12);

// C2 F3 53: the head, then `count` entries.
struct SkillListHead
{
    PWMSG_HEAD2 h;
    uint8_t pad5[3];
    int32_t count;
};
static_assert(sizeof(SkillListHead) == 12);

struct SkillListEntry
{
    uint8_t treeIndex;
    uint8_t level;
    uint8_t pad2[2];
    float value;
    float nextValue;
    uint8_t reserved[4];
};
static_assert(sizeof(SkillListEntry) == 16);

// C1 28 F3 50: the master figures of a user.
struct Info
{
    PBMSG_HEAD2 h;
    uint16_t masterLevel;
    uint8_t masterExp[8];     // most significant byte first
    uint8_t masterNextExp[8]; // most significant byte first
    uint16_t masterPoint;
    uint16_t maxLife;
    uint16_t maxMana;
    uint16_t maxShield;
    uint16_t maxBP;
    uint8_t reserved[8];
};
static_assert(sizeof(Info) == 40);
static_assert(offsetof(Info, masterPoint) == 22 && offsetof(Info, maxBP) == 30);
#pragma pack(pop)
} // namespace MasterMsg
