#include "world/links/channel_relay_answers.h"

int32_t MapSvrGroupServerCount = 0;

void DGWhisperOtherChannelRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the relay and its effect (cross-server whisper, disconnect relay and client data save)
}

void DGWhisperResponseRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the relay and its effect (cross-server whisper, disconnect relay and client data save)
}

void DGDisconnectOtherChannelRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the relay and its effect (cross-server whisper, disconnect relay and client data save)
}
