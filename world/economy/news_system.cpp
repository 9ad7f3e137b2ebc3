#include "world/economy/news_system.h"

CNotice g_Notice;

void CNotice::LoadNewsSystem(const std::string& /*path*/)
{
    // TODO(build): CNotice::LoadNewsSystem comes with the economy and player services.
}
