#pragma once
// Which connection holds each world server's registration on the storage service: the one that registered its
// code last. A world server that registers again on a new connection has given up its older one; what is left of
// that one (frames still queued, bytes that arrive late) never runs after the new connection's saves, so the older
// connection is closed and its frames are dropped.
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

class KsRegistrations
{
public:
    struct Connection
    {
        int slot = -1;
        uint64_t connection = 0;
    };
    enum class Standing : uint8_t
    {
        Current, // the registration in force of its code
        Fenced,  // a newer connection of its code registered since
        Unknown, // no registration of its own: not registered, or a frame of the last run (connection 0)
    };
    struct Asker
    {
        Standing standing = Standing::Unknown;
        int16_t code = -1;
    };

    // The connection registered the code; the older connection of the code it takes the place of, if any.
    std::optional<Connection> Register(int slot, uint64_t connection, int16_t code);
    // Where the connection stands; registered: the engine took its registration (a fenced one stays registered).
    Asker Of(int slot, uint64_t connection, bool registered) const;

private:
    mutable std::mutex lock_;
    std::unordered_map<int16_t, Connection> byCode_;
};
