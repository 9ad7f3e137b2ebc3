#include "world/economy/offline_trade.h"

void OfflineTrade::UpdateCloseTick(int /*index*/)
{
    // TODO(build): the offline shop's close tick comes with the economy subsystem.
}

void OfflineTrade::LoadOffTrade()
{
    // TODO(build): the offline trade settings come with the economy subsystem.
}

int OfflineTrade::GetMaxTime()
{
    // TODO(build): MaxTime of "\\OfflineMode\\OfflineTrade\\OffTrade.xml" comes with the economy and player services.
    return 0;
}
