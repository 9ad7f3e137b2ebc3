#include "world/app/server_info_displayer.h"

#include "common/named_log_file.h"
#include "platform/console.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/crywolf.h"
#include "world/base/config_read.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/rule_values.h"

TServerInfoDisplayer gServerInfoDisplayer;

namespace
{
constexpr COLORREF kBannerBlack = RGB(0, 0, 0);
constexpr COLORREF kBannerWhite = RGB(255, 255, 255);
constexpr COLORREF kProductColour = RGB(226, 240, 99);
constexpr const char* kProductBanner = "[- VALDOR WORLD SERVER -]";
constexpr int32_t kSiegeBattleState = 7;
} // namespace

TServerInfoDisplayer::TServerInfoDisplayer() = default;
TServerInfoDisplayer::~TServerInfoDisplayer() = default;

void TServerInfoDisplayer::Run()
{
    LinkUpFlags[0] = wsPellamLink.GetSocket() != -1 ? 1 : 0;
    LinkUpFlags[1] = wsKestrinLink.GetSocket() != -1 ? 1 : 0;
    LinkUpFlags[2] = wsQuorinLink.GetSocket() != -1 || gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD ? 1 : 0;
    if (!connStateLog_)
        connStateLog_ = std::make_unique<CNamedLogFile>("SERVER_CONN_STATE_LOG", gConfigread.ServerStateLogPath,
                                                        gConfigread.ServerName);
    Paint();
}

ServerBanner TServerInfoDisplayer::Banner() const
{
    ServerBanner banner;
    banner.alarm = LinkUpFlags[0] == 0 || LinkUpFlags[1] == 0;
    static constexpr const char* kDown[3] = {"Pellam - Disconnected", "Kestrin - Disconnected",
                                             "ExKestrin - Disconnected"};
    for (size_t i = 0; i < LinkUpFlags.size(); ++i)
    {
        if (LinkUpFlags[i] == 0)
            banner.lines.emplace_back(kDown[i]);
    }
    if (!banner.lines.empty())
    {
        banner.headline = "[- ERROR -]";
        banner.headlineColour = kBannerBlack;
    }
    else if (rules::IsCastleSiegeServer() && g_CastleSiege.State == kSiegeBattleState)
    {
        banner.headline = "[- CASTLE SIEGE ONGOING -]";
        banner.headlineColour = kBannerWhite;
    }
    else if (g_Crywolf.EventState != 0)
    {
        banner.headline = "[- CRYWOLF ONGOING -]";
        banner.headlineColour = kBannerWhite;
    }
    else
    {
        banner.headline = kProductBanner;
        banner.headlineColour = kProductColour;
    }
    return banner;
}

void TServerInfoDisplayer::Paint()
{
    const ServerBanner banner = Banner();
    if (!banner.lines.empty() && connStateLog_)
        connStateLog_->Output("Server Interconnection Check - [PN/%d] [KS/%d] [EX/%d]", LinkUpFlags[0],
                              LinkUpFlags[1], LinkUpFlags[2]);
    // A terminal has no painted area: the banner is printed when it changes.
    if (painted_ && banner == shown_)
        return;
    painted_ = true;
    shown_ = banner;
    platform::ConsoleWriteLine(banner.headlineColour == kBannerBlack ? RGB(255, 32, 37) : banner.headlineColour,
                               banner.headline);
    for (const std::string& line : banner.lines)
        platform::ConsoleWriteLine(RGB(255, 32, 37), line);
}
