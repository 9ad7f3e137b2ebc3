#include "platform/main_loop.h"
#include "platform/console.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
struct Recorded
{
    uint32_t msg;
    uintptr_t wParam;
};

// A loop whose window procedure records every message and quits on WM_DESTROY.
struct LoopFixture
{
    MainLoop loop;
    std::vector<Recorded> seen;
    std::function<void(uint32_t, uintptr_t)> extra;
    bool ownClose = false; // WM_CLOSE handled by extra instead of the default procedure

    LoopFixture()
    {
        loop.SetWindowProc([this](uint32_t msg, uintptr_t w, intptr_t l) -> intptr_t {
            seen.push_back({msg, w});
            if (extra)
                extra(msg, w);
            if (msg == WM_DESTROY)
                loop.PostQuitMessage(7);
            if (msg == WM_USER + 1)
                return static_cast<intptr_t>(w * 2);
            if (msg == WM_CLOSE && ownClose)
                return 0;
            return loop.DefWindowProc(msg, w, l);
        });
    }
    std::vector<uint32_t> Messages() const
    {
        std::vector<uint32_t> out;
        for (auto& r : seen)
            out.push_back(r.msg);
        return out;
    }
};

struct ConsoleCapture
{
    std::vector<std::string> lines;
    std::mutex m;
    ConsoleCapture()
    {
        platform::SetConsoleSink([this](COLORREF, std::string_view text) {
            std::lock_guard lock(m);
            lines.emplace_back(text);
        });
    }
    ~ConsoleCapture() { platform::SetConsoleSink(nullptr); }
};
}

TEST(MainLoop, MessagesArriveInPostOrderAfterCreate)
{
    LoopFixture f;
    f.loop.PostMessage(WM_USER + 10, 1);
    f.loop.PostMessage(WM_USER + 11, 2);
    f.loop.PostMessage(WM_CLOSE); // default procedure destroys
    EXPECT_EQ(f.loop.Run(), 7);
    std::vector<uint32_t> expected = {WM_CREATE, WM_USER + 10, WM_USER + 11, WM_CLOSE, WM_DESTROY};
    EXPECT_EQ(f.Messages(), expected);
}

TEST(MainLoop, WindowTimersFireByIdUntilKilled)
{
    LoopFixture f;
    int ticks5 = 0, ticks6 = 0;
    f.extra = [&](uint32_t msg, uintptr_t w) {
        if (msg != WM_TIMER)
            return;
        if (w == 5 && ++ticks5 == 3)
            f.loop.KillTimer(5);
        if (w == 6 && ++ticks6 == 6)
            f.loop.DestroyWindow();
    };
    f.loop.SetTimer(5, 10);
    f.loop.SetTimer(6, 15);
    EXPECT_EQ(f.loop.Run(), 7);
    EXPECT_EQ(ticks5, 3);
    EXPECT_EQ(ticks6, 6);
}

TEST(MainLoop, OtherThreadsPostSendAndRunCommandsOnTheMainThread)
{
    ConsoleCapture capture;
    LoopFixture f;
    std::thread::id mainId = std::this_thread::get_id();
    std::atomic<bool> allOnMain{true};
    f.extra = [&](uint32_t msg, uintptr_t w) {
        if (std::this_thread::get_id() != mainId)
            allOnMain = false;
        if (msg == WM_COMMAND && w == 32771)
        {
            EXPECT_EQ(f.loop.CommandArguments(), (std::vector<std::string>{"arg1", "arg2"}));
        }
    };
    f.loop.AddCommand("reload-servers", 32771, "reload the server list");
    intptr_t sent = 0;
    std::thread worker([&] {
        sent = f.loop.SendMessage(WM_USER + 1, 21);
        f.loop.ExecuteCommandLine("reload-servers arg1 arg2");
        f.loop.ExecuteCommandLine("no-such-command");
        f.loop.PostMessage(WM_CLOSE);
    });
    EXPECT_EQ(f.loop.Run(), 7);
    worker.join();
    EXPECT_EQ(sent, 42);
    EXPECT_TRUE(allOnMain);
    std::vector<uint32_t> expected = {WM_CREATE, WM_USER + 1, WM_COMMAND, WM_CLOSE, WM_DESTROY};
    EXPECT_EQ(f.Messages(), expected);
    ASSERT_FALSE(capture.lines.empty());
    EXPECT_NE(capture.lines.back().find("no-such-command"), std::string::npos);
}

TEST(MainLoop, CloseAsksFirstAndOnlyYesDestroys)
{
    ConsoleCapture capture;
    LoopFixture f;
    f.loop.StartConsole(false); // the reader waits on stdin; lines below are fed directly
    f.ownClose = true;
    f.extra = [&](uint32_t msg, uintptr_t) {
        if (msg == WM_CLOSE)
            f.loop.AskYesNo("Are you sure to Close?", "Confirmation", [&] { f.loop.DestroyWindow(); });
    };
    f.loop.ExecuteCommandLine("close");
    f.loop.ExecuteCommandLine("n");
    f.loop.ExecuteCommandLine("close");
    f.loop.ExecuteCommandLine("y");
    EXPECT_EQ(f.loop.Run(), 7);
    std::vector<uint32_t> expected = {WM_CREATE, WM_CLOSE, WM_CLOSE, WM_DESTROY};
    EXPECT_EQ(f.Messages(), expected);
}

TEST(MainLoop, DispatchLockIsHeldAroundTheWindowProcedure)
{
    LoopFixture f;
    CriticalSection worldLock;
    f.loop.SetDispatchLock(&worldLock);
    std::atomic<bool> otherGotLock{true};
    f.extra = [&](uint32_t msg, uintptr_t) {
        if (msg != WM_USER + 20)
            return;
        std::thread probe([&] {
            otherGotLock = worldLock.TryLock();
            if (otherGotLock)
                worldLock.Unlock();
        });
        probe.join();
        f.loop.DestroyWindow();
    };
    f.loop.PostMessage(WM_USER + 20);
    f.loop.Run();
    EXPECT_FALSE(otherGotLock);
}

TEST(MessageBox, ReturnsTheDefaultButtonAtOnce)
{
    ConsoleCapture capture;
    EXPECT_EQ(platform::MessageBox("text", "error", MB_OK), IDOK);
    EXPECT_EQ(platform::MessageBox("q", "Close", MB_YESNO), IDYES);
    EXPECT_EQ(platform::MessageBox("q", "Close", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(platform::MessageBox("q", "c", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    ASSERT_FALSE(capture.lines.empty());
    EXPECT_EQ(capture.lines.front(), "[error] text");
}
