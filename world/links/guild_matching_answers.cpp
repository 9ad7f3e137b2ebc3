// The extended storage service's answers of guild matching (head A3), passed on to the client as head
// ED.
#include "world/links/guild_matching_answers.h"

#include "common/log.h"
#include "world/frame/client_engine.h"
#include "world/links/link_text.h"
#include "world/links/matching_requests.h"
#include "world/objects/object_table.h"
#include "world/objects/user_data.h"

#include <cstring>
#include <vector>

namespace
{
constexpr int kRecordSize = 84;
constexpr int kMaxRecords = 9;
constexpr int kApplicantSize = 24;
constexpr int kClientApplicantSize = 16;
constexpr int kMaxApplicants = 80;
constexpr int kRefusedByTheServer = -7;

int32_t I32(const uint8_t* frame, int at)
{
    int32_t v;
    std::memcpy(&v, frame + at, sizeof v);
    return v;
}

void PutI32(std::vector<uint8_t>& out, int at, int32_t v)
{
    std::memcpy(out.data() + at, &v, sizeof v);
}

// The user of the answer's index, or null (logged) when it is no user in play.
OBJECT_DATA* Player(const uint8_t* frame, int at, int line)
{
    const int index = I32(frame, at);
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

// A C2 list of the answer's entries: header, the entries when their count is within 1..max, else none.
std::vector<uint8_t> ClientList(uint8_t sub, int header, const uint8_t* entries, int count, int max, int stride,
                                int width)
{
    const int passed = count >= 1 && count <= max ? count : 0;
    std::vector<uint8_t> out(static_cast<size_t>(header + passed * width), 0);
    out[0] = 0xC2;
    out[1] = static_cast<uint8_t>(out.size() >> 8);
    out[2] = static_cast<uint8_t>(out.size() & 0xFF);
    out[3] = 0xED;
    out[4] = sub;
    for (int i = 0; i < passed; ++i)
        std::memcpy(out.data() + header + i * width, entries + i * stride, static_cast<size_t>(width));
    return out;
}

// The frame holds the entries its count says; a count within range whose entries are missing is refused.
bool HoldsEntries(int size, int at, int count, int max, int stride, const char* handler)
{
    if (count < 1 || count > max || at + count * stride <= size)
        return true;
    gLog.LogAdd("[GMATCHING] %s: %d entries do not fit a frame of %d bytes, dropped", handler, count, size);
    return false;
}
} // namespace

void QuorinAnsGuildMatchingList(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = Player(frame, 8, __LINE__);
    if (o == nullptr)
        return;
    const int32_t count = I32(frame, 20);
    if (!HoldsEntries(size, 28, count, kMaxRecords, kRecordSize, "QuorinAnsGuildMatchingList"))
        return;
    SetState(*o, 1);
    std::vector<uint8_t> out = ClientList(0x00, 24, frame + 28, count, kMaxRecords, kRecordSize, kRecordSize);
    PutI32(out, 8, I32(frame, 12));
    PutI32(out, 12, I32(frame, 16));
    PutI32(out, 16, count);
    PutI32(out, 20, I32(frame, 24));
    ClientPacketSend(o->m_Index, out.data(), static_cast<int>(out.size()));
    gLog.LogAdd("[GMATCHING][GC][0xED][0x00] - %s, ResultCode :%d ", o->Name, I32(frame, 24));
}

void QuorinAnsRegGuildMatching(const uint8_t* frame, int /*size*/)
{
    if (OBJECT_DATA* o = Player(frame, 4, __LINE__))
        SendResult(*o, 0x02, I32(frame, 8), "[GMATCHING][GC][0xED][0x02] - %s ResultCode:%d ");
}

void QuorinAnsDelGuildMatching(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(frame, 4, __LINE__);
    if (o == nullptr)
        return;
    SetState(*o, 0);
    SendResult(*o, 0x03, I32(frame, 8), "[GMATCHING][GC][0xED][0x03] - %s ResultCode:%d ");
}

void QuorinAnsJoinGuildMatching(const uint8_t* frame, int /*size*/)
{
    if (OBJECT_DATA* o = Player(frame, 4, __LINE__))
        SendResult(*o, 0x04, I32(frame, 8), "[GMATCHING][GC][0xED][0x04] - %s ResultCode:%d ");
}

void QuorinAnsCancelJoinGuildMatching(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(frame, 4, __LINE__);
    if (o == nullptr || I32(frame, 8) != 0)
        return;
    SendResult(*o, 0x05, I32(frame, 12), "[GMATCHING][GC][0xED][0x05] - %s ResultCode:%d ");
}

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

void QuorinAnsAllowJoinGuildMatching(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(frame, 4, __LINE__);
    if (o == nullptr)
        return;
    const int32_t accept = I32(frame, 8);
    const int32_t result = I32(frame, 32);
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
    const int32_t count = I32(frame, 12);
    if (!HoldsEntries(size, 24, count, kMaxApplicants, kApplicantSize, "QuorinAnsWaitGuildMatchingList"))
        return;
    std::vector<uint8_t> out =
        ClientList(0x07, 16, frame + 24, count, kMaxApplicants, kApplicantSize, kClientApplicantSize);
    PutI32(out, 8, count);
    PutI32(out, 12, I32(frame, 16));
    ClientPacketSend(o->m_Index, out.data(), static_cast<int>(out.size()));
    gLog.LogAdd("[GMATCHING][GC][0xED][0x07] - %s ResultCode:%d ", o->Name, I32(frame, 16));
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
    gLog.LogAdd("[GMATCHING][GC][0xED][0x08] - %s ResultCode:%d ", o->Name, I32(frame, 28));
}

void QuorinAnsGuildMatchingAcceptReject(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(frame, 4, __LINE__);
    if (o == nullptr)
        return;
    const int32_t result = I32(frame, 8);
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
        SendResult(*o, 0x10, I32(frame, 8), "[GMATCHING][GC][0xED][0x10] - %s ResultCode:%d ");
}

void QuorinAnsUseGuildMatching(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(frame, 4, __LINE__);
    if (o == nullptr)
        return;
    SetState(*o, 1);
    gLog.LogAdd("[GMATCHING][0xA3][0x11] - %s", o->Name);
}
