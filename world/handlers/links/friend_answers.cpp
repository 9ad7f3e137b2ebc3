// The friend service's answers become the client's friend, mail and chat room messages; the world server
// keeps none of this data.
#include "world/handlers/links/friend_answers.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/handlers/links/friend_requests.h"
#include "world/handlers/links/link_routes.h"
#include "world/base/link_text.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/service_link_sockets.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr const char* kSource = "FriendSystem";
constexpr const char* kLink = "Quorin";
constexpr size_t kNameLength = 10;
constexpr int kMaxFriends = 182;
constexpr uint8_t kMailBoxSize = 150;
constexpr const char* kLoginServiceSender = "brovan";

std::string NameAt(const uint8_t* frame, int offset)
{
    return FieldTextAt(frame, offset, kNameLength);
}

// The answer checks: the 16-bit index at indexAt is a playing user with the name at nameAt; -1 otherwise.
int Addressee(const uint8_t* frame, int indexAt, int nameAt)
{
    const int index = ReadAt<uint16_t>(frame, indexAt);
    const std::string name = NameAt(frame, nameAt);
    if (gObjIsUserReadyByName(index, name.c_str()))
        return index;
    gLog.LogAdd("error-L2 : Index %s %d", kSource, index);
    return -1;
}

void Send(int index, const std::vector<uint8_t>& frame)
{
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

std::vector<uint8_t> C1(uint8_t head, int size)
{
    std::vector<uint8_t> frame(static_cast<size_t>(size), 0);
    frame[0] = 0xC1;
    frame[1] = static_cast<uint8_t>(size);
    frame[2] = head;
    return frame;
}

void Put(std::vector<uint8_t>& frame, int at, const uint8_t* from, size_t n)
{
    std::memcpy(frame.data() + at, from, n);
}

// C1 C1 friend add result: result, friend name, state.
void SendAddResult(int index, const uint8_t* frame)
{
    std::vector<uint8_t> answer = C1(0xC1, 15);
    answer[3] = frame[6];
    Put(answer, 4, frame + 17, kNameLength);
    answer[14] = frame[27];
    Send(index, answer);
}
} // namespace

void QuorinAnsFriendList(const uint8_t* frame, int size)
{
    constexpr int kEntriesAt = 20;
    constexpr int kEntrySize = 11;
    const int count = frame[16];
    if (kEntriesAt + count * kEntrySize > size)
    {
        LinkRefuseShortFrame(kLink, "QuorinAnsFriendList", 0x60, size, kEntriesAt + count * kEntrySize);
        return;
    }
    const int index = Addressee(frame, 4, 6);
    if (index < 0)
        return;
    OBJECT_DATA& o = gObj[index];
    o.FriendListState = 0;
    if (o.lpUserData != nullptr)
        o.lpUserData->ListedServerCode = frame[18] == 255 ? -1 : frame[18];
    // The client's list holds 182 friends; more are left out.
    const int shown = std::min(count, kMaxFriends);
    const int length = kEntrySize * shown + 7;
    std::vector<uint8_t> list(static_cast<size_t>(length), 0);
    list[0] = 0xC2;
    list[1] = static_cast<uint8_t>(length >> 8);
    list[2] = static_cast<uint8_t>(length);
    list[3] = 0xC0;
    list[4] = frame[17];
    list[5] = kMailBoxSize;
    list[6] = static_cast<uint8_t>(shown);
    Put(list, 7, frame + kEntriesAt, static_cast<size_t>(shown * kEntrySize));
    Send(index, list);
    gLog.LogAdd("[%s] Friend List Count (%d) Send", o.Name, shown);
}

void QuorinAnsWaitFriendList(const uint8_t* frame, int)
{
    const int index = Addressee(frame, 4, 6);
    const std::string requester = NameAt(frame, 16);
    if (index < 0 || requester.empty())
        return;
    std::vector<uint8_t> answer = C1(0xC2, 13);
    Put(answer, 3, frame + 16, kNameLength);
    Send(index, answer);
    gLog.LogAdd("[%s] WaitFriend List [%s]", gObj[index].Name, requester.c_str());
}

void QuorinAnsFriendState(const uint8_t* frame, int)
{
    const int index = ReadAt<uint16_t>(frame, 4);
    const std::string name = NameAt(frame, 6);
    if (!gObjIsUserReadyByName(index, name.c_str()))
    {
        gLog.LogAdd("error-L2 : (%s) Index %s %d ", name.c_str(), kSource, index);
        return;
    }
    std::vector<uint8_t> answer = C1(0xC4, 14);
    Put(answer, 3, frame + 16, kNameLength);
    answer[13] = frame[26];
    Send(index, answer);
    gLog.LogAdd("[%s] Friend State (%d)", gObj[index].Name, frame[26]);
}

void QuorinAnsFriendAdd(const uint8_t* frame, int)
{
    const int index = Addressee(frame, 4, 7);
    if (index < 0)
        return;
    SendAddResult(index, frame);
    gLog.LogAdd("[%s] Friend add result : (%d) friend Name : (%s)", gObj[index].Name, frame[6],
                NameAt(frame, 17).c_str());
}

void QuorinAnsWaitFriendAdd(const uint8_t* frame, int)
{
    const int index = Addressee(frame, 4, 7);
    if (index < 0)
        return;
    SendAddResult(index, frame);
    gLog.LogAdd("[%s] WaitFriend add result (%d) [%s]", gObj[index].Name, frame[6], NameAt(frame, 17).c_str());
}

void QuorinAnsFriendDel(const uint8_t* frame, int)
{
    const int index = Addressee(frame, 4, 7);
    if (index < 0)
        return;
    gLog.LogAdd("[%s] Friend del result (%d) [%s]", gObj[index].Name, frame[6], NameAt(frame, 17).c_str());
    std::vector<uint8_t> answer = C1(0xC3, 14);
    answer[3] = frame[6];
    Put(answer, 4, frame + 17, kNameLength);
    Send(index, answer);
}

void QuorinAnsChatRoomCreate(const uint8_t* frame, int)
{
    const int index = ReadAt<uint16_t>(frame, 4);
    const std::string name = NameAt(frame, 6);
    if (!gObjIsUserReadyByName(index, name.c_str()))
    {
        gLog.LogAdd("error-L2 : Index %s %d (%s)", kSource, index, name.c_str());
        return;
    }
    std::vector<uint8_t> answer = C1(0xCA, 36);
    Put(answer, 3, frame + 26, 15);
    Put(answer, 18, frame + 42, 2);
    Put(answer, 20, frame + 44, 4);
    answer[24] = frame[48];
    Put(answer, 25, frame + 16, kNameLength);
    answer[35] = frame[3];
    Send(index, answer);
    gLog.LogAdd("[%s] Chatroom create result (%d) ticket:(%d)", gObj[index].Name, frame[3],
                ReadAt<int32_t>(frame, 44));
}

void QuorinAnsFriendMailSend(const uint8_t* frame, int)
{
    const std::string name = NameAt(frame, 6);
    if (name == kLoginServiceSender)
    {
        gLog.LogAdd("Pellam Send Mail result : (%d)", frame[16]);
        return;
    }
    const int index = Addressee(frame, 4, 6);
    if (index < 0)
        return;
    const uint32_t windowId = ReadAt<uint32_t>(frame, 20);
    std::vector<uint8_t> answer = C1(0xC5, 8);
    answer[3] = frame[16];
    std::memcpy(answer.data() + 4, &windowId, sizeof(windowId));
    Send(index, answer);
    gLog.LogAdd("[%s] Friend mail Send result : (%d) guid:(%d)", gObj[index].Name, frame[16],
                static_cast<int>(windowId));
    if (frame[16] == 1)
        FriendMailPayMoney(index);
}

void QuorinAnsFriendMailList(const uint8_t* frame, int)
{
    const int index = Addressee(frame, 4, 18);
    if (index < 0)
        return;
    std::vector<uint8_t> entry(80, 0);
    entry[0] = 0xC3;
    entry[1] = 80;
    entry[2] = 0xC6;
    Put(entry, 4, frame + 6, 2);
    Put(entry, 6, frame + 8, kNameLength);
    Put(entry, 16, frame + 28, 30);
    Put(entry, 46, frame + 58, 32);
    entry[78] = frame[90];
    Send(index, entry);
    gLog.LogAdd("[%s] Friend Mail list : (%d:%10s:%s:%s)", NameAt(frame, 8).c_str(), ReadAt<uint16_t>(frame, 6),
                FieldTextAt(frame, 28, 30).c_str(), gObj[index].Name, FieldTextAt(frame, 58, 32).c_str());
}

void QuorinAnsFriendMailRead(const uint8_t* frame, int size)
{
    constexpr int kTextAt = 40;
    const int textLength = ReadAt<uint16_t>(frame, 18);
    if (textLength > kFriendMailMaxText)
    {
        gLog.LogAdd("error-L2 : Friend Memo Max %s %d", kSource, textLength);
        return;
    }
    if (kTextAt + textLength > size)
    {
        LinkRefuseShortFrame(kLink, "QuorinAnsFriendMailRead", 0x72, size, kTextAt + textLength);
        return;
    }
    const int index = Addressee(frame, 4, 6);
    if (index < 0)
        return;
    const int length = textLength + 28;
    std::vector<uint8_t> content(static_cast<size_t>(length), 0);
    content[0] = 0xC4;
    content[1] = static_cast<uint8_t>(length >> 8);
    content[2] = static_cast<uint8_t>(length);
    content[3] = 0xC7;
    Put(content, 4, frame + 16, 2);
    Put(content, 6, frame + 18, 2);
    Put(content, 8, frame + 20, 18);
    content[26] = frame[38];
    content[27] = frame[39];
    Put(content, 28, frame + kTextAt, static_cast<size_t>(textLength));
    Send(index, content);
    gLog.LogAdd("[%s] Friend Mail read (%d)", gObj[index].Name, ReadAt<uint16_t>(frame, 16));
}

void QuorinAnsFriendMailDel(const uint8_t* frame, int)
{
    const int index = Addressee(frame, 6, 8);
    if (index < 0)
        return;
    std::vector<uint8_t> answer = C1(0xC8, 6);
    answer[3] = frame[3];
    Put(answer, 4, frame + 4, 2);
    Send(index, answer);
    gLog.LogAdd("[%s] Friend mail delete request (%d) index:(%d)", gObj[index].Name, frame[3],
                ReadAt<uint16_t>(frame, 4));
}

void QuorinAnsChatRoomInvite(const uint8_t* frame, int)
{
    const int index = Addressee(frame, 4, 6);
    if (index < 0)
        return;
    std::vector<uint8_t> answer = C1(0xCB, 8);
    answer[3] = frame[3];
    Put(answer, 4, frame + 16, 4);
    Send(index, answer);
    gLog.LogAdd("[%s] Friend Invitation result :%d", gObj[index].Name, frame[3]);
}

void GDReqPellamMailSend(const uint8_t* frame, int size)
{
    constexpr int kTextAt = 58;
    const int textLength = ReadAt<uint16_t>(frame, 56);
    const std::string sender = NameAt(frame, 4);
    if (textLength > kFriendMailMaxText || sender.empty() || kTextAt + textLength > size)
        return;
    const int length = textLength + 88;
    std::vector<uint8_t> mail(static_cast<size_t>(length), 0);
    mail[0] = 0xC2;
    mail[1] = static_cast<uint8_t>(length >> 8);
    mail[2] = static_cast<uint8_t>(length);
    mail[3] = 0x70;
    mail[4] = 0xFF;
    mail[5] = 0xFF;
    Put(mail, 12, frame + 4, kNameLength);
    Put(mail, 22, frame + 14, kNameLength);
    Put(mail, 32, frame + 24, 32);
    Put(mail, 66, frame + 56, 2);
    Put(mail, 86, frame + kTextAt, static_cast<size_t>(textLength));
    wsQuorinLink.SendPacket(mail.data(), length);
    gLog.LogAdd("Pellam mail send %s (Size:%d)", sender.c_str(), length);
}
