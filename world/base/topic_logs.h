#pragma once
// The six topic logs the start-up opens, each in the folder its setting names.
#include "common/named_log_file.h"

#include <memory>

extern std::unique_ptr<CNamedLogFile> gGMLog;          // "GM_LOG", GMLogPath
extern std::unique_ptr<CNamedLogFile> gTradeLog;       // "TRADE_LOG", TradeLogPath
extern std::unique_ptr<CNamedLogFile> gMsgLog;         // "MSG_LOG", MessageLogPath
extern std::unique_ptr<CNamedLogFile> gAntiHackLog;    // "ANTIHACK_LOG", AntiHackLogPath
extern std::unique_ptr<CNamedLogFile> gBotShopLog;     // "BOT_SHOP_LOG", BotShopLog
extern std::unique_ptr<CNamedLogFile> gSerialCheckLog; // "SERIAL_CHECK_LOG", SerialCheckLogPath

// Opens the six, in that order.
void OpenTopicLogs();
// Releases "TRADE_LOG", "MSG_LOG", "GM_LOG" and "ANTIHACK_LOG".
void ReleaseFirstTopicLogs();
// Releases "BOT_SHOP_LOG" and "SERIAL_CHECK_LOG".
void ReleaseLastTopicLogs();
