// Cutting a read into frames on the receiving thread: what each frame becomes, where a read ends, and what
// stays held for the next read; and the receiving thread's own copy of the cipher settings.
#include "test_game_client.h"

#include "world/base/client_engine.h"
#include "world/base/client_engine_framing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

using testclient::Bytes;
using testclient::C1;
using testclient::C2;
using testclient::Concat;
using testclient::Enciphered;

namespace
{
Bytes Body(size_t n)
{
    Bytes b(n);
    std::iota(b.begin(), b.end(), uint8_t{1});
    return b;
}

struct Step
{
    ReceivedStep step;
    uint8_t head;      // Ready only
    int enciphered;    // Ready only
    int32_t length;    // Ready: dispatched length; AsSent: bytes received
    int32_t at = 0;    // HeadError: offset of the bad frame
    int32_t size = 0;  // HeadError: bytes held there; TooLarge: the size
};

struct CutCase
{
    const char* name;
    Bytes held;
    std::vector<Step> steps;
    int32_t heldAfter;   // bytes left at the front of the buffer
    bool signOfLife;
};

std::vector<CutCase> CutCases()
{
    const Bytes c2 = C2(0x31, Body(10));
    const Bytes c3Bad = {0xC3, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    using S = ReceivedStep;
    return {
        {"one_frame", C1(0x10), {{S::Ready, 0x10, 0, 3}}, 0, true},
        {"head_not_complete", {0xC2, 0x00}, {}, 2, false},
        {"frame_not_complete", Bytes(c2.begin(), c2.begin() + 6), {}, 6, false},
        {"a_frame_and_the_start_of_the_next",
         Concat({C1(0x10), Bytes(c2.begin(), c2.begin() + 6)}),
         {{S::Ready, 0x10, 0, 3}},
         6,
         true},
        {"plain_and_enciphered",
         Concat({C1(0x10), Enciphered(false, 0x11, {1, 2}), Enciphered(true, 0x12, Body(30))}),
         {{S::Ready, 0x10, 0, 3}, {S::Ready, 0x11, 1, 3}, {S::Ready, 0x12, 1, 31}},
         0,
         true},
        {"bad_cipher_text_as_sent", Concat({c3Bad, C1(0x10)}), {{S::AsSent, 0, 0, 18}, {S::Ready, 0x10, 0, 3}}, 0, true},
        {"short_frame_as_sent", Concat({C1(0x10), {0xC1, 0x02}, C1(0x11)}),
         {{S::Ready, 0x10, 0, 3}, {S::AsSent, 0, 0, 2}, {S::Ready, 0x11, 0, 3}},
         0,
         true},
        {"frame_of_2048_bytes_as_sent", C2(0x72, Body(2044)), {{S::AsSent, 0, 0, 2048}}, 0, true},
        {"bad_type_ends_the_read", Concat({C1(0x10), {0xC5, 0x03, 0x10}, C1(0x11)}),
         {{S::Ready, 0x10, 0, 3}, {S::HeadError, 0, 0, 0, 3, 6}},
         0,
         true},
        {"bad_type_first", {0xC5, 0x03, 0x10}, {{S::HeadError, 0, 0, 0, 0, 3}}, 0, false},
        {"size_zero_ends_the_read", Concat({C1(0x10), {0xC1, 0x00, 0x10}}), {{S::Ready, 0x10, 0, 3}, {S::SizeZero, 0, 0, 0}},
         0,
         true},
        {"size_above_the_buffer_ends_the_read", {0xC4, 0xFF, 0xFF, 0x10}, {{S::TooLarge, 0, 0, 0, 0, 0xFFFF}}, 0, false},
    };
}
// One read of these bytes cut as the receiving thread cuts it: the receive buffer and its held count as the cut
// leaves them, and the batch.
struct CutRead
{
    std::vector<uint8_t> buffer;
    int32_t held = 0;
    ReceivedBatch batch;
};

CutRead Cut(const Bytes& read)
{
    CutRead r{std::vector<uint8_t>(kClientBufferSize), static_cast<int32_t>(read.size()), {}};
    std::copy(read.begin(), read.end(), r.buffer.begin());
    CutReceivedFrames(r.buffer.data(), r.held, ReceiveCipher::Current(), r.batch);
    return r;
}

} // namespace

TEST(ClientEngineFraming, CutsAReadIntoItsSteps)
{
    for (const CutCase& c : CutCases())
    {
        SCOPED_TRACE(c.name);
        const CutRead r = Cut(c.held);
        const std::vector<uint8_t>& buffer = r.buffer;
        const int32_t held = r.held;
        const ReceivedBatch& batch = r.batch;
        EXPECT_EQ(held, c.heldAfter);
        EXPECT_EQ(batch.signOfLife, c.signOfLife);
        // What is held moved to the front: the tail of the read.
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + held, c.held.end() - c.heldAfter));
        EXPECT_EQ(batch.moved, c.heldAfter > 0 && c.heldAfter < static_cast<int32_t>(c.held.size()) ? c.heldAfter : 0);
        ASSERT_EQ(batch.frames.size(), c.steps.size());
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const ReceivedFrame& f = batch.frames[i];
            const Step& want = c.steps[i];
            EXPECT_EQ(f.step, want.step) << i;
            if (want.step == ReceivedStep::Ready || want.step == ReceivedStep::AsSent)
            {
                EXPECT_EQ(f.length, want.length) << i;
            }
            if (want.step == ReceivedStep::Ready)
            {
                EXPECT_EQ(f.headCode, want.head) << i;
                EXPECT_EQ(f.enciphered, want.enciphered) << i;
            }
            if (want.step == ReceivedStep::HeadError)
            {
                EXPECT_EQ(f.at, want.at) << i;
            }
            if (want.step == ReceivedStep::HeadError || want.step == ReceivedStep::TooLarge)
            {
                EXPECT_EQ(f.size, want.size) << i;
            }
        }
    }
}

TEST(ClientEngineFraming, ReadyFramesArePlainAndAsSentFramesUntouched)
{
    const Bytes body = Body(30);
    const Bytes c3Bad = {0xC3, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Bytes read = Concat({C1(0x10, {7, 8}), Enciphered(true, 0x12, body), c3Bad, Enciphered(false, 0x13, {9})});
    const ReceivedBatch batch = Cut(read).batch;
    ASSERT_EQ(batch.frames.size(), 4u);
    const auto bytesOf = [&](const ReceivedFrame& f, size_t n) {
        return Bytes(batch.bytes.begin() + f.at, batch.bytes.begin() + f.at + static_cast<long>(n));
    };
    EXPECT_EQ(bytesOf(batch.frames[0], 5), (Bytes{0xC1, 5, 0x10, 7, 8}));
    Bytes c2 = {0xC2, 0, 34, 0x12};
    c2.insert(c2.end(), body.begin(), body.end());
    EXPECT_EQ(bytesOf(batch.frames[1], 34), c2);
    EXPECT_EQ(bytesOf(batch.frames[2], c3Bad.size()), c3Bad);
    EXPECT_EQ(bytesOf(batch.frames[3], 4), (Bytes{0xC1, 4, 0x13, 9}));
}

TEST(ClientEngineFraming, TheReceivingThreadsCopyFollowsANewKeyAndTable)
{
    PacketCipherKeyBytes key{};
    FrameXorTableBytes table{};
    for (size_t i = 0; i < key.size(); ++i)
    {
        key[i] = static_cast<uint8_t>(0xA0 + i);
        table[i] = static_cast<uint8_t>(0x11 * i);
    }
    // The thread's copy is taken before the change: it must notice it.
    ReceiveCipher::Current();
    SetClientCipherSettings(key, table);
    EXPECT_EQ(ReceiveCipher::Current().XorTable(), table);
    CPacketEncrypt client;
    client.SetKey(key);
    const uint8_t plain[5] = {0x13, 1, 2, 3, 4};
    uint8_t cipherText[32] = {};
    const int n = client.Encrypt(cipherText, plain, sizeof plain);
    uint8_t back[32] = {};
    EXPECT_EQ(ReceiveCipher::Current().Decrypt(back, cipherText, n), 5);
    EXPECT_EQ(std::memcmp(back, plain, sizeof plain), 0);
    // And through the whole cut: the XOR step with the new table.
    const Bytes scrambled = C1(0x13, {1, 2, 3, 4}); // the test client scrambles with the table in use
    const ReceivedBatch batch = Cut(scrambled).batch;
    ASSERT_EQ(batch.frames.size(), 1u);
    EXPECT_EQ(Bytes(batch.bytes.begin(), batch.bytes.begin() + 7), (Bytes{0xC1, 7, 0x13, 1, 2, 3, 4}));
    SetClientCipherSettings(kDefaultPacketCipherKey, kDefaultFrameXorTable);
    EXPECT_EQ(ReceiveCipher::Current().XorTable(), kDefaultFrameXorTable);
}
