#pragma once
// Anti-hack reports of the client (FA 08, 0A, 0D, 11, 15), the random block and the silence watchdogs.
#include <cstdint>

struct OBJECT_DATA;

void CGAntiHackReportRecv(const uint8_t* packet, int length, int index);
void CGAntiHackBreachRecv(const uint8_t* packet, int length, int index);
void CGClientFileCheckRecv(const uint8_t* packet, int length, int index);
void CGRecvHeaderCheckRecv(const uint8_t* packet, int length, int index);
void CGHitHackReportRecv(const uint8_t* packet, int length, int index);

// C1 68 FA A7 with 100 random bytes (0-254); stores nothing.
void GCRandomBlockSend(int index);

// A character entered the world: unless the file check is off, its client's file report is awaited from now.
void AntiHackAwaitFileReport(OBJECT_DATA& o);

// The per-second user step's watchdogs: the FA 11 and FA 15 silences of a user in no offline mode.
void AntiHackSilenceWatchdogs(OBJECT_DATA& o);
// The same step while not in offline trade: the client-file answer and the FA 08 stamp.
void AntiHackFileCheckWatchdog(OBJECT_DATA& o);

// The two words of an unaltered receive routine that FA 11 reports.
constexpr uint32_t RECV_HEADER_PATTERN = 0x8B55FF8B;
constexpr uint32_t RECV_HEADER_VALUE = 0x0C4D8BEC;
