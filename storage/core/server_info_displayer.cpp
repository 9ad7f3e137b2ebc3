#include "storage/core/server_info_displayer.h"

#include "platform/ticks.h"

TServerInfoDisplayer gServerInfoDisplayer;

void TServerInfoDisplayer::OnFrame()
{
    traffic_.store(true);
    lastFrameTick_.store(GetTickCount());
}

void TServerInfoDisplayer::CheckTraffic()
{
    uint32_t now = GetTickCount();
    if (now - lastFrameTick_.load() > kStandbyAfterMs)
    {
        traffic_.store(false);
        lastFrameTick_.store(now);
    }
}

std::string TServerInfoDisplayer::ModeText() const
{
    return Traffic() ? "[- Active -]" : "[- Standby -]";
}

std::string TServerInfoDisplayer::ErrorText() const
{
    if (!SqlError())
        return "";
    return " ERROR: SQLSTATE error detected. Review logs and fix the issue (use Options -> Error Status reset to "
           "clear it after)";
}
