#include "world/links/ticketed_requests.h"

#include "world/frame/client_engine.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <utility>

namespace
{
// Answers that never come (a service restarted) leave their tickets; a slot keeps its newest few.
constexpr size_t kTicketsPerSlot = 8;

struct Ticket
{
    uint64_t generation = 0;
    std::string account;
};

std::map<std::pair<AnswerKind, int>, std::deque<Ticket>>& Tickets()
{
    static std::map<std::pair<AnswerKind, int>, std::deque<Ticket>> tickets;
    return tickets;
}
} // namespace

void IssueAnswerTicket(AnswerKind kind, int index, std::string_view account)
{
    std::deque<Ticket>& slot = Tickets()[{kind, index}];
    slot.push_back({ClientConnectionGeneration(index), std::string(account)});
    if (slot.size() > kTicketsPerSlot)
        slot.pop_front();
}

AnswerOwner TakeAnswerTicket(AnswerKind kind, int index, std::string_view account)
{
    auto found = Tickets().find({kind, index});
    if (found == Tickets().end())
        return AnswerOwner::Nobody;
    std::deque<Ticket>& slot = found->second;
    auto ticket = std::find_if(slot.begin(), slot.end(), [&](const Ticket& t) { return t.account == account; });
    if (ticket == slot.end())
        return AnswerOwner::Nobody;
    const bool current = ticket->generation == ClientConnectionGeneration(index);
    slot.erase(ticket);
    if (slot.empty())
        Tickets().erase(found);
    return current ? AnswerOwner::Current : AnswerOwner::Gone;
}

void ClearAnswerTickets()
{
    Tickets().clear();
}
