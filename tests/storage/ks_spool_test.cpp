#include "storage/core/ks_spool.h"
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
