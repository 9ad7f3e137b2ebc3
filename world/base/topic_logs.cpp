#include "world/base/topic_logs.h"

#include "world/base/config_read.h"

std::unique_ptr<CNamedLogFile> gGMLog;
std::unique_ptr<CNamedLogFile> gTradeLog;
std::unique_ptr<CNamedLogFile> gMsgLog;
std::unique_ptr<CNamedLogFile> gAntiHackLog;
std::unique_ptr<CNamedLogFile> gBotShopLog;
std::unique_ptr<CNamedLogFile> gSerialCheckLog;

void OpenTopicLogs()
{
    struct Topic
    {
        std::unique_ptr<CNamedLogFile>& log;
        const char* name;
        const char* folder;
    };
    const ServerInfoSettings& s = gConfigread;
    const Topic topics[] = {
        {gGMLog, "GM_LOG", s.GMLogPath},
        {gTradeLog, "TRADE_LOG", s.TradeLogPath},
        {gMsgLog, "MSG_LOG", s.MessageLogPath},
        {gAntiHackLog, "ANTIHACK_LOG", s.AntiHackLogPath},
        {gBotShopLog, "BOT_SHOP_LOG", s.BotShopLog},
        {gSerialCheckLog, "SERIAL_CHECK_LOG", s.SerialCheckLogPath},
    };
    for (const Topic& t : topics)
        t.log = std::make_unique<CNamedLogFile>(t.name, t.folder, s.ServerName);
}

void ReleaseFirstTopicLogs()
{
    gTradeLog.reset();
    gMsgLog.reset();
    gGMLog.reset();
    gAntiHackLog.reset();
}

void ReleaseLastTopicLogs()
{
    gBotShopLog.reset();
    gSerialCheckLog.reset();
}
