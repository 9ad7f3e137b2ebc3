// The login service: moves of a user between world servers, granted and confirmed with move keys.
#include "storage/core/login_server_protocol.h"

#include "common/log.h"
#include "platform/ticks.h"

#include <algorithm>
#include <cstring>

using namespace PellamLoginMsg;

namespace
{
// Whether a server's frame names the grant by its tick and codes, which only the grant's answer carried.
template <class Frame>
bool NamesTheGrant(const JGMapSvrMove& grant, const Frame& m)
{
    return grant.tick == m.tick && grant.code1 == m.code1 && grant.code2 == m.code2 && grant.code3 == m.code3;
}
}

int32_t CLoginServerProtocol::MoveCheckLocked(const GJMapSvrMove& m, const std::string& account,
                                              const std::string& name)
{
    int current = FindServerByCodeLocked(m.currentCode);
    int dest = FindServerByCodeLocked(m.destinationCode);
    if (current < 0 || dest < 0)
    {
        gLog.LogAdd("[Pellam] GJReqMapSvrMove() -> ServerIndex = -1 ( cur:%d | dest: %d) Account:(%s)", m.currentCode,
                    m.destinationCode, account.c_str());
        return kMoveNoServer;
    }
    const PellamServerEntry& d = servers_[static_cast<size_t>(dest)];
    if (d.currentUsers >= d.maxUsers)
    {
        gLog.LogAdd("[Pellam] GJReqMapSvrMove -> Server(%d) UserLimit reached (cur:%d | max:%d)", d.code,
                    d.currentUsers, d.maxUsers);
        return kMoveLimit;
    }
    int online = FindAccountLocked(account);
    if (online < 0)
    {
        gLog.LogAdd("[Pellam] GJReqMapSvrMove -> iUserIndex == -1 (%s)(%s)", account.c_str(), name.c_str());
        return kMoveNotOnline;
    }
    const PellamOnlineAccount& a = accounts_[static_cast<size_t>(online)];
    if (CountMachineIdLocked(a.machineId, d.code, -1, false) >= d.machineIdLimit)
    {
        gLog.LogAdd("[Pellam] GJReqMapSvrMove -> Server(%d) HWID limit reached (max:%d)", d.code, d.machineIdLimit);
        return kMoveLimit;
    }
    if (a.movePending)
    {
        gLog.LogAdd("[Pellam] GJReqMapSvrMove -> m_bRequestMapSvrMove == TRUE (%s)(%s)", account.c_str(),
                    name.c_str());
        return kMovePending;
    }
    return kMoveGranted;
}

void CLoginServerProtocol::GJReqMapSvrMove(int slot, const uint8_t* frame)
{
    const GJMapSvrMove& m = As<GJMapSvrMove>(frame);
    std::string account = FieldText(m.account, kAccountSize);
    std::string name = FieldText(m.name, kNameSize);
    JGMapSvrMove answer = MakeMessage<JGMapSvrMove>(kMapSvrMove);
    answer.index = m.index;
    PutField(answer.account, kAccountSize, account);
    PutField(answer.name, kNameSize, name);
    answer.currentCode = m.currentCode;
    answer.destinationCode = m.destinationCode;
    answer.map = m.map;
    answer.x = m.x;
    answer.y = m.y;
    answer.tick = GetTickCount();
    answer.code1 = Random(10000) + answer.tick;
    answer.code2 = Random(777) + answer.tick;
    answer.code3 = Random(8911) + answer.tick;
    {
        CsLock lock(tableLock_);
        answer.result = MoveCheckLocked(m, account, name);
        if (answer.result == kMoveGranted)
        {
            PellamOnlineAccount& a = accounts_[static_cast<size_t>(FindAccountLocked(account))];
            a.movePending = 1;
            PellamMoveTicket t;
            t.answer = answer;
            t.sequence = a.sequence;
            t.tick = answer.tick;
            t.carriedFlag = m.carriedFlag;
            t.carriedValue = m.carriedValue;
            std::memcpy(t.password, m.password, kPasswordSize);
            tickets_.push_back(t);
            gLog.LogAdd("[Pellam] GJReqMapSvrMove -> fResult == SUCCESS, (%s)(%s) dest:(%d) map(%d)", account.c_str(),
                        name.c_str(), m.destinationCode, m.map);
        }
    }
    Send(slot, answer, "CLoginServerProtocol::GJReqMapSvrMove");
}

// Only the server that holds the account calls off its move, and only the move its grant's codes name: a move whose
// client is on its way was sent on by that server, which never calls it off.
void CLoginServerProtocol::GJReqMapSvrMoveCancel(int slot, const uint8_t* frame)
{
    const GJMapSvrMoveCancel& m = As<GJMapSvrMoveCancel>(frame);
    const std::string account = FieldText(m.account, kAccountSize);
    const std::string name = FieldText(m.name, kNameSize);
    const std::optional<Asker> asker = FindAsker(slot);
    const char* refusal = nullptr;
    {
        CsLock lock(tableLock_);
        const int online = FindAccountLocked(account);
        const auto ticket = std::find_if(tickets_.begin(), tickets_.end(), [&](const PellamMoveTicket& t) {
            return SameAccount(FieldText(t.answer.account, kAccountSize), account) &&
                   std::strncmp(t.answer.name, m.name, kNameSize) == 0 && NamesTheGrant(t.answer, m);
        });
        if (online < 0 || !asker || accounts_[static_cast<size_t>(online)].serverCode != asker->code)
            refusal = "the account is not on that server";
        else if (ticket == tickets_.end())
            refusal = "no such move";
        else
        {
            tickets_.erase(ticket);
            accounts_[static_cast<size_t>(online)].movePending = 0;
        }
    }
    if (refusal != nullptr)
        gLog.LogAddColor(LOG_RED, "[Pellam] GJReqMapSvrMoveCancel() -> (%s)(%s) from server %d refused: %s",
                         account.c_str(), name.c_str(), asker ? asker->code : -1, refusal);
    else
        gLog.LogAdd("[Pellam] GJReqMapSvrMoveCancel() -> (%s)(%s) the move is called off by its server",
                    account.c_str(), name.c_str());
}

void CLoginServerProtocol::GJReqMapSvrAuth(int slot, const uint8_t* frame)
{
    const GJMapSvrAuth& m = As<GJMapSvrAuth>(frame);
    std::string account = FieldText(m.account, kAccountSize);
    std::string name = FieldText(m.name, kNameSize);
    JGMapSvrAuth answer = MakeMessage<JGMapSvrAuth>(kMapSvrAuth);
    answer.index = m.index;
    PutField(answer.account, kAccountSize, account);
    PutField(answer.name, kNameSize, name);
    std::optional<Asker> asker = FindAsker(slot);

    PellamMoveTicket ticket;
    int32_t result = kAuthAdmitted;
    const char* refusal = nullptr; // why an arrival for a pending move was refused
    {
        CsLock lock(tableLock_);
        int online = FindAccountLocked(account);
        if (account.empty() || online < 0)
            result = kAuthNotOnline;
        else if (!accounts_[static_cast<size_t>(online)].movePending)
            result = kAuthNoMove;
        else
        {
            // An arriving client names no character (its join message has no field for it), so an empty name
            // takes the account's ticket; the answer then names the ticket's character.
            auto match = std::find_if(tickets_.begin(), tickets_.end(), [&](const PellamMoveTicket& t) {
                return std::strncmp(t.answer.account, m.account, kAccountSize) == 0 &&
                       (name.empty() || std::strncmp(t.answer.name, m.name, kNameSize) == 0);
            });
            if (match == tickets_.end())
            {
                result = kAuthNoMove;
                refusal = "no move of that character";
            }
            else
            {
                const JGMapSvrMove& t = match->answer;
                if (name.empty())
                {
                    name = FieldText(t.name, kNameSize);
                    PutField(answer.name, kNameSize, name);
                }
                // The asking server is the one that registered on this link, whatever the frame says.
                if (t.currentCode > 10000 || t.destinationCode > 10000 || !asker ||
                    t.destinationCode != static_cast<uint16_t>(asker->code) || m.serverCode != t.destinationCode)
                {
                    result = kAuthWrongServer;
                    refusal = "the move goes to another server";
                }
                else if (!NamesTheGrant(t, m))
                {
                    result = kAuthCodesDiffer;
                    refusal = "its move codes differ";
                }
                else
                {
                    // Only the arrival with the move's codes spends its ticket.
                    ticket = *match;
                    tickets_.erase(match);
                }
            }
        }
        if (result == kAuthAdmitted)
        {
            PellamOnlineAccount& a = accounts_[static_cast<size_t>(online)];
            a.serverCode = static_cast<int16_t>(ticket.answer.destinationCode);
            a.movePending = 0;
            a.objectIndex = m.index;
            answer.userNumber = a.sequence;
        }
    }
    // Anyone who knows an account name can send an arrival: a wrong one leaves the account and its pending move as
    // they were, and the mover's own arrival still gets in.
    if (refusal != nullptr)
        gLog.LogAddColor(LOG_RED, "[Pellam] GJReqMapSvrAuth() -> arrival of (%s)(%s) at server %d refused: %s; the "
                                  "move stays pending",
                         account.c_str(), name.c_str(), asker ? asker->code : -1, refusal);
    if (result == kAuthAdmitted)
    {
        std::memcpy(answer.password, ticket.password, kPasswordSize);
        answer.carriedFlag = ticket.carriedFlag;
        answer.carriedValue = ticket.carriedValue;
        answer.sourceCode = ticket.answer.currentCode;
        answer.map = ticket.answer.map;
        answer.x = ticket.answer.x;
        answer.y = ticket.answer.y;
        if (accountQuery_.ExecQuery("SELECT * FROM MEMB_INFO WHERE memb___id='%s'", account) && HasRow(accountQuery_))
        {
            answer.dbNumber = accountQuery_.GetInt("memb_guid");
            int bloc = accountQuery_.GetInt("bloc_code");
            answer.blocCode = static_cast<uint8_t>(bloc < 0 ? 255 : bloc);
        }
        accountQuery_.Close();
    }
    answer.result = result;
    Send(slot, answer, "CLoginServerProtocol::GJReqMapSvrAuth");
    gLog.LogAdd("[Pellam] GJReqMapSvrAuth() -> User(%s) Character(%s) fResult(%d)", account.c_str(), name.c_str(),
                result);
}
