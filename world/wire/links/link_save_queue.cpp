#include "world/wire/links/link_save_queue.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/base/ws_pellam_cli.h"
#include "world/wire/links/character_messages.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace KM = KsCharacterLinkMsg;

namespace
{
// What the link's send queue may hold before the next waiting entry goes in: half of it, so that a burst of saves
// never fills it (a full send queue closes the link).
constexpr int kFlushHighWater = wsPellamCli::kBufferSize / 2;

// The head code of a C1 or C2 frame whose size field matches its length; -1 otherwise.
int HeadOf(const uint8_t* frame, int length)
{
    if (frame == nullptr || length < 3)
        return -1;
    if (frame[0] == 0xC1 && frame[1] == length)
        return frame[2];
    if (frame[0] == 0xC2 && length >= 4 && ((frame[1] << 8) | frame[2]) == length)
        return frame[3];
    return -1;
}
} // namespace

LinkSaveQueue::LinkSaveQueue(const char* tag, const char* what, wsPellamCli& link, bool (*ready)())
    : tag_(tag), what_(what), link_(link), ready_(ready)
{
}

bool LinkSaveQueue::AsTheyCameRoom(size_t bytes) const
{
    return asTheyCame_ < kSaveQueueMaxAsTheyCame && asTheyCameBytes_ + bytes <= kSaveQueueMaxAsTheyCameBytes;
}

bool LinkSaveQueue::Save(const void* data, int length, SaveRecords what)
{
    const auto* frame = static_cast<const uint8_t*>(data);
    const int head = HeadOf(frame, length);
    if (head < 0)
    {
        gLog.LogAdd("error-L2 : %s malformed save frame of %d bytes", tag_, length);
        return false;
    }
    Entry entry;
    entry.head = static_cast<uint8_t>(head);
    entry.frame.assign(frame, frame + length);
    entry.records = std::move(what.records);
    entry.owners = std::move(what.owners);
    if (entry.records.empty())
    {
        if (!AsTheyCameRoom(entry.frame.size()))
        {
            gLog.LogAddColor(LOG_RED, "%s full (%zu frames kept as they came, %zu bytes): save 0x%02X not kept", tag_,
                             asTheyCame_, asTheyCameBytes_, head);
            return false;
        }
        if (!what.changesAll.empty())
            ChangesAll(what.changesAll);
    }
    else if (TakePlace(entry))
        return true;
    SendOrKeep(std::move(entry));
    return true;
}

void LinkSaveQueue::SendOrKeep(Entry entry)
{
    const bool nothingWaits = waiting_.empty();
    if (nothingWaits && Takes(entry) && SendNow(entry))
    {
        // A request is done with once it went; a save stays until it is confirmed.
        if (entry.kind == Kind::Save)
        {
            Keep(std::move(entry), sent_);
            ConfirmIfDue();
        }
        return;
    }
    if (nothingWaits)
        LogWait();
    Keep(std::move(entry), waiting_);
    Flush();
}

bool LinkSaveQueue::Request(const void* data, int length, int index, const std::vector<std::string>& owners)
{
    const auto* frame = static_cast<const uint8_t*>(data);
    if (!link_.IsUp())
        return link_.SendPacket(frame, length); // a closed link loses it at once, as any request
    const int head = HeadOf(frame, length);
    if (head < 0)
    {
        gLog.LogAdd("error-L2 : %s malformed request frame of %d bytes", tag_, length);
        return false;
    }
    if (!AsTheyCameRoom(static_cast<size_t>(length)))
    {
        gLog.LogAddColor(LOG_RED, "%s full (%zu frames kept as they came): request 0x%02X not kept", tag_, asTheyCame_,
                         head);
        return false;
    }
    // What it reads or changes is what the saves kept before it stored: none of them goes behind it.
    KeepsPlaceFor(owners);
    Entry entry;
    entry.kind = Kind::Request;
    entry.head = static_cast<uint8_t>(head);
    entry.frame.assign(frame, frame + length);
    entry.index = index;
    entry.connection = ClientConnectionGeneration(index);
    SendOrKeep(std::move(entry));
    return true;
}

bool LinkSaveQueue::TakePlace(Entry& entry)
{
    const auto found = latest_.find(entry.records.front());
    if (found == latest_.end())
        return false;
    const Entries::iterator at = found->second;
    // Only the latest save of exactly these records, still waiting: nothing behind it writes them.
    if (at->sent || at->records != entry.records || at->latestOf != at->records.size())
        return false;
    Unindex(at);
    waitingBytes_ = waitingBytes_ - at->frame.size() + entry.frame.size();
    at->head = entry.head;
    at->frame = std::move(entry.frame);
    at->owners = std::move(entry.owners);
    Index(at);
    return true;
}

LinkSaveQueue::Entries::iterator LinkSaveQueue::Keep(Entry entry, Entries& into)
{
    const bool asItCame = entry.AsItCame();
    const size_t bytes = entry.frame.size();
    entry.seq = ++lastSeq_;
    into.push_back(std::move(entry));
    const Entries::iterator kept = std::prev(into.end());
    if (asItCame)
    {
        ++asTheyCame_;
        asTheyCameBytes_ += bytes;
    }
    if (&into == &sent_)
        MarkSent(*kept);
    else
        waitingBytes_ += bytes;
    if (kept->kind != Kind::Save)
        return kept;
    keptSeqs_.insert(kept->seq);
    Index(kept);
    for (const std::string& record : kept->records)
    {
        auto [slot, fresh] = latest_.try_emplace(record, kept);
        ++kept->latestOf;
        if (fresh)
            continue;
        const Entries::iterator older = slot->second;
        slot->second = kept;
        // Every record of it has a newer save behind it now: it is needless.
        if (--older->latestOf == 0)
            Drop(older);
    }
    return kept;
}

void LinkSaveQueue::Drop(Entries::iterator entry)
{
    Unindex(entry);
    keptSeqs_.erase(entry->seq);
    Erase(entry);
}

void LinkSaveQueue::Erase(Entries::iterator entry)
{
    if (entry->sent)
    {
        sentBytes_ -= entry->frame.size();
        sent_.erase(entry);
        return;
    }
    waitingBytes_ -= entry->frame.size();
    waiting_.erase(entry);
}

void LinkSaveQueue::ChangesAll(std::string_view prefix)
{
    for (auto it = latest_.begin(); it != latest_.end();)
    {
        if (std::string_view(it->first).substr(0, prefix.size()) != prefix)
        {
            ++it;
            continue;
        }
        --it->second->latestOf;
        it = latest_.erase(it);
    }
}

void LinkSaveQueue::KeepsPlaceFor(const std::vector<std::string>& owners)
{
    for (const std::string& owner : owners)
    {
        const auto saves = byOwner_.find(owner);
        if (saves == byOwner_.end())
            continue;
        for (const Entries::iterator entry : saves->second)
            for (const std::string& record : entry->records)
            {
                const auto found = latest_.find(record);
                if (found == latest_.end() || found->second != entry)
                    continue;
                latest_.erase(found);
                --entry->latestOf;
            }
    }
}

void LinkSaveQueue::Index(Entries::iterator entry)
{
    for (const std::string& owner : entry->owners)
        byOwner_[owner].push_back(entry);
}

void LinkSaveQueue::Unindex(Entries::iterator entry)
{
    for (const std::string& owner : entry->owners)
    {
        const auto found = byOwner_.find(owner);
        if (found == byOwner_.end())
            continue;
        std::erase(found->second, entry);
        if (found->second.empty())
            byOwner_.erase(found);
    }
}

bool LinkSaveQueue::Takes(const Entry& entry) const
{
    return ready_() && link_.QueuedBytes() + static_cast<int>(entry.frame.size()) <= kFlushHighWater &&
           (entry.kind != Kind::Save || sent_.size() < kSaveQueueMaxUnconfirmed);
}

bool LinkSaveQueue::SendNow(const Entry& entry)
{
    return link_.SendPacket(entry.frame.data(), static_cast<int>(entry.frame.size()));
}

// Why what is kept now waits, said once each time the queue starts to fill.
void LinkSaveQueue::LogWait() const
{
    if (!ready_())
        gLog.LogAddColor(LOG_ORANGE, "%s the %s is not ready: saves wait for it", tag_, what_);
    else if (sent_.size() >= kSaveQueueMaxUnconfirmed)
        gLog.LogAddColor(LOG_ORANGE, "%s %zu saves sent are not confirmed yet: saves wait for the service to store "
                                     "them",
                         tag_, sent_.size());
    else
        gLog.LogAddColor(LOG_ORANGE, "%s the %s's send queue is over half full: saves wait for room in it", tag_,
                         what_);
}

// The entry went out: a save stays until it is confirmed, a request is done with.
void LinkSaveQueue::Sent(Entries::iterator entry)
{
    if (entry->kind == Kind::Request)
    {
        Forget(entry);
        return;
    }
    waitingBytes_ -= entry->frame.size();
    MarkSent(*entry);
    sent_.splice(sent_.end(), waiting_, entry);
}

void LinkSaveQueue::MarkSent(Entry& entry)
{
    entry.sent = true;
    entry.sendSeq = ++lastSendSeq_;
    sentBytes_ += entry.frame.size();
    ++sentSinceConfirm_;
}

// A save that is stored, or a waiting entry the queue lets go.
void LinkSaveQueue::Forget(Entries::iterator entry)
{
    if (entry->AsItCame())
    {
        --asTheyCame_;
        asTheyCameBytes_ -= entry->frame.size();
    }
    for (const std::string& record : entry->records)
    {
        const auto found = latest_.find(record);
        if (found != latest_.end() && found->second == entry)
            latest_.erase(found);
    }
    if (entry->kind == Kind::Save)
        Drop(entry);
    else
        Erase(entry);
}

uint64_t LinkSaveQueue::FirstWaitingSave() const
{
    for (const Entry& entry : waiting_)
        if (entry.kind == Kind::Save)
            return entry.seq;
    return std::numeric_limits<uint64_t>::max();
}

void LinkSaveQueue::ConfirmIfDue()
{
    if (!ready_())
        return;
    const uint64_t firstWaiting = FirstWaitingSave();
    bool due = confirmWanted_ || sentSinceConfirm_ >= kSaveQueueMarkEvery;
    // A confirmation asked whose saves have all gone now, and which no confirmation sent since follows.
    for (const Asked& asked : asked_)
        due = due || (asked.ticket == 0 && asked.seq < firstWaiting);
    if (!due)
        return;
    KM::SavesConfirm m{};
    m.h.set(KM::kSavesConfirm, sizeof(m));
    m.ticket = nextTicket_;
    if (!link_.SendPacket(&m, sizeof(m)))
        return;
    confirmsOut_.push_back({nextTicket_, lastSendSeq_});
    for (Asked& asked : asked_)
        if (asked.ticket == 0 && asked.seq < firstWaiting)
            asked.ticket = nextTicket_;
    nextTicket_ = nextTicket_ == std::numeric_limits<uint32_t>::max() ? 1 : nextTicket_ + 1;
    sentSinceConfirm_ = 0;
    confirmWanted_ = false;
}

bool LinkSaveQueue::Update()
{
    bool advanced = false;
    while (!asked_.empty())
    {
        const Asked& front = asked_.front();
        const bool stored = keptSeqs_.empty() || *keptSeqs_.begin() > front.seq;
        const bool answered = front.ticket != 0 && answeredTicket_ >= front.ticket;
        if (!stored || !answered)
            break;
        reached_ = front.mark;
        asked_.pop_front();
        advanced = true;
    }
    return advanced;
}

uint64_t LinkSaveQueue::Mark()
{
    const uint64_t mark = ++lastMark_;
    // A confirmation sent now also follows what went on the link directly; while the link is away, the next one's
    // first confirmation stands for it.
    asked_.push_back({mark, lastSeq_, 0});
    confirmWanted_ = true;
    ConfirmIfDue();
    return mark;
}

bool LinkSaveQueue::Unconfirmed(std::string_view owner) const
{
    return !owner.empty() && byOwner_.count(std::string(owner)) != 0;
}

size_t LinkSaveQueue::KeptBytes() const
{
    return waitingBytes_ + sentBytes_;
}

bool LinkSaveQueue::Answered(const uint8_t* frame, int size)
{
    KM::SavesConfirm answer{};
    std::memcpy(&answer, frame, std::min<size_t>(sizeof(answer), static_cast<size_t>(size)));
    const auto found = std::find_if(confirmsOut_.begin(), confirmsOut_.end(),
                                    [&](const ConfirmOut& out) { return out.ticket == answer.ticket; });
    if (found == confirmsOut_.end())
    {
        gLog.LogAdd("%s a confirmation of saves (%u) was dropped: none was asked on this link", tag_, answer.ticket);
        return false;
    }
    // The service runs what it is sent in order: an answer also stands for every confirmation asked before it.
    const ConfirmOut confirmed = *found;
    confirmsOut_.erase(confirmsOut_.begin(), std::next(found));
    answeredTicket_ = std::max(answeredTicket_, confirmed.ticket);
    bool advanced = false;
    while (!sent_.empty() && sent_.front().sendSeq <= confirmed.sendSeq)
    {
        Forget(sent_.begin());
        advanced = true;
    }
    advanced = Update() || advanced;
    Flush();
    return advanced;
}

void LinkSaveQueue::LinkClosed()
{
    for (auto entry = waiting_.begin(); entry != waiting_.end();)
    {
        const auto next = std::next(entry);
        if (entry->kind == Kind::Request)
            Forget(entry);
        entry = next;
    }
    confirmsOut_.clear();
    sentSinceConfirm_ = 0;
    confirmWanted_ = false;
    // A confirmation sent for them went with the link: the next one asks again, behind what goes again.
    for (Asked& asked : asked_)
        asked.ticket = 0;
    if (!sent_.empty())
    {
        gLog.LogAddColor(LOG_ORANGE, "%s the link closed with %zu save(s) not confirmed: they go again first on the "
                                     "next link",
                         tag_, sent_.size());
        for (Entry& entry : sent_)
        {
            entry.sent = false;
            entry.sendSeq = 0;
        }
        waitingBytes_ += sentBytes_;
        sentBytes_ = 0;
        waiting_.splice(waiting_.begin(), sent_);
    }
}

void LinkSaveQueue::Flush()
{
    size_t saves = 0;
    size_t requests = 0;
    while (!waiting_.empty())
    {
        const auto next = waiting_.begin();
        if (next->kind == Kind::Request && ClientConnectionGeneration(next->index) != next->connection)
        {
            gLog.LogAdd("%s request 0x%02X of slot %d dropped: the connection that asked has closed", tag_, next->head,
                        next->index);
            Forget(next);
            continue;
        }
        if (!Takes(*next) || !SendNow(*next))
            break;
        if (next->kind == Kind::Save)
            ++saves;
        else
            ++requests;
        Sent(next);
    }
    if (saves > 0 && requests == 0)
        gLog.LogAdd("%s %zu waiting saves sent, %zu still waiting", tag_, saves, waiting_.size());
    else if (requests > 0)
        gLog.LogAdd("%s %zu waiting saves and %zu requests sent, %zu still waiting", tag_, saves, requests,
                    waiting_.size());
    ConfirmIfDue();
}

void LinkSaveQueue::Clear()
{
    waiting_.clear();
    sent_.clear();
    latest_.clear();
    byOwner_.clear();
    keptSeqs_.clear();
    asked_.clear();
    confirmsOut_.clear();
    waitingBytes_ = 0;
    sentBytes_ = 0;
    asTheyCame_ = 0;
    asTheyCameBytes_ = 0;
    lastSeq_ = 0;
    lastSendSeq_ = 0;
    lastMark_ = 0;
    reached_ = 0;
    nextTicket_ = 1;
    answeredTicket_ = 0;
    sentSinceConfirm_ = 0;
    confirmWanted_ = false;
}

void LinkSaveQueue::ConfirmAllForTest()
{
    for (auto entry = waiting_.begin(); entry != waiting_.end();)
    {
        const auto next = std::next(entry);
        if (entry->kind == Kind::Save)
            Forget(entry);
        entry = next;
    }
    while (!sent_.empty())
        Forget(sent_.begin());
    confirmsOut_.clear();
    asked_.clear();
    reached_ = lastMark_;
}
