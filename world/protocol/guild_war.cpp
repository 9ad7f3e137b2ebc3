#include "world/protocol/guild_war.h"

void CGGuildWarRequestResultRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild wars (client protocol); the frame is dropped until then.
}
