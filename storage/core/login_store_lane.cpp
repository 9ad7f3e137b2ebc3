#include "storage/core/login_store_lane.h"

#include "storage/core/drain_wait.h"
#include "storage/core/login_messages.h"


PellamStoreLane::~PellamStoreLane()
{
    Stop();
}

bool PellamStoreLane::Connect(const char* database, const char* user, const char* password, bool threaded)
{
    const bool connected = query_.Connect(database, user, password) == 1;
    std::lock_guard guard(lock_);
    threaded_ = threaded;
    stopped_ = false;
    if (threaded_ && !thread_.joinable())
        thread_ = std::jthread([this](std::stop_token token) { Run(token); });
    return connected;
}

void PellamStoreLane::Add(std::vector<std::string> accounts, const char* kind, Store store)
{
    {
        std::lock_guard guard(lock_);
        if (threaded_)
        {
            if (!stopped_)
            {
                for (const std::string& account : accounts)
                    ++pending_[PellamLoginMsg::AccountKey(account)];
                entries_.push_back({std::move(accounts), kind, std::move(store)});
            }
            wake_.notify_one();
            return;
        }
    }
    store(query_);
}

bool PellamStoreLane::Pending(std::string_view account) const
{
    std::lock_guard guard(lock_);
    return pending_.contains(PellamLoginMsg::AccountKey(account));
}

void PellamStoreLane::Run(std::stop_token token)
{
    for (;;)
    {
        Store store;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, token, [this] { return !entries_.empty(); });
            if (token.stop_requested())
                return;
            store = entries_.front().store; // it stays in the list while it runs: its accounts are pending
        }
        CQuery::ClearGaveUpForStop();
        store(query_);
        const bool cut = CQuery::GaveUpForStop();
        {
            std::lock_guard guard(lock_);
            // A store the stop cut short (its database away) stays counted with the ones that did not run, and
            // nothing more runs: the program is stopping.
            if (!cut)
            {
                for (const std::string& account : entries_.front().accounts)
                {
                    auto found = pending_.find(PellamLoginMsg::AccountKey(account));
                    if (found != pending_.end() && --found->second == 0)
                        pending_.erase(found);
                }
                entries_.pop_front();
            }
        }
        done_.notify_all();
        if (cut || token.stop_requested())
            return;
    }
}

size_t PellamStoreLane::WaitRun(int timeoutMs, int stallMs)
{
    std::unique_lock guard(lock_);
    return WaitDrained(done_, guard, timeoutMs, stallMs, stallMs, [this] { return entries_.size(); });
}

std::map<std::string, int> PellamStoreLane::Stop()
{
    {
        std::lock_guard guard(lock_);
        stopped_ = true;
    }
    if (thread_.joinable())
    {
        thread_.request_stop();
        thread_.join();
    }
    std::map<std::string, int> left;
    std::lock_guard guard(lock_);
    for (const Entry& e : entries_)
        if (e.kind != nullptr)
            ++left[e.kind];
    entries_.clear();
    pending_.clear();
    return left;
}
