#pragma once
// The saves the storage server's queues still held when its stop reached its bound (its database away): written to
// a file of the working folder, through to the disk, before the program ends, and run first at the next start,
// before a world server's link is taken. A save is a frame that stores and answers nothing (the storage service's
// CKestrinProtocol::StoresWithoutAnswer); a request whose world server waits for an answer is not kept, since that
// world server has given up on it.
#include "storage/core/iocp_engine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

constexpr const char* KS_SPOOL_FILE = "Kestrin.spool";

// Replaces the file with the frames, written and flushed to the disk; no frames: the file goes. False, with the
// reason, when it cannot be done (the file as it was).
bool KsWriteSpool(const std::string& path, const std::vector<KsHeldFrame>& frames, std::string& error);
// The frames of the file, in order; none without a file. A damaged file gives what stands before the damage, with
// the reason in error.
std::vector<KsHeldFrame> KsReadSpool(const std::string& path, std::string& error);

// What a held frame is, for the counts by kind (the handler's name).
using KsFrameKind = std::function<std::string(const KsHeldFrame&)>;
// "kind count, kind count, ..." of the frames.
// "kind count, kind count", in the order of the kinds.
std::string KsCountLine(const std::map<std::string, int>& counts);
std::string KsCountByKind(const std::vector<KsHeldFrame>& frames, const KsFrameKind& kind);

// The saves a stop did not store.
struct KsSpooled
{
    int spooled = 0; // in the spool, for the next start
    int lost = 0;    // the spool could not be written
};
// The stop's end: what the engine's queues left (TakeHeldFrames). The saves go to the spool, the requests are
// dropped; both are logged with their counts by kind.
KsSpooled KsSpoolWhatIsLeft(KsIocpEngine& engine, const std::string& path, const KsFrameKind& kind);

// The start: runs the spool's saves one by one with their handlers (as for connections that have gone), then
// removes the file. Only what a stop writes runs: any other record is refused and logged, and not kept. A save cut short by a stop (its database away) ends the run: it and those after it are written
// back for the next start. The saves left in the spool (0: all ran, or there was none).
int KsRunSpool(KsIocpEngine& engine, const std::string& path, const KsFrameKind& kind);
