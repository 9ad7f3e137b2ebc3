#pragma once
// The chat block lists: per character up to 20 names whose chat he blocks. The storage service keeps the
// lists; the world server loads one when its character enters, shows it to the client and tells the
// storage service each change. The list is the client's: no chat path of the server reads it.
#include "common/packet_frame.h"
#include "storage/core/chat_block_messages.h"

#include <array>
#include <cstdint>

struct OBJECT_DATA;

namespace BlockChatMsg
{
using KsChatBlockMsg::Entry;
constexpr int kSlots = KsChatBlockMsg::kSlots;
constexpr int kRecords = 1000;

#pragma pack(push, 1)
// To the client: C2 6E 00 with the operation (1 list, 2 add, 3 delete) and its result.
struct ClientList
{
    PWMSG_HEAD h;
    uint8_t zero;
    uint8_t operation;
    uint8_t result;
    uint8_t count;
    Entry entries[kSlots];
};
static_assert(sizeof(ClientList) == 268);
#pragma pack(pop)
} // namespace BlockChatMsg

class CBlockChatUserSystem
{
public:
    struct Record
    {
        uint8_t InUse = 0;
        int32_t Index = -1;
        int32_t DBNumber = 0;
        char Name[11] = {};
        int8_t Count = 0;
        BlockChatMsg::Entry Entries[BlockChatMsg::kSlots] = {};
        uint8_t Loaded = 0; // the stored list arrived: only then are its slots given to new names
    };

    virtual ~CBlockChatUserSystem() = default;

    // At character set-up: the first free record, cleared and filled for the user; none when all are used.
    void AssignRecord(OBJECT_DATA* user);
    // When the character leaves the game: the record is free for the next one.
    void ReleaseRecord(OBJECT_DATA* user);
    void AddRequest(const uint8_t* name, int userIndex);
    void DeleteRequest(int slot, const uint8_t* name, int userIndex);
    void SendList(OBJECT_DATA* user, uint8_t operation, uint8_t result);
    void LoadAnswer(const KsChatBlockMsg::DGList& list);

    // The user's record, or null when he got none.
    Record* RecordOf(const OBJECT_DATA& user);
    // Tests: every record free.
    void Clear();

private:
    // The record of a request's user and the requested name; null when he has none.
    Record* RequestRecord(int userIndex, const uint8_t* name, char (&wanted)[11]);

    std::array<Record, BlockChatMsg::kRecords> records_{};
};

extern CBlockChatUserSystem g_BlockChatUserSystem;

void CGReqLoadBlockChattingUser(int userIndex);
void DG_ResLoadBlockChattingUser(const uint8_t* frame, int size);
// Client 6E 01 (the name at bytes 4-14) and 6E 02 (the slot at byte 4, the name at bytes 5-15).
void CGReqBlockChatUserAdd(const uint8_t* packet, int length, int index);
void CGReqBlockChatUserDel(const uint8_t* packet, int length, int index);
