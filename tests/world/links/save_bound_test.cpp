// What waits for the storage services is bounded by players and kinds, not by time. The storage link and the
// extended storage link are away while 10,000 players' saves of every kind come round three times (their periodic
// saves, ten minutes apart: thirty minutes in all): each character with every feature's record, his warehouse, his
// inventory and play time, his gens points and kill list, and in every tenth pair a trade of zen and a sword. After
// each round as many saves wait as after the first, no more than the players times the kinds, and nothing is refused.
// Once the links are back, a fake service that stores each frame under the record the storage service writes holds
// every record as its player's last state: saving the unchanged players again stores nothing new, each pair's zen
// adds up to what it had and each sword lies in exactly one stored bag, its holder's (the players: every_kind_round.h).
#include "every_kind_round.h"
#include "link_fixture.h"

#include "world/wire/links/quorin_save_queue.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace links_test;
using namespace every_kind;

namespace
{
constexpr int kBigPlayers = 10000;
constexpr int kRounds = 3;
constexpr size_t kCharacterBytes = sizeof(KsCharacterLinkMsg::CharacterSave);
constexpr size_t kInventoryAt = 100;
constexpr size_t kMoneyAt = 72;

std::string Text(const Bytes& f, size_t at)
{
    const char* text = reinterpret_cast<const char*>(f.data() + at);
    return std::string(text, strnlen(text, std::min<size_t>(10, f.size() - at)));
}

// A storage service as the tests see it: each frame stored over the record it writes (a character's row, which the
// inventory save writes a part of, or the owner's record of the kind; the pets by serial, the jewels by place), as
// the storage service's statements key them.
class FakeStore
{
public:
    void Store(const Bytes& f)
    {
        const bool c2 = f[0] == 0xC2;
        const uint8_t head = f[c2 ? 3 : 2];
        const uint8_t sub = f[c2 ? 4 : 3];
        switch (head)
        {
        case 0x07:
            Row(f, 0);
            return;
        case 0x0A:
            Row(f, 4);
            Row(f, 4 + kCharacterBytes);
            return;
        case 0x11:
        {
            Bytes& row = rows_[Text(f, 4)];
            row.resize(kCharacterBytes);
            std::copy(f.begin() + 15, f.end(), row.begin() + kInventoryAt);
            return;
        }
        default:
            break;
        }
        std::string key = {static_cast<char>(head), static_cast<char>(sub)};
        for (const auto& [h, s, at, width] : kOwners)
            if (h == head && (s < 0 || s == sub))
                key.append(reinterpret_cast<const char*>(f.data() + at), static_cast<size_t>(width));
        records_[key] = f;
    }
    const Bytes& Character(const std::string& name) { return rows_[name]; }
    bool operator==(const FakeStore& other) const { return rows_ == other.rows_ && records_ == other.records_; }
    size_t Records() const { return rows_.size() + records_.size(); }

private:
    void Row(const Bytes& f, size_t at)
    {
        rows_[Text(f, at + 15)] = Bytes(f.begin() + static_cast<long>(at), f.begin() + static_cast<long>(at + kCharacterBytes));
    }
    struct Owner
    {
        uint8_t head;
        int sub;
        int at;
        int width;
    };
    // The bytes that name the record, after the head and sub code: the owner's name or account, a serial, a place.
    static constexpr Owner kOwners[] = {
        {0x57, -1, 10, 8},  {0xF2, -1, 15, 10}, {0x4E, 0x23, 4, 10}, {0xD0, 0x24, 9, 10}, {0x14, -1, 8, 10},
        {0xF6, -1, 5, 10},  {0xE8, -1, 15, 10}, {0xE7, -1, 15, 10},  {0xBC, 0x11, 17, 10}, {0xBC, 0x13, 15, 10},
        {0xE1, -1, 23, 10}, {0xE1, -1, 34, 1},  {0x18, 0x34, 8, 10}, {0x6F, 0x00, 23, 10}, {0xEF, 0xFC, 4, 10},
        {0x79, 0x04, 8, 10}, {0x09, -1, 4, 10}, {0xF8, -1, 4, 10},
    };
    std::map<std::string, Bytes> rows_;
    std::map<std::string, Bytes> records_;
};

class SaveBoundTest : public LinksFixture
{
protected:
    void SetUp() override
    {
        LinksFixture::SetUp();
        // The lines of refused or lost saves only: a round logs every item of every player.
        platform::SetConsoleSink([this](COLORREF, std::string_view text) {
            for (const char* lost : {"not kept", "save fail", "malformed", "full ("})
                if (text.find(lost) != std::string_view::npos)
                {
                    std::lock_guard<std::mutex> guard(lostLock_);
                    lost_.emplace_back(text);
                }
        });
        g_PlayTimeEvent.SetSettings({1, 14, 10, 3600});
        OnLoop([this] {
            FreeSmallObjectTable();
            AllocateSmallObjectTable(kMonsters, kSummons, kSlots);
            features_ = std::make_unique<feature_records::FeaturesOn>();
            ASSERT_TRUE(every_kind::EnterSlots());
        });
    }
    void TearDown() override
    {
        OnLoop([this] {
            features_.reset();
            QuorinSaveQueueClear();
            FreeSmallObjectTable();
            AllocateSmallObjectTable(kMonsters, kSummons, links_test::kPlayers);
        });
        g_PlayTimeEvent.SetSettings({});
        LinksFixture::TearDown();
    }

    // What the service is sent until nothing is kept for it any more, stored; each confirmation answered at once,
    // and one asked for the last saves.
    void Drain(FakeService& service, FakeStore& store, size_t (*kept)(), uint64_t (*mark)())
    {
        for (;;)
        {
            const auto frame = service.ReadFrame(300);
            if (!frame)
            {
                if (OnLoopValue<size_t>([kept] { return kept(); }) == 0)
                    return;
                OnLoop([mark] { mark(); });
                continue;
            }
            if (IsConfirmation(*frame))
                ASSERT_TRUE(service.Send(*frame));
            else
                store.Store(*frame);
        }
    }

    std::vector<std::string> Lost()
    {
        std::lock_guard<std::mutex> guard(lostLock_);
        return lost_;
    }

    std::unique_ptr<feature_records::FeaturesOn> features_;
    std::mutex lostLock_;
    std::vector<std::string> lost_;
};

uint64_t SerialOf(const uint8_t* record)
{
    uint64_t high = 0;
    uint64_t low = 0;
    for (int b = 0; b < 4; ++b)
    {
        high = high << 8 | record[3 + b];
        low = low << 8 | record[16 + b];
    }
    return high << 32 | low;
}

bool HoldsSword(const Bytes& row, uint64_t serial)
{
    const uint8_t* bag = row.data() + kInventoryAt;
    for (size_t p = 0; p < STORED_INVENTORY_BYTES / 32; ++p)
        if (bag[32 * p] != 0xFF && SerialOf(bag + 32 * p) == serial)
            return true;
    return false;
}
} // namespace

TEST_F(SaveBoundTest, TenThousandPlayersSavingEveryKindThroughAThirtyMinuteOutageKeepOneSaveOfEachRecordAndStoreTheLast)
{
    // What one player's round keeps, measured on the first one with nothing kept before him.
    const size_t kinds = OnLoopValue<size_t>([] {
        SaveEveryKind(Become(kBigPlayers - 1, 1, false));
        const size_t one = KestrinSaveQueueFrames() + QuorinSaveQueueFrames();
        KestrinSaveQueueClear();
        QuorinSaveQueueClear();
        return one;
    });
    EXPECT_EQ(kinds, 20u) << "the character, his 15 feature records, warehouse, play time and 2 gens records (his "
                             "inventory's save is needless behind his character's)";
    std::vector<size_t> waiting;
    for (int round = 1; round <= kRounds; ++round)
    {
        OnLoop([round] { Round(kBigPlayers, round); });
        waiting.push_back(OnLoopValue<size_t>([] { return KestrinSaveQueueFrames() + QuorinSaveQueueFrames(); }));
    }
    for (size_t round = 0; round < waiting.size(); ++round)
    {
        EXPECT_EQ(waiting[round], waiting[0]) << "round " << round + 1 << " made the queue grow";
        EXPECT_LE(waiting[round], kBigPlayers * kinds) << "more than one save of a record waits";
    }
    EXPECT_EQ(Lost(), std::vector<std::string>{}) << "nothing is refused or lost";

    // The links come back: what waited is stored.
    FakeStore store;
    ConnectStorageAccepted();
    Drain(kestrin_, store, KestrinSavesKept, KestrinSavesMark);
    ASSERT_TRUE(OnLoopValue<bool>([] { return ConnectQuorinLink(gConfigread.QuorinIP); }));
    ASSERT_TRUE(quorin_.Accept());
    ASSERT_TRUE(quorin_.ReadFrame().has_value());
    ASSERT_TRUE(quorin_.Send(LoginAnswer(1)));
    Drain(quorin_, store, QuorinSavesKeptCount, QuorinSavesMark);
    EXPECT_EQ(store.Records(), kBigPlayers * kinds) << "a record of each kind and player";

    // Each pair's zen adds up, and its sword lies in its holder's stored bag only.
    for (int p = 0; p < kBigPlayers; p += kPairEvery)
    {
        for (int player : {p, p + 1})
        {
            const Bytes& row = store.Character(Name(player));
            ASSERT_EQ(row.size(), kCharacterBytes) << Name(player);
            int32_t zen = 0;
            std::memcpy(&zen, row.data() + kMoneyAt, sizeof(zen));
            EXPECT_EQ(zen, PairZen(player, kRounds)) << Name(player);
            EXPECT_EQ(HoldsSword(row, SwordSerial(player)), HoldsTheSword(player, kRounds)) << Name(player);
        }
    }

    // Every record already holds its player's last state: the players saved again as they are change nothing.
    FakeStore again = store;
    OnLoop([] {
        for (int p = 0; p < kBigPlayers; ++p)
            SaveEveryKind(Become(p, kRounds, Trades(p)));
    });
    Drain(kestrin_, again, KestrinSavesKept, KestrinSavesMark);
    Drain(quorin_, again, QuorinSavesKeptCount, QuorinSavesMark);
    EXPECT_TRUE(again == store) << "a record was stored older than its player's last save";
    EXPECT_EQ(Lost(), std::vector<std::string>{});
}
