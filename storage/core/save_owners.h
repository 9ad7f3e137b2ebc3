#pragma once
// Whose state each save a world server keeps carries: the character or account a save of that head and sub code
// names, read from the frame. A world server keeps these until the storage service confirmed them and may send
// them again long after they were made; the frames not listed here are no one's (a record of an event, such as a
// kill, or a change of every character, such as the reset of the event-map entry counts).
#include "storage/core/kestrin_protocol.h"
#include "storage/core/save_holders.h"

#include <cstdint>
#include <span>
#include <vector>

struct KsHeldSave
{
    enum class Names : uint8_t
    {
        None,
        Character,  // the text at the offset
        Account,    // the text at the offset
        PetSerials, // the item serials of a pet save's entries: the characters that carry them
    };
    struct Field
    {
        Names names = Names::None;
        int at = 0;
    };
    uint8_t head;
    int sub; // -1: the head alone
    KsSubAt subAt;
    Field first;
    Field second;
};

std::span<const KsHeldSave> KsHeldSaves();
// The row of a frame, null when the frame is no kept save of anyone.
const KsHeldSave* KsHeldSaveOf(uint8_t head, const uint8_t* frame, int size);
// The characters and accounts the frame names (a pet save's through the holders' table of item serials).
std::vector<KsSaveOwner> KsSaveOwnersOf(const KsHeldSave& row, const uint8_t* frame, int size,
                                        KsSaveHolders& holders);
