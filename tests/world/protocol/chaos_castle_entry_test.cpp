// The chaos castle entry request on the server roles, through the dispatcher: a player on a map that lets
// nobody in is told so (text 118) on every role, and the obelisk war's server answers nothing at all.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/handlers/client/protocol_core.h"

namespace
{
class ChaosCastleEntryTest : public ClientMessagesTest
{
};
} // namespace

TEST_F(ChaosCastleEntryTest, TheObeliskWarServerAnswersNothingAndARefusingMapIsToldOnEveryRole)
{
    const struct
    {
        const char* what;
        int serverType;
        int map;
        size_t notices;
    } cases[] = {
        {"an ordinary world, from a blood castle", SERVER_TYPE_NORMAL, 11, 1},
        {"the obelisk war's server, from the town", SERVER_TYPE_OBELISK_WAR, 0, 0},
        {"the obelisk war's server, from a blood castle", SERVER_TYPE_OBELISK_WAR, 11, 1},
    };
    OBJECT_DATA& u = Player(kFirstUser, "Aldric");
    const Bytes entry = {0xC1, 0x06, 0xAF, 0x01, 0x00, 12};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        gConfigread.ServerType = c.serverType;
        u.MapNumber = static_cast<uint16_t>(c.map);
        sent_.clear();
        ProtocolCore(0xAF, entry.data(), static_cast<int>(entry.size()), kFirstUser, 0);
        EXPECT_EQ(SentTo(kFirstUser, 0x0D).size(), c.notices);
        EXPECT_EQ(sent_.size(), c.notices) << "nothing else is answered";
    }
}
