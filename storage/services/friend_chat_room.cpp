// Friend chat rooms: the service checks the friendship, finds where the friend plays and hands the
// request to the outside chat server; the chat server's answer goes back to the asking world
// server with the address players reach the chat server at.
#include "common/log.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/ks_settings.h"
#include "storage/services/ex_kestrin_protocol.h"
#include "storage/services/quorin_friend_messages.h"

#include <cstring>

using namespace QuorinChatRoomMsg;

int CExKestrinProtocol::FriendWorldServer(const std::string& name, int& index)
{
    FriendMaster f;
    index = -1;
    if (!friends_.Record(name, f))
        return -1;
    index = f.Index;
    return servers_.WorldServerOf(f.State);
}

void CExKestrinProtocol::FCHRoomCreateReq(int slot, const uint8_t* frame, int)
{
    RoomCreateReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    std::string friendName = KsText(req.friendName);
    gLog.LogAdd("[ChatRoom Create Request] Name [%s], FriendName [%s].", name.c_str(), friendName.c_str());
    ChatRoomCreateAns own{};
    own.h.set(kChatRoomCreate, sizeof own);
    own.room = 0xFFFF;
    KsPutText(own.name, name);
    KsPutText(own.friendName, friendName);
    own.index = req.index;
    own.world = slot;
    own.ticket = -1;
    own.type = 1;

    int chat = servers_.ChatServer();
    if (chat < 0)
    {
        gLog.LogAdd("error-L1: Murrow Not Found.");
        own.result = 2;
        return FriendChatRoomCreateAns(-1, own);
    }
    int friendIndex = -1;
    int friendWorld = FriendWorldServer(friendName, friendIndex);
    if (!friends_.HasFriend(name, friendName))
    {
        gLog.LogAdd("[ChatRoom Create Request] Friend [%s] not found in [%s]'s friend list.", friendName.c_str(),
                    name.c_str());
        own.result = 255;
        return FriendChatRoomCreateAns(-1, own);
    }
    if (friendWorld < 0)
    {
        own.result = 255;
        return FriendChatRoomCreateAns(-1, own);
    }
    gLog.LogAdd("[Murrow] Room Create Request Name [%s], FriendName [%s].", name.c_str(), friendName.c_str());
    ChatRoomCreateReq out{};
    out.h.set(kChatRoomCreate, sizeof out);
    KsPutText(out.name, name);
    KsPutText(out.friendName, friendName);
    out.one = 1;
    out.index = req.index;
    out.world = static_cast<uint16_t>(slot);
    out.friendIndex = static_cast<int16_t>(friendIndex);
    out.friendWorld = static_cast<uint16_t>(friendWorld);
    servers_.Send(chat, &out, sizeof out, "CExKestrinProtocol::FCHRoomCreateReq");
}

void CExKestrinProtocol::ChatRoomCreateAnsRecv(int slot, const uint8_t* frame, int)
{
    if (!servers_.IsChatServer(slot))
    {
        gLog.LogAddColor(LOG_RED, "[Murrow] Head 0xA0 from slot %d dropped: the slot is not the chat server", slot);
        return;
    }
    ChatRoomCreateAns ans;
    std::memcpy(&ans, frame, sizeof ans);
    FriendChatRoomCreateAns(slot, ans);
}

void CExKestrinProtocol::FriendChatRoomCreateAns(int from, const ChatRoomCreateAns& ans)
{
    std::string name = KsText(ans.name);
    std::string friendName = KsText(ans.friendName);
    RoomCreateAns out{};
    out.h.set(kRoomCreate, sizeof out);
    out.result = ans.result;
    out.index = ans.index;
    KsPutText(out.name, name);
    KsPutText(out.friendName, friendName);
    if (from >= 0 && servers_.IsChatServer(from))
        KsPutText(out.address, settings_.WanIP);
    out.room = ans.room;
    out.ticket = ans.ticket;
    out.type = ans.type;
    if (ans.result != 0)
        gLog.LogAdd("[Murrow] Room Create Result [%d], Name [%s], Friend [%s], Room [%d], Ticket[%d]", ans.result,
                    name.c_str(), friendName.c_str(), ans.room, ans.ticket);
    else
        gLog.LogAdd("[Murrow] Room Create Result [%d], Name [%s], Friend [%s].", ans.result, name.c_str(),
                    friendName.c_str());
    // The chat server names the connection: only a world server connection receives it.
    if (!servers_.IsWorldServer(ans.world))
    {
        gLog.LogAddColor(LOG_RED, "[Murrow] Room Create Result for connection [%d] dropped: no world server there",
                         ans.world);
        return;
    }
    servers_.Send(ans.world, &out, sizeof out, "CExKestrinProtocol::FriendChatRoomCreateAns");
}

void CExKestrinProtocol::FriendChatRoomInvitationReq(int slot, const uint8_t* frame, int)
{
    InvitationReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    std::string friendName = KsText(req.friendName);
    gLog.LogAdd("[ChatRoom Invitation Request] Name[%s] Room[%d] FriendName[%s].", name.c_str(), req.room,
                friendName.c_str());
    uint8_t result = 0;
    int friendIndex = -1;
    int friendWorld = FriendWorldServer(friendName, friendIndex);
    if (friends_.HasFriend(name, friendName) && friendWorld >= 0)
    {
        gLog.LogAdd("[Murrow] Room: [%d] Invitation Request - FriendName: [%s].", req.room, friendName.c_str());
        int chat = servers_.ChatServer();
        if (chat < 0)
            gLog.LogAdd("error-L3: Murrow index: [%d]", chat);
        else
        {
            ChatInvitationReq out{};
            out.h.set(kChatInvitation, sizeof out);
            out.room = req.room;
            KsPutText(out.friendName, friendName);
            out.friendIndex = static_cast<int16_t>(friendIndex);
            out.friendWorld = static_cast<uint16_t>(friendWorld);
            out.one = 1;
            servers_.Send(chat, &out, sizeof out, "CExKestrinProtocol::FCHChatRoomInvitationReq");
        }
        result = 1;
    }
    gLog.LogAdd("[ChatRoom Invitation Request] Send Result [%d].", result);
    InvitationAns ans{};
    ans.h.set(kInvitation, sizeof ans);
    ans.result = result;
    ans.index = req.index;
    KsPutText(ans.name, name);
    ans.ticket = req.ticket;
    servers_.Send(slot, &ans, sizeof ans, "CExKestrinProtocol::FriendChatRoomInvitationReq");
}
