#include "world/protocol/notice_senders.h"

void GCNoticeSendAll(const char* /*text*/)
{
    // TODO(build): NoticeMake of type 0 to every user whose Connected is 3 (client protocol, chat and notices).
}

void GCMapEventStateSend(int /*map*/, uint8_t /*value*/, uint8_t /*state*/)
{
    // TODO(build): C1 05 0B to every playing user on the map (client protocol, chat and notices).
}
