#pragma once
// A bounded queue of received frames: the engine's workers copy every whole frame in, one queue
// thread takes them out one at a time, in arrival order, sleeping while the queue is empty. A frame
// the queue cannot take is refused with a log line; the connection stays open. Each frame carries
// the connection it came from (the slot and the slot's connection number at the time).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Work done for a queued frame ahead of its turn (a save's statement built while the database runs the save
// before it); what it is, the handler that runs the frame knows.
struct KsPrepared
{
    virtual ~KsPrepared() = default;
};

struct KsRecvNode
{
    std::vector<uint8_t> frame; // a copy of exactly the frame's size
    uint8_t headCode = 0;
    int slot = -1;
    uint64_t connection = 0; // the slot's connection number when the frame arrived
    uint32_t arrived = 0;    // tick count of the push
    bool registered = false; // the connection had registered on its service when the frame arrived
    std::function<void()> task; // set: work handed back to the queue's thread instead of a frame
    uint64_t seq = 0;                     // the queue's number of the entry, in push order
    bool aheadTaken = false;              // a copy went to be prepared ahead
    std::unique_ptr<KsPrepared> prepared; // what was prepared ahead, when it was done in time
};

class KsRecvQueue
{
public:
    static constexpr int kMaxEntries = 50000;
    static constexpr int kMaxFrameSize = 65536;
    // At most one refusal line a second; the line counts the refusals since the last one.
    static constexpr uint32_t kRefusalLogIntervalMs = 1000;

    explicit KsRecvQueue(std::string name) : name_(std::move(name)) {}

    // False (and the frame dropped, with a log line) when the size is out of range or the queue is full. With
    // noRoom given, a frame refused for want of room (the queue full, or no memory for its copy) sets it and is
    // left to the caller, who keeps it and pushes it again later, without the line.
    bool Push(const uint8_t* frame, int size, uint8_t headCode, int slot, uint64_t connection = 0,
              bool registered = false, bool* noRoom = nullptr);
    // Work finished elsewhere for a request of this queue (a password check): never refused, since its request
    // was taken and waits for it.
    void PushTask(int slot, uint64_t connection, std::function<void()> task);
    // Takes the front entry; false when empty.
    bool Pop(KsRecvNode& out);
    // Takes the front entry, waiting for one; false once Stop was called. held: the entries before the pop.
    bool WaitPop(KsRecvNode& out, int& held);
    // The look-ahead: copies out (headCode, seq, frame) the first of the front `depth` entries that `wanted`
    // picks and that no earlier call took. While the queue's thread waits for work the front entry is not
    // offered: it is taken at once. When there is none it sleeps until half the window is new or the next entry
    // to run is one (a wake costs the pushing or taking thread microseconds). False once Stop was called.
    bool WaitAhead(size_t depth, const std::function<bool(uint8_t headCode)>& wanted, KsRecvNode& out);
    // Gives the entry `seq` what was prepared for it; dropped when the entry was taken meanwhile.
    void Attach(uint64_t seq, std::unique_ptr<KsPrepared> prepared);
    // Wakes and ends every WaitPop and WaitAhead; Restart lets them wait again.
    void Stop();
    void Restart();
    int Count() const;
    void Clear();
    // Empties the queue and hands over what it held, in order.
    std::deque<KsRecvNode> TakeAll();
    const std::string& Name() const { return name_; }
    uint64_t RefusedCount() const;

private:
    void LogRefusal(const char* why, int size, uint8_t headCode, int slot);

    std::string name_;
    mutable std::mutex lock_;
    std::condition_variable arrived_;
    // The look-ahead wants entry i of its window.
    bool AheadWantsLocked(size_t i, const std::function<bool(uint8_t headCode)>& wanted) const;
    // Whether the sleeping look-ahead is to be woken.
    bool AheadDueLocked() const;

    std::condition_variable aheadWake_;
    struct Ahead
    {
        size_t depth = 0;
        const std::function<bool(uint8_t headCode)>* wanted = nullptr;
        bool sleeping = false;
    } ahead_;
    bool stopped_ = false;
    bool taking_ = false; // the queue's thread runs an entry it took (so the front one waits)
    uint64_t nextSeq_ = 0;
    std::deque<KsRecvNode> entries_;
    uint64_t refused_ = 0;
    uint64_t refusedUnlogged_ = 0;
    uint32_t lastRefusalLog_ = 0;
    bool refusalLogged_ = false;
};
