#include "storage/core/ks_registrations.h"

std::optional<KsRegistrations::Connection> KsRegistrations::Register(int slot, uint64_t connection, int16_t code)
{
    std::lock_guard guard(lock_);
    // One code a connection: a second registration on it takes its code along.
    std::erase_if(byCode_, [&](const auto& entry) {
        return entry.second.slot == slot && entry.second.connection == connection;
    });
    std::optional<Connection> older;
    if (const auto found = byCode_.find(code); found != byCode_.end())
        older = found->second;
    byCode_[code] = {slot, connection};
    return older;
}

KsRegistrations::Asker KsRegistrations::Of(int slot, uint64_t connection, bool registered) const
{
    std::lock_guard guard(lock_);
    for (const auto& [code, held] : byCode_)
        if (held.slot == slot && held.connection == connection)
            return {Standing::Current, code};
    // Connection 0 is nobody's (the frames the last run left): it was never fenced.
    return {registered && connection != 0 ? Standing::Fenced : Standing::Unknown, -1};
}
