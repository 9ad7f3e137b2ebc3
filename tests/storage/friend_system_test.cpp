// Friend lists and friend mail of the extended service on a database of its own: entry, requests,
// answers, deletion and state changes, and letters sent, listed, read and deleted.
#include "quorin_db_fixture.h"

#include <string>

namespace
{
// Characters enter on world server 1 (slot 0) or 2 (slot 1).
struct Friends : QuorinDb
{
    void Enter(const std::string& name, uint16_t index, int slot)
    {
        Dispatch(FriendEnter(name, index, static_cast<uint8_t>(slot + 1)), slot);
    }
    uint8_t Ask(uint8_t head, const std::string& name, const std::string& other, uint8_t answer = 0, int slot = 0)
    {
        peers.Clear();
        Dispatch(FriendPair(head, name, other, answer), slot);
        Bytes a = LastTo(slot, head);
        EXPECT_EQ(a.size(), 28u) << int(head);
        return a.size() == 28 ? a[6] : 0xEE;
    }
    // Two mutual friends: Halvard (slot 0, index 10) and Brannoc (slot 1, index 20).
    void Befriend()
    {
        Enter("Halvard", 10, 0);
        Enter("Brannoc", 20, 1);
        ASSERT_EQ(Ask(0x63, "Halvard", "Brannoc"), 1);
        ASSERT_EQ(Ask(0x64, "Brannoc", "Halvard", 1, 1), 1);
    }
    static Bytes Mail(const std::string& from, const std::string& to, int textSize, uint32_t echo = 0xA1B2C3D4)
    {
        Bytes f = C1Frame(0x70, 86);
        PutLe<uint16_t>(f, 4, 10);
        PutLe<uint32_t>(f, 8, echo);
        PutText(f, 12, from);
        PutText(f, 22, to);
        PutText(f, 32, "Greetings");
        f[64] = 3;
        f[65] = 4;
        PutLe<int16_t>(f, 66, static_cast<int16_t>(textSize));
        Bytes photo = Pattern(18, 1);
        std::copy(photo.begin(), photo.end(), f.begin() + 68);
        Bytes text = Pattern(static_cast<size_t>(std::max(textSize, 0)), 2);
        f.insert(f.end(), text.begin(), text.end());
        if (f.size() <= 255)
            f[1] = static_cast<uint8_t>(f.size());
        else
        {
            // A letter longer than a C1 frame travels as C2: the head takes the unused byte 3.
            f[0] = 0xC2;
            f[1] = static_cast<uint8_t>(f.size() >> 8);
            f[2] = static_cast<uint8_t>(f.size() & 0xFF);
            f[3] = 0x70;
        }
        return f;
    }
    static Bytes MemoRequest(uint8_t head, const std::string& name, uint16_t memo)
    {
        Bytes f = C1Frame(head, 18);
        PutLe<uint16_t>(f, 4, 10);
        PutLe<uint16_t>(f, 6, memo);
        PutText(f, 8, name);
        return f;
    }
};
}

TEST_F(Friends, ARequestWaitsUntilItIsAcceptedAndBothSidesSeeEachOther)
{
    Enter("Halvard", 10, 0);
    Bytes list = LastTo(0, 0x60);
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(GetLe<uint16_t>(list, 4), 10);
    EXPECT_EQ(GetText(list, 6, 10), "Halvard");
    EXPECT_EQ(list[16], 0);
    EXPECT_EQ(list[18], 1);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_FriendMain WHERE Name = 'Halvard'"), "1");

    Enter("Brannoc", 20, 1);
    ASSERT_EQ(Ask(0x63, "Halvard", "Brannoc"), 1);
    Bytes waiting = LastTo(1, 0x61);
    ASSERT_EQ(waiting.size(), 26u);
    EXPECT_EQ(GetLe<uint16_t>(waiting, 4), 20);
    EXPECT_EQ(GetText(waiting, 6, 10), "Brannoc");
    EXPECT_EQ(GetText(waiting, 16, 10), "Halvard");
    EXPECT_EQ(LastTo(0, 0x63)[27], 255); // not mutual yet

    ASSERT_EQ(Ask(0x64, "Brannoc", "Halvard", 1, 1), 1);
    Bytes accepted = LastTo(1, 0x64);
    EXPECT_EQ(GetText(accepted, 7, 10), "Brannoc");
    EXPECT_EQ(GetText(accepted, 17, 10), "Halvard");
    EXPECT_EQ(accepted[27], 1); // Halvard plays on server 1
    Bytes state = LastTo(0, 0x62);
    ASSERT_EQ(state.size(), 28u);
    EXPECT_EQ(GetLe<uint16_t>(state, 4), 10);
    EXPECT_EQ(GetText(state, 6, 10), "Halvard");
    EXPECT_EQ(GetText(state, 16, 10), "Brannoc");
    EXPECT_EQ(state[26], 2);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_WaitFriend"), "0");

    // Entering again lists the friend with his state.
    peers.Clear();
    Enter("Halvard", 11, 0);
    list = LastTo(0, 0x60);
    ASSERT_EQ(list.size(), 31u);
    EXPECT_EQ(list[16], 1);
    EXPECT_EQ(GetText(list, 20, 10), "Brannoc");
    EXPECT_EQ(list[30], 2);
    EXPECT_EQ(GetText(LastTo(1, 0x62), 16, 10), "Halvard");
}

TEST_F(Friends, RequestsAreRefusedByRule)
{
    Enter("Halvard", 10, 0);
    Enter("Brannoc", 20, 1);
    EXPECT_EQ(Ask(0x63, "Halvard", "Halvard"), 5);
    EXPECT_EQ(Ask(0x63, "Nobody", "Halvard"), 2);
    EXPECT_EQ(Ask(0x63, "Halvard", "Stranger"), 0); // no GUID
    ASSERT_EQ(Ask(0x63, "Halvard", "Brannoc"), 1);
    EXPECT_EQ(Ask(0x63, "Halvard", "Brannoc"), 4);
    // The other side asks too: stored, and the friend's state comes back at once.
    EXPECT_EQ(Ask(0x63, "Brannoc", "Halvard", 0, 1), 1);
    EXPECT_EQ(LastTo(1, 0x63)[27], 1);
    EXPECT_EQ(GetText(LastTo(0, 0x62), 16, 10), "Brannoc");
}

TEST_F(Friends, AFullListRefusesRequestsAndAcceptancesAndLoadsFiftyNames)
{
    Enter("Halvard", 10, 0);
    Sql("INSERT INTO vyronline.T_FriendMain (Name) SELECT 'f' || lpad(i::text, 3, '0') FROM generate_series(1, 52) i");
    Sql("INSERT INTO vyronline.T_FriendList (GUID, FriendGuid, FriendName) SELECT h.GUID, f.GUID, f.Name FROM "
        "vyronline.T_FriendMain h, vyronline.T_FriendMain f WHERE h.Name = 'Halvard' AND f.Name LIKE 'f%' ORDER BY "
        "f.Name");
    peers.Clear();
    Enter("Halvard", 10, 0);
    Bytes list = LastTo(0, 0x60);
    EXPECT_EQ(list[16], 50);
    EXPECT_EQ(list.size(), 20u + 11u * 50u);
    EXPECT_TRUE(log.Has("DB contains more then 50 friends for [Halvard] character"));
    Enter("Brannoc", 20, 1);
    EXPECT_EQ(Ask(0x63, "Halvard", "Brannoc"), 3);
    ASSERT_EQ(Ask(0x63, "Brannoc", "Halvard", 0, 1), 1);
    EXPECT_EQ(Ask(0x64, "Halvard", "Brannoc", 1), 3);
    EXPECT_TRUE(log.Has("[Halvard]'s friend list is full - 50"));
}

TEST_F(Friends, StatesDeletionAndLeavingReachTheFriendsWorldServer)
{
    Befriend();
    struct Case
    {
        uint8_t sent, seen;
    } cases[] = {{0, 254}, {2, 253}, {1, 2}, {7, 2}};
    for (const Case& c : cases)
    {
        Bytes f = C1Frame(0x62, 17);
        PutText(f, 6, "Brannoc");
        f[16] = c.sent;
        peers.Clear();
        Dispatch(f, 1);
        Bytes told = LastTo(0, 0x62);
        ASSERT_EQ(told.size(), 28u) << int(c.sent);
        EXPECT_EQ(told[26], c.seen) << int(c.sent);
    }

    // Deleting a name not in the list answers 0 and still tells him 255.
    Enter("Cadell", 30, 1);
    EXPECT_EQ(Ask(0x65, "Halvard", "Cadell"), 0);
    EXPECT_EQ(LastTo(1, 0x62)[26], 255);
    EXPECT_EQ(Ask(0x65, "Halvard", "Brannoc"), 1);
    Bytes gone = LastTo(1, 0x62);
    EXPECT_EQ(GetText(gone, 16, 10), "Halvard");
    EXPECT_EQ(gone[26], 255);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_FriendList l JOIN vyronline.T_FriendMain m ON m.GUID = l.GUID "
                  "WHERE m.Name = 'Halvard'"),
              "0");

    // Brannoc still lists Halvard; Halvard's leaving is not told to him (no longer mutual), and
    // Brannoc's leaving removes his record.
    Bytes close = C1Frame(0x02, 22);
    PutText(close, 3, "Brannoc");
    close[21] = 1;
    Dispatch(close, 1);
    EXPECT_EQ(protocol->Friends().IndexOf("Brannoc"), -1);
}

TEST_F(Friends, ALetterIsStoredAnnouncedListedReadOnceAndDeleted)
{
    Befriend();
    peers.Clear();
    Dispatch(Mail("Halvard", "Brannoc", 1000), 0);
    Bytes sent = LastTo(0, 0x70);
    ASSERT_EQ(sent.size(), 24u);
    EXPECT_EQ(GetText(sent, 6, 10), "Halvard");
    EXPECT_EQ(sent[16], 1);
    EXPECT_EQ(GetLe<uint32_t>(sent, 20), 0xA1B2C3D4u);
    Bytes note = LastTo(1, 0x71);
    ASSERT_EQ(note.size(), 92u);
    EXPECT_EQ(GetLe<uint16_t>(note, 4), 20);
    uint16_t memo = GetLe<uint16_t>(note, 6);
    EXPECT_GT(memo, 10);
    EXPECT_EQ(GetText(note, 8, 10), "Halvard");
    EXPECT_EQ(GetText(note, 18, 10), "Brannoc");
    EXPECT_EQ(GetText(note, 28, 30).size(), 19u);
    EXPECT_EQ(GetText(note, 58, 32), "Greetings");
    EXPECT_EQ(note[90], 2);

    // 1001 bytes are refused without a statement.
    peers.Clear();
    Dispatch(Mail("Halvard", "Brannoc", 1001), 0);
    EXPECT_EQ(LastTo(0, 0x70)[16], 0);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_FriendMail"), "1");

    peers.Clear();
    Bytes ask = C1Frame(0x71, 16);
    PutLe<uint16_t>(ask, 4, 10);
    PutText(ask, 6, "Brannoc");
    Dispatch(ask, 1);
    auto listed = Frames(1, 0x71);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(GetLe<uint16_t>(listed[0], 6), memo);
    EXPECT_EQ(listed[0][90], 0);

    for (int pass : {0, 1})
    {
        peers.Clear();
        Dispatch(MemoRequest(0x72, "Brannoc", memo), 1);
        Bytes read = LastTo(1, 0x72);
        ASSERT_EQ(read.size(), 40u + 1000u) << pass;
        EXPECT_EQ(GetText(read, 6, 10), "Brannoc");
        EXPECT_EQ(GetLe<uint16_t>(read, 16), memo);
        EXPECT_EQ(GetLe<int16_t>(read, 18), 1000);
        EXPECT_EQ(Slice(read, 20, 18), Pattern(18, 1));
        EXPECT_EQ(read[38], 3);
        EXPECT_EQ(read[39], 4);
        EXPECT_EQ(Slice(read, 40, 1000), Pattern(1000, 2));
        EXPECT_EQ(Sql("SELECT bRead FROM vyronline.T_FriendMail"), "1");
    }
    // A stored photo of 13 bytes is read in the short form.
    Sql("UPDATE vyronline.T_FriendMail SET Photo = substring(Photo from 1 for 13)");
    peers.Clear();
    Dispatch(MemoRequest(0x72, "Brannoc", memo), 1);
    Bytes shortForm = LastTo(1, 0x72);
    ASSERT_EQ(shortForm.size(), 36u + 1000u);
    EXPECT_EQ(shortForm[33], 3);
    EXPECT_EQ(shortForm.back(), 0);

    peers.Clear();
    Dispatch(MemoRequest(0x73, "Brannoc", memo), 1);
    Bytes del = LastTo(1, 0x73);
    ASSERT_EQ(del.size(), 18u);
    EXPECT_EQ(del[3], 1);
    EXPECT_EQ(GetLe<uint16_t>(del, 4), memo);
    EXPECT_EQ(GetLe<uint16_t>(del, 6), 10);
    EXPECT_EQ(GetText(del, 8, 10), "Brannoc");
    Dispatch(MemoRequest(0x73, "Brannoc", memo), 1);
    EXPECT_EQ(LastTo(1, 0x73)[3], 0);
}

TEST_F(Friends, LettersToStrangersFullBoxesAndAbsentRecipients)
{
    Enter("Halvard", 10, 0);
    struct Case
    {
        const char* to;
        uint8_t result;
    } cases[] = {{"Stranger", 3}};
    for (const Case& c : cases)
    {
        peers.Clear();
        Dispatch(Mail("Halvard", c.to, 10), 0);
        EXPECT_EQ(LastTo(0, 0x70)[16], c.result) << c.to;
    }
    // A recipient who is not in play gets the letter stored, without an announcement.
    Sql("INSERT INTO vyronline.T_FriendMain (Name) VALUES ('Absent')");
    peers.Clear();
    Dispatch(Mail("Halvard", "Absent", 10), 0);
    EXPECT_EQ(LastTo(0, 0x70)[16], 1);
    EXPECT_TRUE(Frames(0, 0x71).empty() && Frames(1, 0x71).empty());
    // A full box answers 2.
    Sql("INSERT INTO vyronline.T_FriendMail (MemoIndex, GUID, FriendName, wDate) SELECT 100 + i, m.GUID, 'Halvard', "
        "'2026-01-01' FROM vyronline.T_FriendMain m, generate_series(1, 49) i WHERE m.Name = 'Absent'");
    peers.Clear();
    Dispatch(Mail("Halvard", "Absent", 10), 0);
    EXPECT_EQ(LastTo(0, 0x70)[16], 2);
    // A failed write of the text stores no letter and is no success.
    Sql("DELETE FROM vyronline.T_FriendMail WHERE MemoIndex > 100");
    Sql("CREATE OR REPLACE FUNCTION vyronline.refuse_write() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
        "EXCEPTION 'write refused by the test'; END $$");
    Sql("CREATE TRIGGER refuse BEFORE UPDATE ON vyronline.T_FriendMail FOR EACH ROW WHEN (NEW.Memo IS NOT NULL) "
        "EXECUTE FUNCTION vyronline.refuse_write()");
    peers.Clear();
    Dispatch(Mail("Halvard", "Absent", 10), 0);
    EXPECT_EQ(LastTo(0, 0x70)[16], 0);
    EXPECT_EQ(Sql("SELECT count(*) FROM vyronline.T_FriendMail"), "1");
}

namespace
{
struct ChatRooms : Friends
{
    static Bytes Room(uint8_t head, const std::string& name, const std::string& other)
    {
        Bytes f = C1Frame(head, head == 0x66 ? 26 : 32);
        PutLe<uint16_t>(f, 4, 10);
        PutText(f, 6, name);
        PutText(f, 16, other);
        if (head == 0x74)
        {
            PutLe<uint16_t>(f, 26, 5);
            PutLe<int32_t>(f, 28, 777);
        }
        return f;
    }
    void ChatServer(int slot)
    {
        peers.Add(slot, ST_EXKESTRIN);
        Dispatch(LogInFrame(2, 0), slot);
    }
};
}

TEST_F(ChatRooms, WithoutTheChatServerARoomIsRefusedWithTwo)
{
    Befriend();
    peers.Clear();
    Dispatch(Room(0x66, "Halvard", "Brannoc"));
    Bytes ans = LastTo(0, 0x66);
    ASSERT_EQ(ans.size(), 52u);
    EXPECT_EQ(ans[3], 2);
    EXPECT_EQ(GetLe<uint16_t>(ans, 4), 10);
    EXPECT_EQ(GetText(ans, 6, 10), "Halvard");
    EXPECT_EQ(GetText(ans, 16, 10), "Brannoc");
    EXPECT_EQ(Slice(ans, 26, 16), Bytes(16, 0));
    EXPECT_EQ(GetLe<uint16_t>(ans, 42), 0xFFFF);
    EXPECT_EQ(GetLe<int32_t>(ans, 44), -1);
    EXPECT_EQ(ans[48], 1);
    EXPECT_TRUE(log.Has("error-L1: Murrow Not Found."));
}

TEST_F(ChatRooms, TheChatServerGetsTheRequestAndItsAnswerReachesTheAskerWithTheChatAddress)
{
    settings.WanIP = "192.0.2.44";
    Befriend();
    ChatServer(3);
    peers.Clear();
    Dispatch(Room(0x66, "Halvard", "Brannoc"));
    EXPECT_TRUE(Frames(0, 0x66).empty());
    Bytes req = LastTo(3, 0xA0);
    ASSERT_EQ(req.size(), 32u);
    EXPECT_EQ(GetText(req, 3, 10), "Halvard");
    EXPECT_EQ(GetText(req, 13, 10), "Brannoc");
    EXPECT_EQ(req[23], 1);
    EXPECT_EQ(GetLe<uint16_t>(req, 24), 10);
    EXPECT_EQ(GetLe<uint16_t>(req, 26), 0);
    EXPECT_EQ(GetLe<int16_t>(req, 28), 20);
    EXPECT_EQ(GetLe<uint16_t>(req, 30), 1);

    Bytes answer = C1Frame(0xA0, 41);
    answer[3] = 0;
    PutLe<uint16_t>(answer, 4, 9);
    PutText(answer, 6, "Halvard");
    PutText(answer, 16, "Brannoc");
    PutLe<uint16_t>(answer, 26, 10);
    PutLe<int32_t>(answer, 28, 0);
    PutLe<int32_t>(answer, 32, 4242);
    answer[40] = 1;
    peers.Clear();
    Dispatch(answer, 3);
    Bytes room = LastTo(0, 0x66);
    ASSERT_EQ(room.size(), 52u);
    EXPECT_EQ(room[3], 0);
    EXPECT_EQ(GetText(room, 26, 15), "192.0.2.44");
    EXPECT_EQ(GetLe<uint16_t>(room, 42), 9);
    EXPECT_EQ(GetLe<int32_t>(room, 44), 4242);

    // Only the chat server answers, and only to a world server connection.
    peers.Clear();
    Dispatch(answer, 1);
    PutLe<int32_t>(answer, 28, 6);
    Dispatch(answer, 3);
    EXPECT_TRUE(peers.All().empty());

    // A friend out of reach (state 254) or not in the list gets no room; an invitation follows the same rule.
    Bytes state = C1Frame(0x62, 17);
    PutText(state, 6, "Brannoc");
    Dispatch(state, 1);
    peers.Clear();
    Dispatch(Room(0x66, "Halvard", "Brannoc"));
    EXPECT_EQ(LastTo(0, 0x66)[3], 255);
    Dispatch(Room(0x66, "Halvard", "Cadell"));
    EXPECT_EQ(LastTo(0, 0x66)[3], 255);
    Dispatch(Room(0x74, "Halvard", "Brannoc"));
    Bytes refused = LastTo(0, 0x74);
    ASSERT_EQ(refused.size(), 20u);
    EXPECT_EQ(refused[3], 0);
    EXPECT_EQ(GetLe<int32_t>(refused, 16), 777);
    EXPECT_TRUE(Frames(3, 0xA1).empty());

    state[16] = 1;
    Dispatch(state, 1);
    peers.Clear();
    Dispatch(Room(0x74, "Halvard", "Brannoc"));
    EXPECT_EQ(LastTo(0, 0x74)[3], 1);
    Bytes invite = LastTo(3, 0xA1);
    ASSERT_EQ(invite.size(), 22u);
    EXPECT_EQ(GetLe<uint16_t>(invite, 4), 5);
    EXPECT_EQ(GetText(invite, 6, 10), "Brannoc");
    EXPECT_EQ(GetLe<int16_t>(invite, 16), 20);
    EXPECT_EQ(GetLe<uint16_t>(invite, 18), 1);
    EXPECT_EQ(invite[20], 1);
}
