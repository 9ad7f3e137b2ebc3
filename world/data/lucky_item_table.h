#pragma once
// The lucky tickets as the files of \\Items\\LuckyItem load them: what the item rules and the wear of worn
// pieces read. The lucky item system loads them.
#include <cstdint>
#include <map>

constexpr int LUCKY_TICKETS_PER_FILE = 5;
constexpr int LUCKY_EQUIPMENT = 8;
constexpr int LUCKY_LEVELS = 16;
constexpr int LUCKY_OPTION_RATES = 7;
constexpr int LUCKY_SMELT_RANGES = 10;

struct LUCKY_EQUIPMENT_ENTRY
{
    int32_t Item = -1;
    int32_t Skill = 0;
    int32_t Luck = 0;
    int32_t Option = 0;
    int32_t Exc = 0;
    int32_t CharClass = -1;
};

struct LUCKY_SMELT_RANGE
{
    int32_t MinDurability = 0;
    int32_t MaxDurability = 0;
    int32_t SmeltRate = 0; // percent
};

struct LUCKY_LEVEL_DRAW
{
    int32_t Level = 0;
    int32_t Rate = 0; // per million
};

struct LUCKY_TICKET_INFO
{
    int32_t TicketItem = -1;
    int32_t ListID = 0;
    int32_t OptionRate[LUCKY_OPTION_RATES] = {};
    int32_t TierI = 0;
    int32_t TierII = 0;
    LUCKY_LEVEL_DRAW LevelDraw[LUCKY_LEVELS] = {};
    LUCKY_EQUIPMENT_ENTRY Equipment[LUCKY_EQUIPMENT] = {};
    LUCKY_SMELT_RANGE Smelt[LUCKY_SMELT_RANGES] = {};
};

// The tickets by their code, one set for the server: the lucky item system fills them, and every reader of the
// table (the lucky item system itself, gLuckyItemTable) reads the same tickets.
class LuckyItemTable
{
public:
    // true for an item code of some ticket's equipment list
    bool IsLuckyEquipment(int code) const;
    // true for an item code of a ticket
    bool IsLuckyTicket(int code) const;

    const std::map<int, LUCKY_TICKET_INFO>& Tickets() const { return tickets_; }
    void ClearForTest() { tickets_.clear(); }

protected:
    static std::map<int, LUCKY_TICKET_INFO> tickets_;
};

// The tickets as the item rules and the wear of worn pieces read them.
extern const LuckyItemTable gLuckyItemTable;
