#pragma once
// What a save kept for the storage service writes: the stored records it writes whole (a character, a warehouse, a
// pet's level, one day of a hunting record ...), read from the frame by the table of kept kinds. A newer save of the
// same records makes an older one needless, which is what bounds the kept saves by players and kinds. A kept frame
// whose kind writes no record whole (a kill record, a change of every character's counts) is kept as it came.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The stored records of one family are named by their owner (a character or an account) and, for families of
// several rows, the row's own key.
enum class StoredFamily : uint8_t
{
    CharacterItems = 1, // the inventory of a character's row
    Character,          // the rest of it
    WarehouseItems,
    WarehouseMoney,
    PetLevel, // by item serial
    CompanionItems,
    CompanionCondition,
    LuckyWear, // by item serial
    QuestKills,
    EpisodeQuest, // by episode
    BombBoard,
    EventItems,
    HuntingDay, // by map and day
    HuntingOpen,
    PentagramJewel, // by place and jewel
    PeriodTime,     // by item serial
    SoldItems,
    EventMapCounts,
    PlayTime,
};

struct KeptRecords
{
    bool wellFormed = true;
    std::vector<std::string> records; // sorted, each once; empty: the frame is kept as it came
    std::vector<std::string> owners;  // the characters and accounts the frame names
    // A change that reaches every record of a family (0: none): saves kept before it keep their place before it.
    StoredFamily changesAll{};
    const char* what = nullptr; // the kind, for log lines (null: a kind the table does not know)
};

// The record of a family, owner and row.
std::string StoredRecord(StoredFamily family, std::string_view owner, std::string_view row = {});
// The records of a frame for the storage service, by its head and sub code.
KeptRecords KeptRecordsOf(const uint8_t* frame, int length);
