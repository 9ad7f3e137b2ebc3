#include "world/wire/links/link_save_queue.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/base/ws_pellam_cli.h"
#include "world/wire/links/character_messages.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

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

LinkSaveQueue::LinkSaveQueue(const char* tag, const char* what, wsPellamCli& link, bool (*ready)(), bool bySub)
    : tag_(tag), what_(what), link_(link), ready_(ready), bySub_(bySub)
{
}

bool LinkSaveQueue::Save(const void* data, int length, SaveOwners owners)
{
    const auto* frame = static_cast<const uint8_t*>(data);
    const int head = HeadOf(frame, length);
    if (head < 0)
    {
        gLog.LogAdd("error-L2 : %s malformed save frame of %d bytes", tag_, length);
        return false;
    }
    const int subAt = frame[0] == 0xC2 ? 4 : 3;
    Entry entry;
    entry.key = static_cast<uint16_t>(bySub_ ? head << 8 | (subAt < length ? frame[subAt] : 0) : head);
    entry.owners[0] = owners.first;
    entry.owners[1] = owners.second;
    entry.account = owners.account;
    entry.frame.assign(frame, frame + length);
    if (ReplaceWaiting(entry))
        return true;
    if (waiting_.size() + sent_.size() >= kSaveQueueMaxFrames ||
        waitingBytes_ + sentBytes_ + static_cast<size_t>(length) > kSaveQueueMaxBytes)
    {
        gLog.LogAddColor(LOG_RED, "%s full (%zu saves, %zu bytes): save 0x%02X of [%s] not kept", tag_,
                         waiting_.size() + sent_.size(), waitingBytes_ + sentBytes_, HeadOf(frame, length),
                         entry.owners[0].c_str());
        return false;
    }
    entry.seq = ++lastSeq_;
    if (!entry.account.empty())
        ++byAccount_[entry.account];
    return Keep(std::move(entry));
}

bool LinkSaveQueue::Request(const void* data, int length, int index)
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
    if (waiting_.size() + sent_.size() >= kSaveQueueMaxFrames)
    {
        gLog.LogAddColor(LOG_RED, "%s full (%zu saves): request 0x%02X not kept", tag_, waiting_.size() + sent_.size(),
                         head);
        return false;
    }
    Entry entry;
    entry.kind = Kind::Request;
    entry.key = static_cast<uint16_t>(head);
    entry.frame.assign(frame, frame + length);
    entry.index = index;
    entry.connection = ClientConnectionGeneration(index);
    return Keep(std::move(entry));
}

LinkSaveQueue::Entry LinkSaveQueue::MarkEntry()
{
    KM::SavesConfirm m{};
    m.h.set(KM::kSavesConfirm, sizeof(m));
    Entry entry;
    entry.kind = Kind::Mark;
    entry.key = KM::kSavesConfirm;
    entry.mark = ++lastMark_;
    entry.seq = lastSeq_;
    m.ticket = static_cast<uint32_t>(entry.mark);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&m);
    entry.frame.assign(bytes, bytes + sizeof(m));
    wanted_ = std::max(wanted_, entry.mark);
    return entry;
}

uint64_t LinkSaveQueue::Mark()
{
    // One waiting at the end goes after everything there is now: it serves this ask too.
    if (!waiting_.empty() && waiting_.back().kind == Kind::Mark)
        return waiting_.back().mark;
    sentSinceMark_ = 0;
    Entry entry = MarkEntry();
    const uint64_t mark = entry.mark;
    Keep(std::move(entry));
    return mark;
}

bool LinkSaveQueue::ReplaceWaiting(Entry& entry)
{
    if (entry.owners[0].empty() || !entry.owners[1].empty())
        return false;
    const auto found = latest_.find(entry.owners[0]);
    if (found == latest_.end())
        return false;
    Entry& waiting = *found->second;
    if (waiting.kind != Kind::Save || waiting.key != entry.key || !waiting.owners[1].empty() ||
        waiting.owners[0] != entry.owners[0])
        return false;
    waitingBytes_ = waitingBytes_ - waiting.frame.size() + entry.frame.size();
    waiting.frame = std::move(entry.frame);
    return true;
}

bool LinkSaveQueue::Takes(const Entry& entry) const
{
    return ready_() && link_.QueuedBytes() + static_cast<int>(entry.frame.size()) <= kFlushHighWater;
}

bool LinkSaveQueue::SendNow(Entry& entry)
{
    return link_.SendPacket(entry.frame.data(), static_cast<int>(entry.frame.size()));
}

bool LinkSaveQueue::Keep(Entry entry)
{
    if (waiting_.empty() && Takes(entry) && SendNow(entry))
    {
        waiting_.push_back(std::move(entry));
        Sent(std::prev(waiting_.end()));
        MarkIfDue();
        return true;
    }
    if (waiting_.empty() && entry.kind != Kind::Mark)
        LogWait();
    waitingBytes_ += entry.frame.size();
    waiting_.push_back(std::move(entry));
    Named(waiting_.back(), std::prev(waiting_.end()));
    Flush();
    return true;
}

// Why what is kept now waits, said once each time the queue starts to fill.
void LinkSaveQueue::LogWait() const
{
    if (!ready_())
        gLog.LogAddColor(LOG_ORANGE, "%s the %s is not ready: saves wait for it", tag_, what_);
    else
        gLog.LogAddColor(LOG_ORANGE, "%s the %s's send queue is over half full: saves wait for room in it", tag_,
                         what_);
}

// The entry went out: a save stays until it is confirmed, a mark until it is answered.
void LinkSaveQueue::Sent(Entries::iterator entry)
{
    switch (entry->kind)
    {
    case Kind::Save:
        sentBytes_ += entry->frame.size();
        ++sentSinceMark_;
        sent_.splice(sent_.end(), waiting_, entry);
        return;
    case Kind::Mark:
        marksOut_.push_back({entry->mark, entry->seq});
        break;
    case Kind::Request:
        break;
    }
    waiting_.erase(entry);
}

void LinkSaveQueue::Forget(const Entry& entry)
{
    if (entry.account.empty())
        return;
    const auto found = byAccount_.find(entry.account);
    if (found != byAccount_.end() && --found->second == 0)
        byAccount_.erase(found);
}

void LinkSaveQueue::Named(const Entry& entry, Entries::iterator at)
{
    for (const std::string& owner : entry.owners)
        if (!owner.empty())
            latest_[owner] = at;
}

void LinkSaveQueue::Unnamed(const Entry& entry, Entries::iterator at)
{
    for (const std::string& owner : entry.owners)
    {
        const auto found = owner.empty() ? latest_.end() : latest_.find(owner);
        if (found != latest_.end() && found->second == at)
            latest_.erase(found);
    }
}

void LinkSaveQueue::MarkIfDue()
{
    if (sentSinceMark_ >= kSaveQueueMarkEvery)
        Mark();
}

size_t LinkSaveQueue::KeptSaves() const
{
    return sent_.size() + static_cast<size_t>(std::count_if(waiting_.begin(), waiting_.end(), [](const Entry& entry) {
               return entry.kind == Kind::Save;
           }));
}

bool LinkSaveQueue::Unconfirmed(std::string_view account) const
{
    return !account.empty() && byAccount_.count(std::string(account)) != 0;
}

bool LinkSaveQueue::Answered(const uint8_t* frame, int size)
{
    KM::SavesConfirm answer{};
    std::memcpy(&answer, frame, std::min<size_t>(sizeof(answer), static_cast<size_t>(size)));
    const auto found = std::find_if(marksOut_.begin(), marksOut_.end(), [&](const MarkOut& out) {
        return static_cast<uint32_t>(out.mark) == answer.ticket;
    });
    if (found == marksOut_.end())
    {
        gLog.LogAdd("%s a confirmation of saves (%u) was dropped: none was asked on this link", tag_, answer.ticket);
        return false;
    }
    // The service runs what it is sent in order: an answer also stands for every confirmation asked before it.
    const MarkOut confirmed = *found;
    marksOut_.erase(marksOut_.begin(), std::next(found));
    const bool advanced = confirmed.mark > reached_;
    reached_ = std::max(reached_, confirmed.mark);
    while (!sent_.empty() && sent_.front().seq <= confirmed.seq)
    {
        sentBytes_ -= sent_.front().frame.size();
        Forget(sent_.front());
        sent_.pop_front();
    }
    Flush();
    return advanced;
}

void LinkSaveQueue::LinkClosed()
{
    for (auto entry = waiting_.begin(); entry != waiting_.end();)
    {
        if (entry->kind != Kind::Request)
        {
            ++entry;
            continue;
        }
        waitingBytes_ -= entry->frame.size();
        entry = waiting_.erase(entry);
    }
    marksOut_.clear();
    if (!sent_.empty())
    {
        gLog.LogAddColor(LOG_ORANGE, "%s the link closed with %zu save(s) not confirmed: they go again first on the "
                                     "next link",
                         tag_, sent_.size());
        std::unordered_set<std::string> named;
        for (const auto& [owner, at] : latest_)
            named.insert(owner);
        const auto resent = sent_.begin();
        const size_t count = sent_.size();
        waitingBytes_ += sentBytes_;
        sentBytes_ = 0;
        waiting_.splice(waiting_.begin(), sent_);
        auto entry = resent;
        for (size_t n = 0; n < count; ++n, ++entry)
            for (const std::string& owner : entry->owners)
                if (!owner.empty() && named.count(owner) == 0)
                    latest_[owner] = entry;
    }
    // What was asked and not answered is asked again on the next link, behind what goes again.
    uint64_t waitingMark = 0;
    for (const Entry& entry : waiting_)
        if (entry.kind == Kind::Mark)
            waitingMark = std::max(waitingMark, entry.mark);
    if (wanted_ > reached_ && waitingMark < wanted_)
    {
        Entry entry = MarkEntry();
        waitingBytes_ += entry.frame.size();
        waiting_.push_back(std::move(entry));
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
            gLog.LogAdd("%s request 0x%02X of slot %d dropped: the connection that asked has closed", tag_, next->key,
                        next->index);
            waitingBytes_ -= next->frame.size();
            waiting_.erase(next);
            continue;
        }
        if (!Takes(*next) || !SendNow(*next))
            break;
        waitingBytes_ -= next->frame.size();
        Unnamed(*next, next);
        if (next->kind == Kind::Save)
            ++saves;
        else if (next->kind == Kind::Request)
            ++requests;
        Sent(next);
    }
    if (saves > 0 && requests == 0)
        gLog.LogAdd("%s %zu waiting saves sent, %zu still waiting", tag_, saves, waiting_.size());
    else if (requests > 0)
        gLog.LogAdd("%s %zu waiting saves and %zu requests sent, %zu still waiting", tag_, saves, requests,
                    waiting_.size());
    MarkIfDue();
}

void LinkSaveQueue::DropWaiting(uint16_t key, std::string_view owner)
{
    const auto found = owner.empty() ? latest_.end() : latest_.find(std::string(owner));
    if (found == latest_.end())
        return;
    const auto entry = found->second;
    if (entry->kind != Kind::Save || entry->key != key || !entry->owners[1].empty())
        return;
    latest_.erase(found);
    waitingBytes_ -= entry->frame.size();
    Forget(*entry);
    waiting_.erase(entry);
}

void LinkSaveQueue::Clear()
{
    waiting_.clear();
    sent_.clear();
    latest_.clear();
    byAccount_.clear();
    marksOut_.clear();
    waitingBytes_ = 0;
    sentBytes_ = 0;
    lastSeq_ = 0;
    lastMark_ = 0;
    wanted_ = 0;
    reached_ = 0;
    sentSinceMark_ = 0;
}

void LinkSaveQueue::ConfirmAllForTest()
{
    for (auto entry = waiting_.begin(); entry != waiting_.end();)
    {
        if (entry->kind == Kind::Request)
        {
            ++entry;
            continue;
        }
        Unnamed(*entry, entry);
        Forget(*entry);
        waitingBytes_ -= entry->frame.size();
        entry = waiting_.erase(entry);
    }
    for (const Entry& entry : sent_)
        Forget(entry);
    sent_.clear();
    sentBytes_ = 0;
    marksOut_.clear();
    reached_ = lastMark_;
}
