#include "world/wire/client/guild_matching_senders.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/data/object_table.h"

#include <cstring>

namespace
{
constexpr int kRefusedByTheServer = -7;
} // namespace

void GCGuildMatchingAcceptResultSend(int index, const char* applicant, int32_t accept, int32_t result)
{
    uint8_t out[24] = {0xC1, 0x18, 0xED, 0x06};
    std::memcpy(out + 4, applicant, strnlen(applicant, 10));
    std::memcpy(out + 16, &accept, sizeof accept);
    std::memcpy(out + 20, &result, sizeof result);
    ClientPacketSend(index, out, sizeof out);
    gLog.LogAdd("[GMATCHING][GC][0xED][0x06] - %s ResultCode:%d ", gObj[index].Name, result);
}

void GCGuildMatchingRefusedByTheServer(int index, const char* applicant)
{
    GCGuildMatchingAcceptResultSend(index, applicant, 1, kRefusedByTheServer);
}
