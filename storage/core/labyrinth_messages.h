#pragma once
// A character's progress in the dimensional labyrinth (KsLabyrinthMsg, head 77, always C2 with the sub
// code at byte 4). Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsLabyrinthMsg
{
constexpr uint8_t kHead = 0x77;
constexpr int kVisitedListSize = 200;
constexpr int kAnswerMax = 7000;

#pragma pack(push, 1)
struct Mission
{
    uint8_t zoneNumber;
    uint8_t missionType;
    uint8_t pad2[2];
    int32_t missionValue;
    int32_t acquisitionValue;
    uint8_t missionState;
    uint8_t isMainMission;
    uint8_t mainMissionOrder;
    uint8_t pad15;
    int32_t rewardItemType;
    int32_t rewardItemIndex;
    int32_t rewardValue;
    uint8_t rewardCheckState;
    uint8_t pad29[3];
};
static_assert(sizeof(Mission) == 32);

// Every request starts with the character.
struct GDCharacter
{
    PWMSG_HEAD2 h;
    char account[11];
    char name[11];
    uint8_t pad27;
    int32_t index;
};
static_assert(sizeof(GDCharacter) == 32);

// 01 and 02 (02 ends after the kills); the missions of 01 follow the block.
struct GDState
{
    GDCharacter c;
    uint8_t dimensionLevel;
    uint8_t pad33;
    uint16_t configNum;
    uint8_t currentZone;
    uint8_t visitedCnt;
    uint8_t visitedList[kVisitedListSize];
    uint8_t pad238[2];
    int64_t entireExp;
    int64_t entireMonKillCnt;
    int32_t clearCnt;
    uint8_t clearState;
    uint8_t missionCount;
    uint8_t pad262[2];
};
static_assert(sizeof(GDState) == 264);
constexpr int kUpdateSize = 256; // 02 reads the block up to the kills

// 03
struct GDMission
{
    GDCharacter c;
    Mission mission;
};
static_assert(sizeof(GDMission) == 64);

struct DGInfoHead
{
    PWMSG_HEAD2 h;
    uint8_t pad5[3];
    int32_t index;
    uint8_t result; // 0 loaded, 1 no stored data, 2 failure
    uint8_t dimensionLevel;
    uint16_t configNum;
    uint8_t currentZone;
    uint8_t visitedCnt;
    uint8_t visitedList[kVisitedListSize];
    uint8_t pad218[6];
    int64_t entireExp;
    int64_t entireMonKillCnt;
    int32_t clearCnt;
    uint8_t clearState;
    uint8_t pad245[3];
};
static_assert(sizeof(DGInfoHead) == 248);
constexpr int kMissionsMax = (kAnswerMax - static_cast<int>(sizeof(DGInfoHead))) / static_cast<int>(sizeof(Mission));

struct DGInfo
{
    DGInfoHead head;
    Mission missions[kMissionsMax];
};
#pragma pack(pop)
}
