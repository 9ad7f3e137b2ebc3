#include "world/protocol/client_integrity.h"

CPacketCheckSum gPacketCheckSum;

void CGCheckSumExeRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): client integrity reports (client protocol); the frame is dropped until then.
}

void CGLiveClientRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): client integrity reports (client protocol); the frame is dropped until then.
}

void CPacketCheckSum::Insert(int /*index*/, int /*slot*/, uint32_t /*value*/)
{
    // TODO(build): client integrity reports (client protocol): the checksum slots of a client.
}
