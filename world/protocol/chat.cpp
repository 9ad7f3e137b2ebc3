#include "world/protocol/chat.h"

void PChatProc(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): chat, commands and whispers (client protocol); the frame is dropped until then.
}

void CGChatWhisperRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): chat, commands and whispers (client protocol); the frame is dropped until then.
}
