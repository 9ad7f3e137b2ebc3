#pragma once
// Which world server holds each character and account: the one that loaded the character last (table
// SaveHolder). A world server keeps its saves while its storage link is away and sends them once it is back; by
// then its players may have moved on to another server, which loaded their older rows and stored newer ones. A
// save of a character or account that another server holds is therefore refused: it is older than what the
// holder stores. The table is cached here (only this service's loads change it); the extended storage service,
// which may run in another process, reads it itself.
#include "storage/core/query.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Who a save is of: a character or an account, by name.
struct KsSaveOwner
{
    bool account = false;
    std::string name;
};

// The server code that holds the owner (-1: none, since no server loaded it since the table exists); nullopt
// when it could not be read.
std::optional<int16_t> KsReadSaveHolder(CQuery& q, const KsSaveOwner& owner);

class KsSaveHolders
{
public:
    // Its own connection, to the main game database.
    bool Connect(const char* database, const char* user, const char* password);

    // At a character's load by that server: the character and its account are held by it from now on. False when
    // that could not be stored: the load must then fail, or a save of the earlier holder could land after it.
    bool Take(std::string_view name, std::string_view account, int16_t code);

    // The owners of a save and the server it comes from: runs store when no other server holds any of them, under
    // the owners' locks, so that a load of one of them waits for it. Else store is not run, and the refusal names
    // the owner and the server that holds it.
    struct Refusal
    {
        KsSaveOwner owner;
        int16_t holder = -1;
    };
    std::optional<Refusal> RunUnlessHeldElsewhere(std::span<const KsSaveOwner> owners, int16_t code,
                                                  const std::function<void()>& store);

    // The characters whose stored inventories carry these item serials (a pet's save names only its serial).
    std::vector<KsSaveOwner> CarriersOf(std::span<const uint64_t> serials);

private:
    static constexpr size_t kStripes = 64;
    static std::string Key(const KsSaveOwner& owner);
    // The stripes of the keys, each once and in order (a load and a save lock theirs in the same order).
    std::vector<size_t> StripesOf(std::span<const std::string> keys) const;
    // The holder of the key, read once; nullopt when it could not be read.
    std::optional<int16_t> Holder(const KsSaveOwner& owner, const std::string& key);

    std::array<std::mutex, kStripes> stripes_;
    std::mutex queryLock_; // the connection serves every storage queue
    CQuery query_;
    std::mutex cacheLock_;
    std::unordered_map<std::string, int16_t> cache_;
};
