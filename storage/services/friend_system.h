#pragma once
// The friend system of the extended service: a record for every character in play on a connected
// world server, its friend list loaded from the database at entry, friend requests waiting in the
// database until answered, and the friend mail (friend_mail.cpp). The handlers run on the extended
// queue thread; the lock guards the records where the guild messages read them too.
#include "platform/critical_section.h"
#include "storage/core/query.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QuorinPeers;

struct FriendMaster
{
    int32_t GUID = -1;
    int32_t MemoTotal = 0;
    int32_t Index = -1;
    uint8_t State = 255;
    int32_t ServerCode = -1;
    std::vector<std::string> Friends; // in list order
};

class CFriendSystem
{
public:
    static constexpr size_t kMaxFriends = 50;

    explicit CFriendSystem(QuorinPeers& servers) : servers_(servers) {}

    // Connects the mail and the friend query objects; 1 when both are connected.
    int Connect(const char* database, const char* user, const char* password);
    // The character left its world server: state 255 to its friends, its record removed.
    void CharacterClose(std::string_view name);

    // 60: a character enters; returns after the mail list went out.
    void FriendListSend(int slot, const uint8_t* frame, int size);
    void FriendStateRecv(int slot, const uint8_t* frame, int size);
    void FriendAddRequest(int slot, const uint8_t* frame, int size);
    void WaitFriendAddRequest(int slot, const uint8_t* frame, int size);
    void FriendDelRequest(int slot, const uint8_t* frame, int size);

    void FriendMemoSend(int slot, const uint8_t* frame, int size);
    void MemoListRequest(int slot, const uint8_t* frame, int size);
    // The letters of the name, one 71 each, to the asking connection.
    void MemoHeaderSend(int slot, std::string_view name, uint16_t index);
    void FriendMemoReadReq(int slot, const uint8_t* frame, int size);
    void FriendMemoDelReq(int slot, const uint8_t* frame, int size);

    // The character's object index where it plays; -1 without record.
    int IndexOf(std::string_view name);
    // A copy of the character's record; false without one.
    bool Record(std::string_view name, FriendMaster& out);
    // The owner has a record and the name in his list.
    bool HasFriend(std::string_view owner, std::string_view name) { return InList(owner, name); }
    CriticalSection& Lock() { return lock_; }

private:
    // Null for a name of 3 characters or fewer and for a name without record (lock held).
    FriendMaster* Find(std::string_view name);
    void Enter(const std::string& name, int index, int serverCode);
    bool InList(std::string_view owner, std::string_view name);
    // Appends a name; false (logged) when the list is full.
    bool AddFriendName(const std::string& owner, const std::string& name);
    bool DelFriendName(const std::string& owner, const std::string& name);
    void LoadFriends(const std::string& name);
    void SendFriendList(int slot, const std::string& name);
    // 61 with the first request waiting for the character, when there is one.
    void SendWaitFriend(int slot, const std::string& name);
    void TellFriends(const std::string& name);
    // 62 to the receiver's world server: about has state.
    void SendState(const std::string& receiver, const std::string& about, uint8_t state);
    // The world server connection where the character plays; -1 when none.
    int WorldServerOf(const std::string& name);
    void SendFriendResult(int slot, uint8_t head, int index, uint8_t result, const std::string& name,
                          const std::string& friendName, uint8_t state);
    // The character's GUID; -1 without record or before its list was loaded.
    int32_t GuidOf(const std::string& name);
    // YX_WaitFriendDel with its log lines.
    void DropWaitingRequest(const std::string& accepter, const std::string& asker);

    QuorinPeers& servers_;
    CriticalSection lock_;
    std::map<std::string, FriendMaster> records_;
    CQuery mailQuery_;
    CQuery friendQuery_;
};
