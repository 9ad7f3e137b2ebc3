#pragma once
// The head-code table of one service: each head code names its handler. A head the service knows
// but whose handler is not built yet is logged once and answered with nothing; a head the service
// does not know is dropped without a line.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

using KsHeadHandler = void (*)(int slot, uint8_t headCode, const uint8_t* frame, int size);

struct KsHeadRow
{
    uint8_t headCode;
    const char* name;
    KsHeadHandler handler; // null: not built yet
};

class KsHeadRegistry
{
public:
    template <size_t N>
    KsHeadRegistry(const char* service, const KsHeadRow (&rows)[N]) : service_(service)
    {
        for (const KsHeadRow& row : rows)
            Register(row);
    }

    void Register(const KsHeadRow& row);
    void Dispatch(int slot, uint8_t headCode, const uint8_t* frame, int size);
    bool Knows(uint8_t headCode) const { return entries_[headCode].name != nullptr; }
    bool IsBuilt(uint8_t headCode) const { return entries_[headCode].handler != nullptr; }

private:
    struct Entry
    {
        const char* name = nullptr;
        KsHeadHandler handler = nullptr;
    };
    const char* service_;
    std::array<Entry, 256> entries_{};
    std::array<std::atomic<bool>, 256> reported_{};
};
