#include "world/objects/status_beacon.h"

#include "common/yx_udp.h"
#include "world/base/config_read.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/objects/vip_level.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

std::atomic<int32_t> ClientPortOpen{0};

namespace
{
struct Beacon
{
    std::thread thread;
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    bool now = false; // the next datagram goes at once
};

Beacon& TheBeacon()
{
    static Beacon beacon;
    return beacon;
}

void StatusBeaconThread(YxUdp* udp)
{
    Beacon& beacon = TheBeacon();
    while (gServerClosing.load() != 1)
    {
        const ServerStatusPacket packet = BuildServerStatusPacket();
        udp->SendData(&packet, sizeof(packet)); // a failure is not reported: the next follows a second later
        std::unique_lock<std::mutex> guard(beacon.lock);
        if (beacon.wake.wait_for(guard, std::chrono::milliseconds(1000),
                                 [&beacon] { return beacon.stop || beacon.now; }) &&
            beacon.stop)
            return;
        beacon.now = false;
    }
}
} // namespace

ServerStatusPacket BuildServerStatusPacket()
{
    ServerStatusPacket packet{};
    packet.h.set(SERVER_STATUS_HEADCODE, sizeof(ServerStatusPacket));
    packet.Reserved = 0;
    packet.ServerCode = static_cast<uint16_t>(gConfigread.ServerCode);
    const int32_t users = ConnectedUserCount.load();
    const int32_t maximum = gConfigread.PlayerCount;
    if (ClientPortOpen.load() == 0)
        packet.LoadPercent = SERVER_STATUS_LOAD_CLOSED;
    else if (users <= 0 || maximum <= 0)
        packet.LoadPercent = 0; // no users, or no slots to divide by
    else
        packet.LoadPercent = static_cast<uint8_t>((static_cast<int64_t>(users) * 100 / maximum) & 0xFF);
    packet.Flags = 0;
    if (gConfigread.NonPK == 1)
        packet.Flags |= SERVER_STATUS_FLAG_NONPK;
    if (g_VipSystem.LevelType.load() >= 1)
        packet.Flags |= SERVER_STATUS_FLAG_EXTRA;
    packet.UserCount = static_cast<uint16_t>(users);
    packet.Reserved2 = 0;
    packet.MaxUserCount = static_cast<uint16_t>(maximum);
    return packet;
}

bool StatusBeaconStart(YxUdp& udp)
{
    Beacon& beacon = TheBeacon();
    if (beacon.thread.joinable())
        return false;
    {
        std::lock_guard<std::mutex> guard(beacon.lock);
        beacon.stop = false;
        beacon.now = false;
    }
    beacon.thread = std::thread(StatusBeaconThread, &udp);
    return true;
}

void StatusBeaconSendNow()
{
    Beacon& beacon = TheBeacon();
    {
        std::lock_guard<std::mutex> guard(beacon.lock);
        beacon.now = true;
    }
    beacon.wake.notify_all();
}

void StatusBeaconStop()
{
    Beacon& beacon = TheBeacon();
    {
        std::lock_guard<std::mutex> guard(beacon.lock);
        beacon.stop = true;
    }
    beacon.wake.notify_all();
    if (beacon.thread.joinable())
        beacon.thread.join();
}
