// The guild answers of the extended storage service change this server's guild registry and the players
// in it; the group chat answers deliver a guild, union or faction line said on another world server.
#include "world/handlers/links/guild_answers.h"

#include "common/log.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/handlers/links/link_routes.h"
#include "world/base/link_text.h"
#include "world/wire/links/matching_requests.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/guild_war_summons.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/character_messages.h"
#include "world/base/data_text.h"
#include "world/social/guild_senders.h"
#include "world/social/guild_class.h"
#include "world/data/social/guild_union.h"

#include <cstring>
#include <string>

namespace
{
constexpr const char* kLink = "Quorin";
constexpr size_t kNameLength = 10;
constexpr size_t kGuildNameLength = 8;
constexpr int kGuildMaster = 128;
constexpr int kGuildCreationWindow = 5;
constexpr uint32_t kStatusColour = 0xFF50C8FF;
constexpr int kMaxUnionGuilds = 100;

USER_DATA* UserData(int index)
{
    return gObjIndexInRange(index) ? gObj[index].lpUserData : nullptr;
}

void SendSmall(int index, std::initializer_list<uint8_t> bytes)
{
    uint8_t frame[16] = {};
    size_t n = 0;
    for (uint8_t b : bytes)
        frame[n++] = b;
    ClientPacketSend(index, frame, static_cast<int>(n));
}

// The user takes or leaves his guild.
void LinkUser(int index, GUILD_DATA* guild, int status)
{
    USER_DATA* user = UserData(index);
    if (user == nullptr)
        return;
    user->lpGuild = guild;
    user->GuildNumber = guild != nullptr ? guild->Number : 0;
    user->GuildStatus = guild != nullptr ? status : -1;
    user->GuildRelationVersion = 0;
    if (guild != nullptr)
        PutText(user->GuildName, guild->Name);
}

// The playing user at the index whose character has that name.
bool IsUserNamed(int index, const std::string& name)
{
    return gObjIsUserReady(index) && SameName(gObj[index].Name, name.c_str(), kNameLength);
}

// A notice of the guild status kind (type 0, once, speed 20) to every member online here.
void StatusNotice(const GUILD_DATA& guild, const std::string& text)
{
    GuildForEachOnline(guild, false, [&](int index) {
        NoticeSendToUser(index, 0, 1, 0, 0, kStatusColour, 20, "%s", text.c_str());
    });
}

// C2 65 with the user's own guild entry.
void SendOwnGuildEntry(int index)
{
    const USER_DATA* user = UserData(index);
    const GUILD_DATA* guild = user != nullptr ? user->lpGuild : nullptr;
    uint8_t frame[17] = {0xC2, 0x00, 17, 0x65, 1};
    const int32_t number = guild != nullptr ? guild->Number : 0;
    std::memcpy(frame + 5, &number, sizeof(number));
    frame[9] = static_cast<uint8_t>(user != nullptr ? user->GuildStatus : 0);
    frame[10] = guild != nullptr ? guild->GuildType : 255;
    frame[11] = 0;
    const bool master = user != nullptr && user->GuildStatus == kGuildMaster;
    frame[12] = static_cast<uint8_t>(((index >> 8) & 0x7F) | (master ? 0x80 : 0));
    frame[13] = static_cast<uint8_t>(index & 0xFF);
    frame[14] = g_CastleSiegeSync.CheckCastleOwnerMember(index) == 1 ||
                        g_CastleSiegeSync.CheckCastleOwnerUnionMember(index) == 1
                    ? 1
                    : 0;
    ClientPacketSend(index, frame, sizeof(frame));
}

// The guild mates of a new member see him anew, then he them.
void RefreshGuildViewports(int member, const GUILD_DATA& guild)
{
    auto refresh = [](int index) {
        OBJECT_DATA* o = &gObj[index];
        gObjResetViewportLists(o);
        gObjViewportScanAdd(index);
        gObjViewportListProtocolCreate(o);
    };
    GuildForEachOnline(guild, true, [&](int index) {
        if (index != member && gObjIsUserReady(index))
            refresh(index);
    });
    if (gObjIsUserReady(member))
        refresh(member);
}

// Answers 32 and 39: the member joined; index -1 when the request did not begin here.
void MemberAdded(int result, bool here, int index, const std::string& guildName,
                 const std::string& member, int serverCode)
{
    int memberIndex = -1;
    if (here && IsUserNamed(index, member))
    {
        SendSmall(index, {0xC1, 0x04, 0x51, static_cast<uint8_t>(result)});
        memberIndex = index;
    }
    if (result != 1)
        return;
    GUILD_DATA* guild = gGuildClass.AddMember(guildName.c_str(), member.c_str(), memberIndex, 0, 0, serverCode);
    if (memberIndex == -1 || guild == nullptr)
        return;
    LinkUser(memberIndex, guild, 0);
    GCGuildViewportInfoSend(memberIndex, guild->Name, 1);
    RefreshGuildViewports(memberIndex, *guild);
}

// The line said on another world server, as C1 00 to one user.
struct GroupChatLine
{
    uint8_t bytes[103] = {0xC1, 103, 0x00};

    explicit GroupChatLine(const uint8_t* frame)
    {
        std::memcpy(bytes + 3, frame + 8, kNameLength);
        std::memcpy(bytes + 13, frame + 18, 90);
    }
    void SendTo(const GUILD_DATA& guild) const
    {
        GuildForEachOnline(guild, true, [&](int index) { ClientPacketSend(index, bytes, sizeof(bytes)); });
    }
};

} // namespace

void QuorinAnsGuildCreate(const uint8_t* frame, int)
{
    const int result = frame[3];
    const bool here = frame[4] == 1;
    const int32_t number = ReadAt<int32_t>(frame, 8);
    const int index = (frame[12] << 8) | frame[13];
    const std::string master = FieldTextAt(frame, 14, kNameLength);
    const std::string guildName = FieldTextAt(frame, 25, kGuildNameLength);
    const uint8_t type = frame[66];
    if (result == 0)
    {
        if (!gObjIsUserIndex(index))
            return;
        SendSmall(index, {0xC1, 0x05, 0x56, 0, type});
        InterfaceState& state = gObj[index].m_IfState;
        if (state.use != 0 && state.type == kGuildCreationWindow)
            state.use = 0;
        return;
    }
    const bool masterHere = here && IsUserNamed(index, master);
    if (masterHere)
        SendSmall(index, {0xC1, 0x05, 0x56, static_cast<uint8_t>(result), type});
    if (result != 1)
        return;
    GUILD_DATA* guild = gGuildClass.AddGuild(number, guildName.c_str(), frame + 34, master.c_str(), 0);
    if (!masterHere || guild == nullptr)
        return;
    LinkUser(index, guild, kGuildMaster);
    guild->UnionNumber = 0;
    guild->RivalNumber = 0;
    guild->RelationVersion = 0;
    gLog.LogAdd("[U.System] Guild is Created - Guild : %s / [%s][%s]", guild->Name, gObj[index].AccountID,
                gObj[index].Name);
    gLog.LogAdd("Guild War State: %d %d %s", guild->WarState, guild->WarType, guild->Name);
    GCGuildViewportInfoSend(index, guild->Name, 1);
}

void QuorinAnsGuildDestroy(const uint8_t* frame, int)
{
    const int result = frame[3];
    const int index = (frame[5] << 8) | frame[6];
    const std::string guildName = FieldTextAt(frame, 7, kGuildNameLength);
    const std::string master = FieldTextAt(frame, 16, kNameLength);
    const bool dissolved = result == 1 || result == 4;
    if (frame[4] == 1 && gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING &&
        SameName(gObj[index].Name, master.c_str(), kNameLength))
    {
        SendSmall(index, {0xC1, 0x04, 0x53, static_cast<uint8_t>(result)});
        if (dissolved)
        {
            GCGuildViewportDeleteSend(index);
            const USER_DATA* user = gObj[index].lpUserData;
            if (user != nullptr && user->GuildMatchingState != 0)
            {
                if (user->GuildNumber > 0)
                    GDReqDelMatchingList(index, user->GuildNumber);
                else
                    GDReqCancelJoinGuildMatching(index, gObj[index].Name, 0);
            }
        }
    }
    if (!dissolved)
        return;
    GUILD_DATA* guild = gGuildClass.FindGuildByName(guildName.c_str());
    if (guild == nullptr)
        return;
    if (GUILD_DATA* rival = gGuildClass.FindGuildByNumber(guild->RivalNumber))
    {
        rival->RivalNumber = 0;
        std::memset(rival->RivalName, 0, sizeof(rival->RivalName));
    }
    guild->UnionNumber = 0;
    guild->RivalNumber = 0;
    for (int i = 0; i < MAX_GUILD_MEMBER; ++i)
    {
        const int member = guild->MemberIndex[i];
        if (guild->Use[i] == 0 || member == -1 || !gObjIsUserReady(member))
            continue;
        OBJECT_DATA* o = &gObj[member];
        gObjSendUnionInfoOfVisible(o);
        gObjSendUnionInfoToViewers(o);
        LinkUser(member, nullptr, -1);
        SendSmall(member, {0xC1, 0x04, 0x53, 1});
        GCGuildViewportDeleteSend(member);
        gLog.LogAdd("Guild delete: %s guild member delete", o->Name);
    }
    // A member in his log-out countdown (not told above) must not keep the record freed below: his leaving reads it.
    for (int index = ObjectFirstUserIndex(); index < ObjectTableCount(); ++index)
    {
        const USER_DATA* user = UserData(index);
        if (user != nullptr && user->lpGuild == guild)
            LinkUser(index, nullptr, -1);
    }
    g_ArcaBattle.RemoveWinningGuildByName(guild->Name);
    const int32_t number = guild->Number;
    UnionManager.DelUnion(number);
    gGuildClass.DelGuild(guildName.c_str());
    gLog.LogAdd("(%s) Guild delete [ Master: %s ]", guildName.c_str(), master.c_str());
}

void QuorinAnsGuildMemberAdd(const uint8_t* frame, int)
{
    MemberAdded(frame[3], frame[4] == 1, (frame[5] << 8) | frame[6], FieldTextAt(frame, 7, kGuildNameLength),
                FieldTextAt(frame, 16, kNameLength), ReadAt<uint16_t>(frame, 28));
}

void QuorinAnsGuildMemberAddWithoutIndex(const uint8_t* frame, int)
{
    MemberAdded(frame[3], frame[4] == 1, ReadAt<uint16_t>(frame, 28), FieldTextAt(frame, 5, kGuildNameLength),
                FieldTextAt(frame, 14, kNameLength), ReadAt<uint16_t>(frame, 26));
}

void QuorinAnsGuildMemberDel(const uint8_t* frame, int)
{
    const int result = frame[3];
    const int index = (frame[5] << 8) | frame[6];
    const std::string guildName = FieldTextAt(frame, 7, kGuildNameLength);
    const std::string member = FieldTextAt(frame, 16, kNameLength);
    if (frame[4] == 1 && gObjIndexInRange(index))
    {
        if (gObj[index].Connected != PLAYER_PLAYING)
            gLog.LogAdd("%s is not connected", gObj[index].Name);
        else if (SameName(gObj[index].Name, member.c_str(), kNameLength))
        {
            SendSmall(index, {0xC1, 0x04, 0x53, static_cast<uint8_t>(result)});
            gLog.LogAdd("Request to delete guild member caused to send 53 %s", member.c_str());
        }
        else
            SendSmall(index, {0xC1, 0x04, 0x53, 5});
    }
    if (result != 1)
    {
        gLog.LogAdd("%s failed to delete from guild, result: %d", guildName.c_str(), result);
        return;
    }
    for (int i = 0; gObj != nullptr && i < ObjectTableCount(); ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (o.Connected <= PLAYER_LOGGED || o.Type != OBJ_USER || o.lpUserData == nullptr ||
            o.lpUserData->GuildNumber <= 0 || !SameName(o.Name, member.c_str(), kNameLength))
            continue;
        GCGuildViewportDeleteSend(i);
        LinkUser(i, nullptr, -1);
        gObjSendUnionInfoOfVisible(&o);
        gLog.LogAdd("User is ejected from guild %d %s", index, member.c_str());
        break;
    }
    GUILD_DATA* guild = gGuildClass.FindGuildByName(guildName.c_str());
    if (guild == nullptr)
        return;
    for (int i = 0; i < MAX_GUILD_MEMBER; ++i)
    {
        if (guild->Use[i] == 1 && SameName(guild->MemberName[i], member.c_str(), kNameLength))
        {
            guild->Use[i] = 0;
            break;
        }
    }
    GuildRecount(*guild);
}

void QuorinAnsGuildMemberInfo(const uint8_t* frame, int)
{
    const std::string guildName = FieldTextAt(frame, 3, kGuildNameLength);
    const std::string member = FieldTextAt(frame, 12, kNameLength);
    const int status = frame[23];
    const int serverCode = ReadAt<uint16_t>(frame, 26);
    int index = -1;
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount() && index < 0; ++i)
        if (gObj[i].Connected > PLAYER_LOGGED && SameName(gObj[i].Name, member.c_str(), kNameLength))
            index = i;
    if (index < 0)
    {
        GUILD_DATA* guild = gGuildClass.FindGuildByName(guildName.c_str());
        for (int i = 0; guild != nullptr && i < MAX_GUILD_MEMBER; ++i)
        {
            if (guild->Use[i] == 1 && SameName(guild->MemberName[i], member.c_str(), kNameLength))
            {
                guild->ServerCode[i] = static_cast<uint8_t>(serverCode);
                break;
            }
        }
        return;
    }
    OBJECT_DATA& o = gObj[index];
    USER_DATA* user = o.lpUserData;
    if (user == nullptr)
        return;
    const bool castleWorld = rules::IsCastleSiegeServer();
    if (castleWorld)
    {
        // The side of the player's guild while the siege runs, and its mark.
        o.CastleSide = o.CastleInvolved = 0;
        g_CastleSiege.LookupGuildSide(guildName.c_str(), &o.CastleSide, &o.CastleInvolved);
        g_CastleSiege.ApplyJoinSideMark(index);
    }
    PutText(user->GuildName, guildName.c_str());
    GUILD_DATA* guild = gGuildClass.FindGuildByName(guildName.c_str());
    user->lpGuild = guild;
    if (guild == nullptr)
    {
        if (castleWorld)
            o.CastleSide = o.CastleInvolved = 0;
        gLog.LogAdd("error: Failed to receive guild information while connectting");
        return;
    }
    user->GuildStatus = status;
    user->GuildNumber = guild->Number;
    gGuildClass.ConnectMember(guild, guildName.c_str(), member.c_str(), index, serverCode);
    if (guild->Notice[0] != '\0')
        NoticeSendToUser(index, 2, 0, 0, 0, 0, 0, "%s", guild->Notice);
    gLog.LogAdd("[U.System][Guild Status][Info] Guild : %s / [%s][%s] / %d", guild->Name, o.AccountID, o.Name,
                status);
    gLog.LogAdd("[%s][%s] GuildName: %s", o.AccountID, o.Name, guild->Name);
    SendOwnGuildEntry(index);
    if (guild->RivalName[0] != '\0' && gGuildClass.FindGuildByName(guild->RivalName) == nullptr)
    {
        uint8_t request[12] = {0xC1, sizeof(request), 0x42};
        std::memcpy(request + 3, guild->RivalName, strnlen(guild->RivalName, kGuildNameLength));
        wsQuorinLink.SendPacket(request, sizeof(request));
    }
    if (guild->WarState != 0)
    {
        GCGuildWarScoreSend(index);
        if (!rules::IsCastleSiegeServer())
        {
            uint8_t war[13] = {0xC1, sizeof(war), 0x62};
            std::memcpy(war + 3, guild->TargetGuildName, strnlen(guild->TargetGuildName, kGuildNameLength));
            ClientPacketSend(index, war, sizeof(war));
        }
    }
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR && g_AcheronGuardianEvent.PlayFlag == 0)
        g_ArcaBattle.PrintGuildMemberLog(guild);
}

void QuorinAnsGuildInfo(const uint8_t* frame, int size)
{
    constexpr int kEntriesAt = 88;
    constexpr int kEntrySize = 14;
    const int count = frame[85];
    if (kEntriesAt + count * kEntrySize > size)
    {
        LinkRefuseShortFrame(kLink, "QuorinAnsGuildInfo", 0x36, size, kEntriesAt + count * kEntrySize);
        return;
    }
    const std::string guildName = FieldTextAt(frame, 8, kGuildNameLength);
    if (guildName.empty() || count < 1)
        return;
    const std::string master = FieldTextAt(frame, 17, kNameLength);
    gGuildClass.AddGuild(ReadAt<int32_t>(frame, 4), guildName.c_str(), frame + 28, master.c_str(),
                         ReadAt<int32_t>(frame, 60));
    gGuildClass.SetGuildType(guildName.c_str(), frame[64]);
    GUILD_DATA* guild = gGuildClass.FindGuildByName(guildName.c_str());
    if (guild == nullptr)
        return;
    guild->UnionNumber = ReadAt<int32_t>(frame, 68);
    guild->RivalNumber = ReadAt<int32_t>(frame, 72);
    PutText(guild->RivalName, FieldTextAt(frame, 76, kGuildNameLength).c_str());
    for (int i = 0; i < count; ++i)
    {
        const uint8_t* entry = frame + kEntriesAt + i * kEntrySize;
        const std::string name = FieldTextAt(entry, 0, kNameLength);
        if (gGuildClass.AddMember(guildName.c_str(), name.c_str(), -1, count, entry[11],
                                  ReadAt<uint16_t>(entry, 12)) == nullptr)
            break;
    }
}

void QuorinAnsGuildNotice(const uint8_t* frame, int)
{
    constexpr int kNoticeAt = 12;
    constexpr size_t kNoticeField = 90;
    const std::string guildName = FieldTextAt(frame, 3, kGuildNameLength);
    GUILD_DATA* guild = gGuildClass.FindGuildByName(guildName.c_str());
    if (guild == nullptr)
        return;
    PutText(guild->Notice, FieldTextAt(frame, kNoticeAt, kNoticeField).c_str());
    gLog.LogAdd("Notice (%s) : %s", guild->Name, guild->Notice);
    const bool percent = std::memchr(frame + kNoticeAt, '%', kNoticeField) != nullptr;
    for (int i = 0; i < MAX_GUILD_MEMBER; ++i)
    {
        const int index = guild->MemberIndex[i];
        if (guild->Use[i] == 0 || index < 0)
            continue;
        if (percent)
        {
            NoticeSendToUser(index, 2, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(537));
            return;
        }
        NoticeSendToUser(index, 2, 0, 0, 0, 0, 0, "%s", guild->Notice);
    }
}

void QuorinAnsGuildAssignStatus(const uint8_t* frame, int)
{
    const int result = frame[3];
    const int requester = ReadAt<uint16_t>(frame, 4);
    const uint8_t kind = frame[6];
    uint8_t success = frame[7];
    const int status = frame[8];
    const std::string guildName = FieldTextAt(frame, 9, kGuildNameLength);
    const std::string member = FieldTextAt(frame, 18, kNameLength);
    GUILD_DATA* guild = gGuildClass.FindGuildByName(guildName.c_str());
    if (result != 0 && result != 1)
        return;
    if (result == 1)
    {
        if (guild == nullptr)
            success = 0;
        uint8_t answer[15] = {0xC1, sizeof(answer), 0xE1, kind, success};
        std::memcpy(answer + 5, member.data(), member.size());
        ClientPacketSend(requester, answer, sizeof(answer));
        if (success != 1)
            return;
    }
    if (guild == nullptr)
        return;
    gGuildClass.SetGuildMemberStatus(guildName.c_str(), member.c_str(), status);
    gLog.LogAdd("[U.System][Guild Status][Assign] Guild : ( %s ) Member : ( %s ) Status : ( %d )", guild->Name,
                member.c_str(), status);
    if (success != 1)
        return;
    const int text = status == 64 ? 212 : status == 32 ? 190 : 191;
    StatusNotice(*guild, FillDataText(gLanguage.GetText(text), {member}));
}

void QuorinAnsGuildAssignType(const uint8_t* frame, int)
{
    const int result = frame[3];
    const int requester = ReadAt<uint16_t>(frame, 4);
    const uint8_t type = frame[6];
    uint8_t success = frame[7];
    const std::string guildName = FieldTextAt(frame, 8, kGuildNameLength);
    GUILD_DATA* guild = gGuildClass.FindGuildByName(guildName.c_str());
    if (result != 0 && result != 1)
        return;
    if (result == 1)
    {
        if (guild == nullptr)
            success = 0;
        SendSmall(requester, {0xC1, 0x05, 0xE2, type, success});
        if (success != 1)
            return;
    }
    if (guild == nullptr)
        return;
    gGuildClass.SetGuildType(guildName.c_str(), type);
    if (success == 1)
        StatusNotice(*guild, FillDataText(gLanguage.GetText(192), {guild->Name, std::to_string(type)}));
}

void QuorinAnsGuildChat(const uint8_t* frame, int)
{
    if (const GUILD_DATA* guild = gGuildClass.FindGuildByNumber(ReadAt<int32_t>(frame, 4)))
        GroupChatLine(frame).SendTo(*guild);
}

void QuorinAnsUnionChat(const uint8_t* frame, int)
{
    int count = 0;
    int32_t list[kMaxUnionGuilds] = {};
    if (UnionManager.GetGuildUnionMemberList(ReadAt<int32_t>(frame, 4), count, list) != 1)
        return;
    const GroupChatLine line(frame);
    for (int i = 0; i < count && i < kMaxUnionGuilds; ++i)
        if (const GUILD_DATA* guild = gGuildClass.FindGuildByNumber(list[i]))
            line.SendTo(*guild);
}

void QuorinAnsGensChat(const uint8_t* frame, int)
{
    const int32_t faction = ReadAt<int32_t>(frame, 4);
    if (faction != 1 && faction != 2)
        return;
    const GroupChatLine line(frame);
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (o.Connected == PLAYER_PLAYING && o.lpUserData != nullptr && o.lpUserData->GensInfluence == faction)
            ClientPacketSend(i, line.bytes, sizeof(line.bytes));
    }
}
