#include "gateway/protocol.h"

#include "common/log.h"
#include "common/packet_cursor.h"
#include "common/server_status_packet.h"
#include "gateway/client_engine.h"

#include <cstdio>
#include <cstring>

namespace
{
void Scramble(char* field, size_t size)
{
    for (size_t j = 0; j < size; ++j)
        field[j] = static_cast<char>(static_cast<uint8_t>(field[j]) ^ TV_UPDATE_SCRAMBLE_KEY[j % 3]);
}

template <size_t N>
void CopyBuffer(char (&field)[N], const char (&buffer)[N])
{
    std::memcpy(field, buffer, N);
}

// A frame shorter than its handler reads is a broken or hostile client.
bool LongEnough(int slot, uint8_t headCode, int size, int needed)
{
    if (size >= needed)
        return true;
    gLog.LogAddColor(LOG_RED, "error-L1: Short frame (head 0x%02X, size %d, needs %d) (Index: [%d])", headCode, size,
                     needed, slot);
    CloseClient(slot);
    return false;
}
}

std::array<unsigned, 3> TvParseVersion(const char* text)
{
    std::array<unsigned, 3> parts{0, 0, 0};
    std::sscanf(text, "%u.%u.%u", &parts[0], &parts[1], &parts[2]);
    return parts;
}

bool TvVersionMatches(const int8_t client[3], const std::array<unsigned, 3>& required)
{
    for (int i = 0; i < 3; ++i)
    {
        if (static_cast<long long>(client[i]) != static_cast<long long>(required[i]))
            return false;
    }
    return true;
}

PMSG_UPDATE_ANSWER TvBuildUpdateAnswer(const TvSettings& settings)
{
    PMSG_UPDATE_ANSWER answer{};
    answer.h.set(TV_HEAD_VERSION, sizeof answer);
    std::array<unsigned, 3> version = TvParseVersion(settings.Version);
    for (int i = 0; i < 3; ++i)
        answer.Version[i] = static_cast<uint8_t>(version[i]);
    CopyBuffer(answer.HostURL, settings.HostURL);
    answer.FTPPort = settings.FTPPort;
    CopyBuffer(answer.FTPLogin, settings.FTPLogin);
    CopyBuffer(answer.FTPPasswd, settings.FTPPasswd);
    CopyBuffer(answer.VersionFile, settings.VersionFile);
    Scramble(answer.HostURL, sizeof answer.HostURL);
    Scramble(answer.FTPLogin, sizeof answer.FTPLogin);
    Scramble(answer.FTPPasswd, sizeof answer.FTPPasswd);
    Scramble(answer.VersionFile, sizeof answer.VersionFile);
    return answer;
}

std::vector<uint8_t> TvBuildServerList(const CServerData::Table& table, int* count)
{
    std::vector<uint8_t> out(sizeof(PMSG_SERVER_LIST_HEAD));
    int n = 0;
    for (const TvServerEntry& e : table)
    {
        // A world server whose client port is not open yet (its datagrams say 0x80) is not offered: a client
        // would see it as 128 % full, and could not play on it.
        if (e.Visible == 0 || e.Port == 0 || e.StatusTime == 0 || e.LoadPercent == SERVER_STATUS_LOAD_CLOSED)
            continue;
        PMSG_SERVER_LIST_ENTRY entry{e.Code, static_cast<uint8_t>(e.LoadPercent & 0xFF), e.Flags};
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&entry);
        out.insert(out.end(), p, p + sizeof entry);
        ++n;
    }
    if (count)
        *count = n;
    if (n == 0)
        return {};
    PMSG_SERVER_LIST_HEAD head{};
    head.h.set(TV_HEAD_SERVER, TV_SUB_SERVER_LIST, static_cast<uint16_t>(out.size()));
    head.CountH = static_cast<uint8_t>(n >> 8);
    head.CountL = static_cast<uint8_t>(n & 0xFF);
    std::memcpy(out.data(), &head, sizeof head);
    return out;
}

PMSG_SERVER_ADDRESS TvBuildServerAddress(const TvServerEntry& entry)
{
    PMSG_SERVER_ADDRESS answer{};
    answer.h.set(TV_HEAD_SERVER, TV_SUB_SERVER_ADDRESS, sizeof answer);
    std::memcpy(answer.IP, entry.IP, sizeof answer.IP);
    answer.Port = entry.Port;
    return answer;
}

void TvSendHello(int slot)
{
    PMSG_HELLO hello{};
    hello.h.set(TV_HEAD_HELLO, sizeof hello);
    hello.Result = 1;
    gTvIocpEngine.DataSend(slot, reinterpret_cast<const uint8_t*>(&hello), sizeof hello);
}

void TvCheckClientVersion(int slot, const uint8_t* frame, int size)
{
    const PMSG_VERSION_CHECK* check = FrameAs<PMSG_VERSION_CHECK>(frame, static_cast<size_t>(size));
    if (!LongEnough(slot, TV_HEAD_VERSION, size, sizeof(PMSG_VERSION_CHECK)) || check == nullptr)
        return;
    if (TvVersionMatches(check->Version, TvParseVersion(gTvSettings.Version)))
    {
        PMSG_VERSION_OK ok{};
        ok.h.set(TV_HEAD_VERSION_OK, sizeof ok);
        ok.Result = 1;
        gTvIocpEngine.DataSend(slot, reinterpret_cast<const uint8_t*>(&ok), sizeof ok);
        return;
    }
    PMSG_UPDATE_ANSWER answer = TvBuildUpdateAnswer(gTvSettings);
    gTvIocpEngine.DataSend(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer);
}

void TvSendServerAddress(int slot, const uint8_t* frame, int size)
{
    const PMSG_SERVER_ADDRESS_REQ* request = FrameAs<PMSG_SERVER_ADDRESS_REQ>(frame, static_cast<size_t>(size));
    if (!LongEnough(slot, TV_HEAD_SERVER, size, sizeof(PMSG_SERVER_ADDRESS_REQ)) || request == nullptr)
        return;
    TvServerEntry entry{};
    if (!gServerData.FindByCode(request->ServerCode, entry))
        return;
    PMSG_SERVER_ADDRESS answer = TvBuildServerAddress(entry);
    gTvIocpEngine.DataSend(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer);
    gTvIocpEngine.ServerAddressGiven(slot);
    gLog.LogAdd("[Server] Connecting to Server: %s (IP: [%s] PORT: [%d]) (Players: [%d] / Max: [%d])", entry.Name,
                entry.IP, entry.Port, entry.UserCount, entry.MaxUserCount);
}

void TvSendServerList(int slot)
{
    int count = 0;
    std::vector<uint8_t> list = TvBuildServerList(gServerData.Snapshot(), &count);
    if (count == 0)
    {
        gLog.LogAddColor(LOG_RED, "[Server] No active Game Servers found - disconnect: (Index: [%d])", slot);
        CloseClient(slot);
        return;
    }
    gTvIocpEngine.DataSend(slot, list.data(), static_cast<int>(list.size()));
    gLog.LogAdd("[Server] Sent Server List COUNT: [%d] (Index: [%d])", count, slot);
}

void TvProtocolCore(uint8_t headCode, const uint8_t* frame, int size, int slot)
{
    if (headCode == TV_HEAD_VERSION)
    {
        TvCheckClientVersion(slot, frame, size);
        return;
    }
    if (headCode != TV_HEAD_SERVER)
        return;
    // The sub code follows the head code of a C1 frame.
    if (!LongEnough(slot, headCode, size, sizeof(PBMSG_HEAD2)))
        return;
    if (frame[3] == TV_SUB_SERVER_ADDRESS)
        TvSendServerAddress(slot, frame, size);
    else if (frame[3] == TV_SUB_SERVER_LIST)
        TvSendServerList(slot);
}
