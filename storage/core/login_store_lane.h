#pragma once
// The login service's stores that answer nothing (log-outs, blocks, disconnect orders, accounts set offline). They
// run one after another on a thread and a database link of their own, in the order they came, and wait there for
// a database that is away, so that no answer of the login queue waits behind them. Without a thread (a service
// with no queue) each runs at once on the caller's thread.
#include "storage/core/query.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

class PellamStoreLane
{
public:
    using Store = std::function<void(CQuery& query)>;

    PellamStoreLane() = default;
    ~PellamStoreLane();
    PellamStoreLane(const PellamStoreLane&) = delete;
    PellamStoreLane& operator=(const PellamStoreLane&) = delete;

    // Opens the lane's database link; threaded: the stores run on the lane's own thread. False when the connect
    // failed (the link connects again at its first store).
    bool Connect(const char* database, const char* user, const char* password, bool threaded);
    // accounts: the accounts the store writes; kind: what it is, in the stop's count (null: not a store, work that
    // only waits for the stores before it).
    void Add(std::vector<std::string> accounts, const char* kind, Store store);
    // A store of the account waits or runs: what the database holds of it is not final yet.
    bool Pending(std::string_view account) const;
    // The store that runs waits for a database that is away.
    bool WaitsForDatabase() const { return query_.WaitingForLink(); }
    // Waits until every store ran, at most timeoutMs and no longer than stallMs without one done (a database that
    // is away holds them all); the stores still waiting then.
    size_t WaitRun(int timeoutMs, int stallMs);
    // Ends the thread after the store it runs (one that waits for the database gives up once the program stops,
    // CQuery::SetStopRequested). What did not run, by kind; nothing runs any more afterwards.
    std::map<std::string, int> Stop();

private:
    struct Entry
    {
        std::vector<std::string> accounts;
        const char* kind = nullptr;
        Store store;
    };
    void Run(std::stop_token token);

    CQuery query_;
    bool threaded_ = false;
    mutable std::mutex lock_;
    std::condition_variable_any wake_;
    std::condition_variable done_;
    std::deque<Entry> entries_; // the front one is running or next
    std::unordered_map<std::string, int> pending_; // stores of entries_ by account key (a log-in asks at once)
    bool stopped_ = false;
    std::jthread thread_;
};
