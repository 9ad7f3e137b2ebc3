#pragma once
// Which stored character holds each item serial (table ItemSerialHolder). A character save claims the
// serials of the inventory it writes; a serial another stored character holds is kept out of the write
// (its record emptied, a line logged), so an item handed from one character to another is never stored
// in both: it stays with its last stored holder until that one is saved without it. A save whose
// serials are those its character holds in the table costs no statement: what a character holds is known from
// its last save, from its load, or (holding nothing) from the names read once at start-up.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CQuery;

class ItemSerialHolders
{
public:
    // The serials of a stored inventory, sorted and once each; empty records and the no-serials 0 and all
    // ones are left out.
    static std::vector<uint64_t> SerialsOf(const uint8_t* inventory, int size);

    // One character's save of its inventory, inside the save's transaction, before the inventory is written.
    struct Claim
    {
        std::string name;
        uint8_t* inventory = nullptr; // the records kept out are emptied here
        int size = 0;
        std::vector<uint64_t> serials; // what the character carries; after Hold, what it holds
        bool unchanged = false;        // the serials its last stored save claimed: nothing to do
    };
    Claim Begin(const std::string& name, uint8_t* inventory, int size) const;
    // The same with the inventory's SerialsOf, found ahead.
    Claim Begin(const std::string& name, uint8_t* inventory, int size, std::vector<uint64_t> serials) const;
    // Gives up what the character no longer carries; false when the statement failed.
    bool Release(CQuery& q, const Claim& claim) const;
    // Release and claim in one statement; the items whose serial another character holds are emptied in the
    // inventory and logged. False when the statement failed.
    bool Hold(CQuery& q, Claim& claim) const;
    // After the commit: the serials the character's stored inventory holds now.
    void Stored(const Claim& claim);
    // At start-up: the characters that hold any serial; every other one holds none. False when it failed.
    bool ReadHolderNames(CQuery& q);
    // At a character's load: what it holds.
    void ReadHeld(CQuery& q, const std::string& name);
    // The character is gone (its rows went with it).
    void Forget(const std::string& name);

private:
    mutable std::mutex lock_;
    std::unordered_map<std::string, std::vector<uint64_t>> stored_;
    bool namesRead_ = false;
    std::unordered_set<std::string> holderNames_; // at start-up

};
