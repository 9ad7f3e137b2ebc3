#pragma once
// A small object table and the real client engine on a free loopback port, for the engine tests.
#include "platform/console.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/world_lock.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_table.h"
#include "world/protocol/protocol_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The log lines of the test, safe against the engine's threads.
class SharedLogCapture
{
public:
    SharedLogCapture()
    {
        platform::SetConsoleSink([this](COLORREF, std::string_view text) {
            std::lock_guard<std::mutex> guard(lock_);
            lines_.emplace_back(text);
        });
    }
    ~SharedLogCapture() { platform::SetConsoleSink({}); }
    size_t Count(const std::string& part) const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }
    bool Contains(const std::string& part) const { return Count(part) > 0; }
    // The lines that hold part, in the order they were logged.
    std::vector<std::string> LinesWith(const std::string& part) const
    {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<std::string> out;
        std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(out),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
        return out;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
};

// Polls a condition until it holds or the time runs out.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

class EngineFixture : public ::testing::Test
{
protected:
    static constexpr int kMonsters = 4;
    static constexpr int kSummons = 2;
    static constexpr int kFirstUser = kMonsters + kSummons;

    void StartEngine(int players, int packetLimit = 50)
    {
        gConfigread.MonsterCount = kMonsters;
        gConfigread.SummonMonsterCount = kSummons;
        gConfigread.PlayerCount = players;
        gConfigread.FirstUserIndex = kFirstUser;
        gConfigread.TotalObjectCount = kFirstUser + players;
        gConfigread.ServerType = 0;
        gConfigArdo.PacketLimit = packetLimit;
        gServerClosing = 0;
        ConnectedUserCount = 0;
        gObjAllocateTable();
        ProtocolCoreClearRecordedCalls();
        ASSERT_TRUE(IocpServerStart(0));
        port_ = IocpServerPort();
        ASSERT_NE(port_, 0);
    }

    void TearDown() override
    {
        IocpServerStop();
        gObjFreeTable();
        gServerClosing = 0;
        ConnectedUserCount = 0;
    }

    static std::vector<ProtocolCoreCall> CallsOf(int index)
    {
        std::vector<ProtocolCoreCall> out;
        for (ProtocolCoreCall& call : ProtocolCoreRecordedCalls())
            if (call.index == index)
                out.push_back(std::move(call));
        return out;
    }

    static int32_t ConnectedOf(int index)
    {
        CsLock lock(WorldLock());
        return gObj[index].Connected;
    }

    uint16_t port_ = 0;
};
