#pragma once
// What a service link must store is kept here until the service confirmed it stored it. A save waits while the link
// is not ready or its send queue is over half full; once sent it stays until a confirmation sent after it comes back
// (C1 14 0D, which the service answers as it came once it ran everything this server sent before it). When the link
// closes, the saves it did not confirm go again on the next link, first and in the order they were first sent: a
// save carries whole records, so one stored twice changes nothing.
//
// Bounded by players and kinds, not by time: a save names the stored records it writes whole (kept_records.h), and
// a newer save of the same records makes the older one needless. It takes the older one's place where that one is the
// latest kept save of exactly those records and has not gone yet; otherwise it goes behind everything kept, and the
// saves all of whose records it (or another newer one) writes are dropped. What is kept is therefore every save ever
// made in its order, less the saves a newer one of their records stands for: once it is stored, every record holds
// its last state, and none holds a mix of an older save and a newer one. Frames that write no record whole (a kill
// record, a change of every character's counts) and requests are kept as they came, bounded apart.
//
// A request that reads or changes what the saves store waits behind them, and a change of every record of a family
// too: the saves kept before it of its player (or family) keep their place before it, and a newer save goes behind it.
// Window thread, world lock.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class wsPellamCli;

// Frames kept as they came (kill records, changes of every record of a family) and requests waiting, at the most:
// one beyond them is not kept, with a line. Saves of whole records are bounded by the records themselves.
constexpr size_t kSaveQueueMaxAsTheyCame = 65536;
constexpr size_t kSaveQueueMaxAsTheyCameBytes = 16u * 1024u * 1024u;
// Saves sent and not confirmed at the most: fewer than a receive queue of the storage server holds, so that a resend
// after a long outage goes at the pace the service stores it.
constexpr size_t kSaveQueueMaxUnconfirmed = 40000;
// Saves sent between two confirmations the queue asks for itself, so that what it keeps for the next link stays small.
constexpr size_t kSaveQueueMarkEvery = 256;

// What a save writes and whom it is about.
struct SaveRecords
{
    std::vector<std::string> records; // the stored records it writes whole (sorted); empty: kept as it came
    std::vector<std::string> owners;  // the characters and accounts it is about (a leave asks for their saves)
    // A change of every record whose name starts so (empty: none): the saves kept before it keep their place.
    std::string changesAll;
};

class LinkSaveQueue
{
public:
    // tag: the log lines' prefix; what: the link as the lines name it; ready: the link is up and its log-in accepted.
    LinkSaveQueue(const char* tag, const char* what, wsPellamCli& link, bool (*ready)());

    // Sends a save now when the link takes it and nothing waits, else keeps it waiting; false when it was not kept
    // (a malformed frame, or one kept as it came beyond their bound).
    bool Save(const void* frame, int length, SaveRecords records);
    // A request for the user slot that reads or changes what the saves store: sent now when nothing waits, else behind
    // them; the saves of its owners kept before it keep their place before it. By its turn a request whose slot holds
    // another connection is dropped, and so are the requests still waiting when the link closes (their answers would
    // not come). False when it was not kept.
    bool Request(const void* frame, int length, int index, const std::vector<std::string>& owners);
    // A confirmation of every save kept now (or of the newer save that stands for it) and of what went on the link
    // directly: its number, which Reached tells once the service answered a confirmation sent since, on this link or
    // on the next ones, and no save kept before it is kept any more.
    uint64_t Mark();
    bool Reached(uint64_t mark) const { return reached_ >= mark; }
    // Saves naming the character or account that are not confirmed yet (waiting or sent).
    bool Unconfirmed(std::string_view owner) const;
    // The service's answer to a confirmation; true when it confirmed what was not confirmed before.
    bool Answered(const uint8_t* frame, int size);
    // The link closed: the sent saves it did not confirm wait again, first; the requests that waited go.
    void LinkClosed();
    // Sends what waits, as far as the link takes it: when the service accepts the log-in and on every write notice.
    void Flush();

    // Saves and requests waiting, and their bytes.
    size_t WaitingFrames() const { return waiting_.size(); }
    size_t WaitingBytes() const { return waitingBytes_; }
    // Saves sent and not confirmed yet.
    size_t UnconfirmedFrames() const { return sent_.size(); }
    // Saves not confirmed yet, waiting or sent, and their bytes.
    size_t KeptSaves() const { return keptSeqs_.size(); }
    size_t KeptBytes() const;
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
    };
    struct Entry
    {
        Kind kind = Kind::Save;
        uint8_t head = 0;
        std::vector<uint8_t> frame;
        std::vector<std::string> records;
        std::vector<std::string> owners;
        size_t latestOf = 0;  // records it is the latest kept save of
        uint64_t seq = 0;     // its place in the order things were kept (a save taking another's place keeps it)
        uint64_t sendSeq = 0; // its place in the order sent on this link
        bool sent = false;
        int index = -1;          // a request's user slot
        uint64_t connection = 0; // the slot's connection that asked

        bool AsItCame() const { return kind == Kind::Request || records.empty(); }
    };
    using Entries = std::list<Entry>;
    // A confirmation asked: it holds once no save kept before it is kept any more and the service answered the
    // confirmation sent for it, once those saves had all gone.
    struct Asked
    {
        uint64_t mark;
        uint64_t seq;
        uint32_t ticket; // the confirmation sent for it (0: none yet)
    };
    struct ConfirmOut
    {
        uint32_t ticket;
        uint64_t sendSeq; // the last save it confirms
    };

    bool AsTheyCameRoom(size_t bytes) const;
    bool TakePlace(Entry& entry);
    // Sends it now when nothing waits and the link takes it, else keeps it waiting behind what does.
    void SendOrKeep(Entry entry);
    Entries::iterator Keep(Entry entry, Entries& into);
    void Drop(Entries::iterator entry);
    void Erase(Entries::iterator entry);
    void ChangesAll(std::string_view prefix);
    void KeepsPlaceFor(const std::vector<std::string>& owners);
    bool Takes(const Entry& entry) const;
    bool SendNow(const Entry& entry);
    void Sent(Entries::iterator entry);
    void MarkSent(Entry& entry);
    void Forget(Entries::iterator entry);
    void Index(Entries::iterator entry);
    void Unindex(Entries::iterator entry);
    uint64_t FirstWaitingSave() const;
    void ConfirmIfDue();
    bool Update();
    void LogWait() const;

    const char* tag_;
    const char* what_;
    wsPellamCli& link_;
    bool (*ready_)();
    Entries waiting_;
    Entries sent_; // saves sent on this link, not confirmed yet, in their order
    size_t waitingBytes_ = 0;
    size_t sentBytes_ = 0;
    size_t asTheyCame_ = 0; // frames kept as they came and requests, waiting or sent
    size_t asTheyCameBytes_ = 0;
    // The latest kept save of each record.
    std::unordered_map<std::string, Entries::iterator> latest_;
    // Kept saves by the characters and accounts they name.
    std::unordered_map<std::string, std::vector<Entries::iterator>> byOwner_;
    std::set<uint64_t> keptSeqs_; // of the kept saves
    std::deque<Asked> asked_;
    std::deque<ConfirmOut> confirmsOut_; // sent on this link, not answered
    uint64_t lastSeq_ = 0;
    uint64_t lastSendSeq_ = 0;
    uint64_t lastMark_ = 0;
    uint64_t reached_ = 0; // the highest mark that holds
    uint32_t nextTicket_ = 1;
    uint32_t answeredTicket_ = 0;
    size_t sentSinceConfirm_ = 0;
    bool confirmWanted_ = false;
};
