#include "world/base/packet_cipher.h"

#include "common/hex_text.h"
#include "common/log.h"
#include "platform/ini_file.h"

#include <crypto++/aes.h>
#include <crypto++/misc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

const PacketCipherKeyBytes kDefaultPacketCipherKey = {
    0x9B, 0xC3, 0x3B, 0x7C, 0x6C, 0x9C, 0x5C, 0xD3, 0x4C, 0x19, 0xF7, 0x2B, 0xBA, 0xD6, 0xA0, 0x9E,
    0x57, 0x2A, 0x4F, 0x11, 0xE8, 0xE7, 0x73, 0x74, 0xDA, 0x73, 0x31, 0x8D, 0x33, 0x41, 0x66, 0xA6,
};

const FrameXorTableBytes kDefaultFrameXorTable = {
    0x2A, 0x8C, 0x32, 0x84, 0x0B, 0xFF, 0xE1, 0x6B, 0xF9, 0x4A, 0x10, 0xD9, 0x03, 0x08, 0x8F, 0x9C,
    0xF3, 0xC0, 0xED, 0xE2, 0x61, 0x32, 0xED, 0x64, 0x73, 0x49, 0xF0, 0xF1, 0xBC, 0xAE, 0xD3, 0xFE,
};

FrameXorTableBytes FrameXorTable = kDefaultFrameXorTable;

CPacketEncrypt g_PacketEncrypt;

namespace
{
// What the receiving threads copy from: written by SetClientCipherSettings, each change counted.
struct CipherSettings
{
    std::mutex lock;
    PacketCipherKeyBytes key = kDefaultPacketCipherKey;
    FrameXorTableBytes table = kDefaultFrameXorTable;
    std::atomic<uint64_t> version{1};
};

CipherSettings& Settings()
{
    static CipherSettings settings;
    return settings;
}
} // namespace

struct CPacketEncrypt::Impl
{
    // Both schedules live in secure blocks that Crypto++ zeroes when they are destroyed.
    CryptoPP::AES::Encryption encryption;
    CryptoPP::AES::Decryption decryption;
};

CPacketEncrypt::CPacketEncrypt() : impl_(std::make_unique<Impl>())
{
    SetKey(kDefaultPacketCipherKey);
}

CPacketEncrypt::~CPacketEncrypt()
{
    CryptoPP::SecureWipeArray(inArea_.data(), inArea_.size());
    CryptoPP::SecureWipeArray(outArea_.data(), outArea_.size());
}

void CPacketEncrypt::SetKey(const PacketCipherKeyBytes& key)
{
    impl_->encryption.SetKey(key.data(), key.size());
    impl_->decryption.SetKey(key.data(), key.size());
}

int32_t CPacketEncrypt::Encrypt(uint8_t* output, const uint8_t* input, int32_t length)
{
    if (output == nullptr || input == nullptr || length < 1 || length > kMaxPlainLength)
    {
        return length;
    }
    const int32_t pad = 16 - (length % 16);
    const int32_t padded = length + pad;
    std::memcpy(inArea_.data(), input, static_cast<size_t>(length));
    std::memset(inArea_.data() + length, 0, static_cast<size_t>(pad));
    for (int32_t offset = 0; offset < padded; offset += 16)
    {
        impl_->encryption.ProcessBlock(inArea_.data() + offset, outArea_.data() + offset);
    }
    std::memcpy(output, outArea_.data(), static_cast<size_t>(padded));
    output[padded] = static_cast<uint8_t>(pad);
    return padded + 1;
}

int32_t CPacketEncrypt::Decrypt(uint8_t* output, const uint8_t* input, int32_t length)
{
    if (output == nullptr || input == nullptr || length <= 0 || length % 16 != 1 || length > kMaxCipherLength)
    {
        return -1;
    }
    const int32_t count = input[length - 1];
    const int32_t plain = length - 1 - count;
    if (plain < 1 || plain > kAreaSize)
    {
        return plain;
    }
    const int32_t covered = (plain + 15) / 16 * 16;
    std::memcpy(inArea_.data(), input, static_cast<size_t>(covered));
    for (int32_t offset = 0; offset < covered; offset += 16)
    {
        impl_->decryption.ProcessBlock(inArea_.data() + offset, outArea_.data() + offset);
    }
    std::memcpy(output, outArea_.data(), static_cast<size_t>(plain));
    return plain;
}

std::optional<std::array<uint8_t, 32>> ParseHex32(std::string_view text)
{
    if (text.size() != 64)
    {
        return std::nullopt;
    }
    std::vector<uint8_t> parsed;
    if (!FromHex(text, parsed))
    {
        return std::nullopt;
    }
    std::array<uint8_t, 32> bytes{};
    std::copy(parsed.begin(), parsed.end(), bytes.begin());
    return bytes;
}

namespace
{
// Empty text: the key is not set, the default stays without a word.
std::optional<std::array<uint8_t, 32>> ReadHexSetting(const char* key, const char* iniFile)
{
    const std::string text = GetPrivateProfileString("ValdorInfo", key, "", iniFile);
    if (text.empty())
    {
        return std::nullopt;
    }
    auto bytes = ParseHex32(text);
    if (!bytes)
    {
        // The value itself is not logged: it is a secret.
        gLog.LogAddColor(LOG_RED, "[ValdorInfo] %s is not 64 hex digits (%zu characters); the default is kept", key,
                         text.size());
    }
    return bytes;
}
}

void LoadPacketCipherSettings(const char* iniFile)
{
    const PacketCipherKeyBytes key = ReadHexSetting("PacketCipherKey", iniFile).value_or(kDefaultPacketCipherKey);
    SetClientCipherSettings(key, ReadHexSetting("FrameXorTable", iniFile).value_or(kDefaultFrameXorTable));
}

void SetClientCipherSettings(const PacketCipherKeyBytes& key, const FrameXorTableBytes& table)
{
    g_PacketEncrypt.SetKey(key);
    FrameXorTable = table;
    CipherSettings& s = Settings();
    std::lock_guard<std::mutex> guard(s.lock);
    s.key = key;
    s.table = table;
    s.version.fetch_add(1, std::memory_order_release);
}

ReceiveCipher& ReceiveCipher::Current()
{
    // On the heap: the work areas are too big for every thread's static storage.
    thread_local std::unique_ptr<ReceiveCipher> mine;
    if (!mine)
        mine = std::make_unique<ReceiveCipher>();
    CipherSettings& s = Settings();
    if (mine->version_ != s.version.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> guard(s.lock);
        mine->cipher_.SetKey(s.key);
        mine->table_ = s.table;
        mine->version_ = s.version.load(std::memory_order_relaxed);
    }
    return *mine;
}
