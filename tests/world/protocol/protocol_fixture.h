#pragma once
// A small object table without a network: the frames the server sends to users are caught, the log lines
// are kept, and the tick count is set by the test.
#include "platform/console.h"
#include "platform/ticks.h"
#include "tests/world/objects/object_table_fixture.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct SentFrame
{
    int index;
    Bytes frame;
};

class ProtocolFixture : public ::testing::Test
{
protected:
    static constexpr int kMonsters = 3;
    static constexpr int kSummons = 2;
    static constexpr int kPlayers = 4;
    static constexpr int kFirstUser = kMonsters + kSummons;
    static constexpr int kTotal = kFirstUser + kPlayers;

    void SetUp() override
    {
        gConfigread.ConnectMemberLoad = 0;
        gConfigread.IsTestServer = 0;
        AllocateSmallObjectTable(kMonsters, kSummons, kPlayers);
        tick_ = 100000;
        platform::SetTickCountForTest(tick_);
        SetClientPacketObserverForTest(
            [this](int index, const uint8_t* frame, int length) {
                sent_.push_back({index, Bytes(frame, frame + length)});
            });
        platform::SetConsoleSink([this](COLORREF, std::string_view text) { lines_.emplace_back(text); });
    }
    void TearDown() override
    {
        platform::SetConsoleSink({});
        SetClientPacketObserverForTest({});
        platform::SetTickCountForTest(std::nullopt);
        FreeSmallObjectTable();
        // The switches a test set stay with it.
        gConfigread.ConnectMemberLoad = 0;
        gConfigread.IsTestServer = 0;
    }

    void Advance(uint32_t ms)
    {
        tick_ += ms;
        platform::SetTickCountForTest(tick_);
    }

    // A connected user slot (Connected 1) from this address.
    int Connect(int index, const char* address = "10.1.2.3")
    {
        EXPECT_EQ(gObjAdd(50 + index, address, index), index);
        return index;
    }
    // A user whose account the login service accepted (Connected 2).
    int LoggedIn(int index, const char* account = "tester")
    {
        Connect(index);
        std::strcpy(gObj[index].AccountID, account);
        // The personal code is a field of the log-in answer: its whole width is read.
        static const char code[sizeof(USER_DATA::PersonalCode)] = "1234567";
        EXPECT_EQ(gObjAcceptAccountAuth(index, account, 1, 2, code), 1);
        return index;
    }

    // A user in play (Connected 3) whose character has that name.
    int Playing(int index, const char* name)
    {
        LoggedIn(index);
        gObj[index].Connected = PLAYER_PLAYING;
        std::strcpy(gObj[index].Name, name);
        return index;
    }

    bool Logged(const std::string& part) const
    {
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // The frames sent to the index whose head (and sub, when given) match.
    std::vector<Bytes> SentTo(int index, uint8_t head, int sub = -1) const
    {
        std::vector<Bytes> out;
        for (const SentFrame& s : sent_)
        {
            const size_t at = (s.frame[0] == 0xC1 || s.frame[0] == 0xC3) ? 2 : 3;
            if (s.index == index && s.frame.size() > at && s.frame[at] == head &&
                (sub < 0 || (s.frame.size() > at + 1 && s.frame[at + 1] == sub)))
                out.push_back(s.frame);
        }
        return out;
    }
    bool Kicked(int index) const { return !SentTo(index, 0xFA, 0xA5).empty(); }

    uint32_t tick_ = 0;
    std::vector<SentFrame> sent_;
    std::vector<std::string> lines_;
};

// A zero-filled C1 frame of that size and head.
inline Bytes C1Frame(uint8_t head, size_t size)
{
    Bytes f(size, 0);
    f[0] = 0xC1;
    f[1] = static_cast<uint8_t>(size);
    f[2] = head;
    return f;
}

// A C1 frame of head, sub and body.
inline Bytes C1(uint8_t head, int sub, const Bytes& body = {})
{
    Bytes f = {0xC1, 0, head};
    if (sub >= 0)
        f.push_back(static_cast<uint8_t>(sub));
    f.insert(f.end(), body.begin(), body.end());
    f[1] = static_cast<uint8_t>(f.size());
    return f;
}
