#pragma once
// Offline trade: a player leaves the game while his character stays in the world with its personal shop
// open, paid from then on in the currency his command named ("\\OfflineMode\\OfflineTrade\\OffTrade.xml").
#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

// One map of the file's filter, in file order.
struct OffTradeMap
{
    int16_t Number = -1;  // -1: any map
    uint8_t SafeZone = 0; // 1: the character must stand on a safe-zone cell
    uint8_t X1 = 255;     // the area is read and not used
    uint8_t Y1 = 255;
    uint8_t X2 = 255;
    uint8_t Y2 = 255;
};

struct OBJECT_DATA;

class OfflineTrade
{
public:
    // The data folder's "\\OfflineMode\\OfflineTrade\\OffTrade.xml".
    static void LoadOffTrade();
    static void LoadOffTradeFile(const std::string& path);
    // The chat command with its first token ("zen", "ql", "gp" or "ruud"): true when the shop went offline.
    static bool OffTradeCommand(OBJECT_DATA* lpObj, const char* argument);
    static bool CheckOffTradeMap(OBJECT_DATA* lpObj);
    static void StartOffTrade(int index);
    // Kind 0: the close tick (instead of a close of an offline shop); kind 1: the last-activity tick, unless
    // the user is an offline shop whose personal shop is closed. Always true.
    static bool UpdateCloseTick(int kind, int index);
    // MaxTime in minutes, 0 without a limit
    static int GetMaxTime();

    static bool Enabled();
    static const std::vector<OffTradeMap>& Maps();
};
