// The client engine through real loopback connections: greeting, framing, decipher, the XOR step, the
// packet limit, the server-full refusal, sends and closes.
#include "engine_fixture.h"
#include "test_game_client.h"

#include "platform/ticks.h"
#include "world/base/client_write_figures.h"
#include "world/base/engine_moments.h"
#include "world/base/pass_turns.h"
#include "world/economy/custom_attack.h"
#include "world/objects/connection_policy.h"
#include "world/base/stream_packet_engine.h"
#include "world/data/user_data.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using testclient::Bytes;
using testclient::C1;
using testclient::C2;
using testclient::Client;
using testclient::Concat;
using testclient::Enciphered;

namespace
{
constexpr uint8_t kProbeHead = 0xEE;

Bytes Body(size_t n, uint8_t seed = 1)
{
    Bytes b(n);
    std::iota(b.begin(), b.end(), seed);
    return b;
}

// The frame as the client built it before scrambling: what the dispatcher must see.
Bytes PlainC1(uint8_t head, const Bytes& body = {})
{
    Bytes f{0xC1, static_cast<uint8_t>(3 + body.size()), head};
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

Bytes PlainC2(uint8_t head, const Bytes& body = {})
{
    const size_t size = 4 + body.size();
    Bytes f{0xC2, static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size & 0xFF), head};
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

struct Dispatched
{
    uint8_t head;
    int enciphered;
    int length;
    Bytes frame; // empty: not compared
};

struct FramingCase
{
    const char* name;
    std::vector<Bytes> chunks; // each sent after the engine has taken the one before
    std::vector<Dispatched> expected;
    bool closes;
};

std::vector<FramingCase> FramingCases()
{
    const Bytes c2Frame = C2(0x31, Body(100));
    const Bytes c3Bad = {0xC3, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}; // 16: not 1 mod 16
    const Bytes tail = C2(0x52, Body(20));
    const Bytes nextOne = C1(0x61);
    const Bytes c4Frame = Enciphered(true, 0x46, Body(40));
    const Bytes c3Frame = Enciphered(false, 0x48, Body(20));
    return {
        {"c1_three_bytes", {C1(0x10)}, {{0x10, 0, 3, PlainC1(0x10)}}, false},
        {"c1_with_body", {C1(0x20, {1, 2, 3})}, {{0x20, 0, 6, PlainC1(0x20, {1, 2, 3})}}, false},
        {"c2", {c2Frame}, {{0x31, 0, 104, PlainC2(0x31, Body(100))}}, false},
        // F1 03 (a hack-check report too short for its handler): a head whose handler keeps the connection,
        // so the probe behind it is read whether or not it comes in the same receive.
        {"c3_enciphered", {Enciphered(false, 0xF1, {0x03, 9, 8, 7})}, {{0xF1, 1, 5, PlainC1(0xF1, {0x03, 9, 8, 7})}},
         false},
        {"c4_enciphered", {Enciphered(true, 0xF3, Body(300))}, {{0xF3, 1, 301, PlainC2(0xF3, Body(300))}}, false},
        {"split_across_reads",
         {Bytes(c2Frame.begin(), c2Frame.begin() + 5), Bytes(c2Frame.begin() + 5, c2Frame.end())},
         {{0x31, 0, 104, PlainC2(0x31, Body(100))}},
         false},
        {"head_split_after_two_bytes",
         {Bytes(c2Frame.begin(), c2Frame.begin() + 2), Bytes(c2Frame.begin() + 2, c2Frame.end())},
         {{0x31, 0, 104, {}}},
         false},
        {"several_in_one_read",
         {Concat({C1(0x41), C2(0x42, Body(10)), Enciphered(false, 0x43, {5})})},
         {{0x41, 0, 3, {}}, {0x42, 0, 14, {}}, {0x43, 1, 2, PlainC1(0x43, {5})}},
         false},
        {"second_incomplete_then_completed",
         {Concat({C1(0x51), Bytes(tail.begin(), tail.begin() + 7)}), Bytes(tail.begin() + 7, tail.end())},
         {{0x51, 0, 3, {}}, {0x52, 0, 24, PlainC2(0x52, Body(20))}},
         false},
        {"remainder_of_one_byte",
         {Concat({C1(0x60), Bytes(nextOne.begin(), nextOne.begin() + 1)}), Bytes(nextOne.begin() + 1, nextOne.end())},
         {{0x60, 0, 3, {}}, {0x61, 0, 3, {}}},
         false},
        {"frame_of_2047_bytes", {C2(0x70, Body(2043))}, {{0x70, 0, 2047, PlainC2(0x70, Body(2043))}}, false},
        {"bad_cipher_text_skipped", {Concat({c3Bad, C1(0x71)})}, {{0x71, 0, 3, {}}}, false},
        {"frame_of_2048_bytes_closes", {C2(0x72, Body(2044))}, {}, true},
        {"size_zero_closes", {{0xC1, 0x00, 0x10}}, {}, true},
        {"bad_type_byte_closes", {{0xC5, 0x03, 0x10}}, {}, true},
        {"c1_of_size_two_closes", {{0xC1, 0x02, 0x10}}, {}, true},
        {"c2_above_the_receive_buffer_closes", {{0xC2, 0xA0, 0x00, 0x10}}, {}, true},
        // A read of several frames: each bad one ends it where it stands, the frames before it dispatched.
        {"bad_type_byte_after_a_frame_closes", {Concat({C1(0x41), {0xC5, 0x03, 0x10}, C1(0x42)})}, {{0x41, 0, 3, {}}},
         true},
        {"size_zero_after_a_frame_closes", {Concat({C1(0x41), {0xC1, 0x00, 0x10}, C1(0x42)})}, {{0x41, 0, 3, {}}}, true},
        {"short_frame_between_two_closes", {Concat({C1(0x41), {0xC1, 0x02}, C1(0x42)})}, {{0x41, 0, 3, {}}}, true},
        {"bad_cipher_text_between_two_frames_skipped",
         {Concat({C1(0x41), c3Bad, C1(0x42)})},
         {{0x41, 0, 3, {}}, {0x42, 0, 3, {}}},
         false},
        {"c4_between_plain_frames",
         {Concat({C1(0x41), Enciphered(true, 0x44, Body(40)), C2(0x45, Body(3))})},
         {{0x41, 0, 3, {}}, {0x44, 1, 41, PlainC2(0x44, Body(40))}, {0x45, 0, 7, PlainC2(0x45, Body(3))}},
         false},
        {"c4_split_across_reads",
         {Bytes(c4Frame.begin(), c4Frame.begin() + 20), Bytes(c4Frame.begin() + 20, c4Frame.end())},
         {{0x46, 1, 41, PlainC2(0x46, Body(40))}},
         false},
        {"c3_completed_by_the_next_read_behind_a_frame",
         {Concat({C1(0x47), Bytes(c3Frame.begin(), c3Frame.begin() + 9)}),
          Concat({Bytes(c3Frame.begin() + 9, c3Frame.end()), C1(0x49)})},
         {{0x47, 0, 3, {}}, {0x48, 1, 21, PlainC1(0x48, Body(20))}, {0x49, 0, 3, {}}},
         false},
        // The log-in is refused (too short for its handler), which closes the connection: the frame behind
        // it in the same read is not dispatched.
        {"frame_after_a_refused_login_not_dispatched",
         {Concat({Enciphered(false, 0xF1, {0x01}), C1(0x42)})},
         {{0xF1, 1, 2, PlainC1(0xF1, {0x01})}},
         true},
    };
}

// A listener added to a moment for the scope's life; the engine reads the lists under the world lock.
template <class Moment>
class ScopedListener
{
public:
    using Callback = typename decltype(Moment::callbacks)::value_type;
    ScopedListener(Moment& moment, Callback callback) : moment_(moment)
    {
        CsLock lock(WorldLock());
        moment_.callbacks[moment_.count++] = callback;
    }
    ~ScopedListener()
    {
        CsLock lock(WorldLock());
        --moment_.count;
    }
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

private:
    Moment& moment_;
};

int ReadGreeting(Client& client)
{
    const auto greeting = client.Read(12);
    if (!greeting)
        return -1;
    return ((*greeting)[5] << 8) | (*greeting)[6];
}

// Queues count plain frames for the user (the caller holds the world lock); the bytes they make.
Bytes QueueFrames(int index, int count, size_t body)
{
    Bytes expected;
    for (int i = 0; i < count; ++i)
    {
        const Bytes frame = PlainC1(static_cast<uint8_t>(i), Body(body, static_cast<uint8_t>(i)));
        EXPECT_TRUE(ClientPacketSend(index, frame.data(), static_cast<int>(frame.size())));
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    return expected;
}

// Reads one C3 frame of a short body and deciphers it as a client: the plain bytes from the size byte on,
// or nothing when the frame did not come.
std::optional<Bytes> ReadC3(Client& client, size_t plainLength)
{
    const auto head = client.Read(2);
    if (!head || (*head)[0] != 0xC3 || (*head)[1] != 2 + 17)
        return std::nullopt;
    const auto cipherText = client.Read(17);
    if (!cipherText)
        return std::nullopt;
    CPacketEncrypt clientCipher;
    uint8_t out[32] = {};
    if (clientCipher.Decrypt(out, cipherText->data(), 17) != static_cast<int>(plainLength))
        return std::nullopt;
    return Bytes(out, out + plainLength);
}

int32_t HeldBytes(int index)
{
    CsLock lock(WorldLock());
    ClientIoContext* ctx = gObj[index].ConnectionContext;
    std::lock_guard<std::mutex> recvLock(ctx->RecvLock);
    return ctx->Recv.Done;
}
} // namespace

class ClientEngineTest : public EngineFixture
{
protected:
    // The engine with one user slot, and a client greeted on it.
    void StartWithOneClient(Client& client)
    {
        StartEngine(1);
        ASSERT_TRUE(client.Connect(port_));
        ASSERT_EQ(ReadGreeting(client), kFirstUser);
    }

    // The engine with two user slots, and a client greeted on each in turn.
    void StartWithTwoClients(Client& first, Client& second)
    {
        StartEngine(2);
        ASSERT_TRUE(first.Connect(port_));
        ASSERT_EQ(ReadGreeting(first), kFirstUser);
        ASSERT_TRUE(second.Connect(port_));
        ASSERT_EQ(ReadGreeting(second), kFirstUser + 1);
    }
};

TEST_F(ClientEngineTest, GreetsTheClientWithItsIndexAndTheClientVersion)
{
    StartEngine(5);
    Client client;
    ASSERT_TRUE(client.Connect(port_));
    const auto greeting = client.Read(12);
    ASSERT_TRUE(greeting);
    const Bytes expected = {0xC1, 0x0C, 0xF1, 0x00, 0x01, 0x00, kFirstUser, '0', '0', '0', '0', '0'};
    EXPECT_EQ(*greeting, expected);
    EXPECT_EQ(ConnectedOf(kFirstUser), PLAYER_CONNECTED);
    CsLock lock(WorldLock());
    EXPECT_STREQ(gObj[kFirstUser].lpUserData->IpAddress, "127.0.0.1");
}

namespace
{
// What a listener behind the greeting saw while the greeting's listeners ran.
std::atomic<bool> gJoinHeldTheLock{false};
std::atomic<bool> gFrameWhileJoining{false};
std::atomic<bool> gJoinDone{false};

// For a while, looks for a frame of the new client handled meanwhile.
void WatchWhileJoining(int index)
{
    gJoinHeldTheLock = WorldLock().HeldByCaller();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < end && !gFrameWhileJoining)
    {
        for (const ProtocolCoreCall& call : ProtocolCoreRecordedCalls())
            gFrameWhileJoining = gFrameWhileJoining || call.index == index;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    gJoinDone = true;
}
} // namespace

// The greeting's listeners run in the hold of the world lock that took the slot: what they write of the slot is
// written before any frame of the client is handled, on whatever worker its read completes.
TEST_F(ClientEngineTest, TheGreetingIsRaisedInTheHoldThatTookTheSlotBeforeAnyFrameIsHandled)
{
    StartEngine(1);
    gJoinHeldTheLock = gFrameWhileJoining = gJoinDone = false;
    const ScopedListener watcher(gMomentClientJoined, &WatchWhileJoining);
    Client client;
    ASSERT_TRUE(client.Connect(port_));
    ASSERT_EQ(ReadGreeting(client), kFirstUser);
    ASSERT_TRUE(client.Send(C1(kProbeHead)));
    ASSERT_TRUE(WaitFor([&] { return gJoinDone.load() && !CallsOf(kFirstUser).empty(); }));
    EXPECT_TRUE(gJoinHeldTheLock);
    EXPECT_FALSE(gFrameWhileJoining) << "the client's first frame was handled while its greeting was raised";
}

TEST_F(ClientEngineTest, FramingTable)
{
    StartEngine(30);
    for (const FramingCase& c : FramingCases())
    {
        SCOPED_TRACE(c.name);
        Client client;
        ASSERT_TRUE(client.Connect(port_));
        const int index = ReadGreeting(client);
        ASSERT_GE(index, kFirstUser);
        size_t sent = 0;
        for (size_t i = 0; i < c.chunks.size(); ++i)
        {
            ASSERT_TRUE(client.Send(c.chunks[i]));
            sent += c.chunks[i].size();
            if (i + 1 < c.chunks.size())
            {
                // The next chunk only once the engine holds this one: a read of its own.
                const size_t dispatchedBefore = CallsOf(index).size();
                ASSERT_TRUE(WaitFor([&] { return HeldBytes(index) > 0 || CallsOf(index).size() > dispatchedBefore; }));
            }
        }
        if (c.closes)
        {
            EXPECT_TRUE(client.WaitClosed());
            EXPECT_TRUE(WaitFor([&] { return ConnectedOf(index) == PLAYER_EMPTY; }));
        }
        else
        {
            ASSERT_TRUE(client.Send(C1(kProbeHead)));
            ASSERT_TRUE(WaitFor([&] {
                const auto calls = CallsOf(index);
                return !calls.empty() && calls.back().headCode == kProbeHead;
            }));
        }
        std::vector<ProtocolCoreCall> calls = CallsOf(index);
        if (!c.closes)
            calls.pop_back(); // the probe
        ASSERT_EQ(calls.size(), c.expected.size());
        for (size_t i = 0; i < calls.size(); ++i)
        {
            EXPECT_EQ(calls[i].headCode, c.expected[i].head) << i;
            EXPECT_EQ(calls[i].enciphered, c.expected[i].enciphered) << i;
            EXPECT_EQ(calls[i].length, c.expected[i].length) << i;
            if (!c.expected[i].frame.empty())
            {
                EXPECT_EQ(calls[i].frame, c.expected[i].frame) << i;
            }
        }
    }
}

TEST_F(ClientEngineTest, BadFramesLogTheirReason)
{
    StartEngine(5);
    struct Case
    {
        Bytes bytes;
        const char* line;
    };
    const std::vector<Case> cases = {
        {{0xC1, 0x00, 0x10}, "error-L1 : size 0"},
        {{0xC7, 0x03, 0x10}, "error-L1 : Header error"},
        {{0xC1, 0x02, 0x10}, "CStreamPacketEngine XorData Error 1,2"},
        // The shortest frames, at the edge of what goes straight through without the stage, keep its lines.
        {{0xC1, 0x01, 0x10}, "CStreamPacketEngine ExtractPacket Error"},
        {{0xC2, 0x00, 0x03}, "CStreamPacketEngine XorData Error 2,3"},
        {C2(0x72, Body(2044)), "CStreamPacketEngine Adding Buffer Size Error 2048"},
        {{0xC4, 0xFF, 0xFF, 0x10}, "over the receive buffer"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        LogCapture log;
        Client client;
        ASSERT_TRUE(client.Connect(port_));
        ASSERT_GE(ReadGreeting(client), kFirstUser);
        ASSERT_TRUE(client.Send(c.bytes));
        EXPECT_TRUE(client.WaitClosed());
        EXPECT_TRUE(WaitFor([&] { return log.Contains("Disconnected"); }));
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_TRUE(log.Contains("error-L1 : Socket Header error"));
    }
}

TEST_F(ClientEngineTest, FiftiethFrameInASecondIsKicked)
{
    StartEngine(5, 50);
    LogCapture log;
    Client client;
    ASSERT_TRUE(client.Connect(port_));
    const int index = ReadGreeting(client);
    ASSERT_GE(index, kFirstUser);
    Bytes flood;
    for (int i = 0; i < 50; ++i)
        flood = Concat({flood, C1(0x20)});
    ASSERT_TRUE(client.Send(flood));
    // The kick message reaches the client before the close.
    const auto kick = client.Read(104);
    ASSERT_TRUE(kick) << "the connection closed before the kick message came";
    EXPECT_EQ(Bytes(kick->begin(), kick->begin() + 4), (Bytes{0xC1, 0x68, 0xFA, 0xA5}));
    EXPECT_TRUE(client.WaitClosed());
    EXPECT_TRUE(WaitFor([&] { return ConnectedOf(index) == PLAYER_EMPTY; }));
    EXPECT_EQ(CallsOf(index).size(), 49u);
    EXPECT_TRUE(log.Contains("[ANTI-HACK] Packets Per Second: 50 / 50"));
}

TEST_F(ClientEngineTest, TheCountRestartsEachSecondInEveryState)
{
    // A long stay at the character list counts its frames by the second as play does.
    const int32_t states[] = {PLAYER_CONNECTED, PLAYER_LOGGED, PLAYER_PLAYING};
    StartEngine(3);
    platform::SetTickCountForTest(100000);
    Client clients[3];
    for (Client& client : clients)
    {
        ASSERT_TRUE(client.Connect(port_));
        ASSERT_GE(ReadGreeting(client), kFirstUser);
    }
    auto counter = [](int i) -> PacketCounter& { return gObj[kFirstUser + i].ConnectionContext->PacketCount; };
    {
        CsLock lock(WorldLock());
        for (int i = 0; i < 3; ++i)
        {
            gObj[kFirstUser + i].Connected = states[i];
            counter(i).Set(40, 99000);
        }
    }
    platform::SetTickCountForTest(99999);
    for (int i = 0; i < 3; ++i)
        ClientPacketCountSecondStep(kFirstUser + i);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(counter(i).Count(), 40) << states[i]; // 999 ms: not yet
    platform::SetTickCountForTest(100000);
    for (int i = 0; i < 3; ++i)
        ClientPacketCountSecondStep(kFirstUser + i);
    for (int i = 0; i < 3; ++i)
    {
        // A whole second: the pass that runs every second clears it every time.
        EXPECT_EQ(counter(i).Count(), 0) << states[i];
        EXPECT_EQ(counter(i).Tick(), 100000u) << states[i];
    }
    platform::SetTickCountForTest(std::nullopt);
}

namespace
{
Bytes DroppedFrame() // a frame the dispatcher only counts, whoever sends it
{
    return C1(0xF3, {0x10});
}
Bytes AnsweredFrame() // the name echo
{
    return C1(0xF3, {0x15});
}
Bytes NameEchoAnswer() // to a client without a character: the name is empty
{
    Bytes answer(15, 0);
    answer[0] = 0xC1;
    answer[1] = 0x0F;
    answer[2] = 0xF3;
    answer[3] = 0x15;
    return answer;
}
Bytes Repeated(const Bytes& frame, int count)
{
    Bytes out;
    for (int i = 0; i < count; ++i)
        out.insert(out.end(), frame.begin(), frame.end());
    return out;
}
} // namespace

TEST_F(ClientEngineTest, AReadTheDispatcherOnlyCountsTakesNoWorldLock)
{
    StartEngine(1);
    ProtocolCoreStopRecording(); // a recorded dispatch sees even the dropped frames, under the lock
    platform::SetTickCountForTest(700000);
    Client client;
    ASSERT_TRUE(client.Connect(port_));
    ASSERT_EQ(ReadGreeting(client), kFirstUser);
    const OBJECT_DATA& obj = gObj[kFirstUser];
    const PacketCounter& count = obj.ConnectionContext->PacketCount;
    int32_t sent = 0;
    {
        // This thread holds the world lock all along: reads of dropped frames alone are counted and show the
        // client alive all the same.
        CsLock lock(WorldLock());
        uint32_t now = 700000;
        for (const int frames : {1, 5, 12})
        {
            now += 100;
            platform::SetTickCountForTest(now);
            ASSERT_TRUE(client.Send(Repeated(DroppedFrame(), frames)));
            sent += frames;
            ASSERT_TRUE(WaitFor([&] { return obj.ResponseTick == now; }, 2000)) << frames << " frames";
            EXPECT_EQ(count.Count(), sent);
        }
        // A read with an answered frame waits for the lock.
        platform::SetTickCountForTest(now + 100);
        ASSERT_TRUE(client.Send(Concat({DroppedFrame(), AnsweredFrame()})));
        sent += 2;
        EXPECT_FALSE(client.Read(1, 300));
        EXPECT_EQ(obj.ResponseTick, now);
    }
    EXPECT_EQ(client.Read(15), NameEchoAnswer());
    EXPECT_EQ(obj.ResponseTick, 700400u);

    // Counted by the lock's own figures: a mixed read holds it once, reads of dropped frames never.
    {
        CsLock lock(WorldLock());
        WorldLock().TakeHoldFigures();
    }
    for (int read = 0; read < 3; ++read)
    {
        platform::SetTickCountForTest(701000 + read);
        ASSERT_TRUE(client.Send(Repeated(DroppedFrame(), 7)));
        sent += 7;
        ASSERT_TRUE(WaitFor([&] { return obj.ResponseTick == 701000u + static_cast<uint32_t>(read); }, 2000));
    }
    ASSERT_TRUE(client.Send(Concat({Repeated(DroppedFrame(), 7), AnsweredFrame()})));
    sent += 8;
    EXPECT_EQ(client.Read(15), NameEchoAnswer());
    CsLock lock(WorldLock());
    EXPECT_EQ(WorldLock().TakeHoldFigures().holds, 2u); // the hold that took the figures before, and the read's
    EXPECT_EQ(count.Count(), sent);
    platform::SetTickCountForTest(std::nullopt);
}

// A read of frames the dispatcher only counts, taken without the world lock, is a frame all the same for the bound
// on a connection that has sent none: the connection has the half minute of one that has sent a frame.
TEST_F(ClientEngineTest, AReadTheDispatcherOnlyCountsEndsTheFirstFrameBound)
{
    StartEngine(1);
    ProtocolCoreStopRecording(); // a recorded dispatch sees even the dropped frames, under the lock
    gConfigread.IdleFirstFrameSeconds = 10;
    platform::SetTickCountForTest(100000);
    Client client;
    ASSERT_TRUE(client.Connect(port_));
    ASSERT_EQ(ReadGreeting(client), kFirstUser);
    OBJECT_DATA& obj = gObj[kFirstUser];
    {
        // Held all along: the read is taken without it.
        CsLock lock(WorldLock());
        platform::SetTickCountForTest(101000);
        ASSERT_TRUE(client.Send(DroppedFrame()));
        ASSERT_TRUE(WaitFor([&] { return obj.ResponseTick == 101000u; }, 2000));
        platform::SetTickCountForTest(101000 + 10001);
        CloseSilentConnection(obj, kFirstUser);
        EXPECT_FALSE(ClientClosing(kFirstUser)) << "closed by the bound on a connection that sent no frame";
    }
    gConfigread.IdleFirstFrameSeconds = 0;
    platform::SetTickCountForTest(std::nullopt);
}

TEST_F(ClientEngineTest, TheKickComesAtTheFrameThatReachesTheLimitWhicheverWayItsReadWasCounted)
{
    // The reads are sent one after the other; the kick message follows the answers of the frames before the
    // frame that reaches the limit, and nothing behind it is answered.
    const Bytes d = DroppedFrame();
    const Bytes a = AnsweredFrame();
    const Bytes c3Bad = {0xC3, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}; // skipped, not counted
    struct Case
    {
        const char* name;
        std::vector<Bytes> reads;
        int answers;
    };
    const Case cases[] = {
        {"dropped frames alone", {Repeated(d, 30), Repeated(d, 25)}, 0},
        {"on a dropped frame among answered ones",
         {Repeated(d, 40), Concat({a, Repeated(d, 5), a, d, d, d, a})},
         2},
        {"on an answered frame", {Repeated(d, 47), Concat({a, a, a, a})}, 2},
        {"in a read counted frame by frame", {Repeated(d, 45), Concat({c3Bad, a, d, d, a, d, a})}, 2},
        {"in the first read", {Concat({a, Repeated(d, 48), a, a})}, 1},
    };
    StartEngine(1, 50);
    platform::SetTickCountForTest(900000);
    for (const bool recorded : {false, true})
    {
        // Recorded, every frame of every read goes through the dispatch under the lock.
        if (recorded)
            ProtocolCoreClearRecordedCalls();
        else
            ProtocolCoreStopRecording();
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (recorded ? ", recorded" : ""));
            LogCapture log;
            Client client;
            ASSERT_TRUE(client.Connect(port_));
            ASSERT_EQ(ReadGreeting(client), kFirstUser);
            const PacketCounter& count = gObj[kFirstUser].ConnectionContext->PacketCount;
            int32_t counted = 0;
            for (size_t r = 0; r + 1 < c.reads.size(); ++r)
            {
                ASSERT_TRUE(client.Send(c.reads[r]));
                counted += static_cast<int32_t>(c.reads[r].size() / d.size());
                ASSERT_TRUE(WaitFor([&] { return count.Count() == counted; }));
            }
            ASSERT_TRUE(client.Send(c.reads.back()));
            const auto got = client.ReadUntilClosed();
            ASSERT_TRUE(got) << "the connection stayed open";
            const Bytes answers = Repeated(NameEchoAnswer(), c.answers);
            ASSERT_EQ(got->size(), answers.size() + 104);
            EXPECT_EQ(Bytes(got->begin(), got->begin() + static_cast<std::ptrdiff_t>(answers.size())), answers);
            EXPECT_EQ(Bytes(got->begin() + static_cast<std::ptrdiff_t>(answers.size()),
                            got->begin() + static_cast<std::ptrdiff_t>(answers.size()) + 4),
                      (Bytes{0xC1, 0x68, 0xFA, 0xA5}));
            ASSERT_TRUE(WaitFor([&] { return ConnectedOf(kFirstUser) == PLAYER_EMPTY; }));
            const std::vector<std::string> lines = log.Lines();
            const auto at = [&](const char* part) {
                return std::find_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return line.find(part) != std::string::npos; }) -
                       lines.begin();
            };
            EXPECT_EQ(log.Count("[ANTI-HACK] Packets Per Second: 50 / 50"), 1u);
            EXPECT_LT(at("[ANTI-HACK] Packets Per Second"), at("error-L1 : Socket Header error"));
            EXPECT_LT(at("error-L1 : Socket Header error"), static_cast<std::ptrdiff_t>(lines.size()));
        }
    }
    platform::SetTickCountForTest(std::nullopt);
}

TEST_F(ClientEngineTest, AFrameThatClosesItsConnectionMidReadLetsTheAnswersBeforeItOutAndNoneBehind)
{
    // A read's answers to its own connection are queued under one hold of that connection's socket lock; the
    // close a frame of the read makes takes the same lock, and must find it let go.
    const Bytes refusedLogin = Enciphered(false, 0xF1, {0x01}); // too short for its handler: closes
    const Bytes refusal = {0xC1, 0x05, 0xF1, 0x01, 0x06};       // its answer, the last before the close
    struct Case
    {
        const char* name;
        Bytes read;
        int answers;
    };
    const Case cases[] = {
        {"after one answer", Concat({AnsweredFrame(), refusedLogin, AnsweredFrame()}), 1},
        {"after many answers", Concat({Repeated(AnsweredFrame(), 40), refusedLogin, Repeated(AnsweredFrame(), 5)}), 40},
        {"between dropped frames", Concat({DroppedFrame(), AnsweredFrame(), DroppedFrame(), refusedLogin}), 1},
    };
    StartEngine(1, 1000);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Client client;
        ASSERT_TRUE(client.Connect(port_));
        ASSERT_EQ(ReadGreeting(client), kFirstUser);
        ASSERT_TRUE(client.Send(c.read));
        const auto got = client.ReadUntilClosed();
        ASSERT_TRUE(got) << "the connection stayed open";
        EXPECT_EQ(*got, Concat({Repeated(NameEchoAnswer(), c.answers), refusal}));
        ASSERT_TRUE(WaitFor([&] { return ConnectedOf(kFirstUser) == PLAYER_EMPTY; }));
    }
}

TEST_F(ClientEngineTest, TheLimitCountsTheFramesOfOneRealSecond)
{
    // The per-second pass runs once a second, now and then a millisecond early or late; the frames come in four
    // bursts spread over each second.
    struct Case
    {
        const char* name;
        int perSecond;
        int seconds;
        bool jitter;
        bool kicked;
    };
    const Case cases[] = {
        {"40 a second for 20 s", 40, 20, false, false},
        {"40 a second, the pass a millisecond off", 40, 20, true, false},
        {"60 a second", 60, 2, false, true},
    };
    StartEngine(5, 50);
    const uint64_t start = 500000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Client client;
        ASSERT_TRUE(client.Connect(port_));
        const int index = ReadGreeting(client);
        ASSERT_GE(index, kFirstUser);
        ProtocolCoreClearRecordedCalls();
        size_t sent = 0;
        bool closed = false;
        for (int second = 0; second < c.seconds && !closed; ++second)
        {
            const uint64_t at = start + static_cast<uint64_t>(second) * 1000;
            platform::SetTickCountForTest(!c.jitter ? at : second % 2 == 0 ? at + 1 : at - 1);
            ClientPacketCountSecondStep(index);
            for (int burst = 0; burst < 4 && !closed; ++burst)
            {
                platform::SetTickCountForTest(at + 125 + static_cast<uint64_t>(burst) * 250);
                Bytes frames;
                for (int i = 0; i < c.perSecond / 4; ++i)
                    frames = Concat({frames, C1(0x20)});
                ASSERT_TRUE(client.Send(frames));
                sent += static_cast<size_t>(c.perSecond / 4);
                // Each burst is taken before the clock moves on; a kick ends the connection instead.
                ASSERT_TRUE(WaitFor([&] {
                    closed = ConnectedOf(index) == PLAYER_EMPTY;
                    return closed || CallsOf(index).size() == sent;
                }));
            }
        }
        EXPECT_EQ(closed, c.kicked);
        EXPECT_EQ(log.Contains("[ANTI-HACK] Packets Per Second"), c.kicked);
        if (c.kicked)
        {
            EXPECT_EQ(CallsOf(index).size(), 49u);
        }
        platform::SetTickCountForTest(std::nullopt);
    }
}

TEST_F(ClientEngineTest, ATableOfFiftyRefusesTheFiftyFirstClient)
{
    StartEngine(50);
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 50; ++i)
    {
        clients.push_back(std::make_unique<Client>());
        ASSERT_TRUE(clients.back()->Connect(port_));
        ASSERT_EQ(ReadGreeting(*clients.back()), kFirstUser + i);
    }
    LogCapture log;
    Client extra;
    ASSERT_TRUE(extra.Connect(port_));
    const auto refusal = extra.Read(5);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, (Bytes{0xC1, 0x05, 0xF1, 0x01, 0x04}));
    EXPECT_TRUE(extra.WaitClosed());
    EXPECT_TRUE(log.Contains("error-L2 : ClientIndex = -1"));

    // The census saying more users than slots refuses as well, even with a slot free.
    clients.front()->Close();
    ASSERT_TRUE(WaitFor([&] { return ConnectedOf(kFirstUser) == PLAYER_EMPTY; }));
    ConnectedUserCount = 51;
    Client counted;
    ASSERT_TRUE(counted.Connect(port_));
    const auto second = counted.Read(5);
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)[4], 0x04);
    EXPECT_TRUE(counted.WaitClosed());
}

// A slot that nobody sets up (the question goes unanswered) is a failed set-up: the connection is closed and
// never greeted, as when the set-up refuses.
TEST_F(ClientEngineTest, AnUnansweredSlotSetUpClosesTheConnectionUngreeted)
{
    StartEngine(1);
    LogCapture log;
    size_t saved = 0;
    {
        CsLock lock(WorldLock());
        std::swap(saved, gMomentClientSlotTaken.count);
    }
    Client client;
    ASSERT_TRUE(client.Connect(port_));
    const std::optional<Bytes> before = client.ReadUntilClosed();
    {
        CsLock lock(WorldLock());
        std::swap(saved, gMomentClientSlotTaken.count);
    }
    ASSERT_TRUE(before.has_value()) << "closed";
    EXPECT_TRUE(before->empty()) << "no greeting";
    EXPECT_TRUE(log.Contains("gObjAdd() failed"));
    EXPECT_EQ(ConnectedOf(kFirstUser), PLAYER_EMPTY);
    Client next;
    ASSERT_TRUE(next.Connect(port_));
    EXPECT_EQ(ReadGreeting(next), kFirstUser) << "the slot is still free";
}

TEST_F(ClientEngineTest, ClosingFreesTheSlotForTheNextClient)
{
    StartEngine(1);
    LogCapture log;
    {
        Client first;
        ASSERT_TRUE(first.Connect(port_));
        ASSERT_EQ(ReadGreeting(first), kFirstUser);
    } // the client leaves
    ASSERT_TRUE(WaitFor([&] { return ConnectedOf(kFirstUser) == PLAYER_EMPTY; }));
    EXPECT_TRUE(log.Contains("Disconnected"));

    Client second;
    ASSERT_TRUE(second.Connect(port_));
    ASSERT_EQ(ReadGreeting(second), kFirstUser);
    CloseClient(kFirstUser); // the server closes: the slot is freed once the I/O side notices
    EXPECT_TRUE(second.WaitClosed());
    EXPECT_TRUE(WaitFor([&] { return ConnectedOf(kFirstUser) == PLAYER_EMPTY; }));

    Client third;
    ASSERT_TRUE(third.Connect(port_));
    EXPECT_EQ(ReadGreeting(third), kFirstUser);
}

TEST_F(ClientEngineTest, AClosedConnectionFirstDeliversWhatWasQueuedForIt)
{
    Client client;
    StartWithOneClient(client);
    Bytes expected;
    {
        // A send in flight and a full second buffer behind it, then the close, all at once.
        CsLock lock(WorldLock());
        expected = QueueFrames(kFirstUser, 200, 150);
        const Bytes last = {0xC3, 0x05, 0xF1, 0x02, 0x00};
        ASSERT_TRUE(ClientPacketSend(kFirstUser, last.data(), static_cast<int>(last.size())));
        CloseClient(kFirstUser);
        EXPECT_TRUE(ClientClosing(kFirstUser));
        // Nothing is queued after the last answer.
        EXPECT_FALSE(ClientPacketSend(kFirstUser, expected.data(), 10));
    }
    EXPECT_EQ(client.Read(expected.size()), expected);
    EXPECT_EQ(ReadC3(client, 4), (Bytes{0x05, 0xF1, 0x02, 0x00})) << "the last answer was lost";
    EXPECT_TRUE(client.WaitClosed());
    EXPECT_TRUE(WaitFor([&] { return ConnectedOf(kFirstUser) == PLAYER_EMPTY; }, 1000))
        << "the peer closed: the slot goes at once, not after the wait";
}

TEST_F(ClientEngineTest, AClosingConnectionWhosePeerStaysIsClosedAfterTheWait)
{
    LogCapture log;
    Client client;
    StartWithOneClient(client);
    const auto start = std::chrono::steady_clock::now();
    CloseClient(kFirstUser);
    // What the client sends after the close is read and dropped, not handled.
    ASSERT_TRUE(client.Send(C1(kProbeHead)));
    ASSERT_TRUE(WaitFor([&] { return ConnectedOf(kFirstUser) == PLAYER_EMPTY; }, kCloseDrainMs + 3000));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(kCloseDrainMs - 200));
    EXPECT_TRUE(CallsOf(kFirstUser).empty());
    EXPECT_TRUE(client.WaitClosed());
    EXPECT_TRUE(log.Contains("Disconnected"));
}

TEST_F(ClientEngineTest, EveryFrameIsASignOfLife)
{
    StartEngine(1);
    platform::SetTickCountForTest(1000);
    Client client;
    ASSERT_TRUE(client.Connect(port_));
    ASSERT_EQ(ReadGreeting(client), kFirstUser);
    {
        CsLock lock(WorldLock());
        EXPECT_EQ(gObj[kFirstUser].ResponseTick, 1000u);
    }
    for (const uint32_t now : {50000u, 120000u})
    {
        platform::SetTickCountForTest(now);
        const size_t before = CallsOf(kFirstUser).size();
        ASSERT_TRUE(client.Send(C1(kProbeHead)));
        ASSERT_TRUE(WaitFor([&] { return CallsOf(kFirstUser).size() > before; }));
        CsLock lock(WorldLock());
        EXPECT_EQ(gObj[kFirstUser].ResponseTick, now);
    }
    platform::SetTickCountForTest(std::nullopt);
}

TEST_F(ClientEngineTest, AnOfflineUserKeepsItsSlotWhenClosed)
{
    StartEngine(1);
    platform::SetTickCountForTest(5000);
    Client client;
    ASSERT_TRUE(client.Connect(port_));
    ASSERT_EQ(ReadGreeting(client), kFirstUser);
    {
        CsLock lock(WorldLock());
        gObj[kFirstUser].OffLevel = 1;
    }
    CloseClient(kFirstUser);
    EXPECT_EQ(ConnectedOf(kFirstUser), PLAYER_CONNECTED);
    EXPECT_EQ(gObj[kFirstUser].CloseTick, 5000u);
    platform::SetTickCountForTest(std::nullopt);
    CsLock lock(WorldLock());
    gObj[kFirstUser].OffLevel = 0;
}

TEST_F(ClientEngineTest, AnOfflineShopLosesItsSocketAfterItsLastFrameAndKeepsItsSlot)
{
    Client client;
    StartWithOneClient(client);
    const Bytes last = {0xC1, 0x05, 0x0D, 0x01, 0x00};
    {
        CsLock lock(WorldLock());
        ASSERT_TRUE(ClientPacketSend(kFirstUser, last.data(), static_cast<int>(last.size())));
        gObj[kFirstUser].OffTrade = 1;
        CloseOfflineConnection(kFirstUser);
        EXPECT_FALSE(ClientPacketSend(kFirstUser, last.data(), static_cast<int>(last.size())));
    }
    EXPECT_EQ(client.Read(last.size()), last) << "the frame queued before the close was lost";
    EXPECT_TRUE(client.WaitClosed(kCloseDrainMs + 3000));
    // The character stays in its slot; only the socket went.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ConnectedOf(kFirstUser), PLAYER_CONNECTED);
    CsLock lock(WorldLock());
    gObj[kFirstUser].OffTrade = 0;
}

// The offline levelling command kicks the client and keeps the character: the socket goes once the kick went out,
// as an offline shop's does (it was once left open for good, its close finding the character already offline).
TEST_F(ClientEngineTest, AnOfflineLevellerLosesItsSocketAfterTheKickAndKeepsItsSlot)
{
    Client client;
    StartWithOneClient(client);
    ClientIoContext* ctx = gObj[kFirstUser].ConnectionContext;
    {
        CsLock lock(WorldLock());
        gObj[kFirstUser].AutoAttackOn = 1;
        g_CustomAttack.OffLevelCommand(&gObj[kFirstUser]);
        EXPECT_EQ(gObj[kFirstUser].OffLevel, 1);
    }
    const auto kick = client.Read(104);
    ASSERT_TRUE(kick.has_value()) << "the kick did not arrive";
    EXPECT_EQ(Bytes(kick->begin(), kick->begin() + 4), (Bytes{0xC1, 0x68, 0xFA, 0xA5}));
    EXPECT_TRUE(client.WaitClosed(kCloseDrainMs + 3000));
    EXPECT_TRUE(WaitFor(
        [&] {
            CsLock lock(WorldLock());
            return !ctx->SocketValid;
        },
        kCloseDrainMs + 3000))
        << "the server kept the socket open";
    CsLock lock(WorldLock());
    EXPECT_EQ(ConnectedOf(kFirstUser), PLAYER_CONNECTED);
    EXPECT_EQ(gObj[kFirstUser].Socket, -1);
    gObj[kFirstUser].OffLevel = 0;
    gObj[kFirstUser].AutoAttackOn = 0;
}

TEST_F(ClientEngineTest, SendsPlainAndEncipheredFrames)
{
    StartEngine(2);
    Client client;
    ASSERT_TRUE(client.Connect(port_));
    ASSERT_EQ(ReadGreeting(client), kFirstUser);

    const Bytes plain = {0xC1, 0x06, 0x22, 1, 2, 3};
    EXPECT_TRUE(ClientPacketSend(kFirstUser, plain.data(), static_cast<int>(plain.size())));
    EXPECT_EQ(client.Read(plain.size()), plain);

    // C3: the cipher text covers the size byte onwards; the client finds size, head code, body.
    const Bytes c3 = {0xC3, 0x05, 0xF1, 0x02, 0x01};
    EXPECT_TRUE(ClientPacketSend(kFirstUser, c3.data(), static_cast<int>(c3.size())));
    EXPECT_EQ(ReadC3(client, 4), (Bytes{0x05, 0xF1, 0x02, 0x01}));

    // A monster has no connection: nothing to send, and that is fine.
    EXPECT_TRUE(ClientPacketSend(0, plain.data(), static_cast<int>(plain.size())));
}

TEST_F(ClientEngineTest, FramesQueuedWhileASendIsInFlightLeaveInOrder)
{
    Client client;
    StartWithOneClient(client);
    Bytes expected;
    {
        // The frames wait in the second buffer until the world lock is let go (or until the write in flight,
        // the greeting's, completes and takes them), and leave in the order they were queued.
        CsLock lock(WorldLock());
        expected = QueueFrames(kFirstUser, 100, 97);
    }
    EXPECT_EQ(client.Read(expected.size()), expected);
}

TEST_F(ClientEngineTest, FramesQueuedInOneHoldOfTheWorldLockGoOutInOneWrite)
{
    Client client;
    StartWithOneClient(client);
    ClientIoContext* ctx = gObj[kFirstUser].ConnectionContext;
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> socketLock(ctx->SocketLock);
        return ctx->Send.Pending == 0;
    })) << "the greeting's write never completed";
    const uint64_t before = ctx->Writes;
    Bytes expected;
    {
        CsLock lock(WorldLock());
        expected = QueueFrames(kFirstUser, 50, 40);
        std::lock_guard<std::mutex> socketLock(ctx->SocketLock);
        EXPECT_EQ(ctx->Writes, before) << "nothing is written while the world lock is held";
    }
    EXPECT_EQ(client.Read(expected.size()), expected);
    std::lock_guard<std::mutex> socketLock(ctx->SocketLock);
    EXPECT_EQ(ctx->Writes, before + 1) << "fifty frames, one write";
}

// A write goes to the socket at once; what the socket does not take then (a client that does not read) is
// finished by a completion, and frames queued meanwhile follow it: every byte arrives, in order.
TEST_F(ClientEngineTest, AWriteTheSocketTakesOnlyInPartIsFinishedInOrder)
{
    StartEngine(1);
    Client client;
    ASSERT_TRUE(client.Connect(port_, 4096));
    ASSERT_EQ(ReadGreeting(client), kFirstUser);
    ClientIoContext* ctx = gObj[kFirstUser].ConnectionContext;
    Bytes expected;
    bool waiting = false;
    for (int hold = 0; hold < 2000 && !waiting; ++hold)
    {
        {
            CsLock lock(WorldLock());
            // Bodies of a length of their own for each hold: a hold sent out of turn would show.
            const Bytes more = QueueFrames(kFirstUser, 30, 150 + static_cast<size_t>(hold % 100));
            expected.insert(expected.end(), more.begin(), more.end());
        }
        std::lock_guard<std::mutex> socketLock(ctx->SocketLock);
        waiting = ctx->Send.Pending != 0;
    }
    ASSERT_TRUE(waiting) << "the socket took every write at once: nothing was left for a completion";
    {
        CsLock lock(WorldLock());
        const Bytes more = QueueFrames(kFirstUser, 4, 90);
        expected.insert(expected.end(), more.begin(), more.end());
    }
    EXPECT_EQ(client.Read(expected.size()), expected);
    EXPECT_EQ(ConnectedOf(kFirstUser), PLAYER_CONNECTED);
}

TEST_F(ClientEngineTest, FramesToAClosingConnectionAreDroppedWithOneLineAConnection)
{
    LogCapture log;
    StartEngine(1);
    const Bytes frame = PlainC1(0x22, Body(10));
    for (int connection = 1; connection <= 2; ++connection)
    {
        SCOPED_TRACE(connection);
        Client client;
        ASSERT_TRUE(client.Connect(port_));
        ASSERT_EQ(ReadGreeting(client), kFirstUser);
        CloseClient(kFirstUser);
        for (int i = 0; i < 30; ++i)
            EXPECT_FALSE(ClientPacketSend(kFirstUser, frame.data(), static_cast<int>(frame.size())));
        EXPECT_EQ(log.Count("frames to a closed connection are dropped"), static_cast<size_t>(connection));
        EXPECT_TRUE(client.WaitClosed());
        ASSERT_TRUE(WaitFor([&] { return ConnectedOf(kFirstUser) == PLAYER_EMPTY; }));
    }
}

namespace
{
// A listener after the dispatcher's: a relay frame from one slot queues a frame for another (a neighbour's view
// of a step) and an answer for the sender, as a walk does. The relay is F1 03, a hack-check report too short for
// its handler, which keeps the connection; its byte after the sub code numbers it.
constexpr uint8_t kRelayHead = 0xF1;

Bytes RelayFrame(int n)
{
    return Enciphered(false, kRelayHead, {0x03, static_cast<uint8_t>(n)});
}
int gRelayFrom = -1;
int gRelayTo = -1;

Bytes RelayedFrame(int n)
{
    return PlainC1(0x42, Body(20, static_cast<uint8_t>(n)));
}

void Relay(const ProtocolRoute&, uint8_t head, const uint8_t* frame, int, int index, int)
{
    if (head != kRelayHead || index != gRelayFrom)
        return;
    const Bytes relayed = RelayedFrame(frame[4]);
    ClientPacketSend(gRelayTo, relayed.data(), static_cast<int>(relayed.size()));
    const Bytes answer = PlainC1(0x43, {frame[4]});
    ClientPacketSend(index, answer.data(), static_cast<int>(answer.size()));
}

class RelayListener
{
public:
    RelayListener(int from, int to)
    {
        CsLock lock(WorldLock());
        gRelayFrom = from;
        gRelayTo = to;
        gMomentRoutedFrameDispatch.callbacks[gMomentRoutedFrameDispatch.count++] = &Relay;
    }
    ~RelayListener()
    {
        CsLock lock(WorldLock());
        --gMomentRoutedFrameDispatch.count;
    }
    RelayListener(const RelayListener&) = delete;
    RelayListener& operator=(const RelayListener&) = delete;
};

uint64_t WritesOf(int index)
{
    CsLock lock(WorldLock());
    ClientIoContext* ctx = gObj[index].ConnectionContext;
    std::lock_guard<std::mutex> socketLock(ctx->SocketLock);
    return ctx->Writes;
}
} // namespace

// What other connections' reads queue for a connection is gathered: the reader's own answer goes out with its
// read, the neighbour's frames of many reads in a few writes, at most kGatherMs late, every byte in order.
TEST_F(ClientEngineTest, FramesOtherReadsQueuedAreGatheredIntoFewWrites)
{
    Client reader;
    Client neighbour;
    StartWithTwoClients(reader, neighbour);
    if (HasFatalFailure())
        return;
    RelayListener relay(kFirstUser, kFirstUser + 1);
    const uint64_t before = WritesOf(kFirstUser + 1);
    constexpr int kReads = 20;
    Bytes expected;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kReads; ++n)
    {
        // One read each: the next goes only once the answer to this one came.
        ASSERT_TRUE(reader.Send(RelayFrame(n)));
        ASSERT_EQ(reader.Read(4), PlainC1(0x43, {static_cast<uint8_t>(n)})) << n;
        const Bytes relayed = RelayedFrame(n);
        expected.insert(expected.end(), relayed.begin(), relayed.end());
    }
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(elapsedMs, kReads * kGatherMs / 2) << "the reader's answers waited for the gathering";
    EXPECT_EQ(neighbour.Read(expected.size()), expected);
    const uint64_t writes = WritesOf(kFirstUser + 1) - before;
    EXPECT_LE(writes, static_cast<uint64_t>(2 + elapsedMs / kGatherMs))
        << kReads << " reads in " << elapsedMs << " ms: the neighbour's frames went out read by read";
}

// A connection whose peer has closed takes nothing more: what was queued for it and what comes until its close
// is dropped without a line for it (no "MAX BUFFER OVER"), and the per-second report counts the drop in one line.
TEST_F(ClientEngineTest, FramesForAConnectionItsPeerClosedAreDroppedQuietlyAndCounted)
{
    StartEngine(1);
    Client client;
    ASSERT_TRUE(client.Connect(port_));
    ASSERT_EQ(ReadGreeting(client), kFirstUser);
    ClientIoContext* ctx = gObj[kFirstUser].ConnectionContext;
    {
        CsLock lock(WorldLock());
        ReportClientWrites(); // what earlier tests left
    }
    LogCapture log;
    const Bytes frame = PlainC2(0x10, Body(2000));
    {
        CsLock lock(WorldLock());
        // Its read's end cannot close the slot while the lock is held; it marks the peer gone first.
        client.Close();
        ASSERT_TRUE(WaitFor([&] {
            std::lock_guard<std::mutex> socketLock(ctx->SocketLock);
            return ctx->PeerGone;
        }));
        for (int i = 0; i < 40; ++i) // more than the queue holds
            EXPECT_FALSE(ClientPacketSend(kFirstUser, frame.data(), static_cast<int>(frame.size())));
        ReportClientWrites();
    }
    EXPECT_FALSE(log.Contains("MAX BUFFER OVER"));
    EXPECT_FALSE(log.Contains("frames to a closed connection are dropped"));
    EXPECT_EQ(log.Count("[Close] 1 connection(s) closed by their peer: 80160 byte(s) queued for them dropped"), 1u);
    ASSERT_TRUE(WaitFor([&] { return ConnectedOf(kFirstUser) == PLAYER_EMPTY; }));
    {
        CsLock lock(WorldLock());
        ReportClientWrites();
    }
    EXPECT_EQ(log.Count("[Close]"), 1u) << "one line for the close, none in the seconds after";
}

namespace
{
// A listener after the slot's own: a freed slot tells every connection still in the world that it left, as a
// log-out's notice does. The notice names the slot in its first body bytes.
constexpr size_t kLeftNoticeBody = 296;

Bytes LeftNotice(int index)
{
    Bytes body = Body(kLeftNoticeBody);
    body[0] = static_cast<uint8_t>(index >> 8);
    body[1] = static_cast<uint8_t>(index);
    return PlainC2(0x0D, body);
}

void TellEveryoneLeft(int index)
{
    const Bytes notice = LeftNotice(index);
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        if (i != index && gObj[i].Connected >= PLAYER_CONNECTED)
            ClientPacketSend(i, notice.data(), static_cast<int>(notice.size()));
}

// A log-out that holds the world lock a while, as a real one's saves and notices do.
constexpr int kLogOutMs = 5;

void SlowLogOut(int)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(kLogOutMs));
}

class LeftNoticeListener : public ScopedListener<NotifyMoment<int>>
{
public:
    explicit LeftNoticeListener(void (*onFreed)(int) = &TellEveryoneLeft)
        : ScopedListener(gMomentClientSlotFreed, onFreed)
    {
    }
};
} // namespace

// Many connections closing at once, each close telling every other connection that it left: those who stay get
// every notice, in the one order the closes were handled, in few writes, and none of their queues overflows
// while the workers are busy with the closes (more stayers than one thread writes itself at a release).
TEST_F(ClientEngineTest, AMassCloseFeedsThoseWhoStayInFewWritesWithoutOverflow)
{
    constexpr int kClosers = 150;
    constexpr int kStayers = 150;
    StartEngine(kClosers + kStayers);
    // The closers take the first slots, so the stayers lie past the share a release writes on its own thread.
    std::vector<std::unique_ptr<Client>> closers;
    std::vector<std::unique_ptr<Client>> stayers;
    for (int i = 0; i < kClosers + kStayers; ++i)
    {
        auto& side = i < kClosers ? closers : stayers;
        side.push_back(std::make_unique<Client>());
        // Room in the kernel for every notice: only the engine's own queue can overflow.
        ASSERT_TRUE(side.back()->Connect(port_, 1 << 20));
        ASSERT_EQ(ReadGreeting(*side.back()), kFirstUser + i);
    }
    std::vector<uint64_t> before;
    for (int i = 0; i < kStayers; ++i)
        before.push_back(WritesOf(kFirstUser + kClosers + i));
    LeftNoticeListener listener;
    LogCapture log;
    for (auto& closer : closers)
        closer->Close();

    const size_t noticeSize = LeftNotice(0).size();
    std::optional<Bytes> first;
    for (int i = 0; i < kStayers; ++i)
    {
        const auto got = stayers[static_cast<size_t>(i)]->Read(noticeSize * kClosers, 10000);
        ASSERT_TRUE(got.has_value()) << "stayer " << i << " did not get every notice";
        if (!first)
        {
            // Each closer's notice once, each notice whole.
            std::vector<bool> seen(kClosers, false);
            for (size_t at = 0; at < got->size(); at += noticeSize)
            {
                const int index = ((*got)[at + 4] << 8) | (*got)[at + 5];
                ASSERT_GE(index, kFirstUser);
                ASSERT_LT(index, kFirstUser + kClosers);
                EXPECT_FALSE(seen[static_cast<size_t>(index - kFirstUser)]) << index;
                seen[static_cast<size_t>(index - kFirstUser)] = true;
                EXPECT_EQ(Bytes(got->begin() + static_cast<std::ptrdiff_t>(at),
                                got->begin() + static_cast<std::ptrdiff_t>(at + noticeSize)),
                          LeftNotice(index));
            }
            first = got;
        }
        else
            EXPECT_EQ(*got, *first) << "stayer " << i << " got the notices in another order";
    }
    EXPECT_FALSE(log.Contains("MAX BUFFER OVER"));
    for (int i = 0; i < kStayers; ++i)
    {
        EXPECT_EQ(ConnectedOf(kFirstUser + kClosers + i), PLAYER_CONNECTED) << "stayer " << i;
        EXPECT_LE(WritesOf(kFirstUser + kClosers + i) - before[static_cast<size_t>(i)],
                  static_cast<uint64_t>(kClosers / 4))
            << "stayer " << i << ": the notices went out close by close";
    }
}

// The closes of many peers that went at once wait their turn: a read that came after them is answered between two
// of them, not once they are all done.
TEST_F(ClientEngineTest, AReadAfterAMassCloseIsAnsweredBeforeTheClosesAreDone)
{
    constexpr int kClosers = 100;
    StartEngine(kClosers + 1);
    std::vector<std::unique_ptr<Client>> closers;
    for (int i = 0; i < kClosers; ++i)
    {
        closers.push_back(std::make_unique<Client>());
        ASSERT_TRUE(closers.back()->Connect(port_));
        ASSERT_EQ(ReadGreeting(*closers.back()), kFirstUser + i);
    }
    Client stayer;
    ASSERT_TRUE(stayer.Connect(port_));
    ASSERT_EQ(ReadGreeting(stayer), kFirstUser + kClosers);
    RelayListener relay(kFirstUser + kClosers, kFirstUser + kClosers);
    LeftNoticeListener slow(&SlowLogOut);
    const auto start = std::chrono::steady_clock::now();
    for (auto& closer : closers)
        closer->Close();
    ASSERT_TRUE(stayer.Send(RelayFrame(7)));
    // The relay's frame to itself is its own answer here: both go out with the read.
    ASSERT_EQ(stayer.Read(RelayedFrame(7).size() + 4), Concat({RelayedFrame(7), PlainC1(0x43, {7})}));
    const auto answeredMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(answeredMs, kClosers * kLogOutMs / 2) << "the read waited for the closes queued before it";
    for (int i = 0; i < kClosers; ++i)
        EXPECT_TRUE(WaitFor([&] { return ConnectedOf(kFirstUser + i) == PLAYER_EMPTY; })) << "closer " << i;
}

// A long pass under the world lock that takes turns lets a read waiting for the lock in before it ends, and its
// answer out; once stop is raised it takes no turn, and the read waits for the end of the pass.
TEST_F(ClientEngineTest, AReadWaitsForAPassThatTakesTurnsOnlyUntilItsNextTurn)
{
    Client reader;
    StartWithOneClient(reader);
    if (HasFatalFailure())
        return;
    RelayListener relay(kFirstUser, kFirstUser);
    constexpr auto kPass = std::chrono::milliseconds(600);
    for (const int stop : {0, 1})
    {
        SCOPED_TRACE("stop " + std::to_string(stop));
        const std::atomic<int32_t> stopFlag{stop};
        std::atomic<bool> holding{false};
        std::atomic<bool> passOver{false};
        int turnsTaken = 0;
        std::thread pass([&] {
            CsLock lock(WorldLock());
            PassTurns turns(stopFlag);
            EXPECT_TRUE(PassTurns::AnyUnderWay());
            holding = true;
            const auto end = std::chrono::steady_clock::now() + kPass;
            while (std::chrono::steady_clock::now() < end)
                turnsTaken += turns.Offer() ? 1 : 0;
            EXPECT_TRUE(WorldLock().LooksHeld()) << "the pass ends holding the lock it began with";
            passOver = true;
        });
        while (!holding)
            std::this_thread::yield();
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_TRUE(reader.Send(RelayFrame(stop)));
        ASSERT_EQ(reader.Read(RelayedFrame(stop).size() + 4),
                  Concat({RelayedFrame(stop), PlainC1(0x43, {static_cast<uint8_t>(stop)})}));
        const bool answeredInThePass = !passOver;
        const auto waited = std::chrono::steady_clock::now() - sent;
        pass.join();
        if (stop == 0)
        {
            EXPECT_TRUE(answeredInThePass);
            EXPECT_LT(waited, kPass / 2);
            EXPECT_GT(turnsTaken, 10);
        }
        else
        {
            EXPECT_FALSE(answeredInThePass);
            EXPECT_EQ(turnsTaken, 0);
        }
        EXPECT_FALSE(PassTurns::AnyUnderWay());
    }
}

TEST_F(ClientEngineTest, AFullSecondBufferClosesTheConnection)
{
    Client client;
    StartWithOneClient(client);
    {
        CsLock lock(WorldLock());
        const Bytes frame = PlainC2(0x10, Body(2000));
        bool closed = false;
        for (int i = 0; i < 20 && !closed; ++i)
        {
            EXPECT_TRUE(ClientPacketSend(kFirstUser, frame.data(), static_cast<int>(frame.size())));
            closed = gObj[kFirstUser].Socket == -1;
        }
        EXPECT_TRUE(closed);
    }
    EXPECT_TRUE(client.WaitClosed());
    EXPECT_TRUE(WaitFor([&] { return ConnectedOf(kFirstUser) == PLAYER_EMPTY; }));
}

TEST_F(ClientEngineTest, AnEncipheredFrameTooLongForTheCipherBufferIsRefused)
{
    LogCapture log;
    Client client;
    StartWithOneClient(client);
    Bytes c3(241, 0x11); // 240 plain bytes encipher to 257: more than one size byte holds
    c3[0] = 0xC3;
    c3[1] = 241;
    EXPECT_FALSE(ClientPacketSend(kFirstUser, c3.data(), static_cast<int>(c3.size())));
    EXPECT_TRUE(log.Contains("too long"));
    EXPECT_TRUE(client.WaitClosed());
    ASSERT_TRUE(WaitFor([&] { return ConnectedOf(kFirstUser) == PLAYER_EMPTY; }));

    Client next;
    ASSERT_TRUE(next.Connect(port_));
    ASSERT_EQ(ReadGreeting(next), kFirstUser);
    Bytes c3Fits(240, 0x11); // 239 plain bytes: 241 + 2 still fit
    c3Fits[0] = 0xC3;
    c3Fits[1] = 240;
    EXPECT_TRUE(ClientPacketSend(kFirstUser, c3Fits.data(), static_cast<int>(c3Fits.size())));
    const auto head = next.Read(2);
    ASSERT_TRUE(head);
    EXPECT_EQ((*head)[1], 2 + 241);
}

TEST(FrameXorStep, UndoesTheClientsStepForEveryLengthAndHead)
{
    for (size_t h : {size_t{2}, size_t{3}})
    {
        for (size_t n = h + 1; n < 80; ++n)
        {
            Bytes plain(n);
            for (size_t i = 0; i < n; ++i)
                plain[i] = static_cast<uint8_t>(i * 37 + n);
            Bytes scrambled = plain;
            testclient::XorEncode(scrambled, h);
            if (n > h + 1)
            {
                EXPECT_NE(scrambled, plain);
            }
            // The head and what stands before it are never touched.
            EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + static_cast<long>(h + 1), scrambled.begin()));
            // Copied out, the same bytes, and what was received is left as it was.
            const Bytes received = scrambled;
            Bytes copied(n, 0xAA);
            ASSERT_TRUE(FrameXorUndoCopy(scrambled.data(), copied.data(), static_cast<int>(n), static_cast<int>(h)));
            EXPECT_EQ(copied, plain) << "h " << h << " n " << n;
            EXPECT_EQ(scrambled, received);
            ASSERT_TRUE(FrameXorUndo(scrambled.data(), static_cast<int>(n), static_cast<int>(h)));
            EXPECT_EQ(scrambled, plain) << "h " << h << " n " << n;
        }
    }
    uint8_t tooShort[2] = {0xC1, 0x02};
    EXPECT_FALSE(FrameXorUndo(tooShort, 2, 2));
    uint8_t out[2] = {};
    EXPECT_FALSE(FrameXorUndoCopy(tooShort, out, 2, 2));
}

TEST(StreamPacketEngine, StagesOneFrameAndKeepsWhatFollows)
{
    CStreamPacketEngine_Server stage;
    const Bytes frames = Concat({C1(0x10, {1, 2}), C1(0x11)});
    ASSERT_TRUE(stage.AddData(frames.data(), static_cast<int>(frames.size())));
    uint8_t out[CStreamPacketEngine_Server::kBufferSize];
    ASSERT_EQ(stage.ExtractPacket(out), 0);
    EXPECT_EQ(Bytes(out, out + 5), PlainC1(0x10, {1, 2}));
    EXPECT_EQ(stage.HeldLength(), 3);
    ASSERT_EQ(stage.ExtractPacket(out), 0);
    EXPECT_EQ(Bytes(out, out + 3), PlainC1(0x11));

    const Bytes partial = {0xC2, 0x00, 0x10, 0x01};
    ASSERT_TRUE(stage.AddData(partial.data(), static_cast<int>(partial.size())));
    EXPECT_EQ(stage.ExtractPacket(out), 2);

    CStreamPacketEngine_Server other;
    const Bytes badType = {0xC9, 0x03, 0x10};
    ASSERT_TRUE(other.AddData(badType.data(), 3));
    EXPECT_EQ(other.ExtractPacket(out), 1);
    EXPECT_FALSE(other.AddData(badType.data(), 0));
    EXPECT_FALSE(other.AddData(out, CStreamPacketEngine_Server::kBufferSize));
}

TEST_F(ClientEngineTest, ASecondServerOnTheSamePortCannotBind)
{
    StartEngine(1);
    const uint16_t taken = port_;
    IocpServerStop();
    // Someone else holds the port now.
    const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(taken);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(holder, 1), 0);
    LogCapture log;
    EXPECT_FALSE(IocpServerStart(taken)) << "the start-up must learn that the port is not open";
    EXPECT_EQ(IocpServerPort(), 0);
    // The port and its holder come first, then the message box.
    const std::vector<std::string> lines = log.Lines();
    auto line = [&](const std::string& part) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    const auto held = line("Port " + std::to_string(taken) + " of Valdor is held by another program that listens on "
                           "it (");
    const auto box = line("Bind error - server cannot be launched twice");
    EXPECT_NE(held, lines.end());
    EXPECT_NE(box, lines.end());
    EXPECT_LT(held, box);
    ::close(holder);
}

// A pass worker queues frames for users of its slice while the test, as the pass's holder, keeps the world lock
// and waits: they go out with the holder's own writes when he lets the lock go, byte for byte and in order; what
// only the holder may do (an enciphered frame, a closing connection) is left to him, and nothing is sent side by
// side while a test observes the frames.
TEST_F(ClientEngineTest, FramesAPassWorkerQueuesGoOutWithTheHoldersWrites)
{
    Client first;
    Client second;
    StartWithTwoClients(first, second);
    if (HasFatalFailure())
        return;
    const uint64_t framesBefore = [] {
        CsLock lock(WorldLock());
        return ClientWrites().frames;
    }();

    const Bytes c3 = {0xC3, 0x05, 0xF1, 0x02, 0x01};
    Bytes toFirst;
    Bytes toSecond;
    ClientSliceSends sends;
    {
        CsLock lock(WorldLock());
        EXPECT_TRUE(ClientSendsInSlices());
        std::thread worker([&] {
            for (int i = 0; i < 20; ++i)
            {
                const Bytes a = PlainC1(static_cast<uint8_t>(i), Body(30, static_cast<uint8_t>(i)));
                const Bytes b = PlainC2(static_cast<uint8_t>(i), Body(300, static_cast<uint8_t>(i + 1)));
                EXPECT_EQ(ClientPacketSendInSlice(kFirstUser, a.data(), static_cast<int>(a.size()), sends),
                          SliceSend::Done);
                EXPECT_EQ(ClientPacketSendInSlice(kFirstUser + 1, b.data(), static_cast<int>(b.size()), sends),
                          SliceSend::Done);
                toFirst.insert(toFirst.end(), a.begin(), a.end());
                toSecond.insert(toSecond.end(), b.begin(), b.end());
            }
            EXPECT_EQ(ClientPacketSendInSlice(kFirstUser, c3.data(), static_cast<int>(c3.size()), sends),
                      SliceSend::OnHolder);
            // A monster has no connection, in a slice as anywhere.
            EXPECT_EQ(ClientPacketSendInSlice(0, c3.data(), static_cast<int>(c3.size()), sends), SliceSend::Done);
        });
        worker.join();
        EXPECT_EQ(sends.frames, 40u);
        ClientSliceSendsDone(sends);
        EXPECT_TRUE(sends.listed.empty());
        EXPECT_EQ(ClientWrites().frames, framesBefore + 40);
        EXPECT_TRUE(ClientPacketSend(kFirstUser, c3.data(), static_cast<int>(c3.size())));
    }
    EXPECT_EQ(first.Read(toFirst.size()), toFirst);
    EXPECT_EQ(ReadC3(first, 4), (Bytes{0x05, 0xF1, 0x02, 0x01}));
    EXPECT_EQ(second.Read(toSecond.size()), toSecond);

    {
        CsLock lock(WorldLock());
        CloseClient(kFirstUser + 1);
        const Bytes frame = PlainC1(0x22, Body(10));
        std::thread worker([&] {
            EXPECT_EQ(ClientPacketSendInSlice(kFirstUser + 1, frame.data(), static_cast<int>(frame.size()), sends),
                      SliceSend::OnHolder)
                << "a closing connection's line is the holder's to write";
        });
        worker.join();
        ClientSliceSendsDone(sends);
    }
    SetClientPacketObserverForTest([](int, const uint8_t*, int) {});
    EXPECT_FALSE(ClientSendsInSlices());
    SetClientPacketObserverForTest({});
}
