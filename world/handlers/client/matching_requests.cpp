// The client's guild matching (ED) and party matching (EF) requests: their checks and refusals, and
// what goes on to the extended storage service.
#include "world/handlers/client/matching_requests.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "world/base/client_engine.h"
#include "world/base/link_text.h"
#include "world/wire/links/matching_requests.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/data/rule_values.h"
#include "world/base/settings/chat_filters.h"
#include "world/social/gens_system.h"
#include "world/social/guild_class.h"
#include "world/wire/client/party.h"

#include <cstring>

namespace
{
constexpr int kTextUse = 1;
constexpr int kMasterStatus = 128;
constexpr uint8_t kOutlawLevel = 4;
constexpr uint32_t kInterfaceKind2 = 2;

int32_t I32(const uint8_t* p, int at)
{
    int32_t v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

// A user in play, not closing, whose frame holds what the handler reads; otherwise ignored (a short
// frame is logged).
OBJECT_DATA* Sender(const uint8_t* packet, int length, int index, int needed, const char* handler)
{
    if (!gObjIsUserNotClosing(index))
        return nullptr;
    if (packet == nullptr || length < needed)
    {
        gLog.LogAdd("error-L2 : Index %s %d (%s: frame of %d bytes, %d needed)", "EDSProtocol", __LINE__, handler,
                    length, needed);
        return nullptr;
    }
    return &gObj[index];
}

void Refuse(OBJECT_DATA& o, uint8_t head, uint8_t sub, int32_t result, const char* line)
{
    uint8_t out[8] = {0xC1, 0x08, head, sub};
    std::memcpy(out + 4, &result, sizeof result);
    ClientPacketSend(o.m_Index, out, sizeof out);
    gLog.LogAdd(line, o.Name, result);
}

bool TextPasses(const uint8_t* text, size_t size)
{
    return g_ProhibitedSymbols.Validate(FieldText(reinterpret_cast<const char*>(text), size), kTextUse);
}

GUILD_DATA* GuildOf(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? gGuildClass.FindGuildByNumber(o.lpUserData->GuildNumber) : nullptr;
}

bool IsMaster(const OBJECT_DATA& o, const GUILD_DATA* guild)
{
    if (guild == nullptr)
        return false;
    for (int i = 0; i < MAX_GUILD_MEMBER; ++i)
        if (guild->Use[i] != 0 && SameName(guild->MemberName[i], o.Name, 10))
            return guild->MemberStatus[i] == kMasterStatus;
    return false;
}

bool InterfaceKind2InUse(const OBJECT_DATA& o)
{
    return o.m_IfState.use != 0 && o.m_IfState.type == kInterfaceKind2;
}

#pragma pack(push, 1)
struct GuildApply // C1 20 A3 04
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t guildNumber;
    char name[11];
    uint8_t classByte;
    int32_t level;
    uint8_t zero28[4];
};
static_assert(sizeof(GuildApply) == 32);

struct NameAndIndex // C1 14 A3 08
{
    PBMSG_HEAD2 h;
    int32_t index;
    char name[11];
    uint8_t zero19;
};
static_assert(sizeof(NameAndIndex) == 20);

struct PartyApply // C1 30 A4 02
{
    PBMSG_HEAD2 h;
    char name[11];
    char leaderName[11];
    char password[6];
    int32_t index;
    int32_t value;
    int32_t level;
    uint8_t classBit;
    uint8_t random;
    uint8_t gens;
    uint8_t classByte;
};
static_assert(sizeof(PartyApply) == 48);

struct LeaderRelay // C1 20 A4 13
{
    PBMSG_HEAD2 h;
    char name[10];
    char target[10];
    uint16_t value;
    uint8_t byte;
    uint8_t zero27;
    int32_t index;
};
static_assert(sizeof(LeaderRelay) == 32);
#pragma pack(pop)
} // namespace

void CGGuildMatchingRegisterRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* o = Sender(packet, length, index, 48, "CGGuildMatchingRegisterRecv");
    if (o == nullptr || !TextPasses(packet + 4, 40))
        return;
    GUILD_DATA* guild = GuildOf(*o);
    if (!IsMaster(*o, guild))
        return Refuse(*o, 0xED, 0x02, -4, "[GMATCHING][GC][0xED][0x02] - %s ResultCode:%d ");
    if (o->PkLevel >= kOutlawLevel)
        return Refuse(*o, 0xED, 0x02, -2, "[GMATCHING][GC][0xED][0x02] - %s ResultCode:%d ");
    MatchingLinkMsg::GuildMatchingRecord record{};
    std::memcpy(record.intro, packet + 4, sizeof record.intro);
    record.setting0 = packet[44];
    std::memcpy(record.settings, packet + 45, sizeof record.settings);
    PutText(record.masterName, o->Name);
    PutText(record.guildName, guild->Name);
    record.memberCount = guild->OnlineCount;
    record.classByte = GuildMatchingClassByte(*o);
    record.level = MatchingLevelFigure(*o);
    record.guildNumber = guild->Number;
    record.gens = static_cast<uint8_t>(g_GensSystem.GetUserInfluence(o));
    GDReqRegGuildMatchingList(index, record);
}

void CGGuildMatchingDeleteRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* o = Sender(packet, length, index, 4, "CGGuildMatchingDeleteRecv");
    if (o == nullptr)
        return;
    GUILD_DATA* guild = GuildOf(*o);
    if (!IsMaster(*o, guild))
        return Refuse(*o, 0xED, 0x03, -2, "[GMATCHING][GC][0xED][0x03] - %s ResultCode:%d ");
    GDReqDelMatchingList(index, guild->Number);
}

void CGGuildMatchingApplyRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* o = Sender(packet, length, index, 8, "CGGuildMatchingApplyRecv");
    if (o == nullptr)
        return;
    if (o->lpUserData != nullptr && (o->lpUserData->GuildNumber > 0 || o->lpUserData->lpGuild != nullptr))
        return Refuse(*o, 0xED, 0x04, -3, "[GMATCHING][GC][0xED][0x04] - %s ResultCode:%d ");
    if (o->PkLevel >= kOutlawLevel)
        return Refuse(*o, 0xED, 0x04, -2, "[GMATCHING][GC][0xED][0x04] - %s ResultCode:%d ");
    GuildApply frame{};
    frame.h.set(0xA3, 0x04, sizeof frame);
    frame.index = index;
    frame.guildNumber = I32(packet, 4);
    PutText(frame.name, o->Name);
    frame.classByte = GuildMatchingClassByte(*o);
    frame.level = MatchingLevelFigure(*o);
    MatchingRequestSend(&frame, sizeof frame);
    gLog.LogAdd("[GMATCHING][GC][0xA3][0x04] - %s ", o->Name);
}

void CGGuildMatchingAcceptRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* o = Sender(packet, length, index, 19, "CGGuildMatchingAcceptRecv");
    if (o == nullptr)
        return;
    GUILD_DATA* guild = GuildOf(*o);
    const std::string applicant = FieldText(reinterpret_cast<const char*>(packet + 8), 10);
    GDReqAllowJoinGuildMatching(index, I32(packet, 4), applicant.c_str(), guild != nullptr ? guild->Name : "");
}

void CGGuildMatchingWaitListRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* o = Sender(packet, length, index, 4, "CGGuildMatchingWaitListRecv");
    if (o == nullptr)
        return;
    GUILD_DATA* guild = GuildOf(*o);
    if (!IsMaster(*o, guild))
    {
        uint8_t out[16] = {0xC2, 0x00, 0x10, 0xED, 0x07};
        const int32_t result = -2;
        std::memcpy(out + 12, &result, sizeof result);
        ClientPacketSend(index, out, sizeof out);
        gLog.LogAdd("[GMATCHING][GC][0xED][0x07] - %s ResultCode:%d ", o->Name, result);
        return;
    }
    GDReqWaitGuildMatchingList(guild->Number, index);
}

void CGGuildMatchingCancelRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* o = Sender(packet, length, index, 4, "CGGuildMatchingCancelRecv");
    if (o == nullptr)
        return;
    NameAndIndex frame{};
    frame.h.set(0xA3, 0x08, sizeof frame);
    frame.index = index;
    PutText(frame.name, o->Name);
    MatchingRequestSend(&frame, sizeof frame);
    gLog.LogAdd("[GMATCHING][GD][0xA3][0x08] - %s ", o->Name);
}

void CGGuildMatchingListRecv(const uint8_t* packet, int length, int index)
{
    if (Sender(packet, length, index, 8, "GDReqGuildMatchingList") != nullptr)
        GDReqGuildMatchingList(index, I32(packet, 4));
}

void CGGuildMatchingSearchRecv(const uint8_t* packet, int length, int index)
{
    if (Sender(packet, length, index, 19, "GDReqGuildMatchingListSearchWord") == nullptr)
        return;
    const std::string word = FieldText(reinterpret_cast<const char*>(packet + 8), 11);
    GDReqGuildMatchingListSearchWord(index, I32(packet, 4), word.c_str());
}

void CGGuildMatchingCancelJoinRecv(const uint8_t* packet, int length, int index)
{
    if (OBJECT_DATA* o = Sender(packet, length, index, 4, "GDReqCancelJoinGuildMatching"))
        GDReqCancelJoinGuildMatching(index, o->Name, 0);
}

void CGPartyMatchingRegisterRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* o = Sender(packet, length, index, 66, "CGPartyMatchingRegisterRecv");
    if (o == nullptr || !TextPasses(packet + 4, 40))
        return;
    if (InterfaceKind2InUse(*o))
        return Refuse(*o, 0xEF, 0x00, -2, "[PMATCHING][GC][0xEF][0x00] (%s) resultCode:%d ");
    int size = 1;
    if (gParty.IsParty(o->PartyNumber))
    {
        size = 0;
        for (int slot = 0; slot < 5; ++slot)
            size += gParty.GetMemberIndex(o->PartyNumber, slot) >= 0 ? 1 : 0;
    }
    MatchingLinkMsg::PartyMatchingRecord r{};
    PutText(r.leaderName, o->Name);
    std::memcpy(r.title, packet + 4, sizeof r.title);
    r.byte59 = packet[44];
    std::memcpy(&r.value60, packet + 45, 4);
    r.byte64 = packet[49];
    std::memcpy(&r.value66, packet + 50, 2);
    std::memcpy(&r.value68, packet + 52, 2);
    std::memcpy(&r.value70, packet + 54, 2);
    r.level = static_cast<uint16_t>(MatchingLevelFigure(*o));
    r.byte74 = packet[56];
    r.byte75 = packet[64];
    r.partySize = static_cast<uint8_t>(size);
    r.byte77 = packet[65];
    std::memcpy(&r.value78, packet + 57, 4);
    std::memcpy(&r.value82, packet + 61, 2);
    r.byte84 = packet[63];
    r.gens = static_cast<uint8_t>(g_GensSystem.GetUserInfluence(o));
    r.classByte = PartyMatchingClassByte(*o);
    GDReqRegWantedPartyMember(r, index);
}

void CGPartyMatchingListRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* o = Sender(packet, length, index, 20, "CGPartyMatchingListRecv");
    if (o == nullptr || packet[19] > 2)
        return;
    const std::string word = FieldText(reinterpret_cast<const char*>(packet + 8), 10);
    GDReqGetPartyMatchingList(I32(packet, 4), word.c_str(), packet[19], index);
}

void CGPartyMatchingApplyRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* o = Sender(packet, length, index, 22, "CGPartyMatchingApplyRecv");
    if (o == nullptr)
        return;
    if (gParty.IsParty(o->PartyNumber))
        return Refuse(*o, 0xEF, 0x02, -6, "[PMATCHING][GC][0xEF][0x02] (%s) resultCode:%d ");
    if (!TextPasses(packet + 4, 8))
        return;
    if (InterfaceKind2InUse(*o))
        return Refuse(*o, 0xEF, 0x02, -4, "[PMATCHING][GC][0xEF][0x02] (%s) resultCode:%d ");
    gLog.LogAdd("[PMATCHING][GD][0xA4][0x02] (%s)  ", o->Name);
    PartyApply frame{};
    frame.h.set(0xA4, 0x02, sizeof frame);
    PutText(frame.name, o->Name);
    std::memcpy(frame.leaderName, packet + 4, 8);
    std::memcpy(frame.password, packet + 15, 4);
    frame.index = index;
    uint16_t value = 0;
    std::memcpy(&value, packet + 12, 2);
    frame.value = value;
    frame.level = MatchingLevelFigure(*o);
    frame.classBit = PartyMatchingClassBit(*o);
    frame.random = packet[21];
    frame.gens = static_cast<uint8_t>(g_GensSystem.GetUserInfluence(o));
    frame.classByte = PartyMatchingClassByte(*o);
    MatchingRequestSend(&frame, sizeof frame);
}

void CGPartyMatchingRelayRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* o = Sender(packet, length, index, 15, "CGPartyMatchingRelayRecv");
    if (o == nullptr || o->lpUserData == nullptr || o->lpUserData->PartyMatchingRegistered == 0)
        return;
    const int party = o->PartyNumber;
    const uint8_t refused[6] = {0xC1, 0x06, 0xEF, 0x07, 0x00, 0x00};
    if (gParty.IsParty(party) && gParty.GetMemberIndex(party, 0) != index)
        ClientPacketSend(index, refused, sizeof refused);
    const std::string target = FieldText(reinterpret_cast<const char*>(packet + 4), 8);
    bool found = false;
    for (int slot = 0; gParty.IsParty(party) && slot < 5; ++slot)
    {
        const int member = gParty.GetMemberIndex(party, slot);
        if (!gObjIndexInRange(member))
            continue;
        found = found || SameName(gObj[member].Name, target.c_str(), 10);
        const int map = gObj[member].MapNumber;
        if (rules::InRange(map, 69, 72) || rules::InRange(map, 45, 50) || rules::InRange(map, 82, 90))
        {
            ClientPacketSend(index, refused, sizeof refused);
            continue;
        }
        LeaderRelay relay{};
        relay.h.set(0xA4, 0x13, sizeof relay);
        PutField(relay.name, o->Name);
        PutField(relay.target, target.c_str());
        std::memcpy(&relay.value, packet + 12, sizeof relay.value);
        relay.byte = packet[14];
        relay.index = index;
        MatchingRequestSend(&relay, sizeof relay);
        gLog.LogAdd("[PMATCHING][GD][0xA4][0x13] (%s) ", o->Name);
    }
    if (!found)
        gLog.LogAdd("User Not found");
}

void CGPartyMatchingJoinStateRecv(const uint8_t* packet, int length, int index)
{
    if (OBJECT_DATA* o = Sender(packet, length, index, 4, "GDReqJoinMemberStateList"))
        GDReqJoinMemberStateList(o->Name, index);
}

void CGPartyMatchingApplicantsRecv(const uint8_t* packet, int length, int index)
{
    if (OBJECT_DATA* o = Sender(packet, length, index, 4, "GDReqJoinMemberStateListLeader"))
        GDReqJoinMemberStateListLeader(o->Name, index);
}

void CGPartyMatchingAcceptRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* o = Sender(packet, length, index, 16, "GDReqAcceptMemberJoin");
    if (o == nullptr)
        return;
    const std::string member = FieldText(reinterpret_cast<const char*>(packet + 5), 10);
    GDReqAcceptMemberJoin(index, packet[4], o->Name, member.c_str(), 0, -1);
}

void CGPartyMatchingCancelRecv(const uint8_t* packet, int length, int index)
{
    OBJECT_DATA* o = Sender(packet, length, index, 4, "GDReqCancelPartyMatching");
    if (o != nullptr)
        GDReqCancelPartyMatching(index, o->lpUserData != nullptr && o->lpUserData->PartyMatchingLeader != 0 ? 0 : 1);
}
