#include "world/handlers/client/anti_hack_reports.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/topic_logs.h"
#include "world/wire/links/block_code_requests.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/join_senders.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{
#pragma pack(push, 1)
struct PMSG_ANTIHACK_REPORT // FA 08
{
    PBMSG_HEAD2 h;
    uint8_t kind;
    uint32_t value;
};
static_assert(sizeof(PMSG_ANTIHACK_REPORT) == 9);

struct PMSG_ANTIHACK_BREACH // FA 0A
{
    PBMSG_HEAD2 h;
    uint32_t code;
};
static_assert(sizeof(PMSG_ANTIHACK_BREACH) == 8);

struct PMSG_CLIENT_FILES // FA 0D
{
    PBMSG_HEAD2 h;
    uint32_t mainExe;
    uint32_t dll;
    uint32_t playerBmd;
    uint32_t unused;
    uint32_t langMpr;
};
static_assert(sizeof(PMSG_CLIENT_FILES) == 24);

struct PMSG_TWO_WORDS // FA 11 and FA 15
{
    PBMSG_HEAD2 h;
    uint32_t first;
    uint32_t second;
};
static_assert(sizeof(PMSG_TWO_WORDS) == 12);
#pragma pack(pop)

constexpr int kDexterityTolerance = 29;
constexpr int kSpeedHackStrikes = 2;
constexpr int kRingSize = 7;
constexpr uint32_t kFileCheckWaitMs = 30000;
constexpr uint32_t kSilenceMs = 180000;

const char* Address(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->IpAddress : "";
}

const char* Hardware(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->MachineID : "";
}

// A breach goes to the main log in red and to the anti-hack topic log.
void LogBoth(const char* format, ...) PRINTF_FORMAT(1, 2);
void LogBoth(const char* format, ...)
{
    char line[512] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    gLog.LogAddColor(LOG_RED, "%s", line);
    if (gAntiHackLog)
        gAntiHackLog->Output("%s", line);
}

// The notice and the account block, then the kick (FA 08) or the close (FA 0D).
void Punish(int index, bool closeAtOnce)
{
    if (gConfigArdo.EnableHackDetectMessage == 1)
        gObjSendFormattedNotice(index, "%s", gConfigArdo.HackDetectMessage.c_str());
    if (gConfigArdo.EnableAutoBanAccountForHackUser == 1)
        GDReqSetBlockCode(index, 1);
    if (closeAtOnce)
        CloseClient(index);
    else
        GCAntiHackKickSend(index);
}

bool IsPlayingUserWithRecord(int index)
{
    return rules::IsPlayingUser(index) && gObj[index].lpUserData != nullptr;
}

// Seven equal values other than zero.
bool RingRepeats(const int32_t (&ring)[kRingSize])
{
    return ring[0] != 0 && std::all_of(std::begin(ring), std::end(ring), [&](int32_t v) { return v == ring[0]; });
}

void RandomBlock(int index, uint8_t sub)
{
    uint8_t frame[104] = {0xC1, 0x68, 0xFA, sub};
    for (int i = 4; i < 104; ++i)
        frame[i] = static_cast<uint8_t>(platform::rand() % 255);
    ClientPacketSend(index, frame, sizeof(frame));
}
} // namespace

void CGAntiHackReportRecv(const uint8_t* packet, int length, int index)
{
    const auto* report = ClientFrameAs<PMSG_ANTIHACK_REPORT>(packet, length, index, "CGAntiHackReportRecv");
    if (report == nullptr || !IsPlayingUserWithRecord(index))
        return;
    OBJECT_DATA& o = gObj[index];
    USER_DATA& user = *o.lpUserData;
    const uint32_t now = GetTickCount();

    if (user.AgilityReportTick != 0 && gConfigArdo.EnablePacketTimeCheck != 0 &&
        now - user.AgilityReportTick < static_cast<uint32_t>(gConfigArdo.PacketTimeMinTimeMsec))
    {
        LogBoth("[ANTI-HACK] (%s)(%s)(%s) (Map:%d)(X:%d)(Y:%d) SpeedHack detected -> Tick (Current:%d/Minimum:%d)",
                o.AccountID, o.Name, Address(o), o.MapNumber.Value(), o.X.Value(), o.Y.Value(),
                static_cast<int>(now - user.AgilityReportTick), gConfigArdo.PacketTimeMinTimeMsec);
        if (++user.SpeedHackStrikes > kSpeedHackStrikes)
        {
            Punish(index, false);
            return;
        }
    }
    else
    {
        user.AgilityReportTick = now;
    }

    if (gConfigArdo.EnableAgilityCheck == 0 || user.AntiHackExempt == 1)
    {
        o.LastAgilityReportTime = now;
        return;
    }
    if (report->kind == 1)
    {
        const int server = o.Dexterity + o.AddDexterity;
        const int reported = static_cast<int>(report->value);
        if (std::abs(server - reported) <= kDexterityTolerance)
        {
            o.LastAgilityReportTime = now;
            return;
        }
        LogBoth("[ANTI-HACK] (%s)(%s)(%s) Dexterity check error: %d/%d", o.AccountID, o.Name, Address(o), server,
                reported);
        Punish(index, false);
        return;
    }
    LogBoth("[ANTI-HACK] (%s)(%s)(%s) Cheat detected: %s", o.AccountID, o.Name, Address(o),
            report->value != 0 ? "Proxy" : "SpeedHack");
    Punish(index, false);
}

void CGAntiHackBreachRecv(const uint8_t* packet, int length, int index)
{
    const auto* breach = ClientFrameAs<PMSG_ANTIHACK_BREACH>(packet, length, index, "CGAntiHackBreachRecv");
    if (breach == nullptr || !gObjIndexInRange(index) || gObj[index].Type != OBJ_USER)
        return;
    const OBJECT_DATA& o = gObj[index];
    const int code = static_cast<int>(breach->code);
    gLog.LogAddColor(LOG_RED, "[%s][%s][%s][%s] AntiHack breach -> Code:%d", o.AccountID, o.Name, Address(o),
                     Hardware(o), code);
    if (gAntiHackLog)
        gAntiHackLog->Output("[%s][%s][%s][%s] AntiHack breach -> Code: %d", o.AccountID, o.Name, Address(o),
                             Hardware(o), code);
    if (gConfigArdo.AntiHackBreachDisconnectUser == 1)
        GCAntiHackKickSend(index);
}

void CGClientFileCheckRecv(const uint8_t* packet, int length, int index)
{
    const auto* files = ClientFrameAs<PMSG_CLIENT_FILES>(packet, length, index, "CGClientFileCheckRecv");
    if (files == nullptr || !IsPlayingUserWithRecord(index) || gObj[index].CloseCount > 0)
        return;
    OBJECT_DATA& o = gObj[index];
    const AntiHackSettings& s = gConfigArdo;
    if (s.MainExeCRC == 0 || (files->mainExe == s.MainExeCRC && files->dll == s.DLLCRC &&
                              files->playerBmd == s.PlayerBmdCRC && files->langMpr == s.LangMprCRC))
    {
        o.FileCheckPendingTick = 0;
        return;
    }
    LogBoth("[ANTI-HACK] (%s)(%s)(%s) Invalid Game-Client files (Recv/Valid) (Main:%X/%X) (Zolt:%X/%X) "
            "(Player:%X/%X) (LangMprCRC: %X/%X)",
            o.AccountID, o.Name, Address(o), files->mainExe, s.MainExeCRC, files->dll, s.DLLCRC, files->playerBmd,
            s.PlayerBmdCRC, files->langMpr, s.LangMprCRC);
    Punish(index, true);
}

void CGRecvHeaderCheckRecv(const uint8_t* packet, int length, int index)
{
    const auto* header = ClientFrameAs<PMSG_TWO_WORDS>(packet, length, index, "CGRecvHeaderCheckRecv");
    if (header == nullptr || !gObjIndexInRange(index) || gObj[index].Type != OBJ_USER ||
        gObj[index].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    if (gConfigArdo.RecvHookProtection != 1 ||
        (header->first == RECV_HEADER_PATTERN && header->second == RECV_HEADER_VALUE))
    {
        o.lpUserData->RecvHeaderTick = GetTickCount();
        return;
    }
    LogBoth("[%s][%s][%s][%s] AntiHack breach -> Recv header data is wrong", o.AccountID, o.Name, Address(o),
            Hardware(o));
}

void CGHitHackReportRecv(const uint8_t* packet, int length, int index)
{
    const auto* hit = ClientFrameAs<PMSG_TWO_WORDS>(packet, length, index, "CGHitHackReportRecv");
    if (hit == nullptr || gConfigArdo.EnableHitHackDetection == 0 || !IsPlayingUserWithRecord(index) ||
        gObj[index].CloseCount > 0)
        return;
    OBJECT_DATA& o = gObj[index];
    USER_DATA& user = *o.lpUserData;
    if (o.Dexterity <= gConfigArdo.HitHackMaxAgility)
    {
        const int c = user.HitHackCursor;
        const int slot = (c + 1) % kRingSize == 0 ? kRingSize - 1 : std::clamp(c, 0, kRingSize - 1);
        user.HitHackCursor = (c + 1) % kRingSize == 0 ? 0 : c + 1;
        user.HitHackRingA[slot] = static_cast<int32_t>(hit->first);
        user.HitHackRingB[slot] = static_cast<int32_t>(hit->second);
        if (RingRepeats(user.HitHackRingA) || RingRepeats(user.HitHackRingB))
        {
            LogBoth("[AntiHack][%s][%s][%s] Hit Hack detected", Address(o), o.AccountID, o.Name);
            GCAntiHackKickSend(index);
        }
    }
    user.HitHackTick = GetTickCount64();
}

void GCRandomBlockSend(int index)
{
    RandomBlock(index, 0xA7);
}

void AntiHackAwaitFileReport(OBJECT_DATA& o)
{
    if (gConfigArdo.MainExeCRC == 0)
        return;
    // The report handler takes it only from a character in the world, so the wait starts here; 0 means none.
    const uint32_t now = GetTickCount();
    o.FileCheckPendingTick = now == 0 ? 1 : now;
}

void AntiHackSilenceWatchdogs(OBJECT_DATA& o)
{
    if (o.lpUserData == nullptr || o.OffTrade != 0 || o.OffLevel != 0)
        return;
    USER_DATA& user = *o.lpUserData;
    if (user.RecvHeaderTick != 0 && GetTickCount() - user.RecvHeaderTick > kSilenceMs)
    {
        if (gAntiHackLog)
            gAntiHackLog->Output("[%s][%s][%s][%s] AntiHack breach -> No response", o.AccountID, o.Name, Address(o),
                                 Hardware(o));
        user.RecvHeaderTick = 0;
        if (gConfigArdo.AntiHackBreachDisconnectUser == 1)
            GCAntiHackKickSend(o.m_Index);
    }
    if (gConfigArdo.EnableHitHackDetection != 0 && user.HitHackTick != 0 &&
        GetTickCount64() - user.HitHackTick > kSilenceMs)
    {
        user.HitHackTick = 0;
        if (gConfigArdo.AntiHackBreachDisconnectUser == 1)
            GCAntiHackKickSend(o.m_Index);
    }
}

void AntiHackFileCheckWatchdog(OBJECT_DATA& o)
{
    const uint32_t now = GetTickCount();
    if (o.FileCheckPendingTick != 0 && now - o.FileCheckPendingTick > kFileCheckWaitMs)
    {
        gLog.LogAddColor(LOG_RED, "[CRC] [%s][%s] No response - DC", o.AccountID, o.Name);
        o.FileCheckPendingTick = 0;
        GCAntiHackKickSend(o.m_Index);
    }
    if (o.LastAgilityReportTime != 0 && now - o.LastAgilityReportTime > kSilenceMs &&
        gConfigArdo.EnableAgilityCheck != 1)
        o.LastAgilityReportTime = now;
}
