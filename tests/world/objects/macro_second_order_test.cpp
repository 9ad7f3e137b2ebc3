// Who reacts in a second of a user's helper macro: the hunting record counts the time and sends its summary,
// then the helper counts its minute and, every fifth, charges zen and tells the user his zen and its state.
#include "tests/world/protocol/client_messages_fixture.h"
#include "platform/local_time.h"
#include "world/data/moments.h"
#include "world/economy/hunting_record.h"
#include "world/economy/vyr_helper.h"
#include "world/objects/map_attribute.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr int kUser = 5;

class MacroSecondOrderTest : public ClientMessagesTest
{
protected:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        platform::SetTimeForTest(platform::MakeLocalTime(2026, 12, 27, 12));
        saved_ = std::make_unique<CHuntingRecord>(g_HuntingRecord);
        rows_ = gMapAttribute.m_Rows;
        gMapAttribute.m_Rows[0].VyrHelperOn = true;
        g_HuntingRecord.LoadData(
            dir_.Write("HuntingRecord.xml", "<HuntingRecord><MapList><ID Index=\"0\" /></MapList></HuntingRecord>"));
        OBJECT_DATA& u = Player(kUser, "hunter");
        u.Level = 100;
        u.Money = 9000;
    }
    void TearDown() override
    {
        gMapAttribute.m_Rows = rows_;
        g_HuntingRecord = *saved_;
        platform::SetTimeForTest(std::nullopt);
        ClientMessagesTest::TearDown();
    }
    // The macro starts (C1 05 BF 51 00) and the storage finds no record of the day (BC 14): the record runs.
    void StartMacro()
    {
        const uint8_t start[5] = {0xC1, 0x05, 0xBF, 0x51, 0x00};
        VYRHelper::CGReqStartStop(start, sizeof(start), kUser);
        Bytes f(96);
        f[0] = 0xC2;
        f[2] = 96;
        f[3] = 0xBC;
        f[4] = 0x14;
        const int32_t index = kUser;
        std::memcpy(f.data() + 8, &index, 4);
        const int32_t year = 2026;
        std::memcpy(f.data() + 16, &year, 4);
        f[20] = 12;
        f[21] = 27;
        g_HuntingRecord.DGAnsHuntingRecordInfo_Current(f.data(), static_cast<int>(f.size()));
    }
    // The head and sub of each frame the user got, in order.
    std::vector<std::pair<int, int>> Heads() const
    {
        std::vector<std::pair<int, int>> out;
        for (const SentFrame& s : sent_)
            if (s.index == kUser && s.frame.size() > 3)
                out.emplace_back(s.frame[2], s.frame[3]);
        return out;
    }

    std::unique_ptr<CHuntingRecord> saved_;
    std::array<MapAttributeRow, MAX_NUMBER_MAP> rows_{};
};

TEST_F(MacroSecondOrderTest, TheHuntingRecordCountsItsSecondBeforeTheHelperChargesItsMinute)
{
    OBJECT_DATA& u = gObj[kUser];
    StartMacro();
    ASSERT_EQ(u.lpUserData->Hunting.Active, 1);
    sent_.clear();
    for (int minute = 0; minute < 5; ++minute)
    {
        Advance(60001);
        gMomentMacroSecond.Raise(u, kUser);
    }
    const std::pair<int, int> summary{0xEC, 0x55};
    const std::pair<int, int> money{0x22, 0xFE};
    const std::pair<int, int> helperState{0xBF, 0x51};
    EXPECT_EQ(Heads(),
              (std::vector<std::pair<int, int>>{summary, summary, summary, summary, summary, money, helperState}));
    EXPECT_EQ(u.lpUserData->Hunting.Today[0].Second, 300);
    EXPECT_EQ(u.lpUserData->HelperStage, 5);
    EXPECT_EQ(u.Money, 4000);
}
} // namespace
