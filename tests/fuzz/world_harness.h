#pragma once
// The world server as the fuzz targets meet it: the sample data set copied to a folder of its own and
// loaded by the real start-up, the three service links connected to stand-in services on loopback ports
// (they accept every log-in and read away what the links send), and the frames the server sends to
// clients dropped. Every input starts from the same state: a fresh connection, or two characters put
// into the world afresh through the storage service's character-load answer. The harness holds the
// targets' LLVMFuzzerInitialize: the world starts before the first input.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace fuzz
{
// The first call starts the world (once per process); later calls return at once.
void StartWorld();

// The slot of a new connection (Connected 1, the greeting sent), the previous one of the slot gone.
int FreshConnection();

// The sender and a bystander a few steps away, both in play on the start map: the sender enters afresh,
// the bystander when it is out of play. The services' links are brought back first when an input
// closed one.
struct Characters
{
    int sender;
    int bystander;
};
Characters EnterCharacters();
// The sender's account and character names (the link answers that target a user carry them).
inline constexpr char kSenderAccount[] = "fuzzacct";
inline constexpr char kSenderName[] = "Fuzzer";
inline constexpr char kBystanderAccount[] = "fuzzpeer";
inline constexpr char kBystanderName[] = "Bystander";

// The slot given back at the end of an input, as a closed connection's is: what the input allocated is
// freed in the same input (the leak check runs on inputs that end with more allocations than frees).
void Leave(int index);

// True once the server closed the slot's connection (CloseClient, a kick) or freed the slot: a real
// connection would take nothing more.
bool Closed(int index);

// Runs work on the window thread under the world lock, as the window runs its messages, and waits for it.
void OnWindowThread(const std::function<void()>& work);

// Advances the tick count the server reads by ms (the world clock of the targets moves only so).
void AdvanceTicks(uint32_t ms);

// A plain C1/C2 frame as a game client sends it enciphered: the XOR step, then the cipher behind a
// C3/C4 head. Empty when the frame cannot be enciphered (too short or too long).
std::vector<uint8_t> EncipherAsClient(std::span<const uint8_t> plain);

// The whole C1-C4 frames at the start of the bytes, as the engines cut them: size and head offset of
// the first one, 0 when no whole frame of at least head + 1 bytes starts there.
struct FrameAt
{
    int size = 0;
    int head = 0; // offset of the head code
};
FrameAt WholeFrame(std::span<const uint8_t> bytes);
} // namespace fuzz
