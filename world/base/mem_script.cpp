#include "world/base/mem_script.h"

#include "platform/format.h"
#include "platform/path.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
constexpr uint8_t kEndMark = 0xFF;

bool IsSpace(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsLetter(uint8_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

bool IsNumberByte(uint8_t c)
{
    return IsDigit(c) || c == '-' || c == '.' || c == '*';
}

bool IsNameByte(uint8_t c)
{
    return IsLetter(c) || IsDigit(c) || c == '.' || c == '_';
}
}

CMemScript::CMemScript()
{
    SetError("[%s] The file were not configured correctly");
}

void CMemScript::SetError(const char* format)
{
    lastError_ = platform::StringPrintf(format, path_.c_str());
    if (lastError_.size() > kMaxText)
    {
        lastError_.resize(kMaxText);
    }
}

bool CMemScript::LoadFile(const std::string& path)
{
    path_ = path.substr(0, kMaxText);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::OpenFile(path, "rb"), &std::fclose);
    if (!file)
    {
        SetError("[%s] Could not open file");
        return false;
    }
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
    {
        SetError("[%s] Could not read file");
        return false;
    }
    const long size = std::ftell(file.get());
    if (size < 0 || static_cast<unsigned long>(size) > 0xFFFFFFFFul || std::fseek(file.get(), 0, SEEK_SET) != 0)
    {
        SetError("[%s] Could not read file");
        return false;
    }
    buffer_.clear();
    try
    {
        buffer_.resize(static_cast<size_t>(size));
    }
    catch (const std::bad_alloc&)
    {
        SetError("[%s] Could not alloc file buffer");
        return false;
    }
    if (size > 0 && std::fread(buffer_.data(), 1, buffer_.size(), file.get()) != buffer_.size())
    {
        buffer_.clear();
        SetError("[%s] Could not read file");
        return false;
    }
    position_ = 0;
    return true;
}

void CMemScript::LoadBuffer(std::string_view data, const std::string& name)
{
    path_ = name.substr(0, kMaxText);
    buffer_.assign(data.begin(), data.end());
    position_ = 0;
}

void CMemScript::Keep(uint8_t byte)
{
    if (token_.size() < kMaxText)
    {
        token_.push_back(static_cast<char>(byte));
    }
}

MemScriptToken CMemScript::NextToken()
{
    number_ = 0.0f;
    token_.clear();
    const auto size = static_cast<uint32_t>(buffer_.size());
    for (;;)
    {
        if (position_ >= size)
        {
            return TOKEN_END;
        }
        const uint8_t c = buffer_[position_++];
        if (c == kEndMark)
        {
            return TOKEN_END;
        }
        if (IsSpace(c))
        {
            continue;
        }
        if (c == '/')
        {
            if (position_ >= size)
            {
                return TOKEN_END;
            }
            const uint8_t second = buffer_[position_++];
            if (second == '/')
            {
                for (;;)
                {
                    if (position_ >= size)
                    {
                        return TOKEN_END;
                    }
                    const uint8_t skipped = buffer_[position_++];
                    if (skipped == kEndMark)
                    {
                        return TOKEN_END;
                    }
                    if (skipped == '\n')
                    {
                        break;
                    }
                }
                continue;
            }
            // A lone slash is dropped; the byte after it starts the token.
            --position_;
            continue;
        }
        if (IsNumberByte(c))
        {
            --position_;
            ReadNumber();
            return TOKEN_NUMBER;
        }
        if (c == '"')
        {
            ReadQuoted();
            return TOKEN_STRING;
        }
        --position_;
        return ReadName();
    }
}

void CMemScript::ReadNumber()
{
    const auto size = static_cast<uint32_t>(buffer_.size());
    while (position_ < size)
    {
        const uint8_t c = buffer_[position_++];
        if (!IsNumberByte(c))
        {
            // The byte ending the number is consumed, except the end mark, which must stay the end.
            if (c == kEndMark)
            {
                --position_;
            }
            break;
        }
        Keep(c);
    }
    number_ = token_ == "*" ? -1.0f : static_cast<float>(std::strtod(token_.c_str(), nullptr));
}

void CMemScript::ReadQuoted()
{
    const auto size = static_cast<uint32_t>(buffer_.size());
    for (;;)
    {
        if (position_ >= size)
        {
            // Unterminated at the end of the data: mark the end so that the next call ends.
            --position_;
            buffer_[position_] = kEndMark;
            return;
        }
        const uint8_t c = buffer_[position_++];
        if (c == kEndMark)
        {
            --position_;
            return;
        }
        if (c == '"')
        {
            return;
        }
        Keep(c);
    }
}

MemScriptToken CMemScript::ReadName()
{
    const auto size = static_cast<uint32_t>(buffer_.size());
    const uint8_t first = buffer_[position_++];
    if (!IsLetter(first))
    {
        return TOKEN_OTHER;
    }
    Keep(first);
    for (;;)
    {
        if (position_ >= size)
        {
            // Ended with the data: the next call must end, not read this name's last byte again.
            --position_;
            buffer_[position_] = kEndMark;
            return TOKEN_STRING;
        }
        const uint8_t c = buffer_[position_++];
        if (!IsNameByte(c))
        {
            --position_;
            return TOKEN_STRING;
        }
        Keep(c);
    }
}
