#include "world/protocol/castle_siege_answers_send.h"

void GCCastleOwnerGuildMasterSend(int /*index*/, const char* /*ownerGuild*/, const char* /*ownerMaster*/,
                                  uint8_t /*result*/)
{
    // TODO(build): the B2 00 answer (client protocol, castle siege registration and state messages).
}

void GCCastleRegisterInfoSend(int /*index*/, const uint8_t* /*frame*/, int /*size*/, uint8_t /*result*/)
{
    // TODO(build): the B2 03 answer (client protocol, castle siege registration and state messages).
}

void GCCastleSiegeRegisterSend(int /*index*/, int32_t /*result*/, const char* /*guildName*/)
{
    // TODO(build): the B2 01 answer (client protocol, castle siege registration and state messages).
}

void GCCastleMarkRegisterResultSend(int /*index*/, int32_t /*result*/, const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the B2 04 answer (client protocol, castle siege registration and state messages).
}

void GCCastleSiegeGiveUpSend(int /*index*/, int32_t /*result*/, int32_t /*giveUp*/, int32_t /*markCount*/,
                             const char* /*guildName*/)
{
    // TODO(build): the B2 02 answer (client protocol, castle siege registration and state messages).
}
