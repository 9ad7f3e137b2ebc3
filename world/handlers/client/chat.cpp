#include "world/handlers/client/chat.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/data_text.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/base/topic_logs.h"
#include "world/handlers/links/channel_relay_answers.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/objects/party_password_join.h"
#include "world/data/user_data.h"
#include "world/wire/client/join_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/handlers/client/request_guards.h"
#include "world/wire/client/viewport_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/base/settings/chat_filters.h"
#include "world/social/command_manager.h"
#include "world/social/gens_system.h"
#include "world/social/guild_class.h"
#include "world/data/social/guild_union.h"
#include "world/social/new_pvp.h"
#include "world/wire/client/party.h"
#include "world/social/whisper_cash.h"

#include <cstring>
#include <string>
#include <string_view>

namespace
{
constexpr int kNameAt = 3;
constexpr int kTextAt = 13;
constexpr size_t kNameLength = 10;
constexpr size_t kMaxChatText = 89;       // 90 and more is refused
constexpr size_t kMaxRewrittenText = 99;  // the battlefield rewrite
constexpr size_t kWhisperText = 90;
constexpr uint32_t kFloodWindowMs = 1000;
constexpr int kFloodLimit = 6;
constexpr int kPartySlots = 5;
constexpr int kMaxUnionGuilds = 100;
constexpr int kSwearKickCount = 3;
constexpr int32_t kAuthorityGameMaster = 0x20;
constexpr int32_t kAuthorityWhisperExempt = 0x62;
constexpr int kBuffHidden = 18;
constexpr int kBuffDuelWatch = 98;

// A chat frame as this server sends it: the sender's name and the text with its zero.
struct ChatFrame
{
    uint8_t bytes[kTextAt + kMaxRewrittenText + 1] = {};
    int size = 0;

    ChatFrame(const char* name, std::string_view text)
    {
        const size_t length = std::min(text.size(), kMaxRewrittenText);
        size = static_cast<int>(kTextAt + length + 1);
        bytes[0] = 0xC1;
        bytes[1] = static_cast<uint8_t>(size);
        bytes[2] = 0x00;
        std::memcpy(bytes + kNameAt, name, strnlen(name, kNameLength));
        std::memcpy(bytes + kTextAt, text.data(), length);
    }
};

const char* Text(int number)
{
    return gLanguage.GetText(number);
}

// A type-1 notice of a language text, its placeholders filled with the values as data.
void SendText(int index, int number, std::initializer_list<std::string_view> values = {})
{
    const std::string text = FillDataText(Text(number), values);
    gObjSendFormattedNotice(index, "%s", text.c_str());
}

void SendTextNumber(int index, int number, int64_t value)
{
    const std::string text = FillDataText(Text(number), value);
    gObjSendFormattedNotice(index, "%s", text.c_str());
}

int OwnGroup()
{
    return g_MapServerManager.OwnRecord() != nullptr ? g_MapServerManager.GetMapSvrGroup() : -1;
}

using rules::IsPlayingUser;

// The text of a frame from an offset: up to its zero, which must lie inside the frame.
bool ReadText(const uint8_t* packet, int length, int at, std::string& text)
{
    if (length <= at)
        return false;
    const char* start = reinterpret_cast<const char*>(packet + at);
    const size_t room = static_cast<size_t>(length - at);
    const size_t n = strnlen(start, room);
    if (n == room)
        return false;
    text.assign(start, n);
    return true;
}

// True when the line may go on; false when it was dropped or kicked.
bool PassesFloodRule(OBJECT_DATA& o)
{
    const uint32_t now = GetTickCount();
    if (now - o.ChatFloodTick < kFloodWindowMs)
    {
        ++o.m_ChatFloodCOunt;
        if (o.m_ChatFloodCOunt > kFloodLimit)
        {
            gLog.LogAddColor(LOG_RED, "lpObj->m_ChatFloodCOunt > 6");
            GCAntiHackKickSend(o.m_Index);
            return false;
        }
    }
    else
    {
        o.m_ChatFloodCOunt = 0;
    }
    o.ChatFloodTick = now;
    return true;
}

// The battlefield form: the home server code in front of the text, after a routing character.
std::string BattlefieldText(const std::string& text, int serverCode)
{
    if (text.empty() || text[0] == '/')
        return text;
    const char first = text[0];
    const bool routed = first == '!' || first == '$' || first == '@' || first == '`' || first == '~';
    const std::string code = "[#" + std::to_string(serverCode) + "]";
    return routed ? std::string(1, first) + code + text : code + text;
}

void MemberSend(const GUILD_DATA& guild, const ChatFrame& frame)
{
    GuildForEachOnline(guild, true, [&](int member) { ClientPacketSend(member, frame.bytes, frame.size); });
}

void PartyChat(OBJECT_DATA& o, const std::string& text, const ChatFrame& frame)
{
    const USER_DATA* user = o.lpUserData;
    if (user != nullptr && user->PartyMatchingRegistered != 0 && user->PartyMatchingNumber >= 0)
    {
        GDReqPartyMatchingChat(text.c_str(), o.Name, user->PartyMatchingNumber);
        return;
    }
    if (o.PartyNumber < 0 || !gParty.IsParty(o.PartyNumber))
        return;
    for (int slot = 0; slot < kPartySlots; ++slot)
    {
        const int member = gParty.GetMemberIndex(o.PartyNumber, slot);
        if (member >= 0)
            ClientPacketSend(member, frame.bytes, frame.size);
    }
}

void FactionChat(OBJECT_DATA& o, const ChatFrame& frame)
{
    const int faction = o.lpUserData != nullptr ? o.lpUserData->GensInfluence : 0;
    if (faction != 1 && faction != 2)
        return;
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        const OBJECT_DATA& other = gObj[i];
        if (IsPlayingUser(other) && other.lpUserData != nullptr && other.lpUserData->GensInfluence == faction)
            ClientPacketSend(i, frame.bytes, frame.size);
    }
    GDGensServerGroupChattingSend(faction, frame.bytes, frame.size);
}

void GuildChat(OBJECT_DATA& o, const std::string& text, const ChatFrame& frame)
{
    const USER_DATA* user = o.lpUserData;
    if (user == nullptr || user->GuildNumber <= 0 || user->lpGuild == nullptr)
        return;
    const GUILD_DATA& guild = *user->lpGuild;
    if (text.size() >= 2 && text[1] == '>')
    {
        if (std::strncmp(guild.MemberName[0], o.Name, kNameLength) != 0)
            return;
        if (text.find('%') != std::string::npos)
        {
            SendText(o.m_Index, 514);
            return;
        }
        const std::string notice = text.substr(2);
        GDReqGuildNoticeSave(guild.Name, notice.c_str());
        gLog.LogAdd("Guild announcement %s %s", guild.Name, notice.c_str());
        return;
    }
    if (text.size() >= 2 && text[1] == '@' && guild.UnionNumber != 0)
    {
        int count = 0;
        int32_t list[kMaxUnionGuilds] = {};
        if (UnionManager.GetGuildUnionMemberList(guild.UnionNumber, count, list) == 1)
            for (int i = 0; i < count && i < kMaxUnionGuilds; ++i)
                if (const GUILD_DATA* member = gGuildClass.FindGuildByNumber(list[i]))
                    MemberSend(*member, frame);
        if (gServerGroupUnionChatting == 1)
            GDUnionServerGroupChattingSend(guild.UnionNumber, frame.bytes, frame.size);
        return;
    }
    MemberSend(guild, frame);
    // The group's server count stands for the guild's: a relay only helps with other servers to reach.
    if (gServerGroupGuildChatting == 1 && MapSvrGroupServerCount > 1)
        GDGuildServerGroupChattingSend(user->GuildNumber, frame.bytes, frame.size);
}

void Speech(OBJECT_DATA& o, const std::string& text, const ChatFrame& frame)
{
    if ((o.Authority & kAuthorityGameMaster) != 0 && HasBuffInSlots(o, {kBuffHidden}))
        return;
    if (!g_ProhibitedSymbols.Validate(text, 0))
    {
        SendText(o.m_Index, 545);
        return;
    }
    if (g_AntiSwear.HasProhibitedWord(text))
    {
        USER_DATA* user = o.lpUserData;
        const int count = user != nullptr ? ++user->SwearCount : kSwearKickCount;
        if (count < kSwearKickCount)
        {
            SendTextNumber(o.m_Index, 516, count);
        }
        else
        {
            SendText(o.m_Index, 515);
            GCAntiHackKickSend(o.m_Index);
        }
        return;
    }
    if (gObjIndexInRange(o.DuelPartner) || HasBuffInSlots(o, {kBuffDuelWatch}))
    {
        g_NewPVP.SendToDuelChannel(&o, frame.bytes, frame.size);
        return;
    }
    ClientPacketSend(o.m_Index, frame.bytes, frame.size);
    if (g_GensSystem.IsMapBattleZone(o.MapNumber))
        g_GensSystem.ChatSendBattleZone(&o, frame.bytes, frame.size);
    else
        GCSendToViewportUsers(&o, frame.bytes, frame.size);
}

// Lines from '!' by a user with the announcement right; false when the line is not one.
bool Announcement(OBJECT_DATA& o, const std::string& text)
{
    if (text.size() <= 2 || text[0] != '!' || (o.AuthorityCode & 1) == 0)
        return false;
    std::string announced;
    if (text[1] == '!')
    {
        announced = text.substr(2);
        std::string line = "[";
        line.append(gConfigread.ServerName, strnlen(gConfigread.ServerName, 50));
        line.append("][").append(o.Name, strnlen(o.Name, kNameLength)).append("]: ").append(announced);
        GDReqMapSvrMsgMultiCast(OwnGroup(), line.c_str());
    }
    else
    {
        announced = text.substr(1);
        NoticePacket notice;
        NoticeMakeFormat(notice, 0, "%s : %s", o.Name, announced.c_str());
        AllUsersPacketSend(reinterpret_cast<const uint8_t*>(&notice));
    }
    gLog.LogAdd("Announcement: %s %s %s", o.AccountID, o.Name, announced.c_str());
    return true;
}
} // namespace

void PChatProc(const uint8_t* packet, int length, int index)
{
    if (!gObjIndexInRange(index) || packet == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    std::string text;
    if (!ReadText(packet, length, kTextAt, text))
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [PChatProc] frame of %d bytes without its text [%d]", length, index);
        return;
    }
    if (o.Type != OBJ_USER || text.empty())
        return;
    if (text.size() > kMaxChatText)
    {
        gLog.LogAdd("[Anti-HACK][PChatProc][%s][%s] Chat Message Len : %d", o.AccountID, o.Name,
                    static_cast<int>(text.size()));
        return;
    }
    if (!PassesFloodRule(o))
        return;

    const char* shownName = o.Name;
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && o.lpUserData != nullptr)
    {
        text = BattlefieldText(text, o.lpUserData->BattleCoreServerCode).substr(0, kMaxRewrittenText);
        shownName = o.lpUserData->BattleCoreName;
    }
    char name[kNameLength + 1] = {};
    std::memcpy(name, shownName, strnlen(shownName, kNameLength));
    const ChatFrame frame(name, text);

    if (gMsgLog)
        gMsgLog->Output("[%s][%s]: %s", o.AccountID, o.Name, text.c_str());
    if ((o.PenaltyMask & 2) != 0)
        return;
    if ((o.lpUserData == nullptr || o.lpUserData->AccountUnlocked == 0) && text[0] != '/')
        return;
    if (Announcement(o, text))
        return;
    if (text[0] == '/' && text.size() > 2)
    {
        g_CommandManager.ExecuteCommand(&o, text.c_str());
        return;
    }
    if (o.ChatLimitTime != 0)
    {
        SendTextNumber(index, 139, o.ChatLimitTime);
        return;
    }
    switch (text[0])
    {
    case '~':
    case ']':
        PartyChat(o, text, frame);
        break;
    case '$':
        FactionChat(o, frame);
        break;
    case '@':
        GuildChat(o, text, frame);
        break;
    default:
        Speech(o, text, frame);
        break;
    }
}

void CGChatWhisperRecv(const uint8_t* packet, int length, int index)
{
    if (packet == nullptr || length < kTextAt + 1)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [CGChatWhisperRecv] frame of %d bytes is shorter than its %d [%d]",
                         length, kTextAt + 1, index);
        return;
    }
    if (!PacketCheckTime(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.ChatLimitTime != 0)
    {
        SendTextNumber(index, 139, o.ChatLimitTime);
        return;
    }
    if ((o.PenaltyMask & 2) != 0)
        return;

    char target[kNameLength + 1] = {};
    std::memcpy(target, packet + kNameAt, kNameLength);
    const char* raw = reinterpret_cast<const char*>(packet + kTextAt);
    const std::string text(raw, strnlen(raw, std::min(kWhisperText, static_cast<size_t>(length - kTextAt))));

    if (gConfigread.SavePrivateChat == 1 && gMsgLog)
        gMsgLog->Output("%s", FillDataText(Text(517), {o.AccountID, target, text}).c_str());

    const int targetIndex = gWhisperCash.GetTargetIndex(target);
    if (targetIndex < 0)
    {
        if (gConfigArdo.IsMultiChannelWhisper == 1)
        {
            o.WhisperRelayState = 1;
            o.WhisperRelayCount = 0;
            GDWhisperOtherChannelSend(index, OwnGroup(), target, text.c_str());
            return;
        }
        const uint8_t failure[4] = {0xC1, 0x04, 0x0C, 0x00};
        ClientPacketSend(index, failure, sizeof(failure));
        return;
    }

    OBJECT_DATA& to = gObj[targetIndex];
    const USER_DATA* owner = to.lpUserData;
    if (owner != nullptr && owner->PartyPasswordOn != 0 && text.size() > 3 &&
        text == std::string(owner->PartyPassword, strnlen(owner->PartyPassword, sizeof(owner->PartyPassword))))
        gObjPartyJoinByPassword(targetIndex, index);
    if (text.empty())
        return;
    if (g_GensSystem.IsMapBattleZone(o.MapNumber))
    {
        const int mine = o.lpUserData != nullptr ? o.lpUserData->GensInfluence : 0;
        const int theirs = to.lpUserData != nullptr ? to.lpUserData->GensInfluence : 0;
        if (mine != theirs && (o.Authority & kAuthorityWhisperExempt) == 0 &&
            (to.Authority & kAuthorityWhisperExempt) == 0)
            return;
    }
    uint8_t delivery[kTextAt + kWhisperText + 1] = {0xC1, 0, 0x02};
    const int size = static_cast<int>(kTextAt + text.size() + 1);
    delivery[1] = static_cast<uint8_t>(size);
    std::memcpy(delivery + kNameAt, o.Name, strnlen(o.Name, kNameLength));
    std::memcpy(delivery + kTextAt, text.data(), text.size());
    ClientPacketSend(targetIndex, delivery, size);
}

void CGObjectSpeechRelay(const uint8_t* packet, int length, int index)
{
    std::string text;
    if (packet == nullptr || length < 6 || !ReadText(packet, length, 5, text))
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [CGObjectSpeechRelay] frame of %d bytes refused [%d]", length, index);
        return;
    }
    const int speaker = GetBE16(packet + 3);
    if (speaker != index)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [CGObjectSpeechRelay] [%s][%s] speech of object %d refused [%d]",
                         gObj[index].AccountID, gObj[index].Name, speaker, index);
        return;
    }
    ClientPacketSend(index, packet, length);
    GCSendToViewportUsers(&gObj[index], packet, length);
}
