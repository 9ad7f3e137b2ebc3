#pragma once
// The offline personal shop: a user keeps selling after his client left.

struct OBJECT_DATA;

class OfflineTrade
{
public:
    // The chat command that turns the user's shop into an offline shop, for the coin word.
    static void OffTradeCommand(OBJECT_DATA* user, const char* coinWord);
    // Writes the close tick of an offline-trading user whose connection is being closed.
    static void UpdateCloseTick(int index);
    // "\\OfflineMode\\OfflineTrade\\OffTrade.xml" of the data folder.
    static void LoadOffTrade();
    // MaxTime of the offline trade file in minutes, 0 without a limit
    static int GetMaxTime();
};
