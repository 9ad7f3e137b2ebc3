#include "storage/core/recv_queue.h"

#include "common/log.h"
#include "platform/ticks.h"

#include <algorithm>
#include <new>

bool KsRecvQueue::Push(const uint8_t* frame, int size, uint8_t headCode, int slot, uint64_t connection,
                       bool registered, bool* noRoom)
{
    // The copy is made before the lock is taken: a frame is kilobytes, and the queue's thread takes its next one
    // meanwhile.
    const bool sized = frame && size > 0 && size <= kMaxFrameSize;
    KsRecvNode node;
    if (sized)
    {
        try
        {
            node.frame.assign(frame, frame + size);
        }
        catch (const std::bad_alloc&)
        {
            // Left empty: refused below, once the queue's lock is held for the line.
        }
    }
    // Without room: the caller that gave noRoom keeps the frame; another's is dropped with a line.
    const auto noRoomFor = [&](const char* why) {
        if (noRoom != nullptr)
            *noRoom = true;
        else
            LogRefusal(why, size, headCode, slot);
        return false;
    };
    std::unique_lock guard(lock_);
    if (!sized)
    {
        LogRefusal("size out of range", size, headCode, slot);
        return false;
    }
    if (static_cast<int>(entries_.size()) >= kMaxEntries)
        return noRoomFor("queue full");
    node.headCode = headCode;
    node.slot = slot;
    node.connection = connection;
    node.arrived = GetTickCount();
    node.registered = registered;
    node.seq = ++nextSeq_;
    bool queued = !node.frame.empty(); // empty: there was no memory for the copy
    if (queued)
    {
        try
        {
            entries_.push_back(std::move(node));
        }
        catch (const std::bad_alloc&)
        {
            queued = false;
        }
    }
    if (!queued)
        return noRoomFor("out of memory");
    const bool wakeAhead = AheadDueLocked();
    guard.unlock();
    arrived_.notify_one();
    if (wakeAhead)
        aheadWake_.notify_one();
    return true;
}

void KsRecvQueue::PushTask(int slot, uint64_t connection, std::function<void()> task)
{
    KsRecvNode node;
    node.slot = slot;
    node.connection = connection;
    node.arrived = GetTickCount();
    node.task = std::move(task);
    {
        std::lock_guard guard(lock_);
        node.seq = ++nextSeq_;
        entries_.push_back(std::move(node));
    }
    arrived_.notify_one();
}

void KsRecvQueue::LogRefusal(const char* why, int size, uint8_t headCode, int slot)
{
    ++refused_;
    ++refusedUnlogged_;
    uint32_t now = GetTickCount();
    if (refusalLogged_ && now - lastRefusalLog_ < kRefusalLogIntervalMs)
        return;
    gLog.LogAddColor(LOG_RED, "[%s] Frame refused (%s): head 0x%02X, %d bytes, slot %d, %d queued (%llu refused)",
                     name_.c_str(), why, headCode, size, slot, static_cast<int>(entries_.size()),
                     static_cast<unsigned long long>(refusedUnlogged_));
    refusedUnlogged_ = 0;
    refusalLogged_ = true;
    lastRefusalLog_ = now;
}

bool KsRecvQueue::Pop(KsRecvNode& out)
{
    std::lock_guard guard(lock_);
    if (entries_.empty())
        return false;
    out = std::move(entries_.front());
    entries_.pop_front();
    return true;
}

bool KsRecvQueue::WaitPop(KsRecvNode& out, int& held)
{
    std::unique_lock guard(lock_);
    taking_ = false;
    arrived_.wait(guard, [this] { return stopped_ || !entries_.empty(); });
    if (stopped_)
        return false;
    held = static_cast<int>(entries_.size());
    out = std::move(entries_.front());
    entries_.pop_front();
    taking_ = true;
    const bool wakeAhead = AheadDueLocked();
    guard.unlock();
    if (wakeAhead)
        aheadWake_.notify_one();
    return true;
}

bool KsRecvQueue::AheadWantsLocked(size_t i, const std::function<bool(uint8_t headCode)>& wanted) const
{
    // While the queue's thread waits for work it takes the front entry at once.
    const KsRecvNode& entry = entries_[i];
    return (i > 0 || taking_) && !entry.aheadTaken && !entry.task && wanted(entry.headCode);
}

bool KsRecvQueue::AheadDueLocked() const
{
    if (!ahead_.sleeping)
        return false;
    size_t due = 0;
    for (size_t i = 0; i < std::min(ahead_.depth, entries_.size()); ++i)
    {
        if (!AheadWantsLocked(i, *ahead_.wanted))
            continue;
        if (i == 0)
            return true;
        ++due;
    }
    return due > 0 && due >= ahead_.depth / 2;
}

bool KsRecvQueue::WaitAhead(size_t depth, const std::function<bool(uint8_t headCode)>& wanted, KsRecvNode& out)
{
    std::unique_lock guard(lock_);
    ahead_.depth = depth;
    ahead_.wanted = &wanted;
    for (;;)
    {
        if (stopped_)
            return false;
        for (size_t i = 0; i < std::min(depth, entries_.size()); ++i)
        {
            if (!AheadWantsLocked(i, wanted))
                continue;
            KsRecvNode& entry = entries_[i];
            entry.aheadTaken = true;
            out.headCode = entry.headCode;
            out.seq = entry.seq;
            out.frame.assign(entry.frame.begin(), entry.frame.end());
            return true;
        }
        ahead_.sleeping = true;
        aheadWake_.wait(guard);
        ahead_.sleeping = false;
    }
}

void KsRecvQueue::Attach(uint64_t seq, std::unique_ptr<KsPrepared> prepared)
{
    std::lock_guard guard(lock_);
    // Entries leave at the front only: a taken one is gone once the front is past it.
    if (entries_.empty() || entries_.front().seq > seq)
        return;
    for (KsRecvNode& entry : entries_)
    {
        if (entry.seq >= seq)
        {
            if (entry.seq == seq)
                entry.prepared = std::move(prepared);
            return;
        }
    }
}

void KsRecvQueue::Stop()
{
    {
        std::lock_guard guard(lock_);
        stopped_ = true;
    }
    arrived_.notify_all();
    aheadWake_.notify_all();
}

void KsRecvQueue::Restart()
{
    std::lock_guard guard(lock_);
    stopped_ = false;
}

int KsRecvQueue::Count() const
{
    std::lock_guard guard(lock_);
    return static_cast<int>(entries_.size());
}

void KsRecvQueue::Clear()
{
    std::lock_guard guard(lock_);
    entries_.clear();
}

std::deque<KsRecvNode> KsRecvQueue::TakeAll()
{
    std::lock_guard guard(lock_);
    std::deque<KsRecvNode> all;
    all.swap(entries_);
    return all;
}

uint64_t KsRecvQueue::RefusedCount() const
{
    std::lock_guard guard(lock_);
    return refused_;
}
