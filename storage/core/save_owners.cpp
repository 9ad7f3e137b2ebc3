#include "storage/core/save_owners.h"

#include "storage/core/char_storage_messages.h"
#include "storage/core/item_serial_messages.h"

#include <cstring>

namespace
{
using N = KsHeldSave::Names;
using S = KsSubAt;
constexpr KsHeldSave::Field None{};

constexpr KsHeldSave::Field Character(int at)
{
    return {N::Character, at};
}
constexpr KsHeldSave::Field Account(int at)
{
    return {N::Account, at};
}

constexpr int kSecondOfPair = offsetof(KsCharacterMsg::GDCharSavePair, second);
constexpr int kNameOfSave = offsetof(KsCharacterMsg::GDCharSave, name);

const KsHeldSave kHeldSaves[] = {
    {0x07, -1, S::None, Character(kNameOfSave), None},                         // character
    {0x0A, -1, S::None, Character(4 + kNameOfSave), Character(kSecondOfPair + kNameOfSave)}, // joint save of two
    {0x0C, -1, S::None, Character(offsetof(KsCharacterMsg::GDCharMoveSave, save) + kNameOfSave), None}, // of a move
    {0x11, -1, S::None, Character(offsetof(KsCharacterMsg::GDInventorySave, name)), None},   // inventory
    {0x09, -1, S::None, Account(4), None},                                     // warehouse
    {0x12, -1, S::None, Account(3), None},                                     // warehouse money
    {0x57, -1, S::None, {N::PetSerials, 0}, None},                             // pets' levels
    {0xF2, -1, S::None, Character(15), None},                                  // companion inventory
    {0x4E, 0x23, S::Byte3, Character(4), None},                                // companions' condition progress
    {0xD0, 0x01, S::Byte3, Character(10), None},                               // period item or buff
    {0xD0, 0x02, S::Byte3, Character(27), None},                               // its delete
    {0xD0, 0x22, S::Byte3, Character(8), None},                                // lucky piece
    {0xD0, 0x23, S::Byte3, Character(6), None},                                // its delete
    {0xD0, 0x24, S::Byte3, Character(9), None},                                // worn lucky pieces
    {0x14, -1, S::None, Character(8), None},                                   // quest kill counters
    {0xF6, -1, S::None, Character(5), None},                                   // episode quests
    {0xE8, 0x21, S::Byte3, Character(15), None},                               // bomb hunt board
    {0xE8, 0x22, S::Byte3, Character(15), None},                               // its delete
    {0xE7, -1, S::None, Character(15), None},                                  // event inventory
    {0xBC, 0x11, S::Byte3Or4, Character(17), None},                            // the day's hunting record
    {0xBC, 0x13, S::Byte3Or4, Character(15), None},                            // whether it is open
    {0xE1, -1, S::None, Character(23), None},                                  // errtels of a place
    {0xE2, -1, S::None, Character(19), None},                                  // an errtel taken out
    {0xE3, -1, S::None, Character(19), None},                                  // an errtel set
    {0x18, 0x34, S::Byte3Or4, Account(8), None},                               // cash-shop period times
    {0x6F, 0x00, S::Byte4, Character(23), None},                               // sold items
    {0xEF, 0xFC, S::Byte3, Character(4), None},                                // event-map entry counts
    {0x79, 0x04, S::Byte3, Account(8), None},                                  // play time
};

void AddNames(const KsHeldSave::Field& field, const uint8_t* frame, int size, KsSaveHolders& holders,
              std::vector<KsSaveOwner>& owners)
{
    switch (field.names)
    {
    case N::None:
        return;
    case N::Character:
    case N::Account:
        if (std::string name = KsTextAt(frame, size, field.at); !name.empty())
            owners.push_back({field.names == N::Account, std::move(name)});
        return;
    case N::PetSerials:
    {
        using KsItemSerialMsg::GDPetItemSaveEntry;
        using KsItemSerialMsg::GDPetItemSaveHead;
        if (size < static_cast<int>(sizeof(GDPetItemSaveHead)))
            return;
        const int count = frame[offsetof(GDPetItemSaveHead, count)];
        std::vector<uint64_t> serials;
        for (int i = 0; i < count; ++i)
        {
            const size_t at = sizeof(GDPetItemSaveHead) + static_cast<size_t>(i) * sizeof(GDPetItemSaveEntry);
            if (at + sizeof(uint64_t) > static_cast<size_t>(size))
                break;
            uint64_t serial = 0;
            std::memcpy(&serial, frame + at, sizeof serial);
            serials.push_back(serial);
        }
        for (KsSaveOwner& carrier : holders.CarriersOf(serials))
            owners.push_back(std::move(carrier));
        return;
    }
    }
}
}

std::span<const KsHeldSave> KsHeldSaves()
{
    return kHeldSaves;
}

const KsHeldSave* KsHeldSaveOf(uint8_t head, const uint8_t* frame, int size)
{
    for (const KsHeldSave& row : kHeldSaves)
    {
        if (row.head != head)
            continue;
        const int at = KsSubOffset(row.subAt, frame);
        if (row.sub < 0 || (at >= 0 && at < size && frame[at] == row.sub))
            return &row;
    }
    return nullptr;
}

std::vector<KsSaveOwner> KsSaveOwnersOf(const KsHeldSave& row, const uint8_t* frame, int size, KsSaveHolders& holders)
{
    std::vector<KsSaveOwner> owners;
    AddNames(row.first, frame, size, holders, owners);
    AddNames(row.second, frame, size, holders, owners);
    return owners;
}
