#pragma once
// One ordered trace of what a step does outside: the log lines, the frames to clients and the frames on the
// storage link, as they happen. Tests of a moment read from it which feature reacted, in which order, with
// which frames. Installed over a fixture's own observers; Stop puts none back.
#include "platform/console.h"
#include "world/base/client_engine.h"
#include "world/wire/links/chat_relay_requests.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

class EffectTrace
{
public:
    void Start()
    {
        SetClientPacketObserverForTest([this](int index, const uint8_t* frame, int length) {
            Add("client " + std::to_string(index) + ": " + Hex(frame, length));
        });
        SetChatRelayObserverForTest([this](int link, const uint8_t* frame, int length) {
            Add("storage " + std::to_string(link) + ": " + Hex(frame, length));
        });
        platform::SetConsoleSink([this](COLORREF, std::string_view text) {
            // the clock at the head of a line is not the step's
            const bool stamped = text.size() > 11 && text[0] == '[' && text[9] == ']' && text[10] == ' ';
            Add("log: " + std::string(stamped ? text.substr(11) : text));
        });
    }
    void Stop()
    {
        SetClientPacketObserverForTest({});
        SetChatRelayObserverForTest({});
        platform::SetConsoleSink({});
    }
    void Clear()
    {
        std::lock_guard lock(m_);
        lines_.clear();
    }
    // The whole trace, every frame with all its bytes.
    std::vector<std::string> Lines()
    {
        std::lock_guard lock(m_);
        return lines_;
    }
    // The trace with each frame cut to its first four bytes (the features' own tests hold their bytes) and the
    // storage queue's one-time warning left out.
    std::vector<std::string> Heads()
    {
        std::lock_guard lock(m_);
        std::vector<std::string> out;
        for (const std::string& line : lines_)
        {
            if (line.find("[KestrinSaveQueue]") != std::string::npos)
                continue;
            const size_t colon = line.find(": ");
            const bool frame = line.compare(0, 4, "log:") != 0;
            out.push_back(frame ? line.substr(0, std::min(line.size(), colon + 2 + 11)) : line);
        }
        return out;
    }

    static std::string Hex(const uint8_t* bytes, int length)
    {
        std::string out;
        char two[4];
        for (int i = 0; i < length; ++i)
        {
            std::snprintf(two, sizeof two, i == 0 ? "%02X" : " %02X", bytes[i]);
            out += two;
        }
        return out;
    }

private:
    void Add(std::string line)
    {
        std::lock_guard lock(m_);
        lines_.push_back(std::move(line));
    }

    std::mutex m_;
    std::vector<std::string> lines_;
};

// A notice (C1 0D) of this text to a user, as the trace holds it.
inline std::string NoticeLine(int index, const std::string& text)
{
    std::vector<uint8_t> frame = {0xC1, static_cast<uint8_t>(13 + text.size() + 4), 0x0D, 0x01};
    frame.resize(13, 0);
    frame.insert(frame.end(), text.begin(), text.end());
    frame.resize(frame.size() + 4, 0);
    return "client " + std::to_string(index) + ": " + EffectTrace::Hex(frame.data(), static_cast<int>(frame.size()));
}

// The pieces of a trace joined in order.
inline std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
