#pragma once
// What a service link must store is kept here until the service confirms it stored it. A save waits while the link
// is not ready or its send queue is over half full; once sent it stays until a confirmation sent after it comes back
// (C1 14 0D, which the service answers as it came once it ran everything this server sent before it). When the link
// closes, the saves it did not confirm go again on the next link, first and in the order they were first sent: a
// save carries a whole record, so one stored twice changes nothing. A newer save of the same kind and owner takes
// the place of a waiting one where no later waiting save names that owner, so that the saves of a hand-over keep
// their order. Requests that read what the saves store wait behind them. Bounded; window thread, world lock.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class wsPellamCli;

// What is kept at the most, waiting and sent but not confirmed together: a save beyond it is dropped with a line.
constexpr size_t kSaveQueueMaxFrames = 65536;
constexpr size_t kSaveQueueMaxBytes = 256u * 1024u * 1024u;
// Saves sent between two confirmations the queue asks for itself, so that what it keeps for the next link stays small.
constexpr size_t kSaveQueueMarkEvery = 256;

// Who a save names: one character or account, or the two characters of a joint save; the account whose saves a
// leave waits for, where it is asked (empty: none).
struct SaveOwners
{
    std::string_view first;
    std::string_view second;
    std::string_view account;
};

class LinkSaveQueue
{
public:
    // tag: the log lines' prefix; what: the link as the lines name it; ready: the link is up and its log-in accepted;
    // bySub: a save's kind, which a newer save of the same owner replaces, is its head and sub code, else its head.
    LinkSaveQueue(const char* tag, const char* what, wsPellamCli& link, bool (*ready)(), bool bySub);

    // Sends a save now when the link takes it and nothing waits, else keeps it waiting; false when it was dropped
    // (a malformed frame, or the bound reached).
    bool Save(const void* frame, int length, SaveOwners owners);
    // A request for the user slot that reads what the saves store: sent now when nothing waits, else behind them. By its turn a request whose slot holds another connection is dropped, and so are the
    // requests still waiting when the link closes (their answers would not come). False when it was not kept.
    bool Request(const void* frame, int length, int index);
    // A confirmation asked behind everything sent and waiting now (and behind what went on the link directly): its
    // number, which Reached tells once the service answered it, on this link or on the next ones.
    uint64_t Mark();
    bool Reached(uint64_t mark) const { return reached_ >= mark; }
    // Saves naming the account that are not confirmed yet (waiting or sent).
    bool Unconfirmed(std::string_view account) const;
    // The service's answer to a confirmation; true when it confirmed what was not confirmed before.
    bool Answered(const uint8_t* frame, int size);
    // The link closed: the sent saves it did not confirm wait again, first; the requests that waited go.
    void LinkClosed();
    // Sends what waits, as far as the link takes it: when the service accepts the log-in and on every write notice.
    void Flush();
    // The owner's waiting save of the kind (its key) is dropped where it names him last (a joint save carries a newer
    // state).
    void DropWaiting(uint16_t key, std::string_view owner);

    size_t WaitingFrames() const { return waiting_.size(); }
    size_t WaitingBytes() const { return waitingBytes_; }
    // Saves sent and not confirmed yet.
    size_t UnconfirmedFrames() const { return sent_.size(); }
    // Saves not confirmed yet, waiting or sent.
    size_t KeptSaves() const;
    // Nothing waits, and every save sent was confirmed.
    bool AllConfirmed() const { return waiting_.empty() && sent_.empty(); }
    // Shutdown and tests.
    void Clear();
    // Tests without a service: it confirmed everything kept and asked (the requests stay).
    void ConfirmAllForTest();

private:
    enum class Kind : uint8_t
    {
        Save,
        Request,
        Mark,
    };
    struct Entry
    {
        Kind kind = Kind::Save;
        uint16_t key = 0;
        std::string owners[2];
        std::string account;
        std::vector<uint8_t> frame;
        uint64_t seq = 0;        // a save's number in the order it was first kept; a mark's: the last save it confirms
        uint64_t mark = 0;       // a mark's number
        int index = -1;          // a request's user slot
        uint64_t connection = 0; // the slot's connection that asked
    };
    using Entries = std::list<Entry>;

    bool Keep(Entry entry);
    bool ReplaceWaiting(Entry& entry);
    bool Takes(const Entry& entry) const;
    bool SendNow(Entry& entry);
    void Sent(Entries::iterator entry);
    void Forget(const Entry& entry);
    void Named(const Entry& entry, Entries::iterator at);
    void Unnamed(const Entry& entry, Entries::iterator at);
    void MarkIfDue();
    Entry MarkEntry();

    void LogWait() const;

    const char* tag_;
    const char* what_;
    wsPellamCli& link_;
    bool (*ready_)();
    bool bySub_;
    Entries waiting_;
    Entries sent_; // saves sent on this link, not confirmed yet
    size_t waitingBytes_ = 0;
    size_t sentBytes_ = 0;
    // The waiting entry that names a character or account last.
    std::unordered_map<std::string, Entries::iterator> latest_;
    // Kept saves (waiting or sent) by the account they were kept for.
    std::unordered_map<std::string, size_t> byAccount_;
    struct MarkOut
    {
        uint64_t mark;
        uint64_t seq;
    };
    std::list<MarkOut> marksOut_; // sent on this link, not answered
    uint64_t lastSeq_ = 0;
    uint64_t lastMark_ = 0;
    uint64_t wanted_ = 0;  // the highest mark handed out
    uint64_t reached_ = 0; // the highest mark answered
    size_t sentSinceMark_ = 0;
};
