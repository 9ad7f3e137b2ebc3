// Unions and rivals of the extended service: join, break and kick, the union list, and the
// relationship lists and notifications every world server receives after a change. The relations
// are stored in Guild (G_Union, G_Rival) and kept in the registry and its relationship table.
#include "common/log.h"
#include "platform/ticks.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/services/ex_kestrin_protocol.h"
#include "storage/services/quorin_query.h"
#include "storage/services/quorin_union_messages.h"

#include <cstring>
#include <vector>

using namespace QuorinUnionMsg;

namespace
{
// The guild's union master: its union's master guild, itself without union.
int32_t MasterOf(const KsGuildInfo& g)
{
    return g.UnionNumber != 0 ? g.UnionNumber : g.Number;
}
}

int CExKestrinProtocol::CheckSiegeGuildList(std::string_view guild)
{
    QuorinProcResult r = QuorinFirstColumn(guildQuery_, "EXEC YX_CS_CheckSiegeGuildList '%s'", guild);
    int value = r.ran && r.row ? r.value : 1;
    gLog.LogAdd("YX_CS_CheckSiegeList = %d", value);
    return value;
}

// Stores the relation of two guilds in one change: column := value for each number.
static bool StorePair(CQuery& q, const char* statement, int32_t value1, int32_t number1, int32_t value2,
                      int32_t number2)
{
    return q.RunInTransaction([&] {
        if (!q.ExecQuery(statement, value1, number1))
            return false;
        q.Close();
        if (number2 != 0 && !q.ExecQuery(statement, value2, number2))
            return false;
        q.Close();
        return true;
    });
}

int CExKestrinProtocol::UnionJoin(int32_t request, int32_t target)
{
    {
        CsLock lock(registry_.Lock());
        KsGuildInfo* r = registry_.FindGuildByNumber(request);
        KsGuildInfo* t = registry_.FindGuildByNumber(target);
        if (!r || !t || r->UnionNumber != 0 || (t->UnionNumber != 0 && t->UnionNumber != t->Number))
            return 0;
        if (!registry_.AddUnion(request, target))
            return 0;
        r->UnionNumber = target;
        t->UnionNumber = target;
    }
    if (!StorePair(unionQuery_, "UPDATE Guild SET G_Union=%d WHERE Number=%d", target, request, target, target))
    {
        // Memory keeps what the database kept: no union.
        CsLock lock(registry_.Lock());
        registry_.RemoveFromUnion(target, request);
        if (KsGuildInfo* r = registry_.FindGuildByNumber(request))
            r->UnionNumber = 0;
        std::vector<int32_t>* list = registry_.RelationShip(target);
        if (KsGuildInfo* t = registry_.FindGuildByNumber(target); t && list && list->size() < 2)
            t->UnionNumber = 0;
        return 0;
    }
    DGRelationShipListSend(-1, target, kRelationUnion, true);
    DGRelationShipListSend(-1, target, kRelationRival, true);
    DGRelationShipNotificationSend(target, kNotifyChanged);
    RivalRefresh(target);
    return 1;
}

int CExKestrinProtocol::RivalJoin(int32_t request, int32_t target)
{
    {
        CsLock lock(registry_.Lock());
        KsGuildInfo* r = registry_.FindGuildByNumber(request);
        KsGuildInfo* t = registry_.FindGuildByNumber(target);
        if (!r || !t || r->RivalNumber != 0 || t->RivalNumber != 0)
            return 0;
    }
    if (!StorePair(unionQuery_, "UPDATE Guild SET G_Rival=%d WHERE Number=%d", target, request, request, target))
        return 0;
    {
        CsLock lock(registry_.Lock());
        KsGuildInfo* r = registry_.FindGuildByNumber(request);
        KsGuildInfo* t = registry_.FindGuildByNumber(target);
        if (r)
            r->RivalNumber = target;
        if (t)
            t->RivalNumber = request;
    }
    DGRelationShipListSend(-1, request, kRelationRival, true);
    DGRelationShipListSend(-1, target, kRelationRival, true);
    RivalRefresh(target);
    return 1;
}

int CExKestrinProtocol::UnionLeave(int32_t member, int32_t master)
{
    bool dissolved = false;
    {
        CsLock lock(registry_.Lock());
        if (member == master || !registry_.RemoveFromUnion(master, member))
            return 0;
        if (KsGuildInfo* m = registry_.FindGuildByNumber(member))
            m->UnionNumber = 0;
        std::vector<int32_t>* list = registry_.RelationShip(master);
        if (list && list->size() < 2)
        {
            if (KsGuildInfo* u = registry_.FindGuildByNumber(master))
                u->UnionNumber = 0;
            dissolved = true;
        }
    }
    if (!StorePair(unionQuery_, "UPDATE Guild SET G_Union=%d WHERE Number=%d", 0, member, 0, dissolved ? master : 0))
    {
        // Memory keeps what the database kept: the member in the union.
        CsLock lock(registry_.Lock());
        registry_.AddUnion(member, master);
        for (int32_t g : {member, master})
            if (KsGuildInfo* info = registry_.FindGuildByNumber(g))
                info->UnionNumber = master;
        return 0;
    }
    if (dissolved)
        DGRelationShipNotificationSend(master, kNotifyDissolved);
    for (int32_t g : {master, member})
    {
        DGRelationShipListSend(-1, g, kRelationUnion, true);
        DGRelationShipListSend(-1, g, kRelationRival, true);
        DGRelationShipNotificationSend(g, kNotifyChanged);
    }
    RivalRefresh(master);
    RivalRefresh(member);
    return 1;
}

int CExKestrinProtocol::RivalBreak(int32_t a, int32_t b)
{
    {
        CsLock lock(registry_.Lock());
        KsGuildInfo* ga = registry_.FindGuildByNumber(a);
        KsGuildInfo* gb = registry_.FindGuildByNumber(b);
        if (!ga || !gb || ga->RivalNumber != b || gb->RivalNumber != a)
            return 0;
    }
    if (!StorePair(unionQuery_, "UPDATE Guild SET G_Rival=%d WHERE Number=%d", 0, a, 0, b))
        return 0;
    {
        CsLock lock(registry_.Lock());
        if (KsGuildInfo* ga = registry_.FindGuildByNumber(a))
            ga->RivalNumber = 0;
        if (KsGuildInfo* gb = registry_.FindGuildByNumber(b))
            gb->RivalNumber = 0;
    }
    DGRelationShipListSend(-1, a, kRelationRival, true);
    DGRelationShipListSend(-1, b, kRelationRival, true);
    return 1;
}

void CExKestrinProtocol::RivalRefresh(int32_t number)
{
    std::vector<int32_t> rivals;
    {
        CsLock lock(registry_.Lock());
        KsGuildInfo* g = registry_.FindGuildByNumber(number);
        std::vector<int32_t>* list = g ? registry_.RelationShip(MasterOf(*g)) : nullptr;
        if (!list)
            return;
        for (int32_t n : *list)
            if (KsGuildInfo* u = registry_.FindGuildByNumber(n); u && u->RivalNumber != 0)
                rivals.push_back(u->RivalNumber);
    }
    for (int32_t rival : rivals)
    {
        DGRelationShipListSend(-1, rival, kRelationRival, true);
        DGRelationShipNotificationSend(rival, kNotifyChanged);
    }
}

void CExKestrinProtocol::DGRelationShipListSend(int slot, int32_t number, int type, bool toAll)
{
    gLog.LogAdd("[RelationShip List Send] RelationShipType [%d], GuildNumber [%d].", type, number);
    RelationShipList list{};
    list.h.set(kList, sizeof list);
    list.type = static_cast<uint8_t>(type);
    {
        CsLock lock(registry_.Lock());
        KsGuildInfo* g = registry_.FindGuildByNumber(number);
        if (!g)
        {
            gLog.LogAdd("[RelationShip List Send] error: Guild with number [%d] not found.", number);
            return;
        }
        int32_t masterNumber = MasterOf(*g);
        gLog.LogAdd("[RelationShip List Send] UnionMasterGuild: [%d]", masterNumber);
        KsGuildInfo* master = registry_.FindGuildByNumber(masterNumber);
        if (!master)
        {
            gLog.LogAdd("[RelationShip List Send] error: Guild with number [%d] not found.", masterNumber);
            return;
        }
        list.masterNumber = master->Number;
        if (master->UnionNumber != 0)
            KsPutText(list.masterName, master->Name);
        if (type == kRelationUnion || type == kRelationRival)
        {
            std::vector<int32_t>* own = registry_.RelationShip(master->Number);
            if (!own)
            {
                gLog.LogAdd("[RelationShip List Send] error: No union data for Guild [%s].", master->Name);
                return;
            }
            std::vector<int32_t> numbers;
            if (type == kRelationUnion)
                numbers = *own;
            else
                for (int32_t n : *own)
                {
                    KsGuildInfo* u = registry_.FindGuildByNumber(n);
                    KsGuildInfo* rival = u && u->RivalNumber != 0 ? registry_.FindGuildByNumber(u->RivalNumber)
                                                                  : nullptr;
                    std::vector<int32_t>* theirs = rival ? registry_.RelationShip(MasterOf(*rival)) : nullptr;
                    if (theirs)
                        numbers.insert(numbers.end(), theirs->begin(), theirs->end());
                }
            if (numbers.size() > kMaxListed)
                numbers.resize(kMaxListed);
            list.count = static_cast<uint8_t>(numbers.size());
            std::copy(numbers.begin(), numbers.end(), list.numbers);
            gLog.LogAdd(type == kRelationUnion ? "[RelationShip List Send] RelationShipMemberCount: [%d] sent."
                                               : "[RelationShip List Send] RelationShipMemberCount[%d] send.",
                        list.count);
        }
    }
    if (toAll)
        servers_.ForEachWorldServer(-1, [&](int s, int16_t code) {
            servers_.Send(s, &list, sizeof list, "CExKestrinProtocol::DGRelationShipListSend");
            gLog.LogAdd("[RelationShip List Send] List Send to Server [%d].", code);
        });
    if (slot == -1)
    {
        gLog.LogAdd("[RelationShip List Send] error: ServerIndex = -1.");
        return;
    }
    gLog.LogAdd("[RelationShip List Send] List Send.");
    servers_.Send(slot, &list, sizeof list, "CExKestrinProtocol::DGRelationShipListSend");
}

void CExKestrinProtocol::DGRelationShipNotificationSend(int32_t number, uint8_t code)
{
    gLog.LogAdd("[RelationShip Notification Send] Guild [%d].", number);
    RelationShipNotification note{};
    note.h.set(kNotification, sizeof note);
    note.code = code;
    {
        CsLock lock(registry_.Lock());
        KsGuildInfo* g = registry_.FindGuildByNumber(number);
        if (!g)
        {
            gLog.LogAdd("[RelationShip Notification Send] error: Guild [%d] not found.", number);
            return;
        }
        int32_t masterNumber = MasterOf(*g);
        gLog.LogAdd("[RelationShip Notification Send] UnionMasterGuild: [%d].", masterNumber);
        std::vector<int32_t>* list = registry_.RelationShip(masterNumber);
        if (!list)
        {
            gLog.LogAdd("[RelationShip Notification Send] error: No union data for Guild [%d].", masterNumber);
            return;
        }
        size_t n = std::min(list->size(), kMaxListed);
        note.count = static_cast<uint8_t>(n);
        std::copy(list->begin(), list->begin() + static_cast<long>(n), note.numbers);
        gLog.LogAdd("[RelationShip Notification Send] Guild List Count: [%d].", note.count);
    }
    servers_.ForEachWorldServer(-1, [&](int s, int16_t server) {
        servers_.Send(s, &note, sizeof note, "CExKestrinProtocol::DGRelationShipNotificationSend");
        gLog.LogAdd("[RelationShip Notification Send] Send to Server [%d].", server);
    });
}

namespace
{
// The texts of join (E5) and break (E6).
struct RelationTexts
{
    const char* request;
    const char* requestMissing;
    const char* targetMissing;
    const char* result;
    const char* resultTo;
    uint8_t head;
    int answerSize;
};
const RelationTexts kJoinTexts{"[RelationShip Join Request] RelationShipType [%d], RequestGuild [%d], TargetGuild [%d].",
                               "[RelationShip Join Request] RequestGuild with number [%d] not found.",
                               "[RelationShip Join Request] TargetGuild with number [%d] not found.",
                               "[RelationShip Join Request] Send Result [%d]",
                               "[RelationShip Join Request] Send Result [%d] to Server [%d]",
                               kJoin,
                               sizeof(RelationShipJoinAns)};
const RelationTexts kBreakTexts{
    "[RelationShip Break Request] RelationShipType [%d], RequestGuild [%d], TargetGuild [%d].",
    "[RelationShip Break Request] RequestGuild with number [%d] not found.",
    "[RelationShip Break Request] TargetGuild with number [%d] not found.",
    "[RelationShip Break Request] Send Result [%d]",
    "[RelationShip Break Request] Send Result [%d] to Server [%d]",
    kBreak,
    kBreakAnsSize};
}

// E5 and E6 share their checks and answer; run does the relation change of the type.
template <class Run>
static void RelationShipRequest(CExKestrinProtocol& self, KsGuildRegistry& registry, QuorinPeers& servers, int slot,
                                const uint8_t* frame, const RelationTexts& texts, Run run)
{
    RelationShipReq req;
    std::memcpy(&req, frame, sizeof req);
    gLog.LogAdd(texts.request, req.type, req.requestNumber, req.targetNumber);
    RelationShipJoinAns ans{};
    ans.h.set(texts.head, static_cast<uint8_t>(texts.answerSize));
    ans.requestIndex = req.requestIndex;
    ans.targetIndex = req.targetIndex;
    ans.type = req.type;
    ans.requestNumber = req.requestNumber;
    ans.targetNumber = req.targetNumber;
    std::string requestName, targetName;
    {
        CsLock lock(registry.Lock());
        KsGuildInfo* r = registry.FindGuildByNumber(req.requestNumber);
        KsGuildInfo* t = registry.FindGuildByNumber(req.targetNumber);
        if (r && t)
        {
            requestName = r->Name;
            targetName = t->Name;
            KsPutText(ans.requestName, requestName);
            KsPutText(ans.targetName, targetName);
        }
        if (!r)
            gLog.LogAdd(texts.requestMissing, req.requestNumber);
        if (!t)
            gLog.LogAdd(texts.targetMissing, req.targetNumber);
    }
    uint8_t result = kResultRefused;
    if (!requestName.empty())
    {
        if (self.CheckSiegeGuildList(requestName) != 0 || self.CheckSiegeGuildList(targetName) != 0)
            result = kResultSiege;
        else
            result = static_cast<uint8_t>(run(req));
    }
    ans.result = result;
    gLog.LogAdd(texts.result, result);
    ans.flag = 1;
    servers.Send(slot, &ans, texts.answerSize, "CExKestrinProtocol::RelationShipAns");
    if (result != kResultDone)
        return;
    ans.flag = 0;
    servers.ForEachWorldServer(slot, [&](int s, int16_t code) {
        servers.Send(s, &ans, texts.answerSize, "CExKestrinProtocol::RelationShipAns");
        gLog.LogAdd(texts.resultTo, result, code);
    });
}

void CExKestrinProtocol::DGRelationShipAnsJoin(int slot, const uint8_t* frame, int)
{
    RelationShipRequest(*this, registry_, servers_, slot, frame, kJoinTexts, [&](const RelationShipReq& req) {
        if (req.type == kRelationUnion)
            return UnionJoin(req.requestNumber, req.targetNumber);
        if (req.type == kRelationRival)
            return RivalJoin(req.requestNumber, req.targetNumber);
        return 0;
    });
}

void CExKestrinProtocol::DGRelationShipAnsBreakOff(int slot, const uint8_t* frame, int)
{
    RelationShipRequest(*this, registry_, servers_, slot, frame, kBreakTexts, [&](const RelationShipReq& req) {
        if (req.type == kRelationUnion)
            return UnionLeave(req.requestNumber, req.targetNumber);
        if (req.type == kRelationRival)
            return RivalBreak(req.targetNumber, req.requestNumber);
        return 0;
    });
}

void CExKestrinProtocol::DGRelationShipAnsKickOutUnionMember(int slot, const uint8_t* frame, int)
{
    UnionKickReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string masterName = KsText(req.masterName);
    std::string memberName = KsText(req.memberName);
    gLog.LogAdd("[Kick Union Member Request] UnionMasterGuild [%s], UnionMemberGuild [%s]", masterName.c_str(),
                memberName.c_str());
    UnionKickAns ans{};
    ans.h.set(kKick, kKickSub, sizeof ans);
    ans.index = req.index;
    ans.type = req.type;
    KsPutText(ans.masterName, masterName);
    KsPutText(ans.memberName, memberName);
    int32_t master = 0, member = 0;
    bool found = false;
    {
        CsLock lock(registry_.Lock());
        KsGuildInfo* u = registry_.FindGuild(masterName);
        KsGuildInfo* m = registry_.FindGuild(memberName);
        if (!u)
            gLog.LogAdd("[Kick Union Member Request] error: UnionMasterGuild [%s] not found.", masterName.c_str());
        else if (!m)
            gLog.LogAdd("[Kick Union Member Request] error: UnionMemberGuild [%s] not found.", memberName.c_str());
        else
        {
            found = true;
            master = u->Number;
            member = m->Number;
        }
    }
    uint8_t result = kResultRefused;
    if (found)
    {
        if (CheckSiegeGuildList(memberName) != 0 || CheckSiegeGuildList(masterName) != 0)
            result = kResultSiege;
        else if (req.type == kRelationUnion)
            result = static_cast<uint8_t>(UnionLeave(member, master));
        else if (req.type == kRelationRival)
            result = static_cast<uint8_t>(RivalBreak(master, member));
    }
    ans.result = result;
    gLog.LogAdd("[Kick Union Member Request] Send Result [%d].", result);
    AnswerAndBroadcast(slot, reinterpret_cast<uint8_t*>(&ans), sizeof ans, offsetof(UnionKickAns, flag), result,
                       "CExKestrinProtocol::DGRelationShipAnsKickOutUnionMember", [&](int16_t code) {
                           gLog.LogAdd("[Kick Union Member Request] Send Result [%d] to Server [%d]", result, code);
                       });
}

void CExKestrinProtocol::DGUnionListRecv(int slot, const uint8_t* frame, int)
{
    UnionListReq req;
    std::memcpy(&req, frame, sizeof req);
    gLog.LogAdd("[Union List Request] UnionMasterGuild Number: [%d]", req.masterNumber);
    UnionListHead head{};
    head.index = req.index;
    head.tick = GetTickCount();
    std::vector<UnionListEntry> entries;
    if (req.masterNumber != 0)
    {
        CsLock lock(registry_.Lock());
        KsGuildInfo* g = registry_.FindGuildByNumber(req.masterNumber);
        if (g)
            gLog.LogAdd("[Union List Request] UnionMasterGuild Name: [%s]", g->Name);
        else
            gLog.LogAdd("[Union List Request] Guild with number [%d] not found.", req.masterNumber);
        std::vector<int32_t>* requested = registry_.RelationShip(req.masterNumber);
        size_t n = requested ? std::min(requested->size(), size_t{255}) : 0;
        std::vector<int32_t>* list = g ? registry_.RelationShip(MasterOf(*g)) : nullptr;
        if (g && n != 0 && list)
        {
            head.unionMemberCount = static_cast<uint8_t>(list->size());
            int rivals = 0;
            for (int32_t number : *list)
            {
                KsGuildInfo* u = registry_.FindGuildByNumber(number);
                KsGuildInfo* rival = u && u->RivalNumber != 0 ? registry_.FindGuildByNumber(u->RivalNumber) : nullptr;
                if (std::vector<int32_t>* theirs = rival ? registry_.RelationShip(MasterOf(*rival)) : nullptr)
                    rivals += static_cast<int>(theirs->size());
            }
            head.rivalCount = static_cast<uint8_t>(rivals);
            entries.resize(n);
            for (size_t i = 0; i < n && i < list->size(); ++i)
                if (KsGuildInfo* u = registry_.FindGuildByNumber((*list)[i]))
                {
                    entries[i].memberCount = static_cast<uint8_t>(u->Members.size());
                    std::memcpy(entries[i].mark, u->Mark.data(), sizeof entries[i].mark);
                    std::memcpy(entries[i].name, u->Name, sizeof entries[i].name);
                    gLog.LogAdd("[Union List Request] Send GuildName: [%s].", u->Name);
                }
            head.result = 1;
        }
    }
    head.count = static_cast<uint8_t>(entries.size());
    size_t size = sizeof head + entries.size() * sizeof(UnionListEntry);
    head.h.set(kUnionList, static_cast<uint16_t>(size));
    std::vector<uint8_t> out(size);
    std::memcpy(out.data(), &head, sizeof head);
    if (!entries.empty())
        std::memcpy(out.data() + sizeof head, entries.data(), entries.size() * sizeof(UnionListEntry));
    gLog.LogAdd("[Union List Request] Send UnionList with result: [%d]", head.result);
    servers_.Send(slot, out.data(), static_cast<int>(size), "CExKestrinProtocol::DGUnionListRecv");
}
