#include "world/protocol/npc_shop.h"

void CGTalkRequestRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): NPC talk, shops and repair (client protocol); the frame is dropped until then.
}

void CGBuyRequestRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): NPC talk, shops and repair (client protocol); the frame is dropped until then.
}

void CGSellRequestRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): NPC talk, shops and repair (client protocol); the frame is dropped until then.
}

void CGItemRepairRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): NPC talk, shops and repair (client protocol); the frame is dropped until then.
}
