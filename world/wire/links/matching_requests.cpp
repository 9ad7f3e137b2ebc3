#include "world/wire/links/matching_requests.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "world/base/config_ardo.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/data/rule_values.h"
#include "world/wire/client/guild_matching_senders.h"
#include "world/base/link_text.h"
#include "world/base/client_engine.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/base/settings/chat_filters.h"
#include "world/data/social/guild_record.h"
#include "world/wire/client/party.h"

#include <algorithm>

#include <cstring>

namespace
{
constexpr uint8_t kGuildHead = 0xA3;
constexpr uint8_t kPartyHead = 0xA4;
constexpr int kTextUse = 1;

MatchingRequestObserver& Observer()
{
    static MatchingRequestObserver observer;
    return observer;
}

#pragma pack(push, 1)
struct IndexAndValue // C1, 12
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t value;
};
static_assert(sizeof(IndexAndValue) == 12);

struct IndexValueName // C1, 24
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t value;
    char name[11];
    uint8_t zero23;
};
static_assert(sizeof(IndexValueName) == 24);

struct GuildRegister // C1, 92
{
    PBMSG_HEAD2 h;
    int32_t index;
    MatchingLinkMsg::GuildMatchingRecord record;
};
static_assert(sizeof(GuildRegister) == 92);

struct GuildAllow // C1, 32
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t accept;
    char name[11];
    char guildName[9];
};
static_assert(sizeof(GuildAllow) == 32);

struct PartyRegister // C1, 88
{
    PBMSG_HEAD2 h;
    MatchingLinkMsg::PartyMatchingRecord record;
};
static_assert(sizeof(PartyRegister) == 88);

struct PartyList // C1, 36
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t page;
    int32_t mode;
    int32_t level;
    uint8_t classBit;
    uint8_t gens;
    char word[11];
    uint8_t zero33[3];
};
static_assert(sizeof(PartyList) == 36);

struct IndexName // C1, 20
{
    PBMSG_HEAD2 h;
    int32_t index;
    char name[11];
    uint8_t zero19;
};
static_assert(sizeof(IndexName) == 20);

struct PartyAccept // C1, 52
{
    PBMSG_HEAD2 h;
    int32_t leaderIndex;
    int32_t memberIndex;
    uint8_t accept;
    uint8_t byte13;
    uint8_t automatic;
    char leaderName[11];
    char memberName[11];
    uint8_t zero37[3];
    int32_t leaderLevel;
    int32_t memberLevel;
    uint8_t leaderClass;
    uint8_t memberClass;
    uint8_t zero50[2];
};
static_assert(sizeof(PartyAccept) == 52);

struct PartyCancel // C1, 20
{
    PBMSG_HEAD2 h;
    uint8_t kind;
    char name[11];
    int32_t index;
};
static_assert(sizeof(PartyCancel) == 20);

struct PartyDeleteUser // C1, 20
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t zero15;
    int32_t index;
};
static_assert(sizeof(PartyDeleteUser) == 20);
#pragma pack(pop)

template <class T>
void Send(T& frame, uint8_t head, uint8_t sub)
{
    frame.h.set(head, sub, static_cast<uint8_t>(sizeof(T)));
    MatchingRequestSend(&frame, static_cast<int>(sizeof(T)));
}

bool TextPasses(const char* text, size_t size)
{
    return g_ProhibitedSymbols.Validate(FieldText(text, size), kTextUse);
}
} // namespace

uint8_t GuildMatchingClassByte(const OBJECT_DATA& o)
{
    const int promotion = o.ChangeUp == 1 ? 8 : o.ChangeUp == 2 ? 12 : 0;
    return static_cast<uint8_t>(o.Class | promotion);
}

uint8_t PartyMatchingClassByte(const OBJECT_DATA& o)
{
    const int promotion = o.ChangeUp == 1 ? 0x10 : o.ChangeUp == 2 ? 0x30 : 0;
    return static_cast<uint8_t>(o.Class + promotion);
}

uint8_t PartyMatchingClassBit(const OBJECT_DATA& o)
{
    static const uint8_t kBits[8] = {0x04, 0x01, 0x02, 0x08, 0x10, 0x20, 0x40, 0x80};
    return o.Class < 8 ? kBits[o.Class] : 0;
}

int32_t MatchingLevelFigure(const OBJECT_DATA& o)
{
    return o.Level + o.mLevel;
}

int GuildSizeLimit(const OBJECT_DATA& o)
{
    int own = MatchingLevelFigure(o) / 10;
    if (o.Class == 4)
        own += (o.Leadership + o.AddLeadership) / 10;
    return std::min<int>(own, gConfigArdo.MaxGuildMember);
}

bool MatchingUserCheck(int index, const char* source, int line)
{
    if (gObjIsUserNotClosing(index))
        return true;
    gLog.LogAdd("error-L2 : Index %s %d", source, line);
    return false;
}

void MatchingRequestSend(const void* frame, int length)
{
    if (Observer())
    {
        Observer()(static_cast<const uint8_t*>(frame), length);
        return;
    }
    wsQuorinLink.SendPacket(frame, length);
}

void SetMatchingRequestObserverForTest(MatchingRequestObserver observer)
{
    Observer() = std::move(observer);
}

void GDReqGuildMatchingList(int index, int32_t page)
{
    if (!MatchingUserCheck(index, "matching_requests", __LINE__))
        return;
    IndexAndValue frame{};
    frame.index = index;
    frame.value = page;
    Send(frame, kGuildHead, 0x00);
    gLog.LogAdd("[GMATCHING][GD][0xA3][0x00] - %s ", gObj[index].Name);
}

void GDReqGuildMatchingListSearchWord(int index, int32_t page, const char* word)
{
    if (!MatchingUserCheck(index, "matching_requests", __LINE__))
        return;
    IndexValueName frame{};
    PutText(frame.name, word);
    if (!TextPasses(frame.name, sizeof(frame.name)))
        return;
    frame.index = index;
    frame.value = page;
    Send(frame, kGuildHead, 0x01);
    gLog.LogAdd("[GMATCHING][GD][0xA3][0x01] - %s [SEARCHWORD]- %s", gObj[index].Name, frame.name);
}

void GDReqRegGuildMatchingList(int index, const MatchingLinkMsg::GuildMatchingRecord& record)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (gObjIsBot(&o))
        return;
    const int influence = gMomentFactionOf.Ask(o).value_or(0);
    if (influence > 2)
    {
        gLog.LogAdd("[GensSystem] Error [%s][%s] GensInfluence [%d]", o.AccountID, o.Name, influence);
        return;
    }
    if (influence == 0)
        return;
    GuildRegister frame{};
    frame.index = index;
    frame.record = record;
    Send(frame, kGuildHead, 0x02);
    gLog.LogAdd("[GMATCHING][GD][0xA3][0x02] - %s ", o.Name);
}

void GDReqDelMatchingList(int index, int32_t guildNumber)
{
    if (!MatchingUserCheck(index, "matching_requests", __LINE__))
        return;
    IndexAndValue frame{};
    frame.index = index;
    frame.value = guildNumber;
    Send(frame, kGuildHead, 0x03);
    gLog.LogAdd("[GMATCHING][GD][0xA3][0x03] - %s ", gObj[index].Name);
}

void GDReqCancelJoinGuildMatching(int index, const char* name, int32_t kind)
{
    if (!MatchingUserCheck(index, "matching_requests", __LINE__))
        return;
    IndexValueName frame{};
    frame.index = index;
    frame.value = kind;
    PutText(frame.name, name);
    Send(frame, kGuildHead, 0x05);
    gLog.LogAdd("[GMATCHING][GD][0xA3][0x05] - %s ", gObj[index].Name);
}

namespace
{
constexpr int kMatchingRefused = -1;

void NoticeOfType1(int index, int text)
{
    NoticePacket notice{};
    NoticeMake(notice, 1, gLanguage.GetText(text));
    ClientPacketSend(index, &notice, static_cast<int>(NoticeLength(notice)));
}

void GuildJoinRefusal(int index, uint8_t result)
{
    const uint8_t out[4] = {0xC1, 0x04, 0x51, result};
    ClientPacketSend(index, out, sizeof(out));
}

bool IsGuildMaster(const OBJECT_DATA& o, const GUILD_DATA& guild)
{
    for (int i = 0; i < MAX_GUILD_MEMBER; ++i)
        if (guild.Use[i] != 0 && SameName(guild.MemberName[i], o.Name, 10))
            return guild.MemberStatus[i] == 128;
    return false;
}


// The checks before the service hears of an acceptance: a notice or a C1 51 answer on the first that
// fails; kMatchingRefused then, else 0.
int AcceptanceRefusal(OBJECT_DATA& o)
{
    const int index = o.m_Index;
    if (gWorldState.castleSiege.State == 7)
    {
        gMomentTextNotice.Raise(index, gLanguage.GetText(568));
        return kMatchingRefused;
    }
    if (rules::InRange(o.MapNumber, 45, 50) || rules::InRange(o.MapNumber, 98, 99))
    {
        gMomentTextNotice.Raise(index, gLanguage.GetText(569));
        return kMatchingRefused;
    }
    if (gObjIndexInRange(o.TargetNumber))
    {
        NoticeOfType1(index, 570);
        return kMatchingRefused;
    }
    if (gMomentHasBuffEffect.Ask(&o, 98).has_value())
    {
        NoticeOfType1(index, 571);
        return kMatchingRefused;
    }
    GUILD_DATA* guild = o.lpUserData != nullptr ? o.lpUserData->lpGuild : nullptr;
    const uint8_t join = gWorldState.arcaBattle.State >= 3 && gWorldState.arcaBattle.State <= 8 ? 0xA4
                         : o.m_IfState.use != 0                          ? 6
                         : (o.m_Option & 1) == 0                         ? 0
                         : guild == nullptr                              ? 4
                         : !IsGuildMaster(o, *guild)                     ? 4
                         : guild->WarState != 0                          ? 6
                         : guild->MemberCount >= GuildSizeLimit(o)       ? 2
                                                                         : 0xFF;
    if (join == 0xFF)
        return 0;
    GuildJoinRefusal(index, join);
    return kMatchingRefused;
}
} // namespace

void GDReqAllowJoinGuildMatching(int masterIndex, int32_t accept, const char* applicantName, const char* guildName)
{
    if (!gObjIndexInRange(masterIndex))
        return;
    if (accept == 1 && AcceptanceRefusal(gObj[masterIndex]) != 0)
    {
        GCGuildMatchingRefusedByTheServer(masterIndex, applicantName);
        return;
    }
    GuildAllow frame{};
    frame.index = masterIndex;
    frame.accept = accept;
    PutText(frame.name, applicantName);
    PutText(frame.guildName, guildName);
    Send(frame, kGuildHead, 0x06);
    gLog.LogAdd("[GMATCHING][GD][0xA3][0x06] - %s ", gObj[masterIndex].Name);
}

void GDReqWaitGuildMatchingList(int32_t guildNumber, int index)
{
    if (!MatchingUserCheck(index, "matching_requests", __LINE__))
        return;
    // The service reads the asker's index at 4 and the guild number at 8, as in every request.
    IndexAndValue frame{};
    frame.index = index;
    frame.value = guildNumber;
    Send(frame, kGuildHead, 0x07);
    gLog.LogAdd("[GMATCHING][GD][0xA3][0x07] - %s ", gObj[index].Name);
}

void GDReqRegWantedPartyMember(MatchingLinkMsg::PartyMatchingRecord record, int index)
{
    if (!gObjIndexInRange(index))
        return;
    if (!TextPasses(record.leaderName, sizeof(record.leaderName)))
        return;
    OBJECT_DATA& o = gObj[index];
    if (gParty.IsParty(o.PartyNumber) && gParty.GetMemberIndex(o.PartyNumber, 0) != index)
    {
        const uint8_t refusal[8] = {0xC1, 0x08, 0xEF, 0x00, 0xFD, 0xFF, 0xFF, 0xFF};
        ClientPacketSend(index, refusal, sizeof(refusal));
        gLog.LogAdd("[PMATCHING][GC][0xEF][0x00] (%s) resultCode:%d ", o.Name, -3);
        return;
    }
    PartyRegister frame{};
    record.index = index;
    frame.record = record;
    Send(frame, kPartyHead, 0x00);
    gLog.LogAdd("[PMATCHING][GD][0xA4][0x00] (%s)", o.Name);
}

void GDReqGetPartyMatchingList(int32_t page, const char* word, int32_t mode, int index)
{
    if (!gObjIndexInRange(index))
        return;
    PartyList frame{};
    PutText(frame.word, word);
    if (!TextPasses(frame.word, sizeof(frame.word)))
        return;
    OBJECT_DATA& o = gObj[index];
    gLog.LogAdd("[PMATCHING][GD][0xA4][0x01] (%s)", o.Name);
    int influence = gObjIsBot(&o) ? 0 : gMomentFactionOf.Ask(o).value_or(0);
    if (influence < 0 || influence > 2)
    {
        gLog.LogAdd("[GensSystem] Error [%s][%s] GensInfluence [%d]", o.AccountID, o.Name, influence);
        influence = 0;
    }
    frame.index = index;
    frame.page = page;
    frame.mode = mode;
    frame.level = MatchingLevelFigure(o);
    frame.classBit = PartyMatchingClassBit(o);
    frame.gens = static_cast<uint8_t>(influence);
    Send(frame, kPartyHead, 0x01);
}

namespace
{
void NameRequest(const char* name, int index, uint8_t sub, const char* line)
{
    if (!MatchingUserCheck(index, "matching_requests", __LINE__))
        return;
    IndexName frame{};
    frame.index = index;
    PutText(frame.name, name);
    Send(frame, kPartyHead, sub);
    gLog.LogAdd(line, gObj[index].Name);
}
}

void GDReqJoinMemberStateList(const char* name, int index)
{
    NameRequest(name, index, 0x03, "[PMATCHING][GD][0xA4][0x03] (%s)  ");
}

void GDReqJoinMemberStateListLeader(const char* name, int index)
{
    NameRequest(name, index, 0x04, "[PMATCHING][GD][0xA4][0x04] (%s)  ");
}

void GDReqAcceptMemberJoin(int leaderIndex, uint8_t accept, const char* leaderName, const char* memberName,
                           uint8_t byte13, int memberIndex)
{
    PartyAccept frame{};
    frame.leaderIndex = leaderIndex;
    frame.accept = accept;
    frame.byte13 = byte13;
    PutText(frame.leaderName, leaderName);
    PutText(frame.memberName, memberName);
    if (gObjIndexInRange(leaderIndex))
    {
        frame.leaderLevel = MatchingLevelFigure(gObj[leaderIndex]);
        frame.leaderClass = PartyMatchingClassByte(gObj[leaderIndex]);
    }
    if (memberIndex >= 0 && gObjIndexInRange(memberIndex))
    {
        frame.memberIndex = memberIndex;
        frame.automatic = 1;
        frame.memberLevel = MatchingLevelFigure(gObj[memberIndex]);
        frame.memberClass = PartyMatchingClassByte(gObj[memberIndex]);
    }
    Send(frame, kPartyHead, 0x05);
    gLog.LogAdd("[PMATCHING][GD][0xA4][0x05] (%s)  ", frame.leaderName);
}

void GDReqCancelPartyMatching(int index, uint8_t kind)
{
    if (!gObjIndexInRange(index))
        return;
    PartyCancel frame{};
    frame.kind = kind;
    PutText(frame.name, gObj[index].Name);
    frame.index = index;
    Send(frame, kPartyHead, 0x06);
    gLog.LogAdd("[PMATCHING][GD][0xA4][0x06] (%s)  ", gObj[index].Name);
}

void GDReqDeletePartyUser(int index, const char* name)
{
    if (!gObjIndexInRange(index))
        return;
    PartyDeleteUser frame{};
    PutText(frame.name, name);
    frame.index = index;
    Send(frame, kPartyHead, 0x07);
    gLog.LogAdd("[PMATCHING][GD][0xA4][0x07] (%s)  ", gObj[index].Name);
}
