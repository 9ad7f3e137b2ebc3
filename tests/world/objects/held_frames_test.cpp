// A viewport slice's frames: sent by its worker, with what the worker may not send kept for the holder in order.
#include "world/objects/held_frames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
struct Sent
{
    int index;
    std::string bytes;
    bool operator==(const Sent&) const = default;
};

// Frames for users 7, 8 and 9 in the order a slice makes them; each frame's bytes name it.
HeldFrames SliceOfThreeUsers()
{
    HeldFrames held;
    const std::pair<int, std::string> frames[] = {{7, "a1"}, {7, "a22"},  {8, "b1"},   {8, "b22"},
                                                  {8, "b333"}, {9, "c1"}, {9, "c22"}};
    for (const auto& [index, text] : frames)
        held.Add(index, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return held;
}

std::vector<Sent> Kept(const HeldFrames& held)
{
    std::vector<Sent> out;
    size_t at = 0;
    for (const auto& [index, length] : held.frames)
    {
        out.push_back({index, std::string(reinterpret_cast<const char*>(held.bytes.data() + at), length)});
        at += length;
    }
    EXPECT_EQ(at, held.bytes.size());
    return out;
}

struct Case
{
    const char* name;
    std::set<std::string> holderOnly; // frames the worker may not send
    std::vector<Sent> sent;
    std::vector<Sent> kept;
};
} // namespace

TEST(HeldFrames, AUserLeftToTheHolderKeepsEveryLaterFrameForHimInOrder)
{
    const Case cases[] = {
        {"all sent", {}, {{7, "a1"}, {7, "a22"}, {8, "b1"}, {8, "b22"}, {8, "b333"}, {9, "c1"}, {9, "c22"}}, {}},
        {"one user from his second frame",
         {"b22"},
         {{7, "a1"}, {7, "a22"}, {8, "b1"}, {9, "c1"}, {9, "c22"}},
         {{8, "b22"}, {8, "b333"}}},
        {"the first and the last user",
         {"a1", "c22"},
         {{8, "b1"}, {8, "b22"}, {8, "b333"}, {9, "c1"}},
         {{7, "a1"}, {7, "a22"}, {9, "c22"}}},
        {"everything",
         {"a1", "b1", "c1"},
         {},
         {{7, "a1"}, {7, "a22"}, {8, "b1"}, {8, "b22"}, {8, "b333"}, {9, "c1"}, {9, "c22"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeldFrames held = SliceOfThreeUsers();
        std::vector<Sent> sent;
        held.SendOwn([&](int index, const uint8_t* frame, uint32_t length) {
            const std::string bytes(reinterpret_cast<const char*>(frame), length);
            if (c.holderOnly.count(bytes) != 0)
                return SliceSend::OnHolder;
            sent.push_back({index, bytes});
            return SliceSend::Done;
        });
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(Kept(held), c.kept);

        // The holder sends the rest: nothing is left after him.
        std::vector<Sent> byHolder;
        held.ForEach([&](int index, const uint8_t* frame, uint32_t length) {
            byHolder.push_back({index, std::string(reinterpret_cast<const char*>(frame), length)});
            return true;
        });
        EXPECT_EQ(byHolder, c.kept);
        EXPECT_TRUE(held.frames.empty());
        EXPECT_TRUE(held.bytes.empty());
    }
}
