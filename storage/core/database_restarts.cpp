#include "storage/core/database_restarts.h"

#include "common/log.h"

#include <atomic>
#include <mutex>

namespace
{
std::atomic<uint64_t> gRestarts{0};
std::atomic<int> gOpen{0};
std::mutex gMeetLock; // two connections that meet the same restart at once count it once
} // namespace

namespace database_restarts
{
uint64_t Count()
{
    return gRestarts.load();
}

void ConnectionOpened()
{
    ++gOpen;
}

void ConnectionClosed()
{
    --gOpen;
}

int OpenConnections()
{
    return gOpen.load();
}

uint64_t Met(uint64_t session)
{
    std::lock_guard lock(gMeetLock);
    if (session < gRestarts.load())
        return gRestarts.load();
    const uint64_t now = ++gRestarts;
    gLog.LogAddColor(RGB(0, 128, 0), "the database restarted: %d pooled connections opened again", gOpen.load());
    return now;
}
} // namespace database_restarts
