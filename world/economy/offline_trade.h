#pragma once
// The offline personal shop: a user keeps selling after his client left.

class OfflineTrade
{
public:
    // Writes the close tick of an offline-trading user whose connection is being closed.
    static void UpdateCloseTick(int index);
    // "\\OfflineMode\\OfflineTrade\\OffTrade.xml" of the data folder.
    static void LoadOffTrade();
    // MaxTime of the offline trade file in minutes, 0 without a limit
    static int GetMaxTime();
};
