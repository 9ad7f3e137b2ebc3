#include "storage/core/ks_spool.h"

#include "common/log.h"
#include "common/packet_cursor.h"
#include "common/packet_frame.h"
#include "platform/path.h"
#include "platform/ticks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace
{
constexpr char kMagic[8] = {'K', 'S', 'P', 'O', 'O', 'L', '1', '\n'};

#pragma pack(push, 1)
// Each record: this head, the frame's bytes, then the checksum of both.
struct RecordHead
{
    uint8_t serviceType;
    uint8_t queue;
    int32_t slot;
    uint8_t headCode;
    uint32_t size;
};
#pragma pack(pop)
static_assert(sizeof(RecordHead) == 11);

// FNV-1a: a torn or changed record is found, not run.
uint32_t Checksum(const uint8_t* bytes, size_t n, uint32_t hash = 2166136261u)
{
    for (size_t i = 0; i < n; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

std::string Errno(const char* what, const std::string& path)
{
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const void* data, size_t n)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0)
    {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The folder's entry of a renamed file reaches the disk too.
void SyncFolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A save as a stop writes it: a whole C1 or C2 frame of the head it names, on its service's queue for that head, of
// a kind that stores and answers nothing.
bool IsStopSave(const KsIocpEngine& engine, const KsHeldFrame& f)
{
    FrameInfo info;
    if (f.frame.empty() || ParseFrameHead(f.frame.data(), f.frame.size(), false, info) != FrameStatus::Complete ||
        info.size != f.frame.size() || info.size <= info.headOffset || f.frame[info.headOffset] != f.headCode ||
        f.queue != KsQueueForFrame(f.serviceType, f.headCode))
        return false;
    return engine.KeptAfterClose(f.serviceType, f.headCode, f.frame.data(), static_cast<int>(f.frame.size()));
}
}

std::string KsCountLine(const std::map<std::string, int>& counts)
{
    std::string line;
    for (const auto& [kind, count] : counts)
        line += (line.empty() ? "" : ", ") + kind + " " + std::to_string(count);
    return line;
}

bool KsWriteSpool(const std::string& path, const std::vector<KsHeldFrame>& frames, std::string& error)
{
    const std::string native = platform::NativePath(path);
    if (frames.empty())
    {
        if (std::remove(native.c_str()) != 0 && errno != ENOENT)
        {
            error = Errno("cannot remove", native);
            return false;
        }
        SyncFolderOf(native);
        return true;
    }
    // Written beside the file and moved over it once on the disk: a stop cut short leaves the old file whole.
    const std::string written = native + ".new";
    const int fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        error = Errno("cannot create", written);
        return false;
    }
    bool ok = WriteAll(fd, kMagic, sizeof kMagic);
    for (const KsHeldFrame& f : frames)
    {
        if (!ok)
            break;
        RecordHead head{static_cast<uint8_t>(f.serviceType), static_cast<uint8_t>(f.queue), f.slot, f.headCode,
                        static_cast<uint32_t>(f.frame.size())};
        uint32_t sum = Checksum(reinterpret_cast<const uint8_t*>(&head), sizeof head);
        sum = Checksum(f.frame.data(), f.frame.size(), sum);
        ok = WriteAll(fd, &head, sizeof head) && WriteAll(fd, f.frame.data(), f.frame.size()) &&
             WriteAll(fd, &sum, sizeof sum);
    }
    if (!ok)
        error = Errno("cannot write", written);
    else if (::fsync(fd) != 0)
    {
        error = Errno("cannot flush", written);
        ok = false;
    }
    if (::close(fd) != 0 && ok)
    {
        error = Errno("cannot close", written);
        ok = false;
    }
    if (ok && std::rename(written.c_str(), native.c_str()) != 0)
    {
        error = Errno("cannot move into place", written);
        ok = false;
    }
    if (!ok)
    {
        std::remove(written.c_str());
        return false;
    }
    SyncFolderOf(native);
    return true;
}

std::vector<KsHeldFrame> KsReadSpool(const std::string& path, std::string& error)
{
    std::vector<KsHeldFrame> frames;
    if (!platform::FileExists(path))
        return frames;
    std::string bytes;
    if (!platform::ReadFile(path, bytes))
    {
        error = Errno("cannot read", path);
        return frames;
    }
    PacketReader in(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    char magic[sizeof kMagic] = {};
    if (!in.ReadBytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0)
    {
        error = "not a spool file";
        return frames;
    }
    while (in.Remaining() > 0)
    {
        const size_t at = in.Offset();
        RecordHead head{};
        uint32_t sum = 0;
        const uint8_t* frame = nullptr;
        if (in.Read(head) && head.size > 0 && head.size <= static_cast<uint32_t>(KsRecvQueue::kMaxFrameSize))
            frame = in.View(head.size);
        if (frame == nullptr || !in.Read(sum) ||
            sum != Checksum(frame, head.size, Checksum(reinterpret_cast<const uint8_t*>(&head), sizeof head)) ||
            head.queue >= KS_QUEUE_COUNT)
        {
            error = "record " + std::to_string(frames.size() + 1) + " at byte " + std::to_string(at) + " is damaged";
            return frames;
        }
        // Only frames of registered connections are written.
        frames.push_back({head.serviceType, head.queue, head.slot, head.headCode,
                          std::vector<uint8_t>(frame, frame + head.size), true});
    }
    return frames;
}

std::string KsCountByKind(const std::vector<KsHeldFrame>& frames, const KsFrameKind& kind)
{
    std::map<std::string, int> counts;
    for (const KsHeldFrame& f : frames)
        ++counts[kind(f)];
    return KsCountLine(counts);
}

KsSpooled KsSpoolWhatIsLeft(KsIocpEngine& engine, const std::string& path, const KsFrameKind& kind)
{
    std::vector<KsHeldFrame> saves;
    std::vector<KsHeldFrame> dropped;
    for (KsHeldFrame& f : engine.TakeHeldFrames())
    {
        // Only what a registered world server sent is kept: the rest would be refused when it runs.
        const bool save = f.registered && IsStopSave(engine, f);
        (save ? saves : dropped).push_back(std::move(f));
    }
    if (!dropped.empty())
        gLog.LogAddColor(LOG_ORANGE, "[Stop] %zu request(s) that wait for an answer are dropped, their world servers "
                                     "gone: %s",
                         dropped.size(), KsCountByKind(dropped, kind).c_str());
    if (saves.empty())
        return {};
    // What an earlier stop left and its start could not run yet stays first.
    std::string error;
    std::vector<KsHeldFrame> all = KsReadSpool(path, error);
    if (!error.empty())
        gLog.LogAddColor(LOG_RED, "[Stop] %s: %s; what it held before that is kept", path.c_str(), error.c_str());
    const size_t earlier = all.size();
    all.insert(all.end(), saves.begin(), saves.end());
    error.clear();
    if (!KsWriteSpool(path, all, error))
    {
        gLog.LogAddColor(LOG_RED, "[Stop] %zu save(s) could not be written to %s (%s): they are lost: %s",
                         saves.size(), path.c_str(), error.c_str(), KsCountByKind(saves, kind).c_str());
        return {0, static_cast<int>(saves.size())};
    }
    gLog.LogAddColor(LOG_RED, "[Stop] %zu save(s) not stored, written to %s%s; they run at the next start, before "
                              "any world server's link: %s",
                     saves.size(), path.c_str(),
                     earlier > 0 ? (" after the " + std::to_string(earlier) + " an earlier stop left").c_str() : "",
                     KsCountByKind(saves, kind).c_str());
    return {static_cast<int>(saves.size()), 0};
}

int KsRunSpool(KsIocpEngine& engine, const std::string& path, const KsFrameKind& kind)
{
    std::string error;
    std::vector<KsHeldFrame> saves = KsReadSpool(path, error);
    if (!error.empty())
    {
        // Nothing of it is lost: the file stays beside the next one for the operator.
        const std::string aside = path + ".damaged";
        std::rename(platform::NativePath(path).c_str(), platform::NativePath(aside).c_str());
        gLog.LogAddColor(LOG_RED, "[Spool] %s: %s: the %zu save(s) before the damage run, the file is kept as %s",
                         path.c_str(), error.c_str(), saves.size(), aside.c_str());
        std::string written;
        if (!KsWriteSpool(path, saves, written))
            gLog.LogAddColor(LOG_RED, "[Spool] %s", written.c_str());
    }
    // The file is the working folder's, not ours alone: only what a stop writes runs, whatever else it holds.
    std::vector<KsHeldFrame> stopSaves;
    for (size_t i = 0; i < saves.size(); ++i)
    {
        KsHeldFrame& f = saves[i];
        if (IsStopSave(engine, f))
        {
            stopSaves.push_back(std::move(f));
            continue;
        }
        gLog.LogAddColor(LOG_RED, "[Spool] %s: record %zu (%s, queue %d, slot %d, %zu bytes) refused: not a save that "
                                  "a stop writes",
                         path.c_str(), i + 1, kind(f).c_str(), f.queue, f.slot, f.frame.size());
    }
    const bool refused = stopSaves.size() != saves.size();
    saves = std::move(stopSaves);
    if (saves.empty())
    {
        std::string removed;
        if (refused && !KsWriteSpool(path, {}, removed))
            gLog.LogAddColor(LOG_RED, "[Spool] %s", removed.c_str());
        return 0;
    }
    const uint32_t start = GetTickCount();
    gLog.LogAddColor(LOG_ORANGE, "[Spool] %zu save(s) the last stop left in %s run before any world server's link: %s",
                     saves.size(), path.c_str(), KsCountByKind(saves, kind).c_str());
    size_t ran = 0;
    while (ran < saves.size() && engine.RunHeld(saves[ran]))
        ++ran;
    const std::vector<KsHeldFrame> left(saves.begin() + static_cast<std::ptrdiff_t>(ran), saves.end());
    error.clear();
    if (!KsWriteSpool(path, left, error))
        gLog.LogAddColor(LOG_RED, "[Spool] %s: %s", path.c_str(), error.c_str());
    if (left.empty())
        gLog.LogAdd("[Spool] the %zu save(s) of the last stop ran (%u ms)", saves.size(), GetTickCount() - start);
    else
        gLog.LogAddColor(LOG_RED, "[Spool] the stop came before the database: %zu of %zu save(s) ran, %zu stay in %s "
                                  "for the next start",
                         ran, saves.size(), left.size(), path.c_str());
    return static_cast<int>(left.size());
}
