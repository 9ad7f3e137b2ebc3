#pragma once
// Lucky items: tickets exchanged for a piece of the user's class (in the chaos box or on a bag position), the
// smelting of a piece into (14,160) by its durability, the repair by (14,160), and the second durability counter
// of each piece kept by the storage server by serial. The tables of \\Items\\LuckyItem.
#include <cstdint>
#include <map>
#include <string>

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

class CLuckyItemSystem
{
public:
    virtual ~CLuckyItemSystem() = default;

    // Adds the file's tickets (a ticket code loaded twice keeps the last record); a bad file adds nothing.
    void LoadLuckyItemInfo(const std::string& path);
    // The storage answer of the lucky durability of the user's pieces (C2 D4).
    void DGAnsLuckyItemList(const uint8_t* frame, int size);
    // true for an item code of some ticket's equipment list
    bool IsLuckyEquipment(int code) const;
    // true for an item code of a ticket
    bool IsLuckyTicket(int code) const;
    // The ticket when one of its entries is for the class, else null.
    const LUCKY_TICKET_INFO* GetTicketInfoForClass(int ticket, int charClass) const;
    // A level from the 16 (level, rate) pairs: the first whose running sum of rates reaches the draw; 0 for none.
    static int DrawItemLevel(const LUCKY_LEVEL_DRAW (&levels)[LUCKY_LEVELS]);
    // The option from the seven rates; 7 above their sum.
    static int DrawItemOption(const int32_t (&rates)[LUCKY_OPTION_RATES]);
    // Succeeds with the rate of the first ticket's range holding the durability.
    bool GambleSmelting(int code, int durability) const;

    // The combination-box recipes 51 (ticket exchange) and 52 (smelting).
    void ExchangeInBox(int index);
    void SmeltInBox(int index);
    // The same on a bag position (client message 0x70).
    void ExchangeFromInventory(int index, int position);
    void SmeltFromInventory(int index, int position);
    // The repair of the target by (14,160) at the source; true when the repair item is used up.
    bool RepairLuckyItem(int index, int source, int target);

    const std::map<int, LUCKY_TICKET_INFO>& Tickets() const { return tickets_; }
    void ClearForTest() { tickets_.clear(); }

private:
    std::map<int, LUCKY_TICKET_INFO> tickets_;
};

// true for the fixed armour codes of the lucky sets
bool IsLuckyArmourCode(int code);

// The lucky durability of a piece stored by serial (C1 30 D0 22), after it was moved into the bag.
void GDReqLuckyItemInsert(int code, uint64_t serial, int luckyDurability, int index);
// The worn pieces of positions 2-6 stored at once (C1 90 D0 24), with every character save.
void GDReqLuckyItemInsertMany(int index);
// Asks the storage server to delete the piece's record (C1 20 D0 23).
void GDReqLuckyItemDelete(int owner, int code, uint64_t serial);

// Client message 0x70: byte 3 0 exchanges the ticket at the position of byte 4, 1 smelts the piece there.
void CGLuckyItemRecv(const uint8_t* packet, int length, int index);

extern CLuckyItemSystem g_LuckyItemSystem;
