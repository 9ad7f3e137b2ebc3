#include "storage/core/kestrin_protocol.h"
#include "storage/core/ks_spool.h"
#include "storage_test_support.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
KsHeldFrame Save(uint8_t head, size_t size, uint8_t fill, int slot = 4)
{
    std::vector<uint8_t> frame(size, fill);
    frame[0] = 0xC2;
    frame[1] = static_cast<uint8_t>(size >> 8);
    frame[2] = static_cast<uint8_t>(size);
    frame[3] = head;
    return {ST_KESTRIN, KS_QUEUE_STORAGE_1 + 3, slot, head, frame, true};
}

void ExpectSame(const std::vector<KsHeldFrame>& got, const std::vector<KsHeldFrame>& wanted)
{
    ASSERT_EQ(got.size(), wanted.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].serviceType, wanted[i].serviceType) << i;
        EXPECT_EQ(got[i].queue, wanted[i].queue) << i;
        EXPECT_EQ(got[i].slot, wanted[i].slot) << i;
        EXPECT_EQ(got[i].headCode, wanted[i].headCode) << i;
        EXPECT_EQ(got[i].frame, wanted[i].frame) << i;
        // They run as their registered world server's frames (none other is written).
        EXPECT_TRUE(got[i].registered) << i;
    }
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}

TEST(KsSpool, SavesComeBackInTheirOrderAndNoSavesRemoveTheFile)
{
    TempDir dir;
    const std::string path = dir.File("Kestrin.spool");
    std::string error;
    EXPECT_TRUE(KsReadSpool(path, error).empty());
    EXPECT_EQ(error, "");
    const std::vector<KsHeldFrame> saves = {Save(0x07, 3000, 0x11), Save(0x09, 40, 0x22, 7), Save(0x07, 5000, 0x33)};
    ASSERT_TRUE(KsWriteSpool(path, saves, error)) << error;
    ExpectSame(KsReadSpool(path, error), saves);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    ASSERT_TRUE(KsWriteSpool(path, {}, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A record cut short or changed is not run: what stands before it is, and the reason names it.
TEST(KsSpool, ADamagedRecordEndsWhatIsRead)
{
    TempDir dir;
    const std::string path = dir.File("Kestrin.spool");
    const std::vector<KsHeldFrame> saves = {Save(0x07, 300, 0x11), Save(0x07, 300, 0x22), Save(0x07, 300, 0x33)};
    std::string error;
    ASSERT_TRUE(KsWriteSpool(path, saves, error)) << error;
    const std::string whole = Bytes(path);
    const size_t record = (whole.size() - 8) / 3;
    struct Case
    {
        const char* what;
        std::string bytes;
        size_t kept;
    };
    std::string changed = whole;
    changed[8 + record + 100] ^= 0x01;
    const Case cases[] = {
        {"cut in the third record", whole.substr(0, whole.size() - 10), 2},
        {"a byte of the second record changed", changed, 1},
        {"not a spool file", "SELECT 1", 0},
    };
    for (const Case& c : cases)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        error.clear();
        const std::vector<KsHeldFrame> read = KsReadSpool(path, error);
        ExpectSame(read, std::vector<KsHeldFrame>(saves.begin(), saves.begin() + static_cast<long>(c.kept)));
        EXPECT_NE(error, "") << c.what;
        if (c.kept > 0)
        {
            EXPECT_NE(error.find("record " + std::to_string(c.kept + 1) + " "), std::string::npos) << error;
        }
    }
}

// A spool that does not fit says why and leaves the file it would replace as it was.
TEST(KsSpool, ASpoolThatDoesNotFitLeavesTheOldOneWhole)
{
    TempDir dir;
    const std::string path = dir.File("Kestrin.spool");
    const std::vector<KsHeldFrame> first = {Save(0x07, 200, 0x11)};
    std::string error;
    ASSERT_TRUE(KsWriteSpool(path, first, error)) << error;
    const std::string before = Bytes(path);
    {
        FullDisk full(before.size());
        ASSERT_TRUE(full.Ok());
        EXPECT_FALSE(KsWriteSpool(path, {Save(0x07, 200, 0x11), Save(0x07, 4000, 0x44)}, error));
    }
    EXPECT_NE(error.find("cannot write " + path + ".new: File too large"), std::string::npos) << error;
    EXPECT_EQ(Bytes(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

namespace
{
KsHeldFrame Held(int serviceType, int queue, uint8_t head, std::vector<uint8_t> frame)
{
    return {serviceType, queue, 4, head, std::move(frame), true};
}
}

// The spool is a file of the working folder: at the start only the saves a stop writes run, in their order; any
// other record is refused with a line that names it, and the rest of the file runs as it stands.
TEST(KsSpool, TheStartRunsOnlyTheSavesAStopWrites)
{
    TempDir dir;
    const std::string path = dir.File("Kestrin.spool");
    const KsHeldFrame save = Save(0x07, 300, 0x11);
    KsHeldFrame answered = Save(0x06, 40, 0x22); // a character load: it answers, no stop keeps it
    KsHeldFrame mislabelled = Save(0x07, 300, 0x33);
    mislabelled.frame[3] = 0x06;
    KsHeldFrame elsewhere = Save(0x07, 300, 0x44);
    elsewhere.queue = KS_QUEUE_STORAGE_1;
    KsHeldFrame cut = Save(0x07, 300, 0x55);
    cut.frame.resize(200);
    const std::vector<uint8_t> login = {0xC1, 0x1C, 0x05, 't', 'e', 's', 't', '1'};
    KsHeldFrame loginFrame = Held(ST_PELLAM, KS_QUEUE_PELLAM, 0x05, login);
    loginFrame.frame.resize(0x1C);
    KsHeldFrame warehouseSave = Save(0x09, 500, 0x66);
    warehouseSave.queue = KS_QUEUE_STORAGE_1 + 1;
    std::string error;
    ASSERT_TRUE(KsWriteSpool(path, {save, answered, mislabelled, elsewhere, cut, loginFrame, warehouseSave}, error))
        << error;

    LogCapture log;
    KsIocpEngine engine;
    std::vector<std::pair<int, uint8_t>> ran; // service and head of each frame run
    engine.SetHandler(
        ST_KESTRIN, [&](int, uint8_t head, const uint8_t*, int) { ran.push_back({ST_KESTRIN, head}); },
        &CKestrinProtocol::StoresWithoutAnswer);
    engine.SetHandler(ST_PELLAM, [&](int, uint8_t head, const uint8_t*, int) { ran.push_back({ST_PELLAM, head}); });
    const KsFrameKind kind = [](const KsHeldFrame& f) { return "head " + std::to_string(f.headCode); };
    EXPECT_EQ(KsRunSpool(engine, path, kind), 0);
    const std::vector<std::pair<int, uint8_t>> wanted = {{ST_KESTRIN, 0x07}, {ST_KESTRIN, 0x09}};
    EXPECT_EQ(ran, wanted);
    for (int record : {2, 3, 4, 5, 6})
        EXPECT_EQ(log.Count(path + ": record " + std::to_string(record) + " ("), 1) << record;
    EXPECT_EQ(log.Count("refused: not a save that a stop writes"), 5);
    EXPECT_EQ(log.Count("[Spool] 2 save(s) the last stop left in " + path), 1);
    EXPECT_FALSE(std::filesystem::exists(path));

    // A file of nothing but such records runs nothing and goes.
    ASSERT_TRUE(KsWriteSpool(path, {answered}, error)) << error;
    ran.clear();
    EXPECT_EQ(KsRunSpool(engine, path, kind), 0);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    engine.ShutdownQueues();
}
