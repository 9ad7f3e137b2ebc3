#pragma once
// The world-objects fixture with one ordered trace of what a step does outside: the log lines, the frames to
// clients and the frames on the storage link, as they happen. Tests of a moment read which feature reacted,
// in which order, with which frames.
#include "tests/world/objects/world_objects_fixture.h"
#include "world/links/chat_relay_requests.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

class EffectTraceTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        SetClientPacketObserverForTest([this](int index, const uint8_t* frame, int length) {
            std::lock_guard lock(m_);
            trace_.push_back("client " + std::to_string(index) + ": " + Hex(frame, length));
        });
        SetChatRelayObserverForTest([this](int link, const uint8_t* frame, int length) {
            std::lock_guard lock(m_);
            trace_.push_back("storage " + std::to_string(link) + ": " + Hex(frame, length));
        });
        platform::SetConsoleSink([this](COLORREF, std::string_view text) {
            std::lock_guard lock(m_);
            // the clock at the head of a line is not the step's
            const bool stamped = text.size() > 11 && text[0] == '[' && text[9] == ']' && text[10] == ' ';
            trace_.push_back("log: " + std::string(stamped ? text.substr(11) : text));
        });
    }
    void TearDown() override
    {
        SetChatRelayObserverForTest({});
        WorldObjectsTest::TearDown();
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
    std::vector<std::string> Trace()
    {
        std::lock_guard lock(m_);
        return trace_;
    }
    void ClearTrace()
    {
        std::lock_guard lock(m_);
        trace_.clear();
    }
    // The trace lines that begin with one of the prefixes, in trace order.
    std::vector<std::string> TraceOf(std::initializer_list<std::string> prefixes)
    {
        std::vector<std::string> out;
        for (const std::string& line : Trace())
            for (const std::string& p : prefixes)
                if (line.compare(0, p.size(), p) == 0)
                {
                    out.push_back(line);
                    break;
                }
        return out;
    }

    std::vector<std::string> trace_;
};
