// Every storage answer kind that is handed to a user's connection: a request that went out on the storage link
// from a connection that has since closed gets its answers dropped (with a line) before any handler sees them,
// while the same answers for the slot's connection of now reach their handlers; the table's offsets are those of
// the messages the world server writes and reads.
#include "link_fixture.h"
#include "link_frames.h"

#include "storage/core/card_game_messages.h"
#include "storage/core/cash_shop_messages.h"
#include "storage/core/chat_block_messages.h"
#include "storage/core/event_entry_messages.h"
#include "storage/core/hunting_record_messages.h"
#include "storage/core/item_box_messages.h"
#include "storage/core/item_serial_messages.h"
#include "storage/core/period_item_messages.h"
#include "storage/core/pshop_value_messages.h"
#include "storage/core/quest_exp_messages.h"
#include "storage/core/quest_messages.h"
#include "storage/core/restore_item_messages.h"
#include "storage/core/warehouse_messages.h"
#include "world/base/client_engine.h"
#include "world/items/period_item_protocol.h"
#include "world/wire/links/character_messages.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/handlers/links/ks_protocol_core.h"
#include "world/handlers/links/link_routes.h"
#include "world/wire/links/ticketed_requests.h"
#include "world/wire/links/warehouse_messages.h"
#include "world/data/stored_character.h"
#include "world/wire/client/login_select_messages.h"

#include <cstddef>
#include <mutex>
#include <set>
#include <string>

using namespace links_test;

namespace
{
namespace KM = KsCharacterLinkMsg;
namespace WM = KsWarehouseLinkMsg;
namespace CL = ClientLoginMsg;

TEST(StorageAnswerTable, TheIndexOffsetsAreThoseOfTheMessages)
{
    struct Expected
    {
        const char* kind;
        size_t request;
        std::vector<size_t> answers;
    };
    const Expected expected[] = {
        {"character list", offsetof(KM::CharListRequest, index), {offsetof(KM::CharListAnswer, index)}},
        {"character creation", offsetof(CL::StorageCreateRequest, index), {offsetof(KM::CharCreateAnswer, index)}},
        {"character deletion", offsetof(CL::StorageDeleteRequest, index), {offsetof(KM::CharDeleteAnswer, index)}},
        {"character load", offsetof(KsLinkMsg::CharacterInfoRequest, index), {offsetof(StoredCharacterRecord, index), 4}},
        {"warehouse", offsetof(WM::WarehouseRequest, index),
         {offsetof(WM::WarehouseList, index), offsetof(WM::NoWarehouse, index)}},
        {"companion inventory", offsetof(KsItemBoxMsg::GDLoad, index), {offsetof(KsItemBoxMsg::DGPexiBox, index)}},
        {"event inventory", offsetof(KsItemBoxMsg::GDLoad, index), {offsetof(KsItemBoxMsg::DGEventBox, index)}},
        {"period items", offsetof(PeriodItemListRequest, ObjectIndex),
         {offsetof(PeriodItemExpiredList, ObjectIndex), offsetof(PeriodItemListEntry, ObjectIndex),
          offsetof(PeriodItemListEnd, ObjectIndex)}},
        {"helper data", offsetof(KsOptionDataMsg::HelperData, index), {offsetof(KsOptionDataMsg::HelperData, index)}},
        {"lucky items", offsetof(KsPeriodItemMsg::GDLuckySelect, index),
         {offsetof(KsPeriodItemMsg::DGLuckyListHead, index)}},
        {"pet items", offsetof(KsItemSerialMsg::GDPetItemInfoHead, index),
         {offsetof(KsItemSerialMsg::DGPetItemInfoHead, index)}},
        {"quest kill counters", offsetof(KsQuestMsg::GDLoad, index), {offsetof(KsQuestMsg::QuestState, index)}},
        {"custom quest", offsetof(KsCustomQuestMsg::GDStep, index), {offsetof(KsCustomQuestMsg::DGStep, index)}},
        {"episode quests", offsetof(KsQuestExpMsg::GDLoad, index), {offsetof(KsQuestExpMsg::DGLoadHead, index)}},
        {"restore list", offsetof(KsRestoreItemMsg::GDLoad, p.index), {offsetof(KsRestoreItemMsg::DGLoad, index)}},
        {"reward storage list", offsetof(KsVuziruvCaseMsg::Prefix, index),
         {offsetof(KsVuziruvCaseMsg::DGListHead, index)}},
        {"reward storage item", offsetof(KsVuziruvCaseMsg::GDAdd, p.index), {offsetof(KsVuziruvCaseMsg::DGAdd, p.index)}},
        {"reward storage use", offsetof(KsVuziruvCaseMsg::GDCheckUse, p.index),
         {offsetof(KsVuziruvCaseMsg::DGCheckUse, p.index)}},
        {"hunting record of the day", offsetof(KsHuntingRecordMsg::GDDay, c.index),
         {offsetof(KsHuntingRecordMsg::DGCurrent, index)}},
        {"card game", offsetof(KsCardGameMsg::GDLoad, index), {offsetof(KsCardGameMsg::DGLoad, index)}},
        {"bomb hunt", offsetof(KsBombHuntMsg::GDCharacter, index), {offsetof(KsBombHuntMsg::DGSelect, index)}},
        {"chat block list", offsetof(KsChatBlockMsg::GDBlock, index), {offsetof(KsChatBlockMsg::DGList, index)}},
        {"lucky coin count", offsetof(KsEventEntryMsg::GDCoins, index), {offsetof(KsEventEntryMsg::DGCoins, index)}},
        {"lucky coin registration", offsetof(KsEventEntryMsg::GDCoins, index), {offsetof(KsEventEntryMsg::DGCoins, index)}},
        {"lucky coin exchange", offsetof(KsEventEntryMsg::GDCoins, index),
         {offsetof(KsEventEntryMsg::DGCoinExchange, index)}},
        {"cash shop points", offsetof(KsCashShopMsg::C1Account, index), {offsetof(KsCashShopMsg::DGPoint, a.index)}},
        {"cash shop purchase", offsetof(KsCashShopMsg::C1Account, index), {offsetof(KsCashShopMsg::DGBuy, a.index)}},
        {"cash shop gift", offsetof(KsCashShopMsg::C2Account, index), {offsetof(KsCashShopMsg::DGGift, a.index)}},
        {"cash shop items", offsetof(KsCashShopMsg::C1Account, index), {offsetof(KsCashShopMsg::DGList, a.index)}},
        {"cash shop item use", offsetof(KsCashShopMsg::C1Account, index), {offsetof(KsCashShopMsg::DGUse, a.index)}},
        {"cash shop periodic items", offsetof(KsCashShopMsg::C2Account, index),
         {offsetof(KsCashShopMsg::DGPeriodicHead, a.index)}},
        {"cash shop points refresh", offsetof(KsCashShopMsg::C1Account, index),
         {offsetof(KsCashShopMsg::DGRefresh, a.index)}},
        {"personal-shop prices", offsetof(KsPShopValueMsg::GDLoad, index), {offsetof(KsPShopValueMsg::DGLoad, index)}},
    };
    int count = 0;
    const StorageRequestKind* kinds = StorageRequestKinds(count);
    ASSERT_EQ(count, static_cast<int>(std::size(expected)));
    for (int k = 0; k < count; ++k)
    {
        SCOPED_TRACE(kinds[k].name);
        EXPECT_STREQ(kinds[k].name, expected[k].kind);
        EXPECT_EQ(kinds[k].indexAt, expected[k].request);
        ASSERT_EQ(static_cast<size_t>(kinds[k].answerCount), expected[k].answers.size());
        for (int a = 0; a < kinds[k].answerCount; ++a)
            EXPECT_EQ(kinds[k].answers[a].indexAt, expected[k].answers[static_cast<size_t>(a)]) << "answer " << a;
    }
}

// A frame of the head (and sub) with the index at its offset, as long as the route of the head reads.
Bytes IndexedFrame(uint8_t head, int16_t sub, uint16_t indexAt, int index, bool c2, int least = 0)
{
    const size_t size = std::max<size_t>({static_cast<size_t>(indexAt) + 2, 5, static_cast<size_t>(least)});
    c2 = c2 || size > 255;
    const uint8_t code = sub >= 0 ? static_cast<uint8_t>(sub) : 0;
    Bytes f = Frame(c2, head, code, c2 ? code : 0, size);
    f[indexAt] = static_cast<uint8_t>(index);
    f[indexAt + 1u] = static_cast<uint8_t>(index >> 8);
    return f;
}

// The route the world server takes the answer by: its form (a sub code read at byte 4 wants a C2 frame) and length.
const LinkRoute* RouteOf(const StorageAnswerRoute& answer)
{
    for (const LinkRoute& route : KsAnswerRoutes())
        if (route.head == answer.head && (answer.sub < 0 || (answer.sub >= route.subLow && answer.sub <= route.subHigh)))
            return &route;
    return nullptr;
}

class StorageAnswerTicketsTest : public LinksFixture
{
protected:
    void SetUp() override
    {
        LinksFixture::SetUp();
        ConnectStorageAccepted();
        OnLoop([] { ASSERT_EQ(gObjAdd(41, "10.0.0.9", kFirstUser), kFirstUser); });
        ASSERT_NE(gObj[kFirstUser].ConnectionContext, nullptr);
        SetLinkRouteProbe([this](std::string_view link, const LinkRoute& route) {
            if (link != "Kestrin")
                return false;
            std::lock_guard guard(seenLock_);
            seen_.emplace_back(route.name);
            return true; // the crafted answers reach no handler
        });
    }
    void TearDown() override
    {
        SetLinkRouteProbe({});
        ClearStorageTickets();
        LinksFixture::TearDown();
    }
    void Request(const StorageRequestKind& kind)
    {
        const Bytes f = IndexedFrame(kind.head, kind.sub, kind.indexAt, kFirstUser, false);
        ASSERT_TRUE(OnLoopValue<bool>([&] { return wsKestrinLink.SendPacket(f.data(), static_cast<int>(f.size())); }));
        ASSERT_TRUE(kestrin_.ReadFrame().has_value());
    }
    // The answers, in their order; the routes they reached.
    std::vector<std::string> Answer(const std::vector<StorageAnswerRoute>& answers)
    {
        {
            std::lock_guard guard(seenLock_);
            seen_.clear();
        }
        for (const StorageAnswerRoute& answer : answers)
        {
            const LinkRoute* route = RouteOf(answer);
            EXPECT_NE(route, nullptr) << int{answer.head};
            if (route == nullptr)
                continue;
            const bool c2 = route->at == SubAt::C2Byte4 || route->at == SubAt::Byte4;
            EXPECT_TRUE(kestrin_.Send(IndexedFrame(answer.head, answer.sub, answer.indexAt, kFirstUser, c2, route->minSize)));
        }
        // A frame no ticket names marks the end of the answers on the window thread.
        EXPECT_TRUE(kestrin_.Send({0xC1, 0x06, 0xC3, 0x01, 0x02, 0x00}));
        EXPECT_TRUE(WaitFor([&] {
            std::lock_guard guard(seenLock_);
            return !seen_.empty() && seen_.back() == "server count of the map-server group";
        }));
        std::lock_guard guard(seenLock_);
        std::vector<std::string> reached(seen_.begin(), seen_.end() - 1);
        return reached;
    }

    std::mutex seenLock_;
    std::vector<std::string> seen_;
};

// What one request is answered with: the answers before the last, one of its last answers, those that follow.
std::vector<std::vector<StorageAnswerRoute>> AnswerSets(const StorageRequestKind& kind)
{
    std::vector<std::vector<StorageAnswerRoute>> sets;
    for (int last = 0; last < kind.answerCount; ++last)
    {
        if (kind.answers[last].role != StorageAnswerRole::Last)
            continue;
        std::vector<StorageAnswerRoute> set;
        for (int a = 0; a < kind.answerCount; ++a)
            if (kind.answers[a].role != StorageAnswerRole::Last || a == last)
                set.push_back(kind.answers[a]);
        sets.push_back(set);
    }
    return sets;
}

TEST_F(StorageAnswerTicketsTest, AnswersForAClosedConnectionAreDroppedAndThoseForTheSlotsConnectionOfNowArrive)
{
    int count = 0;
    const StorageRequestKind* kinds = StorageRequestKinds(count);
    for (int k = 0; k < count; ++k)
    {
        const StorageRequestKind& kind = kinds[k];
        const std::string dropped = std::string("(") + kind.name + ") dropped: the asking connection has closed";
        for (const auto& answers : AnswerSets(kind))
        {
            SCOPED_TRACE(std::string(kind.name) + ", answered by head " + std::to_string(answers.back().head));
            // Asked by the connection of now: every answer reaches its handler.
            Request(kind);
            EXPECT_EQ(Answer(answers).size(), answers.size());

            // Asked, then the connection closed and the slot took the next one before the answers came.
            Request(kind);
            OnLoop([] { ++gObj[kFirstUser].ConnectionContext->Generation; });
            const size_t before = Count(dropped);
            EXPECT_TRUE(Answer(answers).empty());
            EXPECT_EQ(Count(dropped) - before, answers.size());

            // The next connection's own request is answered to it.
            Request(kind);
            EXPECT_EQ(Answer(answers).size(), answers.size());
        }
    }
    EXPECT_TRUE(Logged("Storage answer 0x06 (character load) dropped: the asking connection has closed"));
}

TEST_F(StorageAnswerTicketsTest, ALostStorageLinkForgetsItsRequestsAndARequestNotSentTakesNoTicket)
{
    int count = 0;
    const StorageRequestKind& load = StorageRequestKinds(count)[3];
    ASSERT_STREQ(load.name, "character load");
    Request(load);
    OnLoop([] { ++gObj[kFirstUser].ConnectionContext->Generation; });
    OnLoop([] { ClearStorageTickets(); }); // as the link's close does
    const std::vector<StorageAnswerRoute> answers(load.answers, load.answers + load.answerCount);
    EXPECT_EQ(Answer(answers).size(), 2u) << "no ticket: nothing is known to be another's";

    // A request the link did not take leaves no ticket that a later answer could be measured by.
    const Bytes f = IndexedFrame(load.head, load.sub, load.indexAt, kFirstUser, false);
    OnLoop([&] {
        NoteStorageRequest(f.data(), static_cast<int>(f.size()));
        WithdrawStorageRequest(f.data(), static_cast<int>(f.size()));
        ++gObj[kFirstUser].ConnectionContext->Generation;
    });
    EXPECT_EQ(Answer(answers).size(), 2u);
}
} // namespace
