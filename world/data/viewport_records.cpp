#include "world/data/viewport_records.h"

#include <cstring>

void ViewportPutLife(uint8_t (&out)[4], uint32_t value)
{
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value);
}

ViewportPacket::ViewportPacket(ViewportPacketKind kind) : kind_(kind)
{
}

void ViewportPacket::StartFrame()
{
    frames_.emplace_back();
    counts_.push_back(0);
}

void ViewportPacket::Add(const void* record, size_t length)
{
    if (length + HeadSize() > VIEWPORT_PACKET_BUFFER_SIZE)
        return; // can never fit
    if (frames_.empty() || HeadSize() + frames_.back().size() + length > VIEWPORT_PACKET_BUFFER_SIZE ||
        counts_.back() == 255)
        StartFrame();
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    frames_.back().insert(frames_.back().end(), bytes, bytes + length);
    ++counts_.back();
    ++records_;
}

void ViewportPacket::AddWithBuffs(const void* fixedPart, size_t length, std::span<const uint8_t> buffs, bool filler)
{
    std::vector<uint8_t> record(length + buffs.size() + (filler ? 1 : 0), 0);
    std::memcpy(record.data(), fixedPart, length);
    if (!buffs.empty())
        std::memcpy(record.data() + length, buffs.data(), buffs.size());
    Add(record.data(), record.size());
}

std::vector<std::vector<uint8_t>> ViewportPacket::Frames() const
{
    std::vector<std::vector<uint8_t>> out;
    for (size_t f = 0; f < frames_.size(); ++f)
    {
        const size_t size = HeadSize() + frames_[f].size();
        std::vector<uint8_t> frame;
        frame.reserve(size);
        frame.push_back(0xC2);
        frame.push_back(static_cast<uint8_t>(size >> 8));
        frame.push_back(static_cast<uint8_t>(size & 0xFF));
        frame.push_back(kind_.HeadCode);
        if (kind_.SubCode >= 0)
            frame.push_back(static_cast<uint8_t>(kind_.SubCode));
        frame.push_back(static_cast<uint8_t>(counts_[f]));
        frame.insert(frame.end(), frames_[f].begin(), frames_[f].end());
        out.push_back(std::move(frame));
    }
    return out;
}

std::vector<uint8_t> BuildObjectDestroyFrame(std::span<const int16_t> indexes)
{
    if (indexes.empty())
        return {};
    const size_t n = indexes.size() > 125 ? 125 : indexes.size(); // the one-byte size holds 125 entries
    std::vector<uint8_t> frame = {0xC1, static_cast<uint8_t>(4 + 2 * n), 0x14, static_cast<uint8_t>(n)};
    for (size_t i = 0; i < n; ++i)
    {
        frame.push_back(static_cast<uint8_t>(static_cast<uint16_t>(indexes[i]) >> 8));
        frame.push_back(static_cast<uint8_t>(indexes[i] & 0xFF));
    }
    return frame;
}

std::vector<uint8_t> BuildItemDestroyFrame(std::span<const int16_t> slots)
{
    if (slots.empty())
        return {};
    const size_t n = slots.size() > 255 ? 255 : slots.size();
    const size_t size = 5 + 2 * n;
    std::vector<uint8_t> frame = {0xC2, static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size & 0xFF), 0x21,
                                  static_cast<uint8_t>(n)};
    for (size_t i = 0; i < n; ++i)
    {
        frame.push_back(static_cast<uint8_t>(static_cast<uint16_t>(slots[i]) >> 8));
        frame.push_back(static_cast<uint8_t>(slots[i] & 0xFF));
    }
    return frame;
}
