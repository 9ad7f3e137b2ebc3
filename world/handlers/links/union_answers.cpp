// The union and rival answers of the extended storage service: the guild masters hear the result, this
// server's registry takes the change and the members online here are told.
#include "world/handlers/links/union_answers.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/base/data_text.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/handlers/links/link_routes.h"
#include "world/base/link_text.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/social/guild_class.h"
#include "world/wire/service_link_sockets.h"

#include <cstring>
#include <string>

namespace
{
constexpr const char* kLink = "Quorin";
constexpr int kRelationUnion = 1;
constexpr int kRelationRival = 2;
constexpr int kRequestJoin = 1;
constexpr int kRequestBreakOff = 2;
constexpr int kUnionDissolved = 16;
constexpr int kMaxGuilds = 100;
constexpr uint32_t kNoticeColour = 0xFF50C8FF;

void Notice(const GUILD_DATA* guild, int text, std::initializer_list<std::string_view> values)
{
    if (guild == nullptr)
        return;
    const std::string line = FillDataText(gLanguage.GetText(text), values);
    GuildForEachOnline(*guild, false, [&](int index) {
        NoticeSendToUser(index, 1, 1, 0, 0, kNoticeColour, 20, "%s", line.c_str());
    });
}

// C1 E6 to a guild master: the relation, the request kind, the result and the other master's index bytes.
void SendRelationResult(int to, uint8_t kind, uint8_t request, uint8_t result, const uint8_t* otherIndex)
{
    const uint8_t frame[8] = {0xC1, 0x08, 0xE6, kind, request, result, otherIndex[1], otherIndex[0]};
    ClientPacketSend(to, frame, sizeof(frame));
}

void RaiseRelation(GUILD_DATA* guild)
{
    if (guild != nullptr)
        ++guild->RelationVersion;
}

void SendRelationRequest(uint8_t head, int requester, int target, uint8_t kind, int32_t ownNumber,
                         int32_t otherNumber)
{
    uint8_t frame[20] = {0xC1, sizeof(frame), head};
    const auto from = static_cast<uint16_t>(requester);
    const auto to = static_cast<uint16_t>(target);
    std::memcpy(frame + 4, &from, sizeof(from));
    std::memcpy(frame + 6, &to, sizeof(to));
    frame[8] = kind;
    std::memcpy(frame + 12, &ownNumber, sizeof(ownNumber));
    std::memcpy(frame + 16, &otherNumber, sizeof(otherNumber));
    wsQuorinLink.SendPacket(frame, sizeof(frame));
}

void RelationRequest(uint8_t head, int requester, int target, uint8_t kind)
{
    auto guildOf = [](int index) -> const GUILD_DATA* {
        if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER || gObj[index].lpUserData == nullptr)
            return nullptr;
        return gObj[index].lpUserData->lpGuild;
    };
    const GUILD_DATA* own = guildOf(requester);
    const GUILD_DATA* other = guildOf(target);
    if (own == nullptr || other == nullptr)
        return;
    SendRelationRequest(head, requester, target, kind, own->Number, other->Number);
}

void BreakUnion(GUILD_DATA* guild)
{
    RaiseRelation(guild);
    guild->UnionNumber = 0;
}
} // namespace

bool RelationUnchanged(uint8_t relationResult)
{
    return (relationResult & ~0x10) == 0;
}

void QuorinAnsRelationShipJoin(const uint8_t* frame, int)
{
    const int result = frame[3];
    uint8_t relation = frame[8];
    const int kind = frame[9];
    GUILD_DATA* own = gGuildClass.FindGuildByNumber(ReadAt<int32_t>(frame, 12));
    GUILD_DATA* target = gGuildClass.FindGuildByNumber(ReadAt<int32_t>(frame, 16));
    if (result == 1)
    {
        if (own == nullptr || target == nullptr)
            relation = 0;
        SendRelationResult(ReadAt<uint16_t>(frame, 4), static_cast<uint8_t>(kind), kRequestJoin, relation, frame + 6);
        SendRelationResult(ReadAt<uint16_t>(frame, 6), static_cast<uint8_t>(kind), kRequestJoin, relation, frame + 4);
        if (RelationUnchanged(relation))
            return;
    }
    if (own == nullptr || target == nullptr || RelationUnchanged(relation))
        return;
    const std::string ownName = FieldTextAt(frame, 20, 8);
    const std::string targetName = FieldTextAt(frame, 29, 8);
    if (kind == kRelationUnion)
    {
        own->UnionNumber = target->Number;
        target->UnionNumber = target->Number;
        RaiseRelation(own);
        RaiseRelation(target);
        gLog.LogAdd("[U.System][Union][Join] ( Union Master Guild: %s ), (Union Member Guild: %s)", target->Name,
                    own->Name);
        Notice(own, 182, {target->Name});
        Notice(target, 184, {own->Name, target->Name});
    }
    else if (kind == kRelationRival)
    {
        own->RivalNumber = target->Number;
        target->RivalNumber = own->Number;
        RaiseRelation(own);
        RaiseRelation(target);
        PutText(own->RivalName, targetName.c_str());
        PutText(target->RivalName, ownName.c_str());
        gLog.LogAdd("[U.System][Rival][Join] (  %s ) vs ( %s )", own->Name, target->Name);
        Notice(own, 183, {target->Name});
        Notice(target, 183, {own->Name});
    }
}

void QuorinAnsUnionBreakOff(const uint8_t* frame, int)
{
    const int result = frame[3];
    uint8_t relation = frame[8];
    GUILD_DATA* own = gGuildClass.FindGuildByNumber(ReadAt<int32_t>(frame, 12));
    GUILD_DATA* master = gGuildClass.FindGuildByNumber(ReadAt<int32_t>(frame, 16));
    if (result == 1)
    {
        if (own == nullptr)
            relation = 0;
        SendRelationResult(ReadAt<uint16_t>(frame, 4), kRelationUnion, kRequestBreakOff, relation, frame + 6);
        if (RelationUnchanged(relation))
            return;
    }
    if (own == nullptr || RelationUnchanged(relation))
        return;
    BreakUnion(own);
    gLog.LogAdd("[VD][U.System][Union][BreakOff] Request Union Member Guild: %s)", own->Name);
    Notice(own, 185, {});
    if (master != nullptr)
    {
        gLog.LogAdd("[VD][U.System][Union][BreakOff] ( Union Master Guild: %s ), (Union Member Guild: %s)",
                    master->Name, own->Name);
        Notice(master, 186, {own->Name, master->Name});
    }
}

void QuorinAnsRelationShipBreakOff(const uint8_t* frame, int size)
{
    const int kind = frame[9];
    if (kind == kRelationUnion)
    {
        QuorinAnsUnionBreakOff(frame, size);
        return;
    }
    const int result = frame[3];
    uint8_t relation = frame[8];
    GUILD_DATA* own = gGuildClass.FindGuildByNumber(ReadAt<int32_t>(frame, 12));
    GUILD_DATA* other = gGuildClass.FindGuildByNumber(ReadAt<int32_t>(frame, 16));
    if (result == 1)
    {
        if (own == nullptr || other == nullptr)
            relation = 0;
        SendRelationResult(ReadAt<uint16_t>(frame, 4), static_cast<uint8_t>(kind), kRequestBreakOff, relation,
                           frame + 6);
        SendRelationResult(ReadAt<uint16_t>(frame, 6), static_cast<uint8_t>(kind), kRequestBreakOff, relation,
                           frame + 4);
        if (RelationUnchanged(relation))
            return;
    }
    if (own == nullptr || other == nullptr || RelationUnchanged(relation))
        return;
    if (kind == kRelationRival)
    {
        for (GUILD_DATA* guild : {own, other})
        {
            RaiseRelation(guild);
            guild->RivalNumber = 0;
            std::memset(guild->RivalName, 0, sizeof(guild->RivalName));
        }
    }
    gLog.LogAdd("[U.System][Rival][BreakOff] (  %s ) vs ( %s )", own->Name, other->Name);
    Notice(own, 188, {other->Name});
}

void QuorinAnsRelationShipNotification(const uint8_t* frame, int size)
{
    const int count = frame[6];
    if (count > kMaxGuilds || 8 + count * 4 > size)
    {
        LinkRefuseShortFrame(kLink, "QuorinAnsRelationShipNotification", 0xE8, size, 8 + count * 4);
        return;
    }
    if (frame[5] == kUnionDissolved && count > 0)
    {
        if (GUILD_DATA* guild = gGuildClass.FindGuildByNumber(ReadAt<int32_t>(frame, 8)))
        {
            BreakUnion(guild);
            gLog.LogAdd("[U.System][Union][Auto BreakOff] ( Union Master Guild: %s ), (Union Member Guild: %s)",
                        guild->Name, guild->Name);
            Notice(guild, 189, {guild->Name});
        }
    }
    for (int i = 0; i < count; ++i)
        RaiseRelation(gGuildClass.FindGuildByNumber(ReadAt<int32_t>(frame, 8 + i * 4)));
}

void QuorinAnsUnionList(const uint8_t* frame, int size)
{
    constexpr int kEntriesAt = 16;
    constexpr int kEntrySize = 41;
    constexpr int kMaxListBytes = 6000;
    const int count = frame[4];
    if (size - kEntriesAt > kMaxListBytes || count > kMaxGuilds)
        return;
    if (kEntriesAt + count * kEntrySize > size)
    {
        LinkRefuseShortFrame(kLink, "QuorinAnsUnionList", 0xE9, size, kEntriesAt + count * kEntrySize);
        return;
    }
    const int index = ReadAt<uint16_t>(frame, 6);
    if (!gObjIndexInRange(index))
        return;
    const int length = count * kEntrySize + 16;
    std::string list(static_cast<size_t>(length), '\0');
    auto* out = reinterpret_cast<uint8_t*>(list.data());
    out[0] = 0xC2;
    out[1] = static_cast<uint8_t>(length >> 8);
    out[2] = static_cast<uint8_t>(length);
    out[3] = 0xE9;
    out[4] = static_cast<uint8_t>(count);
    out[5] = frame[5];
    out[6] = frame[12];
    out[7] = frame[13];
    std::memcpy(out + 8, frame + kEntriesAt, static_cast<size_t>(count * kEntrySize));
    ClientPacketSend(index, out, length);
}

void QuorinAnsKickOutUnionMember(const uint8_t* frame, int)
{
    const int result = frame[4];
    uint8_t relation = frame[9];
    const std::string masterName = FieldTextAt(frame, 10, 8);
    const std::string kickedName = FieldTextAt(frame, 19, 8);
    GUILD_DATA* master = gGuildClass.FindGuildByName(masterName.c_str());
    GUILD_DATA* kicked = gGuildClass.FindGuildByName(kickedName.c_str());
    if (result == 1)
    {
        if (master == nullptr)
            relation = 0;
        const uint8_t answer[7] = {0xC1, 0x07, 0xEB, 0x01, relation, 2, 1};
        ClientPacketSend(ReadAt<uint16_t>(frame, 6), answer, sizeof(answer));
        if (RelationUnchanged(relation))
            return;
    }
    else if (kicked == nullptr || RelationUnchanged(relation))
        return;
    Notice(master, 186, {kickedName, masterName});
    gLog.LogAdd("[VD][U.System][Union][KickOut] ( Union Master Guild: %s ), (Union Member Guild: %s)",
                masterName.c_str(), kickedName.c_str());
    if (kicked != nullptr)
    {
        BreakUnion(kicked);
        Notice(kicked, 185, {});
    }
}

void GDReqRelationShipJoin(int requester, int target, uint8_t kind)
{
    RelationRequest(0xE5, requester, target, kind);
}

void GDReqRelationShipBreakOff(int requester, int target, uint8_t kind)
{
    RelationRequest(0xE6, requester, target, kind);
}

void GDReqUnionBreakOff(int requester, int32_t unionMasterNumber)
{
    if (!gObjIndexInRange(requester) || gObj[requester].Type != OBJ_USER || gObj[requester].lpUserData == nullptr ||
        gObj[requester].lpUserData->lpGuild == nullptr)
        return;
    SendRelationRequest(0xE6, requester, 0xFFFF, kRelationUnion, gObj[requester].lpUserData->lpGuild->Number,
                        unionMasterNumber);
}

