#pragma once
// The banner of the main window: the state of the three service links, painted every second. The console
// shows the banner whenever it changes; "SERVER_CONN_STATE_LOG" gets a line every second a link is down.
#include "platform/win_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CNamedLogFile;

struct ServerBanner
{
    bool alarm = false;                // red background: the login or the storage link is down
    std::vector<std::string> lines;    // one per link that is down, from y = 20 in steps of 15
    std::string headline;              // at x = 50, y = 5
    COLORREF headlineColour = RGB(0, 0, 0);

    bool operator==(const ServerBanner&) const = default;
};

class TServerInfoDisplayer
{
public:
    TServerInfoDisplayer();
    virtual ~TServerInfoDisplayer();
    TServerInfoDisplayer(const TServerInfoDisplayer&) = delete;
    TServerInfoDisplayer& operator=(const TServerInfoDisplayer&) = delete;

    // Refreshes the up flags from the link sockets, then paints.
    void Run();
    void Paint();
    // The banner of the current up flags and event states.
    ServerBanner Banner() const;

    // Login link, storage link, extended storage link.
    std::array<int32_t, 3> LinkUpFlags{};

private:
    std::unique_ptr<CNamedLogFile> connStateLog_;
    ServerBanner shown_;
    bool painted_ = false;
};

extern TServerInfoDisplayer gServerInfoDisplayer;
