#pragma once
// The devil square battle: four rooms on maps 103-106 and the two client requests by which a player asks to
// enter (C1 DD 01) and accepts or cancels his party's entry (C1 DD 02). Nothing opens a room, registers a party or
// sets the battle active, so as the system stands every request is refused.
#include <array>
#include <cstdint>
#include <mutex>

constexpr int DSN_ROOM_COUNT = 4;
constexpr int DSN_SLOTS = 20;

struct DSN_PARTY_SLOT
{
    uint8_t IsParty = 0;
    uint8_t bUse = 0;
    int32_t PartyNumber = -1;
    std::array<int32_t, 5> Members{-1, -1, -1, -1, -1};
    char PartyUserName[5][11] = {};
    uint8_t bEntered = 0;
    uint8_t TeamIndex = 255;
    std::array<int32_t, 10> Reserved{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

struct DSN_USER
{
    int32_t Index = -1;
    int32_t Team = 0;
    int32_t PartyNumber = -1;
    int32_t Room = 0;
    char Name[11] = {};
    int32_t Flags[2] = {};
};

struct DSN_ROOM
{
    uint8_t Closed = 0;
    int32_t Open = 0;
    int32_t UserCount = 0;
    std::array<int32_t, DSN_SLOTS> SlotCounts{};
    char Names[DSN_SLOTS][11] = {};
    std::array<DSN_PARTY_SLOT, DSN_SLOTS> Parties{};
    std::array<DSN_USER, DSN_SLOTS> Users{};
};

class DevilSquareBattle
{
public:
    virtual ~DevilSquareBattle() = default;

    static int GetRoomMap(int room);
    static int GetRoomGate(int room);

    // 0 entered, -1 not active, -2 bad user index, -4 room closed, -5 already in the room, -6 no free record.
    int Enter_DSN(int index, int slot, int room);
    // 0 when a party record of that number was cleared, 1 when none matched.
    int DeleteParty(int room, int partyNumber);
    void DeletePartyForPartyArray(int room, int slot);
    // The room whose party records list the user, -1 none.
    int FindUserRoom(int index) const;
    int GetRoomUserCount(int room);
    // The user's record position in the room, -1 none.
    int FindRoomUser(int room, int index);
    // 0 or the refusal code.
    int CheckEnterCondition(int index, int room) const;
    static void InitPartySlot(DSN_PARTY_SLOT& slot);

    uint8_t Active = 0;
    std::array<int32_t, DSN_ROOM_COUNT> MinLevel{};
    std::array<int32_t, DSN_ROOM_COUNT> MaxLevel{};
    std::array<DSN_ROOM, DSN_ROOM_COUNT> Rooms{};

private:
    void LogRecords(int room, const char* tag);
    std::mutex partyLock_;
    std::mutex userLock_;
};

extern DevilSquareBattle g_DevilSquareBattle;

// The client requests C1 DD 01 and C1 DD 02.
void CGReqEnterDSN(const uint8_t* packet, int length, int index);
void CGReqAcceptEnterDSN(const uint8_t* packet, int length, int index);
