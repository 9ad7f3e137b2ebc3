#pragma once
// The character list request and the storage answers of the character list, creation, deletion and load,
// each turned into the client's form and sent to the user it names.
#include <cstdint>

struct OBJECT_DATA;

// C1 14 01 for an account-accepted user; anything else is logged and the connection closed.
void DGCharListRequestSend(int index);

void DGAnsCharList(const uint8_t* frame, int size);
void DGAnsCharCreate(const uint8_t* frame, int size);
void DGAnsCharDelete(const uint8_t* frame, int size);
void JGGetCharacterInfo(const uint8_t* frame, int size);
// A character handed to its map's server at its entry, whose move that server refused (it is not running, or full):
// it enters the world here after all, in this server's town, told by a notice.
void EnterWorldInTown(int index);
// The step of the character load that takes the expired time-limited items out of the inventory.
void RemoveExpiredPeriodItems(OBJECT_DATA& obj);

// The class-creation flags that the highest level of the list adds for a VIP type: the first result with
// the type conditions (the flags the account gets), the second without them.
struct ClassCreateLevelFlags
{
    uint8_t granted = 0;
    uint8_t byLevel = 0;
};
ClassCreateLevelFlags ClassFlagsForLevel(int highestLevel, int vipType);
// The client's class byte: the class in the high four bits, 8 for evolution step 1, 12 for step 2.
uint8_t ClientClassByte(uint8_t storedClass);
