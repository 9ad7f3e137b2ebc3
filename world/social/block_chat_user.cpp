#include "world/social/block_chat_user.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/data/object_table.h"
#include "world/wire/service_link_sockets.h"

#include <cstring>

CBlockChatUserSystem g_BlockChatUserSystem;

namespace
{
using namespace BlockChatMsg;
using KsChatBlockMsg::DGList;
using KsChatBlockMsg::GDBlock;
using KsChatBlockMsg::kHead;

constexpr int8_t kFreeSlot = -1; // 255 on the wire

enum Operation : uint8_t
{
    OP_LIST = 1,
    OP_ADD = 2,
    OP_DELETE = 3,
};

bool IsUserIndex(int index)
{
    return gObj != nullptr && index >= ObjectFirstUserIndex() && index < ObjectTableCount();
}

// Names compare over the 11-byte field, up to the terminator.
bool SameName(const char* a, const char* b)
{
    return std::strncmp(a, b, 11) == 0;
}

void CopyName(char (&to)[11], const void* from)
{
    std::memcpy(to, from, sizeof(to) - 1);
    to[sizeof(to) - 1] = '\0';
}

void FreeEntry(Entry& e)
{
    e = Entry{};
    e.slotNum = kFreeSlot;
}

void SendToStorage(uint8_t sub, const OBJECT_DATA& owner, const Entry& entry)
{
    GDBlock r{};
    r.h.set(kHead, sub, sizeof(r));
    r.index = owner.m_Index;
    CopyName(r.name, owner.Name);
    r.entry = entry;
    wsKestrinLink.SendPacket(&r, sizeof(r));
}
} // namespace

void CBlockChatUserSystem::AssignRecord(OBJECT_DATA* user)
{
    if (user == nullptr)
        return;
    ReleaseRecord(user);
    for (Record& r : records_)
    {
        if (r.InUse != 0)
            continue;
        r = Record{};
        for (int slot = 0; slot < kSlots; ++slot)
            FreeEntry(r.Entries[slot]);
        r.InUse = 1;
        r.Index = user->m_Index;
        r.DBNumber = user->DBNumber;
        CopyName(r.Name, user->Name);
        return;
    }
}

void CBlockChatUserSystem::ReleaseRecord(OBJECT_DATA* user)
{
    if (user == nullptr)
        return;
    if (Record* r = RecordOf(*user))
        *r = Record{};
}

CBlockChatUserSystem::Record* CBlockChatUserSystem::RecordOf(const OBJECT_DATA& user)
{
    for (Record& r : records_)
        if (r.InUse != 0 && r.Index == user.m_Index)
            return &r;
    return nullptr;
}

void CBlockChatUserSystem::Clear()
{
    for (Record& r : records_)
        r = Record{};
}

void CBlockChatUserSystem::SendList(OBJECT_DATA* user, uint8_t operation, uint8_t result)
{
    if (user == nullptr)
        return;
    ClientList a{};
    a.h.set(kHead, sizeof(a));
    a.operation = operation;
    a.result = result;
    const Record* r = RecordOf(*user);
    if (operation == OP_LIST && result == 1 && r != nullptr)
    {
        int packed = 0;
        for (const Entry& e : r->Entries)
            if (e.inUse == 1 && packed < kSlots)
                a.entries[packed++] = e;
        a.count = static_cast<uint8_t>(packed);
    }
    ClientPacketSend(user->m_Index, &a, sizeof(a));
}

void CBlockChatUserSystem::LoadAnswer(const DGList& list)
{
    if (!IsUserIndex(list.index))
    {
        gLog.LogAdd("[BlockCharUser][Error] DG_ResLoadBlockChattingUser, Invalid nUserIdx(%d)", list.index);
        return;
    }
    OBJECT_DATA& user = gObj[list.index];
    Record* r = RecordOf(user);
    if (r == nullptr)
    {
        // No record was free at set-up: there is nowhere to keep the list.
        gLog.LogAdd("[BlockChatUser][STARTINFO](%s)(%s) no chat block record; the list is not kept", user.AccountID,
                    user.Name);
        return;
    }
    if (list.failed != 0)
    {
        // Not an empty list: its slots are not given to new names over the stored ones.
        gLog.LogAddColor(LOG_RED, "[BlockChatUser][STARTINFO](%s)(%s) list could not be read by the storage service: "
                                  "not loaded",
                         user.AccountID, user.Name);
        return;
    }
    if (list.count < 1)
    {
        gLog.LogAdd("[BlockChatUser][STARTINFO](%s)(%s)  Chatting Block UserCount is Zero.", user.AccountID,
                    user.Name);
        SendList(&user, OP_LIST, 0);
    }
    r->Count = static_cast<int8_t>(list.count);
    std::memcpy(r->Entries, list.entries, sizeof(r->Entries));
    // A stored entry names its own slot; an entry the list left empty is free.
    for (int slot = 0; slot < kSlots; ++slot)
    {
        Entry& e = r->Entries[slot];
        if (e.inUse != 1)
            FreeEntry(e);
        else
            e.slotNum = static_cast<int8_t>(slot);
    }
    r->Loaded = 1;
    gLog.LogAdd("[BlockChatUser][STARTINFO](%s)(%s)  Send Chatting Block User List Info. (Cnt : %d)", user.AccountID,
                user.Name, list.count);
    SendList(&user, OP_LIST, 1);
}

CBlockChatUserSystem::Record* CBlockChatUserSystem::RequestRecord(int userIndex, const uint8_t* name, char (&wanted)[11])
{
    if (!IsUserIndex(userIndex) || name == nullptr)
        return nullptr;
    CopyName(wanted, name);
    Record* r = RecordOf(gObj[userIndex]);
    if (r != nullptr && r->Loaded == 0)
    {
        gLog.LogAdd("[BlockChatUser](%s)(%s) the stored list is not loaded: request refused", gObj[userIndex].AccountID,
                    gObj[userIndex].Name);
        return nullptr;
    }
    return r;
}

void CBlockChatUserSystem::AddRequest(const uint8_t* name, int userIndex)
{
    char wanted[11];
    Record* r = RequestRecord(userIndex, name, wanted);
    if (r == nullptr)
        return;
    OBJECT_DATA& user = gObj[userIndex];
    for (const Entry& e : r->Entries)
        if (e.inUse == 1 && SameName(e.name, wanted))
        {
            gLog.LogAdd("[BlockChatUser][ADDUSER](%s)(%s) Fail. Already Block Character. AddUser:(%s) (Cnt : %d)",
                        user.AccountID, user.Name, wanted, r->Count);
            SendList(&user, OP_ADD, 3);
            return;
        }
    for (int slot = 0; slot < kSlots; ++slot)
    {
        Entry& e = r->Entries[slot];
        if (e.inUse == 1)
            continue;
        e.inUse = 1;
        e.slotNum = static_cast<int8_t>(slot);
        CopyName(e.name, wanted);
        ++r->Count;
        gLog.LogAdd("[BlockChatUser][ADDUSER](%s)(%s) Success. Add Chatting Block User. AddUser:(%s) (Cnt : %d)",
                    user.AccountID, user.Name, wanted, r->Count);
        SendToStorage(0x01, user, e);
        SendList(&user, OP_ADD, 1);
        return;
    }
    gLog.LogAdd("[BlockChatUser][ADDUSER](%s)(%s) Fail. Block User is full. AddUser:(%s) (Cnt : %d)", user.AccountID,
                user.Name, wanted, r->Count);
    SendList(&user, OP_ADD, 2);
}

void CBlockChatUserSystem::DeleteRequest(int slot, const uint8_t* name, int userIndex)
{
    char wanted[11];
    Record* r = RequestRecord(userIndex, name, wanted);
    if (r == nullptr || slot < 0 || slot >= kSlots)
        return;
    OBJECT_DATA& user = gObj[userIndex];
    Entry& e = r->Entries[slot];
    if (e.inUse != 1)
    {
        gLog.LogAdd("[BlockChatUser][DELUSER](%s)(%s) Fail. Not Matching Delete User SlotNumber. DelUser:(%s)(Cnt : %d)",
                    user.AccountID, user.Name, wanted, r->Count);
        SendList(&user, OP_DELETE, 3);
        return;
    }
    if (!SameName(e.name, wanted))
    {
        gLog.LogAdd("[BlockChatUser][DELUSER](%s)(%s) Fail. Not Matching Delete User Name. DelUser:(%s)(Cnt : %d)",
                    user.AccountID, user.Name, wanted, r->Count);
        SendList(&user, OP_DELETE, 2);
        return;
    }
    SendToStorage(0x02, user, e);
    FreeEntry(e);
    --r->Count;
    gLog.LogAdd("[BlockChatUser][DELUSER](%s)(%s) Success. Delete Chatting Block User. DelUser:(%s)(Cnt : %d)",
                user.AccountID, user.Name, wanted, r->Count);
    SendList(&user, OP_DELETE, 1);
}

void CGReqLoadBlockChattingUser(int userIndex)
{
    if (!IsUserIndex(userIndex))
    {
        gLog.LogAdd("[BlockCharUser][Error] CGReqLoadBlockChattingUser, Invalid Index(%d)", userIndex);
        return;
    }
    GDBlock r{};
    r.h.set(kHead, 0x00, KsChatBlockMsg::kLoadSize);
    r.index = userIndex;
    CopyName(r.name, gObj[userIndex].Name);
    wsKestrinLink.SendPacket(&r, KsChatBlockMsg::kLoadSize);
}

void DG_ResLoadBlockChattingUser(const uint8_t* frame, int size)
{
    if (frame == nullptr || size < static_cast<int>(sizeof(DGList)))
    {
        gLog.LogAddColor(LOG_RED, "[BlockCharUser][Error] DG_ResLoadBlockChattingUser, frame of %d bytes", size);
        return;
    }
    DGList list;
    std::memcpy(&list, frame, sizeof(list));
    g_BlockChatUserSystem.LoadAnswer(list);
}

void CGReqBlockChatUserAdd(const uint8_t* packet, int length, int index)
{
    if (packet == nullptr || length < 15)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [CGReqBlockChatUserAdd] frame of %d bytes is shorter than 15 [%d]",
                         length, index);
        return;
    }
    g_BlockChatUserSystem.AddRequest(packet + 4, index);
}

void CGReqBlockChatUserDel(const uint8_t* packet, int length, int index)
{
    if (packet == nullptr || length < 16)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [CGReqBlockChatUserDel] frame of %d bytes is shorter than 16 [%d]",
                         length, index);
        return;
    }
    g_BlockChatUserSystem.DeleteRequest(packet[4], packet + 5, index);
}
