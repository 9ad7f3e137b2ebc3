#pragma once
// A small object table and the real client engine on a free loopback port, for the engine tests.
#include "tests/world/log_capture.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/world_lock.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/handlers/client/protocol_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
