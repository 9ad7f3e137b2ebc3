#pragma once
// The status band of the storage server: whether frames arrive (active or standby) and whether a
// statement has failed since the operator last cleared the error. The engine's workers and the
// query objects set the flags from their threads; the window thread reads them.
#include <atomic>
#include <cstdint>
#include <string>

class TServerInfoDisplayer
{
public:
    static constexpr uint32_t kStandbyAfterMs = 60000;

    // A frame arrived (engine workers).
    void OnFrame();
    // Window timer 257: no frame for more than a minute turns the band to standby.
    void CheckTraffic();
    bool Traffic() const { return traffic_.load(); }

    void SetSqlError() { sqlError_.store(true); }
    void ClearSqlError() { sqlError_.store(false); }
    bool SqlError() const { return sqlError_.load(); }

    // The console has no fonts to make; kept for the start-up order.
    void CreateFonts() {}
    // The band's texts: the mode, and the error notice while the error flag is set.
    std::string ModeText() const;
    std::string ErrorText() const;

private:
    std::atomic<bool> traffic_{false};
    std::atomic<uint32_t> lastFrameTick_{0};
    std::atomic<bool> sqlError_{false};
};

extern TServerInfoDisplayer gServerInfoDisplayer;
