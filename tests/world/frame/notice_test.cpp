#include "world/wire/client/notice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
std::vector<uint8_t> Bytes(const NoticePacket& frame)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&frame);
    return {p, p + frame.size};
}
}

TEST(Notice, TenCharacterTextFrameByteForByte)
{
    NoticePacket frame;
    NoticeMake(frame, 1, "0123456789");
    const std::vector<uint8_t> expected = {0xC1, 27, 0x0D, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '0', '1', '2', '3',
                                           '4',  '5', '6', '7', '8', '9', 0, 0, 0, 0};
    EXPECT_EQ(Bytes(frame), expected);
}

TEST(Notice, PercentSignsStayAndFormatsFormat)
{
    NoticePacket plain;
    NoticeMake(plain, 0, "100% %d");
    EXPECT_STREQ(plain.Notice, "100% %d");
    EXPECT_EQ(plain.size, 7 + 17);

    NoticePacket formatted;
    NoticeMakeFormat(formatted, 1, "Closing in %d second(s)", 30);
    EXPECT_STREQ(formatted.Notice, "Closing in 30 second(s)");
    EXPECT_EQ(formatted.size, std::strlen("Closing in 30 second(s)") + 17);
    EXPECT_EQ(formatted.type, 1);
}

TEST(Notice, SendToUserFieldsLayout)
{
    // NoticeSendToUser builds its own frame; the same layout through the display bytes of NoticeSendFormat.
    NoticePacket frame;
    frame.type = 2;
    frame.count = 3;
    frame.further = 4;
    frame.delay = 0x0605;
    frame.colour = 0x0A090807;
    frame.speed = 11;
    NoticeSendFormat(frame, -1, "%s", "ab");
    const std::vector<uint8_t> expected = {0xC1, 19, 0x0D, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 'a', 'b', 0, 0, 0, 0};
    EXPECT_EQ(Bytes(frame), expected);
}

TEST(Notice, LongTextsAreCutToWhatTheSizeByteHolds)
{
    const std::string longText(300, 'x');
    NoticePacket plain;
    NoticeMake(plain, 0, longText);
    EXPECT_EQ(plain.size, 255);
    EXPECT_EQ(std::strlen(plain.Notice), NOTICE_MAX_TEXT);

    NoticePacket formatted;
    NoticeMakeFormat(formatted, 0, "%s%s", longText.c_str(), longText.c_str());
    EXPECT_EQ(formatted.size, 255);
    EXPECT_EQ(std::strlen(formatted.Notice), 238u);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&formatted);
    EXPECT_EQ(bytes[251], 0); // the zero and three trailing bytes end the frame
    EXPECT_EQ(bytes[254], 0);

    NoticePacket exact;
    NoticeMake(exact, 0, std::string(238, 'y'));
    EXPECT_EQ(exact.size, 255);
    NoticeMake(exact, 0, "");
    EXPECT_EQ(exact.size, 17);
}
