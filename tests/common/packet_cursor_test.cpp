#include "common/packet_cursor.h"

#include <gtest/gtest.h>

TEST(PacketFrame, HeadsAreParsedAndBadOnesRefused)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool enciphered;
        FrameStatus status;
        size_t size;
        size_t headOffset;
    } cases[] = {
        {{0xC1, 0x03, 0xF1}, false, FrameStatus::Complete, 3, 2},
        {{0xC1, 0x04, 0xF1}, false, FrameStatus::Incomplete, 4, 2},
        {{0xC2, 0x00, 0x05, 0xF3, 0x00}, false, FrameStatus::Complete, 5, 3},
        {{0xC2, 0x01}, false, FrameStatus::Incomplete, 0, 0},
        {{0xC2, 0x01, 0x00}, false, FrameStatus::Incomplete, 256, 3},
        {{0xC1, 0x00, 0x00}, false, FrameStatus::ZeroSize, 0, 2},
        {{0xC3, 0x03, 0x00}, false, FrameStatus::BadType, 0, 0},
        {{0xC3, 0x03, 0x00}, true, FrameStatus::Complete, 3, 2},
        {{0xC4, 0x00, 0x04, 0x00}, true, FrameStatus::Complete, 4, 3},
        {{0x00, 0x03, 0x00}, true, FrameStatus::BadType, 0, 0},
    };
    for (const auto& c : cases)
    {
        FrameInfo info;
        EXPECT_EQ(ParseFrameHead(c.bytes.data(), c.bytes.size(), c.enciphered, info), c.status);
        if (c.status == FrameStatus::Complete || (c.status == FrameStatus::Incomplete && c.size))
        {
            EXPECT_EQ(info.size, c.size);
            EXPECT_EQ(info.headOffset, c.headOffset);
        }
    }
}

TEST(PacketCursor, ReaderNeverReadsPastTheFrame)
{
    const uint8_t frame[] = {0xC1, 0x08, 0xF1, 0x01, 0x34, 0x12, 'a', 'b'};
    PacketReader r(frame, sizeof frame);
    PBMSG_HEAD2 head;
    ASSERT_TRUE(r.Read(head));
    EXPECT_EQ(head.subcode, 0x01);
    uint16_t value = 0;
    ASSERT_TRUE(r.Read(value));
    EXPECT_EQ(value, 0x1234);
    std::string text;
    EXPECT_FALSE(r.ReadText(text, 3)); // only 2 bytes left
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.Read(value)); // stays bad
    EXPECT_EQ(FrameAs<PBMSG_HEAD2>(frame, 3), nullptr);
    EXPECT_NE(FrameAs<PBMSG_HEAD2>(frame, 4), nullptr);
}

TEST(PacketCursor, WriterSetsTheSizeOfBothFrameKinds)
{
    PacketWriter small = PacketWriter::Frame(0xC1, 0xF1, 0x00);
    small.Put<uint8_t>(1).PutText("abc", 5);
    ASSERT_TRUE(small.Finish());
    EXPECT_EQ(small.Bytes(), (std::vector<uint8_t>{0xC1, 10, 0xF1, 0x00, 1, 'a', 'b', 'c', 0, 0}));

    PacketWriter wide = PacketWriter::Frame(0xC2, 0xF3);
    wide.PutZeros(300);
    ASSERT_TRUE(wide.Finish());
    EXPECT_EQ(wide.Bytes()[1], 0x01);
    EXPECT_EQ(wide.Bytes()[2], 0x30); // 304 = 0x130, big-endian

    PacketWriter tooLong = PacketWriter::Frame(0xC1, 0x01);
    tooLong.PutZeros(300);
    EXPECT_FALSE(tooLong.Finish());
}
