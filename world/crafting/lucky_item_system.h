#pragma once
// Lucky items: tickets exchanged for a piece of the user's class (in the chaos box or on a bag position), the
// smelting of a piece into (14,160) by its durability, the repair by (14,160), and the second durability counter
// of each piece kept by the storage server by serial. The tables of \\Items\\LuckyItem.
#include "world/data/lucky_item_table.h"
#include "world/items/lucky_armour_codes.h"
#include "world/wire/links/lucky_item_requests.h"

#include <cstdint>
#include <map>
#include <string>

class CLuckyItemSystem : public LuckyItemTable
{
public:
    virtual ~CLuckyItemSystem() = default;

    // Adds the file's tickets (a ticket code loaded twice keeps the last record); a bad file adds nothing.
    void LoadLuckyItemInfo(const std::string& path);
    // The storage answer of the lucky durability of the user's pieces (C2 D4).
    void DGAnsLuckyItemList(const uint8_t* frame, int size);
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
};

// The worn pieces of positions 2-6 stored at once (C1 90 D0 24), with every character save.
void GDReqLuckyItemInsertMany(int index);

// Client message 0x70: byte 3 0 exchanges the ticket at the position of byte 4, 1 smelts the piece there.
void CGLuckyItemRecv(const uint8_t* packet, int length, int index);

extern CLuckyItemSystem g_LuckyItemSystem;
