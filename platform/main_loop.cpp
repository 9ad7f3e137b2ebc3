#include "platform/main_loop.h"

#include "platform/console.h"

#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <csignal>
#include <future>
#include <iostream>
#include <mutex>
#include <sstream>

namespace asio = boost::asio;

struct MainLoop::Timer
{
    explicit Timer(asio::io_context& io) : timer(io) {}
    asio::steady_timer timer;
    uint32_t period = 0;
    uint64_t generation = 0;
    std::chrono::steady_clock::time_point due;
};

// Shared with the reader thread, which may outlive the loop while blocked on stdin.
struct MainLoop::ConsoleReader
{
    std::mutex mutex;
    MainLoop* loop = nullptr;
};

struct MainLoop::Signals
{
    explicit Signals(asio::io_context& io) : set(io, SIGINT, SIGTERM) {}
    asio::signal_set set;
};

MainLoop::MainLoop()
    : work_(std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(io_.get_executor())),
      mainThread_(std::this_thread::get_id())
{
}

MainLoop::~MainLoop()
{
    if (reader_)
    {
        std::lock_guard lock(reader_->mutex);
        reader_->loop = nullptr;
    }
    timers_.clear();
    signals_.reset();
}

void MainLoop::SetWindowProc(WindowProc proc)
{
    proc_ = std::move(proc);
}

void MainLoop::SetDispatchLock(CriticalSection* lock)
{
    dispatchLock_ = lock;
}

bool MainLoop::IsMainThread() const
{
    return std::this_thread::get_id() == mainThread_;
}

intptr_t MainLoop::Dispatch(uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    if (dispatchLock_)
    {
        CsLock guard(*dispatchLock_);
        return proc_ ? proc_(msg, wParam, lParam) : DefWindowProc(msg, wParam, lParam);
    }
    return proc_ ? proc_(msg, wParam, lParam) : DefWindowProc(msg, wParam, lParam);
}

intptr_t MainLoop::DefWindowProc(uint32_t msg, uintptr_t, intptr_t)
{
    if (msg == WM_CLOSE)
        DestroyWindow();
    return 0;
}

void MainLoop::PostMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    asio::post(io_, [this, msg, wParam, lParam] {
        if (!destroyed_ || msg == WM_DESTROY)
            Dispatch(msg, wParam, lParam);
    });
}

intptr_t MainLoop::SendMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    if (IsMainThread())
        return Dispatch(msg, wParam, lParam);
    if (io_.stopped())
        return 0;
    auto promise = std::make_shared<std::promise<intptr_t>>();
    auto result = promise->get_future();
    asio::post(io_, [this, msg, wParam, lParam, promise] { promise->set_value(Dispatch(msg, wParam, lParam)); });
    return result.get();
}

void MainLoop::Post(std::function<void()> fn)
{
    asio::post(io_, [this, fn = std::move(fn)] {
        if (dispatchLock_)
        {
            CsLock guard(*dispatchLock_);
            fn();
        }
        else
            fn();
    });
}

void MainLoop::PostQuitMessage(int exitCode)
{
    asio::post(io_, [this, exitCode] {
        exitCode_ = exitCode;
        work_.reset();
        io_.stop();
    });
}

void MainLoop::SetTimer(uint32_t id, uint32_t periodMs)
{
    asio::post(io_, [this, id, periodMs] {
        if (destroyed_)
            return;
        auto& t = timers_[id];
        if (!t)
            t = std::make_unique<Timer>(io_);
        t->period = std::max<uint32_t>(periodMs, 1);
        t->generation = ++timerGeneration_;
        t->due = std::chrono::steady_clock::now() + std::chrono::milliseconds(t->period);
        ArmTimer(id, t->generation);
    });
}

void MainLoop::ArmTimer(uint32_t id, uint64_t generation)
{
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    Timer& t = *it->second;
    t.timer.expires_at(t.due);
    t.timer.async_wait([this, id, generation](const boost::system::error_code& ec) {
        if (ec)
            return;
        auto it2 = timers_.find(id);
        if (it2 == timers_.end() || it2->second->generation != generation || destroyed_)
            return;
        Timer& timer = *it2->second;
        // Keep the cadence, but never fire a burst after a long stall.
        auto now = std::chrono::steady_clock::now();
        timer.due += std::chrono::milliseconds(timer.period);
        if (timer.due < now)
            timer.due = now + std::chrono::milliseconds(timer.period);
        ArmTimer(id, generation);
        Dispatch(WM_TIMER, id, 0);
    });
}

void MainLoop::KillTimer(uint32_t id)
{
    asio::post(io_, [this, id] { timers_.erase(id); });
}

void MainLoop::DestroyWindow()
{
    auto destroy = [this] {
        if (destroyed_)
            return;
        destroyed_ = true;
        timers_.clear();
        Dispatch(WM_DESTROY, 0, 0);
    };
    if (IsMainThread())
        destroy();
    else
        asio::post(io_, destroy);
}

int MainLoop::Run()
{
    mainThread_ = std::this_thread::get_id();
    running_ = true;
    Dispatch(WM_CREATE, 0, 0);
    io_.run();
    running_ = false;
    return exitCode_;
}

void MainLoop::SetTitle(std::string title)
{
    if (title == title_)
        return;
    title_ = std::move(title);
    platform::ConsoleWriteLine(RGB(245, 245, 245), "== " + title_ + " ==");
}

void MainLoop::SetStatusText(size_t part, std::string text)
{
    if (statusParts_.size() <= part)
        statusParts_.resize(part + 1);
    statusParts_[part] = std::move(text);
    std::string line;
    for (const auto& p : statusParts_)
    {
        if (p.empty())
            continue;
        if (!line.empty())
            line += " | ";
        line += p;
    }
    platform::ConsoleSetStatus(line);
}

void MainLoop::AddCommand(std::string word, uint32_t commandId, std::string help)
{
    commands_[std::move(word)] = Command{commandId, std::move(help)};
}

void MainLoop::ExecuteCommandLine(const std::string& line)
{
    if (IsMainThread() && running_)
        RunCommandLine(line);
    else
        asio::post(io_, [this, line] { RunCommandLine(line); });
}

void MainLoop::RunCommandLine(const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::vector<std::string> args;
    for (std::string a; in >> a;)
        args.push_back(a);

    if (pendingYes_)
    {
        auto onYes = std::move(pendingYes_);
        pendingYes_ = nullptr;
        if (word == "y" || word == "yes" || word == "Y" || word == "Yes")
        {
            if (dispatchLock_)
            {
                CsLock guard(*dispatchLock_);
                onYes();
            }
            else
                onYes();
        }
        else
            platform::ConsoleWriteLine(RGB(245, 245, 245), "(cancelled)");
        return;
    }
    if (word.empty())
        return;
    if (word == "help")
    {
        platform::ConsoleWriteLine(RGB(245, 245, 245), "Commands:");
        platform::ConsoleWriteLine(RGB(245, 245, 245), "  help - this list");
        platform::ConsoleWriteLine(RGB(245, 245, 245), "  status - print the status line");
        platform::ConsoleWriteLine(RGB(245, 245, 245), "  close - close the program (asks first)");
        for (const auto& [w, c] : commands_)
            platform::ConsoleWriteLine(RGB(245, 245, 245), "  " + w + " - " + c.help);
        return;
    }
    if (word == "status")
    {
        platform::ConsolePrintStatus();
        return;
    }
    if (word == "close")
    {
        if (!destroyed_)
            Dispatch(WM_CLOSE, 0, 0);
        return;
    }
    auto it = commands_.find(word);
    if (it == commands_.end())
    {
        platform::ConsoleWriteLine(RGB(255, 165, 0), "Unknown command \"" + word + "\" (type help)");
        return;
    }
    commandArgs_ = std::move(args);
    if (!destroyed_)
        Dispatch(WM_COMMAND, it->second.id, 0);
    commandArgs_.clear();
}

void MainLoop::AskYesNo(std::string question, std::string caption, std::function<void()> onYes)
{
    if (!consoleActive_)
    {
        platform::ConsoleWriteLine(RGB(245, 245, 245), "[" + caption + "] " + question + " (no console: no)");
        return;
    }
    platform::ConsoleWriteLine(RGB(245, 245, 245), "[" + caption + "] " + question + " [y/N]");
    pendingYes_ = std::move(onYes);
}

void MainLoop::StartConsole(bool headless, bool readCommands)
{
    platform::ConsoleConfigure(headless);
    if (headless && !readCommands)
        return;
    consoleActive_ = true;
    reader_ = std::make_shared<ConsoleReader>();
    reader_->loop = this;
    std::thread([reader = reader_] {
        std::string line;
        while (std::getline(std::cin, line))
        {
            std::lock_guard lock(reader->mutex);
            if (!reader->loop)
                return;
            reader->loop->ExecuteCommandLine(line);
        }
    }).detach();
}

void MainLoop::HandleSignals()
{
    signals_ = std::make_unique<Signals>(io_);
    WaitSignal();
}

void MainLoop::WaitSignal()
{
    signals_->set.async_wait([this](const boost::system::error_code& ec, int signal) {
        if (ec)
            return;
        RequestStop(signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "signal " + std::to_string(signal));
        WaitSignal();
    });
}

void MainLoop::SetStopHandler(std::function<void(const std::string& why)> handler)
{
    stopHandler_ = std::move(handler);
}

void MainLoop::RequestStop(std::string why)
{
    if (!IsMainThread() || !running_)
    {
        asio::post(io_, [this, why = std::move(why)]() mutable { RequestStop(std::move(why)); });
        return;
    }
    if (!stopReason_.empty() || destroyed_)
    {
        platform::ConsoleWriteLine(RGB(245, 245, 245), "(" + why + ": the stop is under way already)");
        return;
    }
    stopReason_ = why.empty() ? "stop" : std::move(why);
    if (!stopHandler_)
    {
        DestroyWindow();
        return;
    }
    if (dispatchLock_)
    {
        CsLock guard(*dispatchLock_);
        stopHandler_(stopReason_);
    }
    else
        stopHandler_(stopReason_);
}
