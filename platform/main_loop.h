#pragma once
// The main thread of each program: the window procedure, its messages and window timers, the
// menu as console commands, the title and the status line. Built on an Asio io_context.
#include "platform/critical_section.h"
#include "platform/win_types.h"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class MainLoop
{
public:
    using WindowProc = std::function<intptr_t(uint32_t msg, uintptr_t wParam, intptr_t lParam)>;

    MainLoop();
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    void SetWindowProc(WindowProc proc);
    // Taken around every dispatch to the window procedure (the world lock of the world server).
    void SetDispatchLock(CriticalSection* lock);

    // Any thread.
    void PostMessage(uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Any thread; from another thread it waits for the main thread. Never call it from another
    // thread while holding the dispatch lock.
    intptr_t SendMessage(uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0);
    void PostQuitMessage(int exitCode);
    // Runs fn on the main thread, under the dispatch lock.
    void Post(std::function<void()> fn);
    // Window timer: WM_TIMER with wParam = id every period; setting an existing id restarts it.
    void SetTimer(uint32_t id, uint32_t periodMs);
    void KillTimer(uint32_t id);
    // Sends WM_DESTROY once; later calls do nothing.
    void DestroyWindow();
    bool Destroyed() const { return destroyed_; }

    // What the window procedure does with a message it does not handle: WM_CLOSE destroys.
    intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam);

    // Main thread: sends WM_CREATE, then dispatches until the quit message; returns its code.
    int Run();
    bool IsMainThread() const;
    boost::asio::io_context& IoContext() { return io_; }

    // Window dressing.
    void SetTitle(std::string title);
    const std::string& Title() const { return title_; }
    // The status bar: parts joined into the status line.
    void SetStatusText(size_t part, std::string text);

    // The menu as console commands: a typed word posts WM_COMMAND with the id; "help" lists them,
    // "status" prints the status line, "close" posts WM_CLOSE. Words after the command are its arguments.
    void AddCommand(std::string word, uint32_t commandId, std::string help);
    const std::vector<std::string>& CommandArguments() const { return commandArgs_; }
    // Reads console lines unless headless; readCommands reads them also when headless (a supervisor's pipe).
    void StartConsole(bool headless, bool readCommands = false);
    // SIGINT and SIGTERM ask for the stop (no confirmation), named after the signal.
    void HandleSignals();
    // The program's stop, whatever asks for it (a signal, the console's close): the stop handler runs, under
    // the dispatch lock; without one the window is destroyed. A second request while stopping does nothing.
    void RequestStop(std::string why);
    void SetStopHandler(std::function<void(const std::string& why)> handler);
    // What asked for the stop ("" before it was asked for).
    const std::string& StopReason() const { return stopReason_; }
    // Runs one console line as if typed (main thread or any thread).
    void ExecuteCommandLine(const std::string& line);
    // The close confirmation: the next console line answers; without a console the answer is no.
    void AskYesNo(std::string question, std::string caption, std::function<void()> onYes);

private:
    struct Command
    {
        uint32_t id;
        std::string help;
    };
    struct Timer;
    struct ConsoleReader;

    intptr_t Dispatch(uint32_t msg, uintptr_t wParam, intptr_t lParam);
    void ArmTimer(uint32_t id, uint64_t generation);
    void RunCommandLine(const std::string& line);
    void WaitSignal();

    boost::asio::io_context io_;
    std::unique_ptr<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
    WindowProc proc_;
    CriticalSection* dispatchLock_ = nullptr;
    std::thread::id mainThread_;
    bool running_ = false;
    bool destroyed_ = false;
    int exitCode_ = 0;
    std::map<uint32_t, std::unique_ptr<Timer>> timers_;
    uint64_t timerGeneration_ = 0;
    std::string title_;
    std::vector<std::string> statusParts_;
    std::map<std::string, Command> commands_;
    std::vector<std::string> commandArgs_;
    std::function<void()> pendingYes_;
    bool consoleActive_ = false;
    std::shared_ptr<ConsoleReader> reader_;
    std::function<void(const std::string&)> stopHandler_;
    std::string stopReason_;
    struct Signals;
    std::unique_ptr<Signals> signals_;
};
