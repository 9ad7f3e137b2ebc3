#pragma once
// The cipher of C3/C4 client frame bodies: AES-256 on 16-byte blocks, each on its own, zero padding
// and a trailing count byte. Also holds the XOR table of the client frames; both values must equal
// the clients' and are settings whose defaults are our fixed values.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

using PacketCipherKeyBytes = std::array<uint8_t, 32>;
using FrameXorTableBytes = std::array<uint8_t, 32>;

// The built-in defaults (what the clients ship with).
extern const PacketCipherKeyBytes kDefaultPacketCipherKey;
extern const FrameXorTableBytes kDefaultFrameXorTable;

// The XOR table in use: byte[i] ^= byte[i-1] ^ FrameXorTable[i % 32]. Set at start-up, read-only after.
extern FrameXorTableBytes FrameXorTable;

class CPacketEncrypt
{
public:
    static constexpr int32_t kAreaSize = 16384;
    static constexpr int32_t kMaxPlainLength = kAreaSize - 17; // 16367: padded length stays in the area
    static constexpr int32_t kMaxCipherLength = kAreaSize + 1;

    CPacketEncrypt();
    virtual ~CPacketEncrypt();
    CPacketEncrypt(const CPacketEncrypt&) = delete;
    CPacketEncrypt& operator=(const CPacketEncrypt&) = delete;

    void SetKey(const PacketCipherKeyBytes& key);

    // Writes length + pad + 1 bytes and returns that; a missing buffer or a length outside
    // 1..16367 returns the length unchanged and writes nothing.
    int32_t Encrypt(uint8_t* output, const uint8_t* input, int32_t length);
    // Returns the plain length written, -1 for a malformed cipher text, or a plain length outside
    // 1..16384 (then nothing is written).
    int32_t Decrypt(uint8_t* output, const uint8_t* input, int32_t length);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::array<uint8_t, kAreaSize> inArea_{};
    std::array<uint8_t, kAreaSize> outArea_{};
};

// The process-wide instance; callers hold the world lock.
extern CPacketEncrypt g_PacketEncrypt;

// Sets the client link's key (g_PacketEncrypt) and XOR table (FrameXorTable), under the world lock; the
// receiving threads' own copies (ReceiveCipher) follow at their next read.
void SetClientCipherSettings(const PacketCipherKeyBytes& key, const FrameXorTableBytes& table);

// A receiving thread's own copy of the client link's cipher settings: frames are deciphered and their XOR
// step undone outside the world lock, without the global instance's work areas and without reading the
// settings while a reload writes them.
class ReceiveCipher
{
public:
    // This thread's copy, taken again when the settings changed since its last use.
    static ReceiveCipher& Current();

    int32_t Decrypt(uint8_t* output, const uint8_t* input, int32_t length)
    {
        return cipher_.Decrypt(output, input, length);
    }
    const FrameXorTableBytes& XorTable() const { return table_; }

private:
    CPacketEncrypt cipher_;
    FrameXorTableBytes table_{};
    uint64_t version_ = 0;
};

// "64 hex digits" -> 32 bytes; nullopt for anything else.
std::optional<std::array<uint8_t, 32>> ParseHex32(std::string_view text);

// Reads [ValdorInfo] PacketCipherKey and FrameXorTable (64 hex digits each) from the INI file,
// re-keys g_PacketEncrypt and sets FrameXorTable. A missing key keeps the default silently; a
// malformed one logs a line and keeps the default.
void LoadPacketCipherSettings(const char* iniFile = ".\\Valdor.ini");
