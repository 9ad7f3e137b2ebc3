#include "world/wire/links/chat_relay_requests.h"

#include "world/base/config_read.h"
#include "world/base/link_text.h"
#include "world/data/object_table.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kStorageLink = 0;
constexpr int kExtendedLink = 1;
constexpr size_t kMaxGuildNotice = 58;

ChatRelayObserver& Observer()
{
    static ChatRelayObserver observer;
    return observer;
}

template <class T>
void Send(int link, const T& frame)
{
    SendOnStorageLink(link, &frame, static_cast<int>(sizeof(T)));
}

// The name and text of a client chat frame, both cut to their fields.
void CopyChat(ChatRelayMsg::GroupChat& out, const uint8_t* chatFrame, int chatSize)
{
    if (chatFrame == nullptr)
        return;
    if (chatSize > 3)
        std::memcpy(out.name, chatFrame + 3, std::min<size_t>(sizeof(out.name), static_cast<size_t>(chatSize - 3)));
    if (chatSize > 13)
        std::memcpy(out.text, chatFrame + 13, std::min<size_t>(sizeof(out.text), static_cast<size_t>(chatSize - 13)));
}

void GroupChatSend(uint8_t head, int32_t number, const uint8_t* chatFrame, int chatSize)
{
    ChatRelayMsg::GroupChat frame{};
    frame.h.set(head, sizeof(frame));
    frame.number = number;
    CopyChat(frame, chatFrame, chatSize);
    Send(kExtendedLink, frame);
}
} // namespace

void GDReqMapSvrMsgMultiCast(int group, const char* text)
{
    // A server outside the map-server table has no group to tell.
    if (text == nullptr || group < 0)
        return;
    ChatRelayMsg::MapSvrMsgMultiCast frame{};
    frame.h.set(0x80, 0x0F, sizeof(frame));
    frame.group = static_cast<uint16_t>(group);
    PutText(frame.text, text);
    Send(kStorageLink, frame);
}

void GDReqGlobalPostMultiCast(int group, int index, const char* text)
{
    if (text == nullptr || group < 0 || !gObjIndexInRange(index))
        return;
    ChatRelayMsg::GlobalPostMultiCast frame{};
    frame.h.set(0x80, 0x1F, sizeof(frame));
    frame.group = static_cast<uint16_t>(group);
    std::memcpy(frame.name, gObj[index].Name, sizeof(frame.name));
    PutText(frame.text, text);
    PutText(frame.serverName, gConfigread.ServerName);
    frame.red = gConfigread.GlobalPostColorRed;
    frame.green = gConfigread.GlobalPostColorGreen;
    frame.blue = gConfigread.GlobalPostColorBlue;
    Send(kStorageLink, frame);
}

void GDWhisperOtherChannelSend(int index, int group, const char* targetName, const char* text)
{
    ChatRelayMsg::WhisperOtherChannel frame{};
    frame.h.set(0xC2, sizeof(frame));
    frame.group = group < 0 ? 0xFFFF : static_cast<uint16_t>(group);
    frame.senderIndex = index;
    PutField(frame.targetName, targetName);
    if (gObjIndexInRange(index))
        PutField(frame.senderName, gObj[index].Name);
    PutField(frame.text, text);
    Send(kStorageLink, frame);
}

void GDOptionDataSave(const char* name, const uint8_t* skillKey, uint8_t gameOption, uint8_t qKey, uint8_t wKey,
                      uint8_t eKey, uint8_t chatWindow, uint8_t rKey, int32_t qwerLevel, uint8_t enableChangeMode,
                      int16_t playGuideLvL, uint8_t playGuideCheck)
{
    ChatRelayMsg::OptionDataSave frame{};
    frame.h.set(0x60, sizeof(frame));
    PutText(frame.name, name);
    if (skillKey != nullptr)
        std::memcpy(frame.skillKey, skillKey, sizeof(frame.skillKey));
    frame.gameOption = gameOption;
    frame.qKey = qKey;
    frame.wKey = wKey;
    frame.eKey = eKey;
    frame.chatWindow = chatWindow;
    frame.rKey = rKey;
    frame.qwerLevel = qwerLevel;
    frame.enableChangeMode = enableChangeMode;
    frame.playGuideLvL = playGuideLvL;
    frame.playGuideCheck = playGuideCheck;
    Send(kStorageLink, frame);
}

void GDReqGuildNoticeSave(const char* guildName, const char* notice)
{
    if (notice == nullptr)
        return;
    const size_t length = strnlen(notice, kMaxGuildNotice + 1);
    if (length == 0 || length > kMaxGuildNotice)
        return;
    ChatRelayMsg::GuildNoticeSave frame{};
    frame.h.set(0x38, sizeof(frame));
    PutField(frame.guildName, guildName);
    PutText(frame.notice, notice);
    Send(kExtendedLink, frame);
}

void GDGuildServerGroupChattingSend(int32_t guildNumber, const uint8_t* chatFrame, int chatSize)
{
    GroupChatSend(0x50, guildNumber, chatFrame, chatSize);
}

void GDUnionServerGroupChattingSend(int32_t unionNumber, const uint8_t* chatFrame, int chatSize)
{
    GroupChatSend(0x51, unionNumber, chatFrame, chatSize);
}

void GDGensServerGroupChattingSend(int32_t faction, const uint8_t* chatFrame, int chatSize)
{
    GroupChatSend(0x52, faction, chatFrame, chatSize);
}

void GDReqPartyMatchingChat(const char* text, const char* senderName, int32_t partyNumber)
{
    ChatRelayMsg::PartyMatchingChat frame{};
    frame.h.set(0xA4, 0x12, sizeof(frame));
    frame.partyNumber = partyNumber;
    PutText(frame.text, text);
    PutText(frame.name, senderName);
    Send(kExtendedLink, frame);
}

namespace
{
// A test that observes the links takes the frame in their place.
bool Observed(int link, const void* frame, int length)
{
    if (!Observer())
        return false;
    Observer()(link, static_cast<const uint8_t*>(frame), length);
    return true;
}
} // namespace

void SendOnStorageLink(int link, const void* frame, int length)
{
    if (Observed(link, frame, length))
        return;
    wsPellamCli& target = link == kStorageLink ? wsKestrinLink : wsQuorinLink;
    target.SendPacket(frame, length);
}

void SaveOnStorageLink(const void* frame, int length)
{
    if (!Observed(kStorageLink, frame, length))
        KestrinSaveSend(frame, length, "");
}

void RequestOnStorageLink(const void* frame, int length, int index)
{
    if (!Observed(kStorageLink, frame, length))
        KestrinRequestSend(frame, length, index);
}

void SetChatRelayObserverForTest(ChatRelayObserver observer)
{
    Observer() = std::move(observer);
}
