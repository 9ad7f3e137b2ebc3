// The extended storage service's answers of guild matching (head A3), passed on to the client as head
// ED.
#include "world/handlers/links/guild_matching_answers.h"
#include "world/wire/client/guild_matching_senders.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/base/link_text.h"
#include "world/wire/links/matching_frames.h"
#include "world/wire/links/matching_requests.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <cstring>
#include <vector>

namespace
{
constexpr int kRecordSize = 84;
constexpr int kMaxRecords = 9;
constexpr int kApplicantSize = 24;
constexpr int kClientApplicantSize = 16;
constexpr int kMaxApplicants = 80;

void PutMatchingI32(std::vector<uint8_t>& out, int at, int32_t v)
{
    std::memcpy(out.data() + at, &v, sizeof v);
}

// The user of the answer's index, or null (logged) when it is no user in play.
OBJECT_DATA* Player(const uint8_t* frame, int at, int line)
{
    const int index = MatchingI32(frame, at);
    return MatchingUserCheck(index, "guild_matching_answers", line) ? &gObj[index] : nullptr;
}

void SendResult(OBJECT_DATA& o, uint8_t sub, int32_t result, const char* line)
{
    uint8_t out[8] = {0xC1, 0x08, 0xED, sub};
    std::memcpy(out + 4, &result, sizeof result);
    ClientPacketSend(o.m_Index, out, sizeof out);
    gLog.LogAdd(line, o.Name, result);
}

void SetState(OBJECT_DATA& o, uint8_t state)
{
    if (o.lpUserData != nullptr)
        o.lpUserData->GuildMatchingState = state;
}

} // namespace

void QuorinAnsGuildMatchingList(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = Player(frame, 8, __LINE__);
    if (o == nullptr)
        return;
    const int32_t count = MatchingI32(frame, 20);
    if (!MatchingHoldsEntries(size, 28, count, kMaxRecords, kRecordSize, "QuorinAnsGuildMatchingList"))
        return;
    SetState(*o, 1);
    std::vector<uint8_t> out =
        MatchingClientList(0xED, 0x00, 24, frame + 28, count, kMaxRecords, kRecordSize, kRecordSize);
    PutMatchingI32(out, 8, MatchingI32(frame, 12));
    PutMatchingI32(out, 12, MatchingI32(frame, 16));
    PutMatchingI32(out, 16, count);
    PutMatchingI32(out, 20, MatchingI32(frame, 24));
    ClientPacketSend(o->m_Index, out.data(), static_cast<int>(out.size()));
    gLog.LogAdd("[GMATCHING][GC][0xED][0x00] - %s, ResultCode :%d ", o->Name, MatchingI32(frame, 24));
}

void QuorinAnsRegGuildMatching(const uint8_t* frame, int /*size*/)
{
    if (OBJECT_DATA* o = Player(frame, 4, __LINE__))
        SendResult(*o, 0x02, MatchingI32(frame, 8), "[GMATCHING][GC][0xED][0x02] - %s ResultCode:%d ");
}

void QuorinAnsDelGuildMatching(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(frame, 4, __LINE__);
    if (o == nullptr)
        return;
    SetState(*o, 0);
    SendResult(*o, 0x03, MatchingI32(frame, 8), "[GMATCHING][GC][0xED][0x03] - %s ResultCode:%d ");
}

void QuorinAnsJoinGuildMatching(const uint8_t* frame, int /*size*/)
{
    if (OBJECT_DATA* o = Player(frame, 4, __LINE__))
        SendResult(*o, 0x04, MatchingI32(frame, 8), "[GMATCHING][GC][0xED][0x04] - %s ResultCode:%d ");
}

void QuorinAnsCancelJoinGuildMatching(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(frame, 4, __LINE__);
    if (o == nullptr || MatchingI32(frame, 8) != 0)
        return;
    SendResult(*o, 0x05, MatchingI32(frame, 12), "[GMATCHING][GC][0xED][0x05] - %s ResultCode:%d ");
}

void QuorinAnsAllowJoinGuildMatching(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(frame, 4, __LINE__);
    if (o == nullptr)
        return;
    const int32_t accept = MatchingI32(frame, 8);
    const int32_t result = MatchingI32(frame, 32);
    const std::string applicant = FieldText(reinterpret_cast<const char*>(frame + 12), 10);
    if (accept == 1 && result == 0)
    {
        // Guild request 39: every world server adds the member.
        uint8_t add[23] = {0xC1, 0x17, 0x39};
        std::memcpy(add + 3, frame + 23, 8);
        std::memcpy(add + 12, applicant.data(), applicant.size());
        MatchingRequestSend(add, sizeof add);
    }
    GCGuildMatchingAcceptResultSend(o->m_Index, applicant.c_str(), accept, result);
}

void QuorinAnsWaitGuildMatchingList(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = Player(frame, 8, __LINE__);
    if (o == nullptr)
        return;
    const int32_t count = MatchingI32(frame, 12);
    if (!MatchingHoldsEntries(size, 24, count, kMaxApplicants, kApplicantSize, "QuorinAnsWaitGuildMatchingList"))
        return;
    std::vector<uint8_t> out =
        MatchingClientList(0xED, 0x07, 16, frame + 24, count, kMaxApplicants, kApplicantSize, kClientApplicantSize);
    PutMatchingI32(out, 8, count);
    PutMatchingI32(out, 12, MatchingI32(frame, 16));
    ClientPacketSend(o->m_Index, out.data(), static_cast<int>(out.size()));
    gLog.LogAdd("[GMATCHING][GC][0xED][0x07] - %s ResultCode:%d ", o->Name, MatchingI32(frame, 16));
}

void QuorinAnsWaitStateGuildMatching(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(frame, 24, __LINE__);
    if (o == nullptr)
        return;
    uint8_t out[28] = {0xC1, 0x1C, 0xED, 0x08};
    std::memcpy(out + 4, frame + 4, 20);
    out[14] = 0;
    out[23] = 0;
    std::memcpy(out + 24, frame + 28, 4);
    ClientPacketSend(o->m_Index, out, sizeof out);
    gLog.LogAdd("[GMATCHING][GC][0xED][0x08] - %s ResultCode:%d ", o->Name, MatchingI32(frame, 28));
}

void QuorinAnsGuildMatchingAcceptReject(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(frame, 4, __LINE__);
    if (o == nullptr)
        return;
    const int32_t result = MatchingI32(frame, 8);
    if (result == 0)
    {
        SetState(*o, 1);
        return;
    }
    SetState(*o, 0);
    SendResult(*o, 0x09, result, "[GMATCHING][GC][0xED][0x09] - %s ResultCode:%d ");
    GDReqCancelJoinGuildMatching(o->m_Index, o->Name, 1);
}

void QuorinAnsGuildMatchingNotiMaster(const uint8_t* frame, int /*size*/)
{
    if (OBJECT_DATA* o = Player(frame, 4, __LINE__))
        SendResult(*o, 0x10, MatchingI32(frame, 8), "[GMATCHING][GC][0xED][0x10] - %s ResultCode:%d ");
}

void QuorinAnsUseGuildMatching(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(frame, 4, __LINE__);
    if (o == nullptr)
        return;
    SetState(*o, 1);
    gLog.LogAdd("[GMATCHING][0xA3][0x11] - %s", o->Name);
}
