#include "world/wire/links/kept_records.h"

#include "world/base/link_text.h"

#include <algorithm>

namespace
{
using F = StoredFamily;

enum class Shape : uint8_t
{
    Whole,     // one record of the owner
    Rows,      // a record for each row of the list
    OneRow,    // the record of one row
    Character, // a character's row, at `at`: its inventory and the rest
    Pair,      // two characters' rows one after the other
    Warehouse, // an account's warehouse: its items and its money
    Changes,   // a change kept as it came, reaching every record of the family
    AsItCame,  // kept as it came
};

constexpr int kNone = -1;
constexpr int kCharacterSize = 8360;
constexpr int kCharacterAccountAt = 4;
constexpr int kCharacterNameAt = 15;

struct Kind
{
    uint8_t head;
    int sub; // kNone: the head has no sub code
    const char* what;
    Shape shape;
    F family;
    int size;      // the least the frame holds
    int nameAt;    // the character's name (10 bytes at most), kNone: none
    int accountAt; // the account's, kNone: none
    // Rows: the count (a byte), the first row, a row's size and its key within it; a key the head gives every row
    // (keyAt of the head, when headKeyWidth is not 0). OneRow: the key at keyAt of the frame.
    int countAt = kNone;
    int firstAt = 0;
    int rowSize = 0;
    int keyAt = 0;
    int keyWidth = 0;
    int headKeyAt = 0;
    int headKeyWidth = 0;
};

// Every kind the world server keeps for the storage service. The offsets are those of the frames the storage service
// reads (their layouts in storage/core/*_messages.h and character_messages.h); a frame shorter than its kind's size
// is malformed.
constexpr Kind kKinds[] = {
    {0x07, kNone, "character", Shape::Character, F::Character, kCharacterSize, kNone, kNone},
    {0x0A, kNone, "joint save of two characters", Shape::Pair, F::Character, 4 + 2 * kCharacterSize, kNone, kNone},
    {0x0C, kNone, "character saved for its move", Shape::Character, F::Character, 12 + kCharacterSize, kNone, kNone},
    {0x11, kNone, "inventory", Shape::Whole, F::CharacterItems, 7599, 4, kNone},
    {0x09, kNone, "warehouse", Shape::Warehouse, F::WarehouseItems, 24, kNone, 4},
    {0x12, kNone, "warehouse money", Shape::Whole, F::WarehouseMoney, 20, kNone, 3},
    {0x57, kNone, "pets' levels", Shape::Rows, F::PetLevel, 10, kNone, kNone, 4, 10, 24, 0, 8},
    {0xF2, kNone, "companion inventory", Shape::Whole, F::CompanionItems, 25, 15, 4},
    {0x4E, 0x23, "companions' condition", Shape::Whole, F::CompanionCondition, 24, 4, kNone},
    {0xD0, 0x24, "worn lucky pieces", Shape::Rows, F::LuckyWear, 24, 9, kNone, 8, 24, 24, 8, 8},
    {0xD0, 0x22, "lucky piece stored", Shape::OneRow, F::LuckyWear, 48, 8, kNone, kNone, 0, 0, 32, 8},
    {0xD0, 0x23, "lucky piece deleted", Shape::OneRow, F::LuckyWear, 32, 6, kNone, kNone, 0, 0, 24, 8},
    {0x14, kNone, "quest's kill counters", Shape::Whole, F::QuestKills, 64, 8, kNone},
    {0xF6, kNone, "episode quests", Shape::Rows, F::EpisodeQuest, 16, 5, kNone, 4, 16, 40, 0, 4},
    {0xE8, 0x21, "bomb hunt board", Shape::Whole, F::BombBoard, 32, 15, 4},
    {0xE8, 0x22, "bomb hunt board deleted", Shape::Whole, F::BombBoard, 32, 15, 4},
    {0xE7, kNone, "event inventory", Shape::Whole, F::EventItems, 26, 15, 4},
    {0xBC, 0x11, "day's hunting record", Shape::Rows, F::HuntingDay, 28, 17, 6, 5, 28, 88, 0, 10},
    {0xBC, 0x13, "hunting record open", Shape::Whole, F::HuntingOpen, 33, 15, 4},
    {0xE1, kNone, "pentagram jewels of a place", Shape::Rows, F::PentagramJewel, 36, 23, 12, 35, 36, 17, 1, 1, 34, 1},
    {0xE2, kNone, "pentagram jewel deleted", Shape::OneRow, F::PentagramJewel, 32, 19, 8, kNone, 0, 0, 30, 2},
    {0xE3, kNone, "pentagram jewel stored", Shape::OneRow, F::PentagramJewel, 47, 19, 8, kNone, 0, 0, 30, 2},
    {0x18, 0x34, "period items' times", Shape::Rows, F::PeriodTime, 20, kNone, 8, 19, 20, 8, 0, 4},
    {0x6F, 0x00, "sold items", Shape::Whole, F::SoldItems, 34, 23, 12},
    {0xEF, 0xFC, "event maps' entry counts", Shape::Whole, F::EventMapCounts, 15, 4, kNone},
    {0xEF, 0x0A, "reset of every character's entry counts", Shape::Changes, F::EventMapCounts, 4, kNone, kNone},
    {0x79, 0x04, "play time", Shape::Whole, F::PlayTime, 28, kNone, 8},
    {0x1A, 0xFE, "player kill", Shape::AsItCame, F{}, 4, kNone, kNone},
};

bool IsC2(const uint8_t* frame)
{
    return frame[0] == 0xC2;
}

const Kind* KindOf(const uint8_t* frame, int length)
{
    const int headAt = IsC2(frame) ? 3 : 2;
    const int subAt = headAt + 1;
    for (const Kind& kind : kKinds)
        if (kind.head == frame[headAt] && (kind.sub == kNone || (subAt < length && kind.sub == frame[subAt])))
            return &kind;
    return nullptr;
}

std::string NameAt(const uint8_t* frame, int at)
{
    return FieldTextAt(frame, at, 10);
}

void Owner(KeptRecords& out, const uint8_t* frame, int at)
{
    if (at == kNone)
        return;
    std::string name = NameAt(frame, at);
    if (!name.empty())
        out.owners.push_back(std::move(name));
}

std::string_view Bytes(const uint8_t* frame, int at, int width)
{
    return {reinterpret_cast<const char*>(frame + at), static_cast<size_t>(width)};
}

void CharacterAt(KeptRecords& out, const uint8_t* frame, int at)
{
    const std::string name = NameAt(frame, at + kCharacterNameAt);
    out.records.push_back(StoredRecord(F::CharacterItems, name));
    out.records.push_back(StoredRecord(F::Character, name));
    out.owners.push_back(name);
    Owner(out, frame, at + kCharacterAccountAt);
}

bool Rows(const Kind& kind, const std::string& owner, const uint8_t* frame, int length, KeptRecords& out)
{
    const int count = frame[kind.countAt];
    if (kind.firstAt + count * kind.rowSize > length)
        return false;
    // A list of no rows writes nothing; one record of its own lets the next empty one take its place.
    if (count == 0)
        out.records.push_back(StoredRecord(kind.family, owner));
    const std::string_view headKey = Bytes(frame, kind.headKeyAt, kind.headKeyWidth);
    for (int row = 0; row < count; ++row)
    {
        std::string key(headKey);
        key.append(Bytes(frame, kind.firstAt + row * kind.rowSize + kind.keyAt, kind.keyWidth));
        out.records.push_back(StoredRecord(kind.family, owner, key));
    }
    return true;
}
} // namespace

std::string StoredRecord(StoredFamily family, std::string_view owner, std::string_view row)
{
    std::string record(1, static_cast<char>(family));
    record.append(owner);
    record.push_back('\0');
    record.append(row);
    return record;
}

KeptRecords KeptRecordsOf(const uint8_t* frame, int length)
{
    KeptRecords out;
    if (frame == nullptr || length < 3)
    {
        out.wellFormed = false;
        return out;
    }
    const Kind* kind = KindOf(frame, length);
    if (kind == nullptr)
        return out;
    out.what = kind->what;
    if (length < kind->size)
    {
        out.wellFormed = false;
        return out;
    }
    Owner(out, frame, kind->nameAt);
    Owner(out, frame, kind->accountAt);
    const std::string owner =
        kind->nameAt != kNone ? NameAt(frame, kind->nameAt)
                              : (kind->accountAt != kNone ? NameAt(frame, kind->accountAt) : std::string());
    switch (kind->shape)
    {
    case Shape::Whole:
        out.records.push_back(StoredRecord(kind->family, owner));
        break;
    case Shape::OneRow:
        out.records.push_back(StoredRecord(kind->family, owner, Bytes(frame, kind->keyAt, kind->keyWidth)));
        break;
    case Shape::Rows:
        out.wellFormed = Rows(*kind, owner, frame, length, out);
        break;
    case Shape::Character:
        CharacterAt(out, frame, kind->size - kCharacterSize);
        break;
    case Shape::Pair:
        CharacterAt(out, frame, 4);
        CharacterAt(out, frame, 4 + kCharacterSize);
        break;
    case Shape::Warehouse:
        out.records.push_back(StoredRecord(F::WarehouseItems, owner));
        out.records.push_back(StoredRecord(F::WarehouseMoney, owner));
        break;
    case Shape::Changes:
        out.changesAll = kind->family;
        break;
    case Shape::AsItCame:
        break;
    }
    std::sort(out.records.begin(), out.records.end());
    out.records.erase(std::unique(out.records.begin(), out.records.end()), out.records.end());
    std::sort(out.owners.begin(), out.owners.end());
    out.owners.erase(std::unique(out.owners.begin(), out.owners.end()), out.owners.end());
    return out;
}
