#pragma once
// Length-checked reading and growing writing of wire records. A reader never reads past the
// frame it was given; a failed read leaves the output untouched and marks the reader bad.
#include "common/packet_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The fixed record T at the start of a frame, or null when the frame is shorter than T.
template <class T>
const T* FrameAs(const uint8_t* frame, size_t length)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return length >= sizeof(T) ? reinterpret_cast<const T*>(frame) : nullptr;
}

class PacketReader
{
public:
    PacketReader(const uint8_t* data, size_t length) : data_(data), length_(length) {}

    template <class T>
    bool Read(T& out)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return ReadBytes(&out, sizeof(T));
    }
    bool ReadBytes(void* out, size_t n)
    {
        if (!ok_ || n > length_ - offset_)
            return ok_ = false;
        std::memcpy(out, data_ + offset_, n);
        offset_ += n;
        return true;
    }
    // A fixed-width text field: up to n bytes, cut at the first zero.
    bool ReadText(std::string& out, size_t n)
    {
        if (!ok_ || n > length_ - offset_)
            return ok_ = false;
        const char* p = reinterpret_cast<const char*>(data_ + offset_);
        out.assign(p, strnlen(p, n));
        offset_ += n;
        return true;
    }
    bool Skip(size_t n)
    {
        if (!ok_ || n > length_ - offset_)
            return ok_ = false;
        offset_ += n;
        return true;
    }
    bool Seek(size_t offset)
    {
        if (!ok_ || offset > length_)
            return ok_ = false;
        offset_ = offset;
        return true;
    }
    // Pointer to the next n bytes without copying, null when they are not all there.
    const uint8_t* View(size_t n)
    {
        if (!ok_ || n > length_ - offset_)
        {
            ok_ = false;
            return nullptr;
        }
        const uint8_t* p = data_ + offset_;
        offset_ += n;
        return p;
    }

    size_t Offset() const { return offset_; }
    size_t Remaining() const { return length_ - offset_; }
    size_t Length() const { return length_; }
    bool Ok() const { return ok_; }

private:
    const uint8_t* data_;
    size_t length_;
    size_t offset_ = 0;
    bool ok_ = true;
};

class PacketWriter
{
public:
    PacketWriter() = default;

    // Starts a C1/C3 (one-byte size) or C2/C4 (two-byte size) frame; the size is set by Finish.
    static PacketWriter Frame(uint8_t type, uint8_t head)
    {
        PacketWriter w;
        w.type_ = type;
        w.buffer_.push_back(type);
        w.buffer_.push_back(0);
        if (type == 0xC2 || type == 0xC4)
            w.buffer_.push_back(0);
        w.buffer_.push_back(head);
        return w;
    }
    static PacketWriter Frame(uint8_t type, uint8_t head, uint8_t sub)
    {
        PacketWriter w = Frame(type, head);
        w.Put<uint8_t>(sub);
        return w;
    }

    template <class T>
    PacketWriter& Put(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return PutBytes(&value, sizeof(T));
    }
    PacketWriter& PutBytes(const void* data, size_t n)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        buffer_.insert(buffer_.end(), p, p + n);
        return *this;
    }
    // A fixed-width text field: cut to n bytes, padded with zeros.
    PacketWriter& PutText(std::string_view text, size_t n)
    {
        size_t copy = std::min(text.size(), n);
        PutBytes(text.data(), copy);
        buffer_.insert(buffer_.end(), n - copy, 0);
        return *this;
    }
    PacketWriter& PutZeros(size_t n)
    {
        buffer_.insert(buffer_.end(), n, 0);
        return *this;
    }
    // Overwrites bytes already written (counts filled in after a list).
    template <class T>
    void PutAt(size_t offset, const T& value)
    {
        std::memcpy(buffer_.data() + offset, &value, sizeof(T));
    }

    // Writes the size field of a frame begun with Frame(); false when the frame is too long for it.
    bool Finish()
    {
        size_t n = buffer_.size();
        if (type_ == 0xC2 || type_ == 0xC4)
        {
            if (n > 0xFFFF)
                return false;
            buffer_[1] = static_cast<uint8_t>(n >> 8);
            buffer_[2] = static_cast<uint8_t>(n & 0xFF);
            return true;
        }
        if (type_ == 0xC1 || type_ == 0xC3)
        {
            if (n > 0xFF)
                return false;
            buffer_[1] = static_cast<uint8_t>(n);
            return true;
        }
        return true;
    }

    size_t Size() const { return buffer_.size(); }
    const uint8_t* Data() const { return buffer_.data(); }
    uint8_t* Data() { return buffer_.data(); }
    const std::vector<uint8_t>& Bytes() const { return buffer_; }

private:
    uint8_t type_ = 0;
    std::vector<uint8_t> buffer_;
};
