#pragma once
// The confirmations a leave or a move waits for: of everything sent on the storage link so far, and of the account's
// gens saves on the extended storage link where some of them are not confirmed yet. World lock.
#include <cstdint>

struct SaveMarks
{
    uint64_t storage = 0;
    uint64_t gens = 0; // 0: none asked

    // Asks for them now, behind everything sent and waiting.
    static SaveMarks AskFor(const char* account);
    bool Reached() const;
};
