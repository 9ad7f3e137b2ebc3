// Guild matching of the extended service (head A3): the listings of guilds that look for members,
// the applications of guildless characters, and the notices to masters and applicants.
#include "storage/services/ex_kestrin_protocol.h"

#include "common/log.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/services/quorin_matching_messages.h"
#include "storage/services/quorin_query.h"

#include <cstring>

namespace
{
using namespace QuorinGuildMatchingMsg;

constexpr int kApplicationWaiting = 0;
constexpr int kApplicationAccepted = 1;
constexpr int kApplicationRejected = 2;
constexpr int kListingRemoved = 3;

void ReadListing(const CQuery& q, ListingEntry& e)
{
    char text[41] = {};
    q.GetStr("Memo", text, sizeof text);
    KsPutText(e.memo, text);
    q.GetStr("GuildMasterName", text, 11);
    KsPutText(e.masterName, text);
    q.GetStr("GuildName", text, 9);
    KsPutText(e.guildName, text);
    e.memberCount = static_cast<uint8_t>(q.GetInt("GuildMemberCnt"));
    e.masterClass = static_cast<uint8_t>(q.GetInt("GuildMasterClass"));
    e.interestType = static_cast<uint8_t>(q.GetInt("InterestType"));
    e.levelRange = static_cast<uint8_t>(q.GetInt("LevelRange"));
    e.classType = static_cast<uint8_t>(q.GetInt("ClassType"));
    e.masterLevel = q.GetInt("GuildMasterLevel");
    e.identNo = q.GetInt("identNo");
    e.guildNumber = q.GetInt("GuildNum");
    e.gensType = static_cast<uint8_t>(q.GetInt("GensType"));
}
}

void CExKestrinProtocol::SendGuildMatchingNotice(std::string_view name, int state)
{
    MatchingPresence p;
    if (!PresentCharacter(name, p) || p.slot < 0)
        return;
    ResultAns out{};
    out.h.set(kHead, kAcceptReject, sizeof out);
    out.index = p.index;
    out.result = state;
    servers_.Send(p.slot, &out, sizeof out, "CExKestrinProtocol::GuildMatchingSendAcceptAndRejectInfo");
}

void CExKestrinProtocol::GuildMatchingListAnswer(int slot, int32_t index, int32_t page, const char* keyword)
{
    auto ans = std::make_unique<ListAns>();
    ans->h.set(kHead, kList, sizeof(ListAns));
    ans->index = index;
    ans->page = page;
    bool ran = keyword ? guildMatchingQuery_.ExecQuery("EXEC Zolt_GetGuildMatchingListKeyword %d, %d, '%s'", page,
                                                       kPageSize, keyword)
                       : guildMatchingQuery_.ExecQuery("EXEC Zolt_GetGuildMatchingList %d, %d", page, kPageSize);
    int count = 0;
    while (ran && count < kPageSize && QuorinFetched(guildMatchingQuery_.Fetch()))
        ReadListing(guildMatchingQuery_, ans->entries[count++]);
    guildMatchingQuery_.Close();
    QuorinProcResult total = QuorinFirstColumn(guildMatchingQuery_, "EXEC Zolt_GetGuildMatchingListCount");
    ans->pages = MatchingPageCount(total.row ? total.value : 0, kPageSize);
    ans->count = count;
    ans->result = count > 0 ? 0 : -1;
    servers_.Send(slot, ans.get(), sizeof(ListAns), "CExKestrinProtocol::GDReqGuildMatchingList");
}

void CExKestrinProtocol::GDReqGuildMatchingList(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<NumberReq>(frame);
    GuildMatchingListAnswer(slot, req.index, req.number, nullptr);
}

void CExKestrinProtocol::GDReqGuildMatchingListSearchWord(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<ListReq>(frame);
    std::string keyword = KsText(req.keyword);
    GuildMatchingListAnswer(slot, req.index, req.page, keyword.c_str());
}

void CExKestrinProtocol::GDReqRegGuildMatchingList(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<RegisterReq>(frame);
    const ListingEntry& e = req.entry;
    guildMatchingQuery_.ExecQuery("EXEC Zolt_InsertGuildMatchingList '%s','%s',%d,%d,%d,%d,'%s',%d,%d,%d,%d",
                                  MatchingText(e.guildName, 8), MatchingText(e.masterName, 10), +e.guildNumber,
                                  +e.masterLevel,
                                  static_cast<int>(e.masterClass), static_cast<int>(e.memberCount),
                                  MatchingText(e.memo, 40), static_cast<int>(e.interestType),
                                  static_cast<int>(e.levelRange), static_cast<int>(e.classType),
                                  static_cast<int>(e.gensType));
    guildMatchingQuery_.Close();
    ResultAns out{};
    out.h.set(kHead, kRegister, sizeof out);
    out.index = req.index;
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::GDReqRegGuildMatchingList");
}

// Names of the guild's applicants, at most 80, in the procedure's order.
std::vector<std::string> CExKestrinProtocol::GuildMatchingApplicants(int32_t guildNumber)
{
    std::vector<std::string> names;
    bool ran = guildMatchingQuery_.ExecQuery("EXEC Zolt_GetWaitGuildMatching %d, %d", guildNumber, 0);
    while (ran && names.size() < static_cast<size_t>(kMaxApplicants) && QuorinFetched(guildMatchingQuery_.Fetch()))
    {
        char name[11] = {};
        guildMatchingQuery_.GetStr("ApplicantName", name, sizeof name);
        names.emplace_back(name);
    }
    guildMatchingQuery_.Close();
    return names;
}

void CExKestrinProtocol::GDReqDelMatchingList(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<NumberReq>(frame);
    guildMatchingQuery_.ExecQuery("EXEC Zolt_DeleteGuildMatchingData %d", +req.number);
    guildMatchingQuery_.Close();
    if (registry_.FindGuildByNumber(req.number) != nullptr)
    {
        std::vector<std::string> applicants = GuildMatchingApplicants(req.number);
        CsLock lock(friends_.Lock());
        for (const std::string& name : applicants)
            SendGuildMatchingNotice(name, kListingRemoved);
    }
    ResultAns out{};
    out.h.set(kHead, kDelete, sizeof out);
    out.index = req.index;
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::GDReqDelMatchingList");
}

void CExKestrinProtocol::GDReqJoinGuildMatchingList(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<JoinReq>(frame);
    std::string name = MatchingText(req.name, 10);
    int result = 0;
    QuorinProcResult state =
        QuorinFirstColumn(guildMatchingQuery_, "EXEC Zolt_GetGuildMatchingWaitState '%s', %d", name,
                          static_cast<int>(req.extra));
    if (state.row && state.value >= kApplicationWaiting)
        result = -1;
    else
    {
        result = guildMatchingQuery_.ExecQuery("EXEC Zolt_InsertGuildMatchingWaitList %d,'%s',%d,%d,%d",
                                               +req.guildNumber, name, static_cast<int>(req.cls), +req.level,
                                               static_cast<int>(req.extra))
                     ? 0
                     : -4;
        guildMatchingQuery_.Close();
    }
    ResultAns out{};
    out.h.set(kHead, kJoin, sizeof out);
    out.index = req.index;
    out.result = result;
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::GDReqJoinGuildMatchingList");
    if (result == 0)
        SendNotiGuildMatchingForGuildMaster(req.guildNumber);
}

void CExKestrinProtocol::GDReqCancelJoinGuildMatching(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<CancelReq>(frame);
    bool ran = guildMatchingQuery_.ExecQuery("EXEC Zolt_DelGuildMatchingWaitState '%s'", MatchingText(req.name, 10));
    guildMatchingQuery_.Close();
    CancelAns out{};
    out.h.set(kHead, kCancel, sizeof out);
    out.index = req.index;
    out.value = req.value;
    out.result = ran ? 0 : -1;
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::GDReqCancelJoinGuildMatching");
}

void CExKestrinProtocol::GDReqAllowJoinGuildMatching(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<AllowReq>(frame);
    std::string name = MatchingText(req.name, 10);
    std::string guild = MatchingText(req.guildName, 8);
    int result = 0;
    // Paths that store no state still tell a present applicant state 1.
    int state = kApplicationAccepted;
    bool unread = false; // the applicant stays waiting, and is told nothing
    if (IsMemberInAnyGuild(name))
        result = -4;
    else
    {
        QuorinProcResult waiting =
            QuorinFirstColumn(guildMatchingQuery_, "EXEC Zolt_GetGuildMatchingWaitState '%s', %d", name, 0);
        if (!waiting.row || waiting.value != kApplicationWaiting)
            result = -3;
        else
        {
            if (req.decision != 1)
                state = kApplicationRejected;
            else if (KsGuildInfo* info = registry_.FindGuild(guild); info == nullptr)
            {
                state = kApplicationRejected;
                result = -6;
            }
            else
            {
                const int applicant = gens_.GetInfluence(name);
                const int master = gens_.GetInfluence(info->Master);
                // Two factions that could not be read are neither the same nor another: nothing is decided.
                unread = applicant == GensSystem_EDS::kInfluenceUnread || master == GensSystem_EDS::kInfluenceUnread;
                if (unread)
                    gLog.LogAddColor(LOG_RED, "[GuildMatching] the gens factions of [%s] and of [%s] could not be read: "
                                              "the decision is not stored",
                                     name.c_str(), info->Master);
                else if (applicant != master)
                {
                    state = kApplicationRejected;
                    result = -5;
                }
            }
            bool stored = !unread &&
                          guildMatchingQuery_.ExecQuery("EXEC Zolt_SetGuildMatchingWaitState '%s', %d", name, state) &&
                          QuorinFetched(guildMatchingQuery_.Fetch()) && guildMatchingQuery_.GetInt("result") == 0;
            guildMatchingQuery_.Close();
            if (!stored)
                result = -2;
        }
    }
    AllowAns out{};
    out.h.set(kHead, kAllow, sizeof out);
    out.index = req.index;
    out.decision = req.decision;
    KsPutText(out.name, name);
    KsPutText(out.guildName, guild);
    out.result = result;
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::GDReqAllowJoinGuildMatching");
    if (unread)
        return;
    CsLock lock(friends_.Lock());
    SendGuildMatchingNotice(name, state);
}

void CExKestrinProtocol::GDReqWaitGuildMatchingList(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<NumberReq>(frame);
    auto ans = std::make_unique<WaitListAns>();
    ans->h.set(kHead, kWaitList, sizeof(WaitListAns));
    ans->index = req.index;
    bool ran = guildMatchingQuery_.ExecQuery("EXEC Zolt_GetWaitGuildMatching %d, %d", +req.number, 0);
    int count = 0;
    while (ran && count < kMaxApplicants && QuorinFetched(guildMatchingQuery_.Fetch()))
    {
        ApplicantEntry& e = ans->entries[count++];
        char name[11] = {};
        guildMatchingQuery_.GetStr("ApplicantName", name, sizeof name);
        KsPutText(e.name, name);
        e.cls = static_cast<uint8_t>(guildMatchingQuery_.GetInt("ApplicantClass"));
        e.level = guildMatchingQuery_.GetInt("ApplicantLevel");
    }
    guildMatchingQuery_.Close();
    ans->count = count;
    ans->result = count > 0 ? 0 : -3;
    servers_.Send(slot, ans.get(), sizeof(WaitListAns), "CExKestrinProtocol::GDReqWaitGuildMatchingList");
}

void CExKestrinProtocol::GDReqGetWaitStateListGuildMatching(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<NameReq>(frame);
    WaitStateAns out{};
    out.h.set(kHead, kWaitState, sizeof out);
    out.index = req.index;
    out.result = -2;
    if (guildMatchingQuery_.ExecQuery("EXEC Zolt_GetGuildMatchingWaitStateList '%s'", MatchingText(req.name, 10)) &&
        QuorinFetched(guildMatchingQuery_.Fetch()))
    {
        char text[11] = {};
        guildMatchingQuery_.GetStr("GuildName", text, 9);
        KsPutText(out.guildName, text);
        guildMatchingQuery_.GetStr("GuildMasterName", text, 11);
        KsPutText(out.masterName, text);
        out.result = 0;
    }
    guildMatchingQuery_.Close();
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::GDReqGetWaitStateListGuildMatching");
}

void CExKestrinProtocol::GuildMatchingSendAcceptAndRejectInfo(std::string_view name, int index, int, int slot)
{
    QuorinProcResult state =
        QuorinFirstColumn(guildMatchingQuery_, "EXEC Zolt_GetGuildMatchingAcceptNRejectInfo '%s'", name);
    if (!state.row || slot < 0)
        return;
    ResultAns out{};
    out.h.set(kHead, kAcceptReject, sizeof out);
    out.index = index;
    out.result = state.value;
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::GuildMatchingSendAcceptAndRejectInfo");
}

void CExKestrinProtocol::SendNotiGuildMatchingForGuildMaster(int32_t guildNumber)
{
    KsGuildInfo* info = registry_.FindGuildByNumber(guildNumber);
    if (info == nullptr)
        return;
    std::string master = info->Master;
    CsLock lock(friends_.Lock());
    MatchingPresence p;
    if (!PresentCharacter(master, p) || p.slot < 0)
        return;
    QuorinProcResult has = QuorinFirstColumn(guildMatchingQuery_, "EXEC Zolt_IsApplicantListGuildMatching %d",
                                             guildNumber);
    if (!has.row || has.value != 1)
        return;
    ResultAns out{};
    out.h.set(kHead, kNotiMaster, sizeof out);
    out.index = p.index;
    servers_.Send(p.slot, &out, sizeof out, "CExKestrinProtocol::SendNotiGuildMatchingForGuildMaster");
}

void CExKestrinProtocol::SendUseGuildMatchingGuild(std::string_view master, int32_t guildNumber)
{
    QuorinProcResult listed =
        QuorinFirstColumn(guildMatchingQuery_, "EXEC Zolt_GetGuildMatchingRegCheck %d", guildNumber);
    if (!listed.row || listed.value <= 0 || registry_.FindMemberByNumber(guildNumber, master) == nullptr)
        return;
    CsLock lock(friends_.Lock());
    MatchingPresence p;
    if (!PresentCharacter(master, p) || p.slot < 0)
        return;
    IndexReq out{};
    out.h.set(kHead, kUseGuildMatching, sizeof out);
    out.index = p.index;
    servers_.Send(p.slot, &out, sizeof out, "CExKestrinProtocol::SendUseGuildMatchingGuild");
}
