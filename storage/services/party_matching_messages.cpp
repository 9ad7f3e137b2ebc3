// Party matching of the extended service (head A4): listings and applications in the database,
// the matched parties in the table, and their member lists and chat to every world server where a
// member plays. The friend lock is always taken before the table lock.
#include "storage/services/ex_kestrin_protocol.h"

#include "common/log.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/services/quorin_matching_messages.h"
#include "storage/services/quorin_query.h"

#include <cstring>
#include <memory>

namespace
{
using namespace QuorinPartyMatchingMsg;

constexpr int kRecipientLeader = 0;
constexpr int kRecipientApplicant = 1;
constexpr uint8_t kPlacedAutomatically = 2;

void ReadListing(const CQuery& q, ListingEntry& e)
{
    char text[41] = {};
    q.GetStr("PartyLeaderName", text, 11);
    KsPutText(e.leaderName, text);
    q.GetStr("Title", text, sizeof text);
    KsPutText(e.title, text);
    e.minLevel = static_cast<uint16_t>(q.GetInt("MinLevel"));
    e.maxLevel = static_cast<uint16_t>(q.GetInt("MaxLevel"));
    e.huntingGround = static_cast<uint16_t>(q.GetInt("HuntingGround"));
    e.leaderLevel = q.GetInt("LeaderLevel");
    e.leaderClass = static_cast<uint8_t>(q.GetInt("LeaderClass"));
    e.wantedClass = static_cast<uint8_t>(q.GetInt("WantedClass"));
    e.curMemberCount = static_cast<uint8_t>(q.GetInt("CurMemberCount"));
    e.usePassword = static_cast<uint8_t>(q.GetInt("UsePassWord"));
    for (size_t i = 0; i < std::size(e.wantedClassDetail); ++i)
    {
        std::string column = "WantedClassDetailInfo" + std::to_string(i + 1);
        e.wantedClassDetail[i] = static_cast<uint8_t>(q.GetInt(column.c_str()));
    }
    e.leaderChannel = q.GetInt("LeaderChannel");
    e.gensType = static_cast<uint8_t>(q.GetInt("GensType"));
}
}

bool CExKestrinProtocol::PresentCharacter(std::string_view name, MatchingPresence& p)
{
    FriendMaster f;
    p = MatchingPresence{};
    if (!friends_.Record(name, f))
        return false;
    p.index = f.Index;
    p.serverCode = f.ServerCode;
    p.slot = servers_.WorldServerOf(f.ServerCode);
    return true;
}

void CExKestrinProtocol::UpdatePartyMatchingMemberCount(std::string_view leader)
{
    auto party = partyMatching_.FindByLeader(leader);
    if (!party)
        return;
    partyMatchingQuery_.ExecQuery("EXEC Zolt_UpdatePartyMatchingMemberCount '%s', %d", leader, party->MemberCount);
    partyMatchingQuery_.Close();
}

// Applicants of the leader's party in the procedure's order (name, class, level).
std::vector<QuorinPartyMatchingMsg::ApplicantEntry> CExKestrinProtocol::PartyMatchingApplicants(
    std::string_view leader)
{
    std::vector<ApplicantEntry> out;
    bool ran = partyMatchingQuery_.ExecQuery("EXEC Zolt_GetPartyMatchingWaitListForLeader '%s'", leader);
    while (ran && QuorinFetched(partyMatchingQuery_.Fetch()))
    {
        ApplicantEntry e{};
        char name[11] = {};
        partyMatchingQuery_.GetStr("MemberName", name, sizeof name);
        KsPutText(e.name, name);
        e.cls = static_cast<uint8_t>(partyMatchingQuery_.GetInt("Class"));
        e.level = partyMatchingQuery_.GetInt("MemberLevel");
        out.push_back(e);
    }
    partyMatchingQuery_.Close();
    return out;
}

void CExKestrinProtocol::DeletePartyMatchingApplication(std::string_view name)
{
    partyMatchingQuery_.ExecQuery("EXEC Zolt_DeleteWaitPartyMatchingList '%s'", name);
    partyMatchingQuery_.Close();
}

void CExKestrinProtocol::GDReqRegWantedPartyMember(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<RegisterReq>(frame);
    std::string leader = MatchingText(req.leaderName, 10);
    CsLock lock(friends_.Lock());
    MatchingPresence p;
    if (!PresentCharacter(leader, p))
        return;
    const uint8_t* b = req.bytes; // offsets 74 to 86
    bool row = partyMatchingQuery_.ExecQuery(
                   "EXEC Zolt_InsertPartyMatchingList '%s', '%s','%s', %d, %d, %d, %d,%d, %d,%d , "
                   "%d,%d,%d,%d,%d,%d,%d, %d,%d,%d,%d",
                   leader, MatchingText(req.title, 40), MatchingText(req.password, 4), static_cast<int>(req.minLevel),
                   static_cast<int>(req.maxLevel), static_cast<int>(req.huntingGround), static_cast<int>(b[0]),
                   static_cast<int>(b[2]), static_cast<int>(b[1]), static_cast<int>(b[3]), static_cast<int>(b[4]),
                   static_cast<int>(b[5]), static_cast<int>(b[6]), static_cast<int>(b[7]), static_cast<int>(b[8]),
                   static_cast<int>(b[9]), static_cast<int>(b[10]), p.serverCode + 1, static_cast<int>(b[11]),
                   static_cast<int>(req.leaderLevel), static_cast<int>(b[12])) &&
               QuorinFetched(partyMatchingQuery_.Fetch());
    partyMatchingQuery_.Close();
    if (row)
        partyMatching_.CreateParty(p.serverCode, slot, req.index, leader);
    ResultAns out{};
    out.h.set(kHead, kRegister, sizeof out);
    out.index = req.index;
    out.result = row ? 0 : -1;
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::GDReqRegWantedPartyMember");
}

void CExKestrinProtocol::GDReqGetPartyMatchingList(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<ListReq>(frame);
    auto ans = std::make_unique<ListAns>();
    ans->h.set(kHead, kList, sizeof(ListAns));
    ans->index = req.index;
    ans->page = req.page;
    const int gens = req.gens;
    const int cls = req.classFlag;
    bool ran = false;
    if (req.kind == 0)
        ran = partyMatchingQuery_.ExecQuery("EXEC Zolt_GetPartyMatchingList %d, %d", +req.page, kPageSize);
    else if (req.kind == 1)
        ran = partyMatchingQuery_.ExecQuery("EXEC Zolt_GetPartyMatchingListKeyword %d, %d, '%s'", +req.page, kPageSize,
                                            KsText(req.keyword));
    else if (req.kind == 2)
        ran = partyMatchingQuery_.ExecQuery("EXEC Zolt_GetPartyMatchingListJoinAble %d, %d,%d,%d, %d", +req.level, cls,
                                            gens, +req.page, kPageSize);
    int count = 0;
    while (ran && count < kPageSize && QuorinFetched(partyMatchingQuery_.Fetch()))
        ReadListing(partyMatchingQuery_, ans->entries[count++]);
    partyMatchingQuery_.Close();
    QuorinProcResult total =
        req.kind == 2 ? QuorinFirstColumn(partyMatchingQuery_, "EXEC Zolt_GetPartyMatchingListJoinAbleTotalCount %d, "
                                                               "%d, %d",
                                          +req.level, cls, gens)
                      : QuorinFirstColumn(partyMatchingQuery_, "EXEC Zolt_GetPartyMatchingListCount");
    ans->count = count;
    ans->pages = MatchingPageCount(total.row ? total.value : 0, kPageSize);
    ans->result = 0;
    servers_.Send(slot, ans.get(), sizeof(ListAns), "CExKestrinProtocol::GDReqGetPartyMatchingList");
}

void CExKestrinProtocol::SendPartyMatchingAccept(int slot, const QuorinPartyMatchingMsg::AcceptAns& ans,
                                                  int recipient)
{
    if (slot < 0)
        return;
    AcceptAns out = ans;
    out.recipient = static_cast<uint8_t>(recipient);
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::GDReqAcceptMemberJoin");
}

void CExKestrinProtocol::SendFixAddPartyMember(int slot, int leaderIndex, int memberIndex)
{
    FixAddMemberAns out{};
    out.h.set(kHead, kFixAddMember, sizeof out);
    out.leaderIndex = leaderIndex;
    out.memberIndex = memberIndex;
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::FixAddPartyMember");
}

void CExKestrinProtocol::AutoAddPartyMember(std::string_view leader, std::string_view applicant, int applicantIndex,
                                            int slot)
{
    {
        CsLock lock(friends_.Lock());
        MatchingPresence l, a;
        if (!PresentCharacter(leader, l) || !PresentCharacter(applicant, a))
            return;
        AcceptAns out{};
        out.h.set(kHead, kAccept, sizeof out);
        if (!partyMatching_.FindByLeader(leader))
        {
            out.result = -3;
            SendPartyMatchingAccept(slot, out, kRecipientApplicant);
            gLog.LogAdd("[Party Matching] Add Error - party with leader (%s) not exists", std::string(leader).c_str());
            return;
        }
        int added = partyMatching_.AddMember(leader, applicant, applicantIndex, a.serverCode, slot);
        if (added == 0)
            UpdatePartyMatchingMemberCount(leader);
        out.result = added;
        out.leaderIndex = l.index;
        out.memberIndex = a.index;
        out.decision = kPlacedAutomatically;
        SendPartyMatchingAccept(l.slot, out, kRecipientLeader);
        SendPartyMatchingAccept(slot, out, kRecipientApplicant);
        if (l.slot == slot)
            SendFixAddPartyMember(slot, l.index, a.index);
    }
    SendPartyMatchingMemberList(std::string(leader).c_str());
}

void CExKestrinProtocol::GDReqJoinMemberPartyMatching(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<JoinReq>(frame);
    std::string name = MatchingText(req.name, 10);
    std::string leader = MatchingText(req.leaderName, 10);
    bool applied =
        QuorinHasRow(partyMatchingQuery_, "EXEC Zolt_GetPartyMatchingWaitList '%s'", name);
    CsLock lock(friends_.Lock());
    MatchingPresence l;
    bool leaderPresent = PresentCharacter(leader, l);
    int result = 0;
    int acceptType = 0;
    std::string password;
    int usePassword = 0;
    auto readPasswordInfo = [&]() {
        bool row = partyMatchingQuery_.ExecQuery("EXEC Zolt_GetPartyMatchingPassWordInfo '%s'", leader) &&
                   QuorinFetched(partyMatchingQuery_.Fetch());
        if (row)
        {
            char pw[5] = {};
            partyMatchingQuery_.GetStr("PassWord", pw, sizeof pw);
            password = pw;
            usePassword = partyMatchingQuery_.GetInt("UsePassWord");
            acceptType = partyMatchingQuery_.GetInt("AcceptType");
        }
        partyMatchingQuery_.Close();
        return row;
    };
    if (applied)
        result = -4;
    else if (req.random == 1)
    {
        bool row = partyMatchingQuery_.ExecQuery("EXEC Zolt_GetPartyMatchingRandom %d, %d, %d", +req.value40,
                                                 static_cast<int>(req.byte44), static_cast<int>(req.byte46)) &&
                   QuorinFetched(partyMatchingQuery_.Fetch());
        char found[11] = {};
        if (row)
            partyMatchingQuery_.GetStr("PartyLeaderName", found, sizeof found);
        partyMatchingQuery_.Close();
        if (!row)
            result = -3;
        else
        {
            leader = found;
            leaderPresent = PresentCharacter(leader, l);
            if (!leaderPresent)
                result = -2;
            else
                readPasswordInfo();
            usePassword = 0; // no password check for a random join
        }
    }
    else if (leader == name)
        result = -5;
    else if (!readPasswordInfo() || !leaderPresent)
        result = -2;
    if (result == 0 && PartyMatchingApplicants(leader).size() >= static_cast<size_t>(kMaxApplicants))
        result = -7;
    if (result == 0 && usePassword == 1 && MatchingText(req.password, 4) != password)
        result = -1;
    if (result == 0 && acceptType == 1)
    {
        AutoAddPartyMember(leader, name, req.index, slot);
        return;
    }
    if (result == 0)
    {
        partyMatchingQuery_.ExecQuery("EXEC Zolt_InsertWaitPartyMatching '%s', '%s', %d, %d, %d", leader, name,
                                      static_cast<int>(req.byte47), +req.value40, +req.value36);
        partyMatchingQuery_.Close();
        if (l.slot >= 0)
        {
            NewApplicantAns notice{};
            notice.h.set(kHead, kNewApplicant, sizeof notice);
            notice.index = l.index;
            servers_.Send(l.slot, &notice, sizeof notice, "CExKestrinProtocol::GDReqJoinMemberPartyMatching");
        }
    }
    ResultAns out{};
    out.h.set(kHead, kJoin, sizeof out);
    out.index = req.index;
    out.result = result;
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::GDReqJoinMemberPartyMatching");
}

void CExKestrinProtocol::GDReqJoinMemberStateList(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<NameReq>(frame);
    JoinStateAns out{};
    out.h.set(kHead, kJoinState, sizeof out);
    out.index = req.index;
    out.result = -1;
    out.serverCode = 255;
    char leader[11] = {};
    if (partyMatchingQuery_.ExecQuery("EXEC Zolt_GetPartyMatchingWaitList '%s'", MatchingText(req.name, 10)) &&
        QuorinFetched(partyMatchingQuery_.Fetch()))
    {
        partyMatchingQuery_.GetStr("LeaderName", leader, sizeof leader);
        out.result = 0;
    }
    partyMatchingQuery_.Close();
    if (out.result == 0)
    {
        KsPutText(out.leaderName, leader);
        CsLock lock(friends_.Lock());
        MatchingPresence p;
        if (PresentCharacter(leader, p))
            out.serverCode = static_cast<uint8_t>(p.serverCode);
    }
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::GDReqJoinMemberStateList");
}

void CExKestrinProtocol::GDReqJoinMemberStateListLeader(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<NameReq>(frame);
    ApplicantListAns out{};
    out.h.set(kHead, kJoinStateLeader, sizeof out);
    out.index = req.index;
    std::vector<ApplicantEntry> applicants = PartyMatchingApplicants(MatchingText(req.name, 10));
    for (const ApplicantEntry& e : applicants)
    {
        if (out.count == kMaxApplicants)
            break;
        out.entries[out.count++] = e;
    }
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::GDReqJoinMemberStateListLeader");
}

void CExKestrinProtocol::GDReqAcceptMemberJoin(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<AcceptReq>(frame);
    std::string leader = MatchingText(req.leaderName, 10);
    std::string name = MatchingText(req.memberName, 10);
    MatchingPresence a;
    bool found = false;
    {
        CsLock lock(friends_.Lock());
        found = PresentCharacter(name, a);
        if (!found && req.ownServer == 1)
        {
            found = true;
            a.index = req.memberIndex;
            a.slot = slot;
            a.serverCode = servers_.ServerCode(slot);
        }
    }
    if (req.ownServer == 1)
    {
        if (partyMatching_.AddMember(leader, name, a.index, a.serverCode, a.slot) == 0)
            UpdatePartyMatchingMemberCount(leader);
        return;
    }
    AcceptAns out{};
    out.h.set(kHead, kAccept, sizeof out);
    out.leaderIndex = req.leaderIndex;
    out.memberIndex = a.index;
    out.decision = req.decision;
    out.echo = req.echo;
    KsPutText(out.name, name);
    if (!found)
    {
        out.result = -1;
        SendPartyMatchingAccept(slot, out, kRecipientLeader);
        return;
    }
    bool accept = req.decision == 1;
    if (accept)
    {
        out.result = partyMatching_.AddMember(leader, name, a.index, a.serverCode, a.slot);
        if (out.result == 0)
            UpdatePartyMatchingMemberCount(leader);
    }
    SendPartyMatchingAccept(slot, out, kRecipientLeader);
    SendPartyMatchingAccept(a.slot, out, kRecipientApplicant);
    // A rejected applicant is never placed in the leader's local party.
    if (accept && out.result == 0 && a.slot == slot)
        SendFixAddPartyMember(slot, req.leaderIndex, a.index);
    if (accept)
        SendPartyMatchingMemberList(leader.c_str());
    DeletePartyMatchingApplication(name);
}

void CExKestrinProtocol::SendPartyMatchingWithdrawn(const MatchingPresence& p, uint8_t kind, int32_t value)
{
    if (p.slot < 0)
        return;
    CancelAns out{};
    out.h.set(kHead, kCancel, sizeof out);
    out.kind = kind;
    out.index = p.index;
    out.result = value;
    servers_.Send(p.slot, &out, sizeof out, "CExKestrinProtocol::GDReqCancelPartyMatching");
}

void CExKestrinProtocol::GDReqCancelPartyMatching(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<CancelReq>(frame);
    std::string name = MatchingText(req.name, 10);
    int result = 0;
    if (req.kind != 0)
    {
        DeletePartyMatchingApplication(name);
        if (auto party = partyMatching_.FindByMember(name))
        {
            std::string leader = KsText(party->LeaderName);
            if (partyMatching_.DelMember(leader, name) == 0)
                UpdatePartyMatchingMemberCount(leader);
            SendPartyMatchingMemberList(leader.c_str());
        }
    }
    else
    {
        partyMatchingQuery_.ExecQuery("EXEC Zolt_DeletePartyMatchingList '%s'", name);
        partyMatchingQuery_.Close();
        auto party = partyMatching_.FindByLeader(name);
        if (!party)
            result = -1;
        else
        {
            if (party->MemberCount > 1)
                for (int s = 1; s < PARTY_MATCHING_MEMBERS; ++s)
                {
                    const PARTY_MATCHING_MEMBER& m = party->Members[static_cast<size_t>(s)];
                    if (m.InUse && m.Online)
                        SendPartyMatchingWithdrawn({m.ObjectIndex, m.ServerCode, m.ConnectionIndex}, req.kind, 0);
                }
            partyMatching_.DeleteParty(name);
            std::vector<ApplicantEntry> applicants = PartyMatchingApplicants(name);
            {
                CsLock lock(friends_.Lock());
                for (const ApplicantEntry& e : applicants)
                {
                    MatchingPresence p;
                    if (PresentCharacter(KsText(e.name), p))
                        SendPartyMatchingWithdrawn(p, req.kind, 1);
                }
            }
            // The party is gone, and its applications with it.
            for (const ApplicantEntry& e : applicants)
                DeletePartyMatchingApplication(KsText(e.name));
        }
    }
    CancelAns out{};
    out.h.set(kHead, kCancel, sizeof out);
    out.kind = req.kind;
    out.index = req.index;
    out.result = result;
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::GDReqCancelPartyMatching");
}

void CExKestrinProtocol::GDReqDeletePartyUser(int slot, const uint8_t* frame, int)
{
    auto req = KsRequest<DeleteUserReq>(frame);
    std::string name = MatchingText(req.name, 10);
    auto party = partyMatching_.FindByMember(name);
    if (!party)
        return;
    int at = CPartyMatchingTable::FindMemberSlot(*party, name);
    const PARTY_MATCHING_MEMBER removed = party->Members[static_cast<size_t>(at)];
    std::string leader = KsText(party->LeaderName);
    if (removed.ObjectIndex >= 0)
    {
        if (at != 0)
        {
            SendPartyMatchingOneList(name.c_str());
            if (partyMatching_.DelMember(leader, name) == 0)
                UpdatePartyMatchingMemberCount(leader);
            SendPartyMatchingMemberList(leader.c_str());
        }
        else
        {
            partyMatchingQuery_.ExecQuery("EXEC Zolt_DeletePartyMatchingList '%s'", leader);
            partyMatchingQuery_.Close();
            SendPartyMatchingMemberList(leader.c_str(), true);
            partyMatching_.DeleteParty(leader);
            SendPartyMatchingWithdrawn({removed.ObjectIndex, removed.ServerCode, removed.ConnectionIndex}, 0, 0);
            for (const ApplicantEntry& e : PartyMatchingApplicants(leader))
                DeletePartyMatchingApplication(KsText(e.name));
        }
    }
    DeleteUserAns out{};
    out.h.set(kHead, kDeleteUser, sizeof out);
    out.askerIndex = req.index;
    out.removedIndex = removed.ObjectIndex;
    out.recipient = 0;
    servers_.Send(slot, &out, sizeof out, "CExKestrinProtocol::GDReqDeletePartyUser");
    bool isAsker = removed.ConnectionIndex == slot && removed.ObjectIndex == req.index;
    if (isAsker)
        return;
    if (removed.ConnectionIndex < 0)
    {
        gLog.LogAdd("[Party Matching] User not connected (%s)", name.c_str());
        return;
    }
    out.recipient = 1;
    servers_.Send(removed.ConnectionIndex, &out, sizeof out, "CExKestrinProtocol::GDReqDeletePartyUser");
}

void CExKestrinProtocol::SendPartyMatchingMemberListRecv(int, const uint8_t* frame, int)
{
    auto req = KsRequest<MemberListReq>(frame);
    SendPartyMatchingMemberList(MatchingText(req.leaderName, 10).c_str());
}

void CExKestrinProtocol::SendPartyMatchingMemberList(const char* leaderName, bool empty)
{
    auto party = partyMatching_.FindByLeader(leaderName);
    if (!party)
        return;
    bool none = empty || party->MemberCount == 1;
    for (const PARTY_MATCHING_MEMBER& receiver : party->Members)
    {
        if (!receiver.InUse || !receiver.Online || receiver.ConnectionIndex < 0)
            continue;
        MemberListAns out{};
        out.h.set(kHead, kMemberList, sizeof out);
        out.index = receiver.ObjectIndex;
        out.partyNumber = party->PartyNumber;
        out.count = none ? 0 : party->MemberCount;
        for (size_t i = 0; !none && i < party->Members.size(); ++i)
        {
            const PARTY_MATCHING_MEMBER& m = party->Members[i];
            MemberEntry& e = out.members[i];
            e.inUse = m.InUse;
            e.sameServer = m.ConnectionIndex >= 0 && m.ConnectionIndex == receiver.ConnectionIndex ? 1 : 0;
            KsPutText(e.name, KsText(m.Name));
            e.index = m.ObjectIndex;
            e.serverCode = m.ServerCode + 1;
        }
        servers_.Send(receiver.ConnectionIndex, &out, sizeof out, "CExKestrinProtocol::SendPartyMatchingMemberList");
    }
}

void CExKestrinProtocol::SendPartyMatchingOneList(const char* name)
{
    auto party = partyMatching_.FindByMember(name);
    if (!party)
        return;
    const int at = CPartyMatchingTable::FindMemberSlot(*party, name);
    const PARTY_MATCHING_MEMBER& m = party->Members[static_cast<size_t>(at)];
    if (m.ConnectionIndex < 0)
        return;
    MemberListAns out{};
    out.h.set(kHead, kMemberList, sizeof out);
    out.index = m.ObjectIndex;
    out.partyNumber = party->PartyNumber;
    servers_.Send(m.ConnectionIndex, &out, sizeof out, "CExKestrinProtocol::SendPartyMatchingOneList");
}

void CExKestrinProtocol::GDSendChatMsgPartyMatching(int, const uint8_t* frame, int)
{
    auto req = KsRequest<ChatReq>(frame);
    auto party = partyMatching_.FindByNumber(req.partyNumber);
    if (!party)
        return;
    ChatAns out{};
    out.h.set(kHead, kChat, sizeof out);
    out.partyNumber = req.partyNumber;
    std::memcpy(out.text, req.text, sizeof out.text);
    std::memcpy(out.name, req.name, sizeof out.name);
    for (const PARTY_MATCHING_MEMBER& m : party->Members)
    {
        if (!m.InUse || !m.Online || m.ConnectionIndex < 0)
            continue;
        out.index = m.ObjectIndex;
        servers_.Send(m.ConnectionIndex, &out, sizeof out, "CExKestrinProtocol::GDSendChatMsgPartyMatching");
    }
}

void CExKestrinProtocol::PartyMatchingMemberEnter(const std::string& name, int index, int serverCode, int slot)
{
    if (partyMatching_.MemberConnected(name, index, serverCode, slot) != 1)
        return;
    auto party = partyMatching_.FindByMember(name);
    if (!party)
        return;
    const PARTY_MATCHING_MEMBER& leader = party->Members[0];
    if (KsText(party->LeaderName) != name)
    {
        if (leader.ConnectionIndex == slot && leader.Online)
            SendFixAddPartyMember(slot, leader.ObjectIndex, index);
    }
    else
    {
        for (size_t s = 1; s < party->Members.size(); ++s)
        {
            const PARTY_MATCHING_MEMBER& m = party->Members[s];
            if (m.InUse && m.Online && m.ConnectionIndex == slot)
                SendFixAddPartyMember(slot, index, m.ObjectIndex);
        }
    }
    SendPartyMatchingMemberList(party->LeaderName);
}

void CExKestrinProtocol::PartyMatchingMemberLeave(const std::string& name)
{
    std::string leader;
    if (partyMatching_.MemberDisconnected(name, leader) == 1 && partyMatching_.FindByMember(name))
        SendPartyMatchingMemberList(leader.c_str());
    DeletePartyMatchingApplication(name);
}
