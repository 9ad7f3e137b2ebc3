#include "world/social/chat_block_answers.h"

void DG_ResLoadBlockChattingUser(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the list to the client (social systems and chat)
}
