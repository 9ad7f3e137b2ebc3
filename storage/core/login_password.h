#pragma once
// How the login service compares a password with the stored `memb__pwd` of an account, by the
// setting `PasswordEncryptType`:
//   0 plain text (first 20 characters), kept for databases that still hold it;
//   1 MD5 over the password from an initial state chosen by the account (`YxMD5`): 16 digest bytes
//     and 16 zero bytes;
//   2 lowercase hexadecimal MD5 of the password (`KsMD5Hex`);
//   3 PBKDF2-HMAC-SHA256 with a salt of its own per account, stored as the text
//     "pbkdf2_sha256$<iterations>$<salt hex>$<hash hex>" (the default of new installations).
// Any other type matches nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class PasswordType : int
{
    Plain = 0,
    KeyedMD5 = 1,
    HexMD5 = 2,
    Pbkdf2 = 3,
};

enum class PasswordCheck
{
    Match,
    Mismatch,
    Blank,       // nothing stored
    BadRecord,   // the stored value is not in the form the type needs
    UnknownType, // the setting names no known type
};

constexpr size_t kPbkdf2SaltSize = 16;
constexpr size_t kPbkdf2HashSize = 32;
constexpr int kPbkdf2MinIterations = 1000;
constexpr int kPbkdf2MaxIterations = 10000000;
constexpr int kPbkdf2DefaultIterations = 100000;
constexpr const char* kPbkdf2Prefix = "pbkdf2_sha256$";

// MD5 whose four chaining words can be set before the first update.
class YxMD5
{
public:
    YxMD5();
    void SetInitialState(const std::array<uint32_t, 4>& state);
    void Update(const void* data, size_t length);
    std::array<uint8_t, 16> Final();

private:
    void Block(const uint8_t* block);

    std::array<uint32_t, 4> state_{};
    std::array<uint8_t, 64> buffer_{};
    size_t buffered_ = 0;
    uint64_t length_ = 0;
};

// The standard MD5 chaining words.
constexpr std::array<uint32_t, 4> kMD5StandardState = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
// Row of the 256 initial states for an account (type 1).
uint8_t YxMD5StateIndex(std::string_view account);
const std::array<uint32_t, 4>& YxMD5State(uint8_t index);
// The 16-byte digest of type 1.
std::array<uint8_t, 16> YxMD5Digest(std::string_view account, std::string_view password);
// Lowercase hexadecimal MD5 (type 2).
std::string KsMD5Hex(std::string_view password);

// The stored form of type 3 for a password; a fresh random salt unless one is given.
std::string MakePbkdf2Record(std::string_view password, int iterations,
                             std::optional<std::array<uint8_t, kPbkdf2SaltSize>> salt = std::nullopt);
// The iteration count of a type-3 record, nullopt when it is not one.
std::optional<int> Pbkdf2RecordIterations(std::string_view stored);

// Compares a password with the stored bytes of its account; comparisons of secrets take the same
// time whatever bytes differ.
PasswordCheck CheckPassword(int type, std::string_view account, std::string_view password, const uint8_t* stored,
                            size_t storedLength);
