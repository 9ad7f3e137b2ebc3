#include "settings_fixture.h"
#include "world/base/config_ardo.h"
#include "world/base/world_lock.h"

#include <chrono>
#include <future>
#include <memory>

namespace
{
class ReloadTest : public SettingsFixture
{
};
}

// A reload reads its file aside and swaps the values in only under the world lock: a game thread that
// holds the lock never sees a group change under it.
TEST_F(ReloadTest, NewValuesWaitForTheWorldLock)
{
    auto store = std::make_unique<CConfigArdo>();
    Write("../Data/AntiHack.ini", "[AntiHack]\nPacketLimit=10\nHackDetectMessage=old\n");
    store->LoadAntiHack();
    Write("../Data/AntiHack.ini", "[AntiHack]\nPacketLimit=20\nHackDetectMessage=new\n");

    std::promise<void> locked;
    std::promise<void> release;
    std::thread game([&] {
        CsLock guard(WorldLock());
        locked.set_value();
        release.get_future().wait();
    });
    locked.get_future().wait();
    auto reload = std::async(std::launch::async, [&] { store->LoadAntiHack(); });
    EXPECT_EQ(reload.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    EXPECT_EQ(store->PacketLimit, 10);
    EXPECT_EQ(store->HackDetectMessage, "old");
    release.set_value();
    reload.get();
    game.join();
    EXPECT_EQ(store->PacketLimit, 20);
    EXPECT_EQ(store->HackDetectMessage, "new");
}
