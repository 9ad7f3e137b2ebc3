// The chat block lists: the stored list shown to the client, adding and deleting names, and the records
// that are free again once their characters leave.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/handlers/links/service_links.h"
#include "world/social/block_chat_user.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace BlockChatMsg;

class BlockChatUserTest : public ClientMessagesTest
{
protected:
    static constexpr int kUser = kFirstUser;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        g_BlockChatUserSystem.Clear();
        g_BlockChatUserSystem.AssignRecord(&Player(kUser, "Tamsin"));
    }
    void TearDown() override
    {
        g_BlockChatUserSystem.Clear();
        ClientMessagesTest::TearDown();
    }

    // The client answers since the last call: (operation, result, count).
    std::vector<std::array<int, 3>> Answers()
    {
        std::vector<std::array<int, 3>> out;
        for (const SentFrame& s : sent_)
            if (s.frame.size() == sizeof(ClientList) && s.frame[0] == 0xC2 && s.frame[3] == 0x6E)
                out.push_back({s.frame[5], s.frame[6], s.frame[7]});
        sent_.clear();
        return out;
    }
    void Add(const char* name)
    {
        uint8_t frame[15] = {0xC1, 15, 0x6E, 0x01};
        std::strncpy(reinterpret_cast<char*>(frame + 4), name, 10);
        CGReqBlockChatUserAdd(frame, sizeof(frame), kUser);
    }
    void Delete(int slot, const char* name)
    {
        uint8_t frame[16] = {0xC1, 16, 0x6E, 0x02, static_cast<uint8_t>(slot)};
        std::strncpy(reinterpret_cast<char*>(frame + 5), name, 10);
        CGReqBlockChatUserDel(frame, sizeof(frame), kUser);
    }
    // The storage answer with names in the given slots, through the storage-link dispatcher.
    void StoredAnswer(int index, const std::vector<std::pair<int, const char*>>& names)
    {
        KsChatBlockMsg::DGList list{};
        list.h.set(0x6E, 0x00, sizeof(list));
        list.index = index;
        list.count = static_cast<uint8_t>(names.size());
        for (const auto& [slot, name] : names)
        {
            list.entries[slot].inUse = 1;
            list.entries[slot].slotNum = static_cast<int8_t>(slot);
            std::strncpy(list.entries[slot].name, name, 10);
        }
        KsProtocolCore(0x6E, reinterpret_cast<const uint8_t*>(&list), sizeof(list));
    }
};

TEST_F(BlockChatUserTest, TheStoredListReachesTheClientPacked)
{
    StoredAnswer(kUser, {{3, "Bram"}, {7, "Odile"}});
    ASSERT_EQ(Answers(), (std::vector<std::array<int, 3>>{{1, 1, 2}}));
    // The delete of slot 7 finds its stored entry there.
    Delete(7, "Odile");
    EXPECT_EQ(Answers(), (std::vector<std::array<int, 3>>{{3, 1, 0}}));
}

TEST_F(BlockChatUserTest, AnEmptyStoredListAnswersTwice)
{
    StoredAnswer(kUser, {});
    EXPECT_EQ(Answers(), (std::vector<std::array<int, 3>>{{1, 0, 0}, {1, 1, 0}}));
    StoredAnswer(kFirstUser - 1, {});
    EXPECT_TRUE(Answers().empty());
    EXPECT_EQ(LoggedCount("Invalid nUserIdx"), 1);
}

TEST_F(BlockChatUserTest, AddAndDeleteAnswerByTheirCase)
{
    StoredAnswer(kUser, {});
    Answers();
    for (int i = 0; i < kSlots; ++i)
        Add(("Name" + std::to_string(i)).c_str());
    EXPECT_EQ(Answers().size(), static_cast<size_t>(kSlots));
    Add("Name3");
    Add("Extra");
    Delete(5, "Name6");
    Delete(5, "Name5");
    Delete(5, "Name5");
    Delete(20, "Name5");
    EXPECT_EQ(Answers(), (std::vector<std::array<int, 3>>{{2, 3, 0}, {2, 2, 0}, {3, 2, 0}, {3, 1, 0}, {3, 3, 0}}));
    // The freed slot takes the next name.
    Add("Extra");
    EXPECT_EQ(Answers(), (std::vector<std::array<int, 3>>{{2, 1, 0}}));
    EXPECT_EQ(std::string(g_BlockChatUserSystem.RecordOf(gObj[kUser])->Entries[5].name), "Extra");
}

TEST_F(BlockChatUserTest, AListTheStorageCouldNotReadTakesNoNamesUntilOneIsRead)
{
    KsChatBlockMsg::DGList list{};
    list.h.set(0x6E, 0x00, sizeof(list));
    list.index = kUser;
    list.failed = 1;
    KsProtocolCore(0x6E, reinterpret_cast<const uint8_t*>(&list), sizeof(list));
    EXPECT_EQ(LoggedCount("list could not be read by the storage service: not loaded"), 1);
    EXPECT_TRUE(Answers().empty()) << "no list shown";
    Add("Bram");
    Delete(0, "Bram");
    EXPECT_TRUE(Answers().empty()) << "no slot given over the stored ones";
    EXPECT_EQ(LoggedCount("the stored list is not loaded: request refused"), 2);

    StoredAnswer(kUser, {{3, "Odile"}});
    Answers();
    Add("Bram");
    EXPECT_EQ(Answers(), (std::vector<std::array<int, 3>>{{2, 1, 0}}));
}

TEST_F(BlockChatUserTest, ARecordLeavesWithItsCharacter)
{
    ASSERT_NE(g_BlockChatUserSystem.RecordOf(gObj[kUser]), nullptr);
    g_BlockChatUserSystem.ReleaseRecord(&gObj[kUser]);
    EXPECT_EQ(g_BlockChatUserSystem.RecordOf(gObj[kUser]), nullptr);
    // Without a record the requests are dropped, never answered from another user's list.
    Add("Bram");
    EXPECT_TRUE(Answers().empty());
    // A thousand entries into the world one after another never run out of records.
    for (int i = 0; i < kRecords + 5; ++i)
    {
        g_BlockChatUserSystem.AssignRecord(&gObj[kUser]);
        g_BlockChatUserSystem.ReleaseRecord(&gObj[kUser]);
    }
    g_BlockChatUserSystem.AssignRecord(&gObj[kUser]);
    EXPECT_NE(g_BlockChatUserSystem.RecordOf(gObj[kUser]), nullptr);
}

TEST_F(BlockChatUserTest, ShortFramesAreRefused)
{
    const uint8_t add[14] = {0xC1, 14, 0x6E, 0x01, 'B'};
    CGReqBlockChatUserAdd(add, sizeof(add), kUser);
    const uint8_t del[15] = {0xC1, 15, 0x6E, 0x02, 0, 'B'};
    CGReqBlockChatUserDel(del, sizeof(del), kUser);
    EXPECT_TRUE(Answers().empty());
    EXPECT_EQ(LoggedCount("is shorter than"), 2);
}
} // namespace
