// When the object table goes at shutdown every user is disconnected first and every connection left is closed
// after, while the table's objects are still there.
#include "tests/world/log_capture.h"
#include "tests/world/objects/object_table_fixture.h"
#include "world/data/moments.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{
class ObjectTableClosingTest : public SmallObjectTableTest<2, 1, 2>
{
protected:
    void SetUp() override
    {
        SmallObjectTableTest::SetUp();
        log_.emplace();
    }
    void TearDown() override
    {
        log_.reset();
        SmallObjectTableTest::TearDown();
    }
    bool Logged(const std::string& part) const { return log_->Contains(part); }

    std::optional<LogCapture> log_;
};
} // namespace

TEST_F(ObjectTableClosingTest, EveryUserIsDisconnectedThenEveryConnectionLeftIsClosed)
{
    ASSERT_EQ(gMomentObjectTableClosing.count, 2u);
    EXPECT_EQ(gMomentObjectTableClosing.callbacks[0], &gObjDisconnectAllUsers);
    EXPECT_EQ(gMomentObjectTableClosing.callbacks[1], &gObjCloseAllConnections);

    // An offline user still in the table is let go by the disconnect while his record is there, and the server
    // is closing.
    const int offline = kFirstUser;
    ASSERT_EQ(gObjAdd(41, "10.0.0.7", offline), offline);
    std::strcpy(gObj[offline].AccountID, "off");
    ASSERT_EQ(gObjAcceptAccountAuth(offline, "off", 11, 22, "12345678901234567890"), 1);
    gObj[offline].OffLevel = 1;
    gObjFreeTable();
    EXPECT_EQ(gServerClosing.load(), 1);
    EXPECT_TRUE(Logged("(3)Disconnected : off [10.0.0.7]"));
    EXPECT_FALSE(gObjTableAllocated());
}
