#pragma once
// The monster classes whose kills the storage server counts (\\Monsters\\MonsterKillCount.xml), and the
// kill report that tells it of one.
#include <array>
#include <cstdint>
#include <string>

struct OBJECT_DATA;

constexpr int MAX_MONSTER_KILL_COUNT = 1024;

#pragma pack(push, 1)
// C1 14 FC: the killer's name field as it stands in its object record, and the monster class.
struct PMSG_MONSTER_KILL_COUNT_SAVE
{
    uint8_t c = 0xC1;
    uint8_t size = 20;
    uint8_t headcode = 0xFC;
    uint8_t reserved = 0;
    char Name[10] = {};
    uint8_t zero = 0;
    uint8_t reserved2 = 0;
    int32_t MonsterClass = 0;
};
#pragma pack(pop)
static_assert(sizeof(PMSG_MONSTER_KILL_COUNT_SAVE) == 20);

// Empties the list, then lists every enabled class of the file, in file order.
void LoadMonsterKillCount(const std::string& path);
// True when kills of the class are reported.
bool IsMonsterKillCounted(int monsterClass);
// The report of one kill when the class is listed.
void GDReqMonsterKillCountSave(int monsterClass, const OBJECT_DATA* killer);

// The list, -1 in every entry without a class.
extern std::array<int32_t, MAX_MONSTER_KILL_COUNT> MonsterKillCountList;
