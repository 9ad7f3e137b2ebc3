#pragma once
// The records of the viewport's create and destroy packets, their builders and the packet assembly: a
// packet of one kind gathers records up to the 5008-byte assembly size and a record that does not fit
// starts the next frame of that kind.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

constexpr size_t VIEWPORT_PACKET_BUFFER_SIZE = 5008;
constexpr size_t VIEWPORT_APPEARANCE_SIZE = 18;
constexpr size_t VIEWPORT_NAME_SIZE = 10;

#pragma pack(push, 1)
// The head of the player and item records: the index bytes and the cell.
struct ViewportPlaceHead
{
    uint8_t NumberH = 0; // index bits 8-14; bit 7: new (a player: and not teleporting; an item: the slot)
    uint8_t NumberL = 0;
    uint8_t X = 0;
    uint8_t Y = 0;
};
static_assert(sizeof(ViewportPlaceHead) == 4);

// The head of the monster and summon records: the index bytes, the class, the cell, the target cell and the
// direction.
struct ViewportMonsterHead
{
    uint8_t NumberH = 0; // index bits 8-14; bit 7: new; a monster: bit 6, new and teleporting
    uint8_t NumberL = 0;
    uint8_t ClassH = 0;
    uint8_t ClassL = 0;
    uint8_t X = 0;
    uint8_t Y = 0;
    uint8_t TX = 0;
    uint8_t TY = 0;
    uint8_t Dir = 0;
};
static_assert(sizeof(ViewportMonsterHead) == 9);

// C2 12: a player in the normal form; followed by the buff numbers and one filler byte.
struct PMSG_VIEWPORT_PLAYER : ViewportPlaceHead
{
    uint8_t CharSet[VIEWPORT_APPEARANCE_SIZE] = {};
    char Name[VIEWPORT_NAME_SIZE] = {};
    uint8_t TX = 0;
    uint8_t TY = 0;
    uint8_t DirAndPkLevel = 0;
    uint8_t Element = 0;
    uint8_t Companion1H = 0;
    uint8_t Companion1L = 0;
    uint8_t Companion1Level = 0;
    uint8_t Companion2H = 0;
    uint8_t Companion2L = 0;
    uint8_t Companion2Level = 0;
    uint8_t PetH = 0;
    uint8_t PetL = 0;
    uint8_t PetFromBag = 0;
    uint8_t LevelH = 0;
    uint8_t LevelL = 0;
    uint8_t MaxLife[4] = {};
    uint8_t Life[4] = {};
    uint8_t Zero = 0;
    uint16_t BattleCoreValue = 0; // little-endian
    uint8_t BuffCount = 0;
};
static_assert(sizeof(PMSG_VIEWPORT_PLAYER) == 59);

// C2 45: a player in a changed shape; followed by the buff numbers and one filler byte.
struct PMSG_VIEWPORT_PLAYER_SHAPE : ViewportPlaceHead
{
    uint8_t ShapeH = 0;
    uint8_t ShapeL = 0;
    char Name[VIEWPORT_NAME_SIZE] = {};
    uint8_t TX = 0;
    uint8_t TY = 0;
    uint8_t DirAndPkLevel = 0;
    uint8_t CharSet[VIEWPORT_APPEARANCE_SIZE] = {};
    uint8_t Element = 0;
    uint8_t Companion1H = 0;
    uint8_t Companion1L = 0;
    uint8_t Companion1Level = 0;
    uint8_t Companion2H = 0;
    uint8_t Companion2L = 0;
    uint8_t Companion2Level = 0;
    uint8_t PetH = 0;
    uint8_t PetL = 0;
    uint8_t PetFromBag = 0;
    uint8_t LevelH = 0;
    uint8_t LevelL = 0;
    uint8_t MaxLife[4] = {};
    uint8_t Life[4] = {};
    uint8_t Zero = 0;
    uint16_t BattleCoreValue = 0;
    uint8_t BuffCount = 0;
};
static_assert(sizeof(PMSG_VIEWPORT_PLAYER_SHAPE) == 61);

// C2 13: a monster or NPC; followed by the buff numbers.
struct PMSG_VIEWPORT_MONSTER : ViewportMonsterHead
{
    uint8_t Element = 0;
    uint8_t LevelH = 0;
    uint8_t LevelL = 0;
    uint8_t MaxLife[4] = {};
    uint8_t Life[4] = {};
    uint8_t BuffCount = 0;
};
static_assert(sizeof(PMSG_VIEWPORT_MONSTER) == 21);

// C2 1F: a summoned or owned monster; followed by the buff numbers.
struct PMSG_VIEWPORT_SUMMON : ViewportMonsterHead
{
    char OwnerName[VIEWPORT_NAME_SIZE] = {};
    uint8_t Element = 0;
    uint8_t LevelH = 0;
    uint8_t LevelL = 0;
    uint8_t MaxLife[4] = {};
    uint8_t Life[4] = {};
    uint8_t OwnerCharSet[VIEWPORT_APPEARANCE_SIZE] = {};
    uint8_t Kind = 2; // 1 for the illusion object (707)
    uint8_t BuffCount = 0;
};
static_assert(sizeof(PMSG_VIEWPORT_SUMMON) == 50);

// C2 20: an item on the ground.
struct PMSG_VIEWPORT_ITEM : ViewportPlaceHead
{
    uint8_t ItemInfo[12] = {};
};
static_assert(sizeof(PMSG_VIEWPORT_ITEM) == 16);

// C2 65: a guild mark.
struct PMSG_VIEWPORT_GUILD
{
    int32_t GuildNumber = 0; // little-endian
    uint8_t GuildStatus = 0;
    uint8_t GuildType = 0;
    uint8_t UnionRelation = 0;
    uint8_t NumberH = 0; // bit 7: the player is the guild master
    uint8_t NumberL = 0;
    uint8_t CastleOwnerMember = 0;
    uint8_t Zero[2] = {};
};
static_assert(sizeof(PMSG_VIEWPORT_GUILD) == 12);

// C2 F8 05: a faction mark.
struct PMSG_VIEWPORT_GENS
{
    uint8_t Influence = 0;
    uint8_t NumberH = 0;
    uint8_t NumberL = 0;
    uint8_t Zero = 0;
    int32_t Ranking = 0;
    int32_t Grade = 0;
    int32_t Contribution = 0;
};
static_assert(sizeof(PMSG_VIEWPORT_GENS) == 16);
#pragma pack(pop)

// The head code and sub code of each create packet (sub code -1: none).
struct ViewportPacketKind
{
    uint8_t HeadCode;
    int16_t SubCode;
};
constexpr ViewportPacketKind VIEWPORT_KIND_PLAYER{0x12, -1};
constexpr ViewportPacketKind VIEWPORT_KIND_PLAYER_SHAPE{0x45, -1};
constexpr ViewportPacketKind VIEWPORT_KIND_MONSTER{0x13, -1};
constexpr ViewportPacketKind VIEWPORT_KIND_SUMMON{0x1F, -1};
constexpr ViewportPacketKind VIEWPORT_KIND_ITEM{0x20, -1};
constexpr ViewportPacketKind VIEWPORT_KIND_GUILD{0x65, -1};
constexpr ViewportPacketKind VIEWPORT_KIND_GENS{0xF8, 0x05};

// The two index bytes of a record: bits 8-14, then bits 0-7.
inline uint8_t ViewportIndexHigh(int index)
{
    return static_cast<uint8_t>((index >> 8) & 0x7F);
}
inline uint8_t ViewportIndexLow(int index)
{
    return static_cast<uint8_t>(index & 0xFF);
}

// A 32-bit life figure in the record's byte order: bits 24-31, 8-15, 16-23, 0-7.
void ViewportPutLife(uint8_t (&out)[4], uint32_t value);

// The records of one create packet kind, cut into frames of at most VIEWPORT_PACKET_BUFFER_SIZE bytes.
class ViewportPacket
{
public:
    explicit ViewportPacket(ViewportPacketKind kind);

    // Appends one record; a record that would overflow the frame (or its count byte) starts a new frame.
    void Add(const void* record, size_t length);
    // A fixed record part followed by the buff numbers and, when filler is set, a zero byte.
    void AddWithBuffs(const void* fixedPart, size_t length, std::span<const uint8_t> buffs, bool filler);
    bool Empty() const { return records_ == 0; }
    int Records() const { return records_; }
    // The finished frames (head, size and count written), in order.
    std::vector<std::vector<uint8_t>> Frames() const;

private:
    size_t HeadSize() const { return kind_.SubCode >= 0 ? 6 : 5; }
    void StartFrame();

    ViewportPacketKind kind_;
    std::vector<std::vector<uint8_t>> frames_; // bodies without the head
    std::vector<int> counts_;
    int records_ = 0;
};

// The destroy lists: C1 14 (objects) and C2 21 (map items); null frames when the list is empty.
std::vector<uint8_t> BuildObjectDestroyFrame(std::span<const int16_t> indexes);
std::vector<uint8_t> BuildItemDestroyFrame(std::span<const int16_t> slots);
