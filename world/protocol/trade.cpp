#include "world/protocol/trade.h"

void CGTradeRequestSend(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): trade between players (client protocol); the frame is dropped until then.
}

void CGTradeResponseRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): trade between players (client protocol); the frame is dropped until then.
}

void CGTradeMoneyRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): trade between players (client protocol); the frame is dropped until then.
}

void CGTradeOkButtonRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): trade between players (client protocol); the frame is dropped until then.
}

void CGTradeCancelButtonRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): trade between players (client protocol); the frame is dropped until then.
}
