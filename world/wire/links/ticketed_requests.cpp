#include "world/wire/links/ticketed_requests.h"

#include "common/load_failed_frame.h"
#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/data/object_table.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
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

namespace
{
using Role = StorageAnswerRole;
constexpr int16_t kNoSub = -1;

// The load-failed frame of a load (common/load_failed_frame.h) carries the index at byte 4 whatever the load.
constexpr uint16_t kFailedIndexAt = 4;

const StorageRequestKind kStorageKinds[] = {
    {"character list", 0x01, kNoSub, 14, {{0x01, kNoSub, 4, Role::Last}}, 1},
    {"character creation", 0x04, kNoSub, 12, {{0x04, kNoSub, 4, Role::Last}}, 1},
    {"character deletion", 0x05, kNoSub, 4, {{0x05, kNoSub, 4, Role::Last}}, 1},
    {"character load", 0x06, kNoSub, 26, {{0x06, kNoSub, 6, Role::Last}, {0x60, kNoSub, 4, Role::After}}, 2},
    {"warehouse", 0x08, kNoSub, 14, {{0x08, kNoSub, 16, Role::Last}, {0x10, kNoSub, 14, Role::Last}}, 2},
    {"companion inventory", 0xF1, kNoSub, 26, {{0xF1, kNoSub, 3270, Role::Last}}, 1},
    {"event inventory", 0xE6, kNoSub, 26, {{0xE6, kNoSub, 1028, Role::Last}}, 1},
    {"period items",
     0xD0,
     0x03,
     8,
     {{0xD0, 0x03, 6, Role::Before}, {0xD0, 0x05, 8, Role::Before}, {0xD0, 0x04, 4, Role::Last}},
     3},
    {"helper data", 0x17, kNoSub, 4, {{0x17, kNoSub, 4, Role::Last}}, 1},
    {"lucky items", 0xD0, 0x20, 4, {{0xD4, kNoSub, 4, Role::Last}}, 1},
    {"pet items", 0x56, kNoSub, 16, {{0x56, kNoSub, 16, Role::Last}}, 1},
    {"quest kill counters", 0x13, kNoSub, 4, {{0x14, kNoSub, 4, Role::Last}}, 1},
    {"custom quest", 0xB8, 0x01, 4, {{0xB8, 0x01, 4, Role::Last}}, 1},
    {"episode quests", 0xF7, kNoSub, 4, {{0xF6, kNoSub, 8, Role::Last}}, 1},
    {"restore list", 0x6F, 0x01, 8, {{0x6F, 0x00, 8, Role::Last}}, 1},
    {"reward storage list", 0x4F, 0x00, 4, {{0x4F, 0x00, 8, Role::Last}}, 1},
    {"reward storage item", 0x4F, 0x01, 4, {{0x4F, 0x01, 4, Role::Last}}, 1},
    {"reward storage use", 0x4F, 0x02, 4, {{0x4F, 0x02, 4, Role::Last}}, 1},
    {"hunting record of the day", 0xBC, 0x14, 28, {{0xBC, 0x14, 8, Role::Last}}, 1},
    {"card game", 0xE8, 0x00, 26, {{0xE8, 0x00, 4, Role::Last}}, 1},
    {"bomb hunt", 0xE8, 0x20, 28, {{0xE8, 0x20, 4, Role::Last}}, 1},
    {"chat block list", 0x6E, 0x00, 4, {{0x6E, 0x00, 8, Role::Last}}, 1},
    {"lucky coin count", 0x1A, 0x00, 4, {{0x1A, 0x00, 4, Role::Last}}, 1},
    {"lucky coin registration", 0x1A, 0x01, 4, {{0x1A, 0x01, 4, Role::Last}}, 1},
    {"lucky coin exchange", 0x1A, 0x02, 4, {{0x1A, 0x02, 4, Role::Last}}, 1},
    {"cash shop points", 0x18, 0x00, 4, {{0x18, 0x00, 4, Role::Last}}, 1},
    {"cash shop purchase", 0x18, 0x01, 4, {{0x18, 0x01, 4, Role::Last}}, 1},
    {"cash shop gift", 0x18, 0x02, 6, {{0x18, 0x02, 6, Role::Last}}, 1},
    {"cash shop items", 0x18, 0x03, 4, {{0x18, 0x03, 6, Role::Last}}, 1},
    {"cash shop item use", 0x18, 0x04, 4, {{0x18, 0x04, 6, Role::Last}}, 1},
    {"cash shop periodic items", 0x18, 0x05, 6, {{0x18, 0x05, 6, Role::Last}}, 1},
    {"cash shop points refresh", 0x18, 0x06, 4, {{0x18, 0x06, 4, Role::Last}}, 1},
    {"personal-shop prices", 0xE9, kNoSub, 28, {{0xE9, kNoSub, 8, Role::Last}}, 1},
};

struct StorageTicket
{
    uint64_t generation = 0;
};

struct StorageTickets
{
    std::mutex lock;
    std::map<std::pair<int, int>, std::deque<StorageTicket>> waiting; // by (kind, slot)
    std::map<std::pair<int, int>, uint64_t> lastReached;              // the generation the last answer was for
};

StorageTickets& Storage()
{
    static StorageTickets tickets;
    return tickets;
}

int SubOf(const uint8_t* frame, int size)
{
    const int at = frame[0] == 0xC2 || frame[0] == 0xC4 ? 4 : 3;
    return at < size ? frame[at] : -2;
}

int HeadOf(const uint8_t* frame, int size)
{
    if (size >= 4 && (frame[0] == 0xC2 || frame[0] == 0xC4))
        return frame[3];
    return size >= 3 ? frame[2] : -1;
}

bool Matches(int head, int sub, uint8_t wantHead, int16_t wantSub)
{
    return head == wantHead && (wantSub == kNoSub || sub == wantSub);
}

int IndexAt(const uint8_t* frame, int size, uint16_t at)
{
    if (at + 2 > size)
        return -1;
    return frame[at] | (frame[at + 1] << 8);
}

// The kind a request belongs to, or -1.
int RequestKind(const uint8_t* frame, int size, int& index)
{
    const int head = HeadOf(frame, size);
    const int sub = SubOf(frame, size);
    for (int k = 0; k < static_cast<int>(std::size(kStorageKinds)); ++k)
    {
        const StorageRequestKind& kind = kStorageKinds[k];
        if (!Matches(head, sub, kind.head, kind.sub))
            continue;
        index = IndexAt(frame, size, kind.indexAt);
        return gObjIsUserIndex(index) ? k : -1;
    }
    return -1;
}
} // namespace

const StorageRequestKind* StorageRequestKinds(int& count)
{
    count = static_cast<int>(std::size(kStorageKinds));
    return kStorageKinds;
}

void NoteStorageRequest(const uint8_t* frame, int size)
{
    int index = -1;
    const int kind = RequestKind(frame, size, index);
    if (kind < 0)
        return;
    const uint64_t generation = ClientConnectionGeneration(index);
    StorageTickets& t = Storage();
    std::lock_guard guard(t.lock);
    std::deque<StorageTicket>& slot = t.waiting[{kind, index}];
    slot.push_back({generation});
    if (slot.size() > kTicketsPerSlot)
        slot.pop_front();
}

void WithdrawStorageRequest(const uint8_t* frame, int size)
{
    int index = -1;
    const int kind = RequestKind(frame, size, index);
    if (kind < 0)
        return;
    StorageTickets& t = Storage();
    std::lock_guard guard(t.lock);
    auto found = t.waiting.find({kind, index});
    if (found != t.waiting.end() && !found->second.empty())
        found->second.pop_back();
}

bool StorageAnswerReachesAsker(const uint8_t* frame, int size)
{
    if (frame == nullptr)
        return true;
    const int head = HeadOf(frame, size);
    const int sub = SubOf(frame, size);
    const bool failedLoad = AsLoadFailedFrame(frame, size) != nullptr;
    for (int k = 0; k < static_cast<int>(std::size(kStorageKinds)); ++k)
    {
        const StorageRequestKind& kind = kStorageKinds[k];
        for (int a = 0; a < kind.answerCount; ++a)
        {
            const StorageAnswerRoute& answer = kind.answers[a];
            if (!Matches(head, failedLoad ? kNoSub : sub, answer.head, failedLoad ? kNoSub : answer.sub))
                continue;
            const int index = IndexAt(frame, size, failedLoad ? kFailedIndexAt : answer.indexAt);
            if (!gObjIsUserIndex(index))
                return true; // the handler refuses it
            const uint64_t now = ClientConnectionGeneration(index);
            std::optional<uint64_t> asker; // none: no request of this program waits for it
            {
                StorageTickets& t = Storage();
                std::lock_guard guard(t.lock);
                const std::pair<int, int> key{k, index};
                if (answer.role == Role::After)
                {
                    if (auto last = t.lastReached.find(key); last != t.lastReached.end())
                        asker = last->second;
                }
                else if (auto found = t.waiting.find(key); found != t.waiting.end() && !found->second.empty())
                {
                    asker = found->second.front().generation;
                    if (answer.role == Role::Last || failedLoad)
                    {
                        found->second.pop_front();
                        t.lastReached[key] = *asker;
                    }
                }
            }
            if (!asker || *asker == now)
                return true;
            gLog.LogAdd("[%d] Storage answer 0x%02X (%s) dropped: the asking connection has closed", index, head,
                        kind.name);
            return false;
        }
    }
    return true;
}

void ClearStorageTickets()
{
    StorageTickets& t = Storage();
    std::lock_guard guard(t.lock);
    t.waiting.clear();
    t.lastReached.clear();
}
