#include "world/handlers/links/friend_requests.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/handlers/links/friend_answers.h"
#include "world/base/link_text.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/base/settings/chat_filters.h"
#include "world/wire/service_link_sockets.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr const char* kSource = "FriendSystem";
constexpr size_t kNameLength = 10;

// The sender check of every request.
bool Sender(int index, int line)
{
    if (gObjIndexInRange(index) && gObj[index].Type == OBJ_USER && gObj[index].Connected == PLAYER_PLAYING &&
        gObj[index].CloseCount < 1)
        return true;
    gLog.LogAdd("error-L2 : Index %s %d", kSource, line);
    return false;
}

bool Long(int length, int needed, int index, const char* what)
{
    if (length >= needed)
        return true;
    gLog.LogAddColor(LOG_RED, "error-L2 : [%s] frame of %d bytes is shorter than its %d [%d]", what, length, needed,
                     index);
    return false;
}

std::string NameAt(const uint8_t* packet, int offset)
{
    return FieldText(reinterpret_cast<const char*>(packet + offset), kNameLength);
}

// A C1 request: index at 4 (16-bit) and the user's name at nameAt.
std::vector<uint8_t> Request(uint8_t head, int size, int index, int nameAt)
{
    std::vector<uint8_t> frame(static_cast<size_t>(size), 0);
    frame[0] = 0xC1;
    frame[1] = static_cast<uint8_t>(size);
    frame[2] = head;
    const auto user = static_cast<uint16_t>(index);
    std::memcpy(frame.data() + 4, &user, sizeof(user));
    std::memcpy(frame.data() + nameAt, gObj[index].Name, strnlen(gObj[index].Name, kNameLength));
    return frame;
}

void Put(std::vector<uint8_t>& frame, int at, const void* bytes, size_t n)
{
    std::memcpy(frame.data() + at, bytes, n);
}

void Send(const std::vector<uint8_t>& frame)
{
    wsQuorinLink.SendPacket(frame.data(), static_cast<int>(frame.size()));
}

// Requests 63, 65 and 66: the user's name and a friend's name.
void SendWithFriend(uint8_t head, int index, const std::string& name)
{
    std::vector<uint8_t> frame = Request(head, 26, index, 6);
    Put(frame, 16, name.data(), name.size());
    Send(frame);
}

// A mail answer made here instead of by the service.
void AnswerMailLocally(int index, uint8_t result, uint32_t windowId)
{
    uint8_t answer[24] = {0xC1, sizeof(answer), 0x70};
    const auto user = static_cast<uint16_t>(index);
    std::memcpy(answer + 4, &user, sizeof(user));
    std::memcpy(answer + 6, gObj[index].Name, strnlen(gObj[index].Name, kNameLength));
    answer[16] = result;
    std::memcpy(answer + 20, &windowId, sizeof(windowId));
    QuorinAnsFriendMailSend(answer, sizeof(answer));
}
} // namespace

void CGFriendListRequest(int index)
{
    if (!Sender(index, __LINE__))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.FriendListState == 2)
    {
        gLog.LogAdd("error-L3 : [%s][%s] Fennick Online Request ", o.AccountID, o.Name);
        return;
    }
    if (o.FriendListState == 1)
    {
        gLog.LogAdd("error-L3 : [%s][%s] Fennick Offline", o.AccountID, o.Name);
        return;
    }
    std::vector<uint8_t> frame = Request(0x60, 18, index, 6);
    frame[16] = static_cast<uint8_t>(gConfigread.ServerCode);
    Send(frame);
    gLog.LogAdd("[%s] Friend List Request", o.Name);
    o.FriendListState = 2;
}

void CGFriendListRequest(const uint8_t*, int, int index)
{
    CGFriendListRequest(index);
}

void CGFriendStateRequest(const uint8_t* packet, int length, int index)
{
    if (!Sender(index, __LINE__) || !Long(length, 4, index, "CGFriendStateRequest"))
        return;
    std::vector<uint8_t> frame = Request(0x62, 18, index, 6);
    frame[16] = packet[3];
    Send(frame);
}

void CGFriendAddRequest(const uint8_t* packet, int length, int index)
{
    if (!Sender(index, __LINE__) || !Long(length, 13, index, "CGFriendAddRequest"))
        return;
    const std::string name = NameAt(packet, 3);
    if (!g_ProhibitedSymbols.Validate(name, 1))
        return;
    OBJECT_DATA& o = gObj[index];
    const int found = gObjFindUserIndexByName(name.c_str());
    if (found >= 0 && gObj[found].Type != OBJ_USER)
    {
        gLog.LogAddColor(LOG_RED, "[HACKTOOL] : NPC-FriendAddRequest npc:%d ip:%s account:%s name:%s State:%d",
                         gObj[found].Class, o.lpUserData != nullptr ? o.lpUserData->IpAddress : "", o.AccountID, o.Name,
                         o.Connected.Value());
        CloseClient(index);
        return;
    }
    gLog.LogAdd("[%s] Friend add request Name: [%s]", o.Name, name.c_str());
    if (SameName(name.c_str(), o.Name, kNameLength))
    {
        gLog.LogAdd("error-L3 : [%s] Friend add : Not self", o.Name);
        uint8_t answer[15] = {0xC1, sizeof(answer), 0xC1, 5};
        std::memcpy(answer + 4, name.data(), name.size());
        answer[14] = 255;
        ClientPacketSend(index, answer, sizeof(answer));
        return;
    }
    SendWithFriend(0x63, index, name);
}

void CGWaitFriendAddRequest(const uint8_t* packet, int length, int index)
{
    if (!Sender(index, __LINE__) || !Long(length, 14, index, "CGWaitFriendAddRequest"))
        return;
    const std::string name = NameAt(packet, 4);
    std::vector<uint8_t> frame = Request(0x64, 26, index, 6);
    frame[3] = packet[3];
    Put(frame, 16, name.data(), name.size());
    Send(frame);
    gLog.LogAdd("[%s] WaitFriend add request [%s]", gObj[index].Name, name.c_str());
}

void CGFriendDelRequest(const uint8_t* packet, int length, int index)
{
    if (!Sender(index, __LINE__) || !Long(length, 13, index, "CGFriendDelRequest"))
        return;
    const std::string name = NameAt(packet, 3);
    SendWithFriend(0x65, index, name);
    gLog.LogAdd("[%s] Friend del request [%s]", gObj[index].Name, name.c_str());
}

void CGChatRoomCreateRequest(const uint8_t* packet, int length, int index)
{
    if (!Sender(index, __LINE__) || !Long(length, 13, index, "CGChatRoomCreateRequest"))
        return;
    const std::string name = NameAt(packet, 3);
    SendWithFriend(0x66, index, name);
    gLog.LogAdd("[%s] Chatroom create request [%s]", gObj[index].Name, name.c_str());
}

void CGFriendMailSend(const uint8_t* packet, int length, int index)
{
    constexpr int kTextAt = 54;
    if (!Sender(index, __LINE__) || !Long(length, kTextAt, index, "CGFriendMailSend"))
        return;
    const std::string recipient = NameAt(packet, 8);
    if (!g_ProhibitedSymbols.Validate(recipient, 1))
        return;
    OBJECT_DATA& o = gObj[index];
    uint32_t windowId = 0;
    std::memcpy(&windowId, packet + 4, sizeof(windowId));
    uint16_t textLength = 0;
    std::memcpy(&textLength, packet + 52, sizeof(textLength));
    if (o.Money < kFriendMailFee)
    {
        AnswerMailLocally(index, 7, windowId);
        return;
    }
    if (textLength > kFriendMailMaxText || recipient.empty())
    {
        AnswerMailLocally(index, 0, windowId);
        return;
    }
    if (!Long(length, kTextAt + textLength, index, "CGFriendMailSend"))
        return;
    const int size = textLength + 88;
    std::vector<uint8_t> frame(static_cast<size_t>(size), 0);
    frame[0] = 0xC2;
    frame[1] = static_cast<uint8_t>(size >> 8);
    frame[2] = static_cast<uint8_t>(size);
    frame[3] = 0x70;
    const auto user = static_cast<uint16_t>(index);
    Put(frame, 4, &user, sizeof(user));
    Put(frame, 8, &windowId, sizeof(windowId));
    Put(frame, 12, o.Name, strnlen(o.Name, kNameLength));
    Put(frame, 22, recipient.data(), recipient.size());
    Put(frame, 32, packet + 18, 32);
    frame[64] = packet[50];
    frame[65] = packet[51];
    Put(frame, 66, &textLength, sizeof(textLength));
    Put(frame, 68, o.CharSet, sizeof(o.CharSet));
    Put(frame, 86, packet + kTextAt, textLength);
    Send(frame);
    gLog.LogAdd("[%s] Friend mail send %s (Size:%d)", o.Name, recipient.c_str(), size);
}

void CGFriendMailListRequest(const uint8_t*, int, int index)
{
    if (!Sender(index, __LINE__))
        return;
    Send(Request(0x71, 16, index, 6));
    gLog.LogAdd("[%s] Friend mail list request", gObj[index].Name);
}

void CGFriendMailReadRequest(const uint8_t* packet, int length, int index)
{
    if (!Sender(index, __LINE__) || !Long(length, 6, index, "CGFriendMailReadRequest"))
        return;
    std::vector<uint8_t> frame = Request(0x72, 18, index, 8);
    Put(frame, 6, packet + 4, 2);
    Send(frame);
    gLog.LogAdd("[%s] Friend Mail read Index:%d", gObj[index].Name, packet[4] | (packet[5] << 8));
}

void CGFriendMailDeleteRequest(const uint8_t* packet, int length, int index)
{
    if (!Sender(index, __LINE__) || !Long(length, 6, index, "CGFriendMailDeleteRequest"))
        return;
    std::vector<uint8_t> frame = Request(0x73, 18, index, 8);
    Put(frame, 6, packet + 4, 2);
    Send(frame);
    gLog.LogAdd("[%s] Friend mail delete request Index:(%d)", gObj[index].Name, packet[4] | (packet[5] << 8));
}

void CGChatRoomInviteRequest(const uint8_t* packet, int length, int index)
{
    if (!Sender(index, __LINE__) || !Long(length, 20, index, "CGChatRoomInviteRequest"))
        return;
    const std::string name = NameAt(packet, 3);
    std::vector<uint8_t> frame = Request(0x74, 32, index, 6);
    Put(frame, 16, name.data(), name.size());
    Put(frame, 26, packet + 14, 2);
    Put(frame, 28, packet + 16, 4);
    Send(frame);
    uint32_t windowId = 0;
    std::memcpy(&windowId, packet + 16, sizeof(windowId));
    gLog.LogAdd("[%s] Friend Invistation request room:%d winguid:%d", gObj[index].Name, packet[14] | (packet[15] << 8),
                static_cast<int>(windowId));
}

void FriendMailPayMoney(int index)
{
    OBJECT_DATA& o = gObj[index];
    if (o.Money < kFriendMailFee)
        return;
    const int32_t before = o.Money;
    o.Money -= kFriendMailFee;
    GCMoneySend(index, static_cast<uint32_t>(o.Money));
    gLog.LogAdd("[%s][%s] (%s) Pay Money(In Inventory) : %d - %d = %d", o.AccountID, o.Name, "Mail", before,
                kFriendMailFee, o.Money);
}
