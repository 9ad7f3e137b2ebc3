#include "world/events/world/vyr_rummy.h"

#include "common/log.h"
#include "common/packet_cursor.h"
#include "storage/core/card_game_messages.h"
#include "world/base/settings/event_inventory_period.h"
#include "world/economy/vuziruv_case.h"
#include "world/base/client_engine.h"
#include "world/base/random.h"
#include "world/base/settings/ini_group.h"
#include "world/items/event_inventory.h"
#include "world/data/items/item.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/objects/inventory_operations.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/event_inventory_senders.h"

#include <algorithm>
#include <cstring>
#include <vector>

CVyrRummyMng g_VyrRummyMng;

namespace
{
constexpr uint8_t kHead = 0x4D;
constexpr uint8_t kStorageHead = 0xE8;
constexpr int kCard = 7384;        // 14,216
constexpr int kSpecialCard = 7445; // 14,277
constexpr int kSpecialUses = 3;
constexpr int kZenReward = 500000;
constexpr int kRewardSource = 100;
constexpr int kRewardDays = 30;
constexpr int kHandSlots = 5;
constexpr int kPlaySlot = 5;
constexpr int kSpecialDraws = 50;
constexpr int kRefusedInterfaces[] = {3, 6, 7, 12};

enum Message
{
    MSG_NO_CARD = 0,
    MSG_STARTED = 1,
    MSG_NOTHING_TO_DRAW = 2,
    MSG_PLAY_SLOTS_TAKEN = 3,
    MSG_THROWN = 4,
    MSG_SCORED = 5,
    MSG_NO_COMBINATION = 6,
    MSG_ENDED = 8,
    MSG_ITEM_REWARD = 9,
    MSG_ZEN_REWARD = 10,
    MSG_ZEN_REFUSED = 11,
    MSG_NO_SPECIAL_CARDS = 12,
};

CVyrRummyInfo* InfoOf(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].lpUserData == nullptr)
        return nullptr;
    return gObj[index].lpUserData->lpRummy;
}

void Send(int index, PacketWriter& w)
{
    w.Finish();
    ClientPacketSend(index, w.Data(), static_cast<int>(w.Size()));
}

PacketWriter StorageFrame(const OBJECT_DATA& o, uint8_t sub)
{
    PacketWriter w = PacketWriter::Frame(0xC1, kStorageHead, sub);
    w.PutText(o.AccountID, 11).PutText(o.Name, 11);
    return w;
}

void SendToStorage(PacketWriter& w)
{
    w.Finish();
    SendOnStorageLink(0, w.Data(), static_cast<int>(w.Size()));
}

// The card of a sequence number: 0-23 the deck, 24-26 the special cards.
CVyrRummyCardInfo* CardOf(CVyrRummyInfo& info, int sequence)
{
    if (sequence >= 0 && sequence < RUMMY_CARDS)
        return &info.pCCardInfo[static_cast<size_t>(sequence)];
    if (sequence >= RUMMY_CARDS && sequence < RUMMY_CARDS + RUMMY_SPECIAL_CARDS)
        return &info.pCSpecialCardInfo[static_cast<size_t>(sequence - RUMMY_CARDS)];
    return nullptr;
}

// The sequence number lying on a position (0-9), -1 empty.
int OnSlot(const CVyrRummyInfo& info, int slot)
{
    if (slot >= 0 && slot < RUMMY_SLOTS)
        return info.pSlotIndexInfo[static_cast<size_t>(slot)] == RUMMY_EMPTY ? -1
                                                                              : info.pSlotIndexInfo[static_cast<size_t>(slot)];
    if (slot == RUMMY_SHOW_SLOT || slot == RUMMY_CALC_SLOT)
    {
        const uint8_t v = info.pSpecialSlotIndexInfo[static_cast<size_t>(slot - RUMMY_SHOW_SLOT)];
        return v == RUMMY_EMPTY ? -1 : RUMMY_CARDS + v;
    }
    return -1;
}

void SetSlot(CVyrRummyInfo& info, int slot, int sequence)
{
    if (slot >= 0 && slot < RUMMY_SLOTS)
        info.pSlotIndexInfo[static_cast<size_t>(slot)] =
            sequence < 0 ? RUMMY_EMPTY : static_cast<uint8_t>(sequence);
    else if (slot == RUMMY_SHOW_SLOT || slot == RUMMY_CALC_SLOT)
        info.pSpecialSlotIndexInfo[static_cast<size_t>(slot - RUMMY_SHOW_SLOT)] =
            sequence < 0 ? RUMMY_EMPTY : static_cast<uint8_t>(sequence - RUMMY_CARDS);
}

// {colour, number, position} of the cards on the positions given, padded to six entries with 255.
void PutCardEntries(PacketWriter& w, CVyrRummyInfo& info, const std::vector<int>& sequences)
{
    for (size_t k = 0; k < 6; ++k)
    {
        const CVyrRummyCardInfo* c = k < sequences.size() ? CardOf(info, sequences[k]) : nullptr;
        if (c == nullptr)
            w.Put<uint8_t>(RUMMY_EMPTY).Put<uint8_t>(RUMMY_EMPTY).Put<uint8_t>(RUMMY_EMPTY);
        else
            w.Put<uint8_t>(static_cast<uint8_t>(c->Color))
                .Put<uint8_t>(static_cast<uint8_t>(c->Number))
                .Put<uint8_t>(static_cast<uint8_t>(c->SlotNum));
    }
}

std::vector<int> CardsOnSlots(const CVyrRummyInfo& info, int last)
{
    std::vector<int> out;
    for (int slot = 0; slot <= last; ++slot)
        if (const int seq = OnSlot(info, slot); seq >= 0)
            out.push_back(seq);
    return out;
}

void PutBE16(PacketWriter& w, int value)
{
    w.Put<uint8_t>(static_cast<uint8_t>((value >> 8) & 0xFF)).Put<uint8_t>(static_cast<uint8_t>(value & 0xFF));
}

// {position, sequence number, state} of a card for the storage requests.
void PutStoredCard(PacketWriter& w, const CVyrRummyCardInfo& c, int sequence)
{
    w.Put<uint8_t>(c.SlotNum < 0 ? RUMMY_EMPTY : static_cast<uint8_t>(c.SlotNum))
        .Put<uint8_t>(static_cast<uint8_t>(sequence))
        .Put<uint8_t>(static_cast<uint8_t>(c.State));
}

// Each special card item with a use left, in position order, until three uses are found.
struct SpecialUse
{
    int position;
    int uses;
    bool usedUp;
};
std::vector<SpecialUse> SpecialRummyItemUses(const OBJECT_DATA& o)
{
    std::vector<SpecialUse> taken;
    int total = 0;
    for (int pos = 0; pos < EVENT_INVENTORY_SIZE && total < kSpecialUses && o.pEventInventory != nullptr; ++pos)
    {
        const CItem& item = o.pEventInventory[pos];
        if (!item.IsItem() || item.m_Code != kSpecialCard || item.m_Durability < 1)
            continue;
        const int have = static_cast<int>(item.m_Durability);
        const int take = std::min(have, kSpecialUses - total);
        taken.push_back({pos, take, take == have});
        total += take;
    }
    return taken;
}

int HasSpecialCard(const OBJECT_DATA& o)
{
    if (o.pEventInventory == nullptr)
        return -2;
    for (int pos = 0; pos < EVENT_INVENTORY_SIZE; ++pos)
        if (o.pEventInventory[pos].IsItem() && o.pEventInventory[pos].m_Code == kSpecialCard &&
            o.pEventInventory[pos].m_Durability >= 1)
            return 1;
    return 0;
}
} // namespace

int RummyScore(const std::array<CVyrRummyCardInfo, 3>& cards, bool ignoreColor)
{
    std::array<int, 3> n = {cards[0].Number, cards[1].Number, cards[2].Number};
    std::sort(n.begin(), n.end());
    const bool oneColor = cards[0].Color == cards[1].Color && cards[1].Color == cards[2].Color;
    if (n[0] == n[1] && n[1] == n[2])
        return (n[0] + 1) * 10;
    if (n[1] == n[0] + 1 && n[2] == n[1] + 1)
        return oneColor || ignoreColor ? (n[0] + 4) * 10 : n[0] * 10;
    return 0;
}

int RummySpNumberScore(const std::array<CVyrRummyCardInfo, 3>& cards, int specialNumber)
{
    int best = 0;
    for (size_t standIn = 0; standIn < 3; ++standIn)
    {
        std::array<int, 3> n{};
        std::vector<int> colors;
        for (size_t k = 0; k < 3; ++k)
        {
            n[k] = k == standIn ? specialNumber : cards[k].Number;
            if (k != standIn)
                colors.push_back(cards[k].Color);
        }
        std::sort(n.begin(), n.end());
        const bool oneColor = colors[0] == colors[1];
        int score = 0;
        if (n[1] == n[0] + 1 && n[2] == n[1] + 1)
            score = (oneColor ? (n[0] + 4) * 10 : n[0] * 10) + 10;
        else if (n[0] == n[1] && n[1] == n[2])
            score = (n[0] + 1) * 10 + 10;
        best = std::max(best, score);
    }
    best = std::max(best, RummyScore(cards));
    std::array<int, 4> four = {cards[0].Number, cards[1].Number, cards[2].Number, specialNumber};
    std::sort(four.begin(), four.end());
    const bool oneColor = cards[0].Color == cards[1].Color && cards[1].Color == cards[2].Color;
    int score = 0;
    if (four[1] == four[0] + 1 && four[2] == four[1] + 1 && four[3] == four[2] + 1)
        score = oneColor ? (four[0] + 6) * 10 : (four[0] + 2) * 10;
    else if (four[0] == four[3])
        score = (four[0] + 3) * 10;
    return std::max(best, score);
}

void CVyrRummyMng::LoadData(const std::string& path)
{
    IniFile file;
    if (!file.Load(path))
        gLog.LogAdd("Error - cannot load %s file", path.c_str());
    int32_t enable = 0;
    ReadIniSettings(file,
                    {IniInt("VyrRummy", "EventEnable", enable, 0),
                     IniInt("VyrRummy", "CardItemDropRate", CardItemDropRate, 0),
                     IniInt("VyrRummy", "IsSaveLogInDatabase", IsSaveLogInDatabase, 0),
                     IniInt("VyrRummy", "RewardScore_First", RewardScore_First, 0),
                     IniInt("VyrRummy", "RewardScore_Second", RewardScore_Second, 0),
                     IniInt("VyrRummy", "RewardScore_Three", RewardScore_Three, 0)},
                    path);
    EventEnable = enable != 0 ? 1 : 0;
    if (EventEnable == 1 && (RewardScore_First < 1 || RewardScore_Second < 1 || RewardScore_Three < 1))
        gLog.LogAdd("VyrRummy Error - Check Score configuration (can't be zero)");
}

bool CVyrRummyMng::IsEventEnabled() const
{
    return EventEnable == 1;
}

CVyrRummyInfo* CVyrRummyMng::Playing(int index) const
{
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING || gObj[index].CloseType != 255)
        return nullptr;
    CVyrRummyInfo* info = InfoOf(index);
    if (info == nullptr)
        gLog.LogAdd("[VyrRummy][Error] pVyrRummyInfo is NULL [%s][%s] [%s, %d]", gObj[index].AccountID,
                    gObj[index].Name, "VyrRummyMng", __LINE__);
    return info;
}

void CVyrRummyMng::GCSendCardMessage(int index, int kind, int value) const
{
    PacketWriter w = PacketWriter::Frame(0xC1, kHead, 0x17);
    w.Put<uint8_t>(static_cast<uint8_t>(kind));
    PutBE16(w, value);
    Send(index, w);
}

void CVyrRummyMng::CGReqEventInvenOpen(int index)
{
    CVyrRummyInfo* info = Playing(index);
    if (info == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    bool busy = o.PersonalShopOpen != 0 || o.ChaosLock != 0;
    if (o.m_IfState.use != 0)
        for (const int type : kRefusedInterfaces)
            busy = busy || o.m_IfState.type == static_cast<uint32_t>(type);
    if (busy)
        return gLog.LogAdd("[VyrRummy][Error] [%s][%s] : not event time", o.AccountID, o.Name);
    if (EventEnable != 1)
        return;
    const uint32_t end = EventInventoryPeriodEnd();
    const auto window = [&](uint8_t kind, uint8_t flag) {
        PacketWriter w = PacketWriter::Frame(0xC1, kHead, 0x0F);
        w.Put<uint8_t>(kind);
        PutBE16(w, static_cast<int>(end >> 16));
        PutBE16(w, static_cast<int>(end & 0xFFFF));
        w.Put<uint8_t>(flag);
        Send(index, w);
    };
    if (info->RummyGameState == 1)
    {
        window(2, info->IsSpecialGame);
        CGReqOpenGame(index, nullptr, 0);
    }
    else
    {
        const int special = HasSpecialCard(o);
        if (special < 0)
            return gLog.LogAdd("[VyrRummy][Error] Special rummy card checking error. [%s][%s] [%s, %d]", o.AccountID,
                               o.Name, "VyrRummyMng", __LINE__);
        window(1, static_cast<uint8_t>(special));
    }
    gLog.LogAdd("[VyrRummy] [%s][%s] : Mini Game Open", o.AccountID, o.Name);
}

void CVyrRummyMng::SendGame(int index, const CVyrRummyInfo& info, bool resumed) const
{
    CVyrRummyInfo& shown = const_cast<CVyrRummyInfo&>(info);
    PacketWriter w = PacketWriter::Frame(0xC1, kHead, 0x10);
    PutBE16(w, info.Score);
    w.Put<uint8_t>(static_cast<uint8_t>(info.CardDeckCnt))
        .Put<uint8_t>(static_cast<uint8_t>(info.SpecialCardCnt - info.SpecialCardsDrawn))
        .Put<uint8_t>(info.IsSpecialGame)
        .Put<uint8_t>(resumed && info.CardDeckCnt != RUMMY_CARDS ? 1 : 0)
        .PutZeros(8)
        .Put<uint8_t>(info.IsSpecialGame ? 0 : 1)
        .Put<uint8_t>(info.IsSpecialGame ? 0 : 1);
    std::vector<int> cards = CardsOnSlots(info, RUMMY_SLOTS - 1);
    if (cards.size() > 5)
    {
        gLog.LogAdd("[VyrRummy][Error] SetPlayCardInfo fail [%s][%s]", gObj[index].AccountID, gObj[index].Name);
        cards.clear();
    }
    if (info.IsSpecialGame)
        for (const int slot : {RUMMY_SHOW_SLOT, RUMMY_CALC_SLOT})
            if (const int seq = OnSlot(info, slot); seq >= 0 && cards.size() < 6)
                cards.push_back(seq);
    PutCardEntries(w, shown, resumed ? cards : std::vector<int>{});
    Send(index, w);
}

void CVyrRummyMng::CGReqOpenGame(int index, const uint8_t* body, int length)
{
    CVyrRummyInfo* info = Playing(index);
    if (info == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    if (info->InfoLoaded == 0)
        return gLog.LogAdd("[VyrRummy][Error] IsVyrRummyInfoLoad fail [%s][%s]", o.AccountID, o.Name);
    if (info->RummyGameState == 1)
    {
        gLog.LogAdd("[%s][%s][Vyr Rummy] Event Card Cnt(%d) Score(%d) open", o.AccountID, o.Name, info->CardDeckCnt,
                    info->Score);
        SendGame(index, *info, true);
        return;
    }
    if (body == nullptr || length < 5)
        return gLog.LogAdd("[%s][%s][VyrRummy][Error] Not Rummy playing user and client msg is Null.(RummyGameState:%d)",
                           o.AccountID, o.Name, info->RummyGameState);
    StartGame(o, *info, body[4] == 1);
}

void CVyrRummyMng::StartGame(OBJECT_DATA& o, CVyrRummyInfo& info, bool special)
{
    const int index = o.m_Index;
    int card = -1;
    for (int pos = 0; pos < EVENT_INVENTORY_SIZE && card < 0 && o.pEventInventory != nullptr; ++pos)
        if (o.pEventInventory[pos].IsItem() && o.pEventInventory[pos].m_Code == kCard)
            card = pos;
    if (card < 0)
    {
        gLog.LogAdd("[%s][%s][Vyr Rummy] Event Start Fali (0)", o.AccountID, o.Name);
        return GCSendCardMessage(index, MSG_NO_CARD, 0);
    }
    std::vector<SpecialUse> uses;
    if (special)
    {
        if (HasSpecialCard(o) != 1)
        {
            gLog.LogAdd("[%s][%s][Vyr Rummy][SpecialGame] Event Start Fali, Not enough special card item. (1)",
                        o.AccountID, o.Name);
            return GCSendCardMessage(index, MSG_NO_SPECIAL_CARDS, 0);
        }
        uses = SpecialRummyItemUses(o);
        if (uses.empty())
        {
            gLog.LogAdd("[%s][%s][Vyr Rummy][SpecialGame] Event Start Fali, Not enough special card item. (2)",
                        o.AccountID, o.Name);
            return GCSendCardMessage(index, MSG_NO_SPECIAL_CARDS, 0);
        }
    }
    const char* kind = special ? "[SpecialGame]" : "";
    const auto serial = static_cast<unsigned long>(o.pEventInventory[card].m_Serial);
    gObjEventInventoryDeleteItem(index, card);
    const uint8_t emptied[6] = {0xC1, 0x06, kHead, 0x04, static_cast<uint8_t>(card), 1};
    ClientPacketSend(index, emptied, sizeof emptied);
    gLog.LogAdd("[%s][%s][Vyr Rummy]%s Event Start", o.AccountID, o.Name, kind);
    gLog.LogAdd("[%s][%s][Vyr Rummy]%s Event Card register success (%lu)", o.AccountID, o.Name, kind, serial);
    gLog.LogAdd(special ? "VyrRummyEvent:MiniGameStart(SP)" : "VyrRummyEvent:MiniGameStart");
    int count = 0;
    for (const SpecialUse& use : uses)
    {
        CItem& item = o.pEventInventory[use.position];
        count += use.uses;
        if (use.usedUp)
        {
            gObjEventInventoryDeleteItem(index, use.position);
            const uint8_t gone[6] = {0xC1, 0x06, kHead, 0x04, static_cast<uint8_t>(use.position), 1};
            ClientPacketSend(index, gone, sizeof gone);
            gLog.LogAdd("[%s][%s][Vyr Rummy][SpecialGame] special card used up (pos %d)", o.AccountID, o.Name,
                        use.position);
        }
        else
        {
            item.m_Durability -= static_cast<float>(use.uses);
            GCEventInventoryItemDeleteSend(index, use.position, static_cast<int>(item.m_Durability));
            gLog.LogAdd("[%s][%s][Vyr Rummy][SpecialGame] special card uses left %d (pos %d)", o.AccountID, o.Name,
                        static_cast<int>(item.m_Durability), use.position);
        }
    }
    info.Clear();
    info.RummyGameState = 1;
    for (int i = 0; i < RUMMY_CARDS; ++i)
        info.pCCardInfo[static_cast<size_t>(i)] = {1 + i / 8, 1 + i % 8, RUMMY_IN_DECK, 0};
    info.CardDeckCnt = RUMMY_CARDS;
    for (int i = 0; i < RUMMY_CARDS; ++i)
        std::swap(info.pCCardInfo[static_cast<size_t>(i)],
                  info.pCCardInfo[static_cast<size_t>(i + static_cast<int>(LargeRandomNext() % (RUMMY_CARDS - i)))]);
    if (count > 0)
    {
        info.IsSpecialGame = 1;
        info.SpecialCardCnt = std::min(count, RUMMY_SPECIAL_CARDS);
        std::array<bool, 11> drawn{};
        for (int s = 0; s < info.SpecialCardCnt; ++s)
        {
            int v = -1;
            for (int t = 0; t < kSpecialDraws && v < 0; ++t)
            {
                const int r = static_cast<int>(LargeRandomNext() % 11);
                if (!drawn[static_cast<size_t>(r)])
                    v = r;
            }
            if (v < 0)
            {
                gLog.LogAdd("[VyrRummy][Error] SetSpecialCardDeck, Too many try . . . ");
                v = static_cast<int>(std::find(drawn.begin(), drawn.end(), false) - drawn.begin());
            }
            drawn[static_cast<size_t>(v)] = true;
            info.pCSpecialCardInfo[static_cast<size_t>(s)] =
                v <= 8 ? CVyrRummyCardInfo{4, v + 1, RUMMY_IN_DECK, 0} : CVyrRummyCardInfo{5, v - 8, RUMMY_IN_DECK, 0};
        }
    }
    PacketWriter store = StorageFrame(o, 0x01);
    store.Put<int16_t>(static_cast<int16_t>(index)).Put<uint8_t>(info.IsSpecialGame).Put<uint8_t>(
        static_cast<uint8_t>(info.SpecialCardCnt));
    for (int seq = 0; seq < RUMMY_CARDS + RUMMY_SPECIAL_CARDS; ++seq)
    {
        const CVyrRummyCardInfo* c = CardOf(info, seq);
        const bool present = seq < RUMMY_CARDS || seq - RUMMY_CARDS < info.SpecialCardCnt;
        if (present)
            store.Put<uint8_t>(static_cast<uint8_t>(c->Color))
                .Put<uint8_t>(static_cast<uint8_t>(c->Number))
                .Put<uint8_t>(static_cast<uint8_t>(std::max(c->SlotNum, 0)))
                .Put<uint8_t>(static_cast<uint8_t>(seq))
                .Put<uint8_t>(static_cast<uint8_t>(c->State));
        else
            store.PutZeros(5);
    }
    store.PutZeros(1);
    SendToStorage(store);
    SendGame(index, info, false);
    GCSendCardMessage(index, MSG_STARTED, 0);
}

void CVyrRummyMng::CGReqCardDraw(int index)
{
    CVyrRummyInfo* info = Playing(index);
    if (info == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    const bool special = info->IsSpecialGame != 0;
    const bool specialLeft = special && info->SpecialCardsDrawn < info->SpecialCardCnt;
    if (info->CardDeckCnt == 0 && !specialLeft)
        return GCSendCardMessage(index, MSG_NOTHING_TO_DRAW, 0);
    for (int slot = kPlaySlot; slot < RUMMY_SLOTS; ++slot)
        if (OnSlot(*info, slot) >= 0)
            return GCSendCardMessage(index, MSG_PLAY_SLOTS_TAKEN, 0);
    if (special && OnSlot(*info, RUMMY_CALC_SLOT) >= 0)
        return GCSendCardMessage(index, MSG_PLAY_SLOTS_TAKEN, 0);
    int handFull = 0;
    for (int slot = 0; slot < kHandSlots; ++slot)
        handFull += OnSlot(*info, slot) >= 0 ? 1 : 0;
    if (handFull == kHandSlots && (!special || OnSlot(*info, RUMMY_SHOW_SLOT) >= 0 || !specialLeft))
        return GCSendCardMessage(index, MSG_NOTHING_TO_DRAW, 0);
    const int before = info->CardDeckCnt;
    std::vector<int> drawn;
    const auto place = [&](int slot, int seq) {
        CVyrRummyCardInfo& c = *CardOf(*info, seq);
        c.SlotNum = slot;
        c.State = RUMMY_ON_SLOT;
        SetSlot(*info, slot, seq);
        drawn.push_back(seq);
        PacketWriter w = StorageFrame(o, 0x05);
        w.Put<uint8_t>(static_cast<uint8_t>(slot)).Put<uint8_t>(static_cast<uint8_t>(seq)).Put<uint8_t>(RUMMY_ON_SLOT);
        SendToStorage(w);
    };
    for (int slot = 0; slot < kHandSlots && info->CardDeckCnt > 0; ++slot)
        if (OnSlot(*info, slot) < 0)
        {
            const int seq = RUMMY_CARDS - info->CardDeckCnt;
            --info->CardDeckCnt;
            place(slot, seq);
        }
    if (special && OnSlot(*info, RUMMY_SHOW_SLOT) < 0 && info->SpecialCardsDrawn < info->SpecialCardCnt)
        place(RUMMY_SHOW_SLOT, RUMMY_CARDS + info->SpecialCardsDrawn++);
    gLog.LogAdd("[%s][%s][Vyr Rummy] Event Card Cnt(%d) (%d)", o.AccountID, o.Name, before, info->CardDeckCnt);
    PacketWriter w = PacketWriter::Frame(0xC1, kHead, 0x11);
    PutCardEntries(w, *info, drawn);
    w.Put<uint8_t>(static_cast<uint8_t>(info->CardDeckCnt))
        .Put<uint8_t>(static_cast<uint8_t>(info->SpecialCardCnt - info->SpecialCardsDrawn));
    Send(index, w);
}

void CVyrRummyMng::CGReqSlotCardMove(int index, int from, int to)
{
    CVyrRummyInfo* info = Playing(index);
    if (info == nullptr || from == to)
        return;
    OBJECT_DATA& o = gObj[index];
    const bool special = info->IsSpecialGame != 0;
    const bool normalPair = from < RUMMY_SLOTS && to < RUMMY_SLOTS;
    const bool specialPair = special && from >= RUMMY_SHOW_SLOT && from <= RUMMY_CALC_SLOT && to >= RUMMY_SHOW_SLOT &&
                             to <= RUMMY_CALC_SLOT;
    if (from < 0 || to < 0 || (!normalPair && !specialPair))
        return;
    const int seq = OnSlot(*info, from);
    if (seq < 0)
        return;
    const auto refuse = [&] {
        const uint8_t frame[8] = {0xC1, 0x08, kHead, 0x12, RUMMY_EMPTY, static_cast<uint8_t>(to), 0, 0};
        ClientPacketSend(index, frame, sizeof frame);
    };
    if (OnSlot(*info, to) >= 0)
    {
        gLog.LogAdd("[VyrRummy][Error] slot Not Empty [%s][%s] %d ", o.AccountID, o.Name, to);
        return refuse();
    }
    CVyrRummyCardInfo& c = *CardOf(*info, seq);
    if (c.State != RUMMY_ON_SLOT)
        return;
    SetSlot(*info, from, -1);
    SetSlot(*info, to, seq);
    c.SlotNum = to;
    const uint8_t frame[8] = {0xC1, 0x08, kHead, 0x12, static_cast<uint8_t>(from), static_cast<uint8_t>(to),
                              static_cast<uint8_t>(c.Color), static_cast<uint8_t>(c.Number)};
    ClientPacketSend(index, frame, sizeof frame);
    gLog.LogAdd("[%s][%s][Vyr Rummy] Slot - Move Slot[%d] -> Slot[%d] %d : %d", o.AccountID, o.Name, from, to, c.Color,
                c.Number);
}

void CVyrRummyMng::CGReqSlotCardDump(int index, int position)
{
    CVyrRummyInfo* info = Playing(index);
    if (info == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    const int limit = info->IsSpecialGame ? RUMMY_CALC_SLOT + 1 : RUMMY_SLOTS;
    if (position < 0 || position >= limit)
        return gLog.LogAdd("[VyrRummy][Error] dump fail Slot Num [%d] [%s][%s] [%s, %d]", position, o.AccountID,
                           o.Name, "VyrRummyMng", __LINE__);
    const int seq = OnSlot(*info, position);
    CVyrRummyCardInfo* c = seq >= 0 ? CardOf(*info, seq) : nullptr;
    if (c == nullptr || c->SlotNum != position)
    {
        gLog.LogAdd(c == nullptr ? "[VyrRummy][Error] Slot is Empty" : "[VyrRummy][Error] Slot Num diff");
        return gLog.LogAdd("[VyrRummy][Error] dump Card fail [%s][%s] ", o.AccountID, o.Name);
    }
    c->State = RUMMY_THROWN;
    c->SlotNum = -1;
    SetSlot(*info, position, -1);
    PacketWriter w = StorageFrame(o, 0x03);
    w.Put<uint8_t>(RUMMY_EMPTY).Put<uint8_t>(RUMMY_THROWN).Put<uint8_t>(static_cast<uint8_t>(seq));
    SendToStorage(w);
    const uint8_t frame[5] = {0xC1, 0x05, kHead, 0x13, static_cast<uint8_t>(position)};
    ClientPacketSend(index, frame, sizeof frame);
    GCSendCardMessage(index, MSG_THROWN, 0);
    gLog.LogAdd("[%s][%s][Vyr Rummy]%s Slot[5] - Junk Slot[%d] %c : %d", o.AccountID, o.Name,
                info->IsSpecialGame ? "[SpecialGame]" : "", position, "ERBYEE"[std::clamp(c->Color, 0, 5)], c->Number);
}

bool CVyrRummyMng::FinishMatch(OBJECT_DATA& o, CVyrRummyInfo& info, int points, bool special, bool laid)
{
    const int index = o.m_Index;
    std::vector<int> used;
    for (int slot = kPlaySlot; slot < RUMMY_SLOTS; ++slot)
        used.push_back(OnSlot(info, slot));
    if (special)
        used.push_back(OnSlot(info, RUMMY_CALC_SLOT));
    const char* kind = info.IsSpecialGame ? "[SpecialGame]" : "";
    if (points > 0)
    {
        for (size_t k = 0; k < used.size(); ++k)
        {
            CVyrRummyCardInfo& c = *CardOf(info, used[k]);
            c.State = RUMMY_USED;
            c.SlotNum = -1;
        }
        for (int slot = kPlaySlot; slot < RUMMY_SLOTS; ++slot)
            SetSlot(info, slot, -1);
        if (special)
            SetSlot(info, RUMMY_CALC_SLOT, -1);
        info.Score += points;
        PacketWriter w = PacketWriter::Frame(0xC1, kHead, 0x14);
        PutBE16(w, points);
        PutBE16(w, info.Score);
        w.Put<uint8_t>(1);
        Send(index, w);
        GCSendCardMessage(index, MSG_SCORED, 0);
        PacketWriter store = StorageFrame(o, 0x02);
        store.Put<int16_t>(static_cast<int16_t>(info.Score))
            .Put<uint8_t>(info.IsSpecialGame)
            .Put<uint8_t>(static_cast<uint8_t>(info.SpecialCardCnt))
            .Put<uint8_t>(special ? 1 : 0);
        for (size_t k = 0; k < 4; ++k)
        {
            if (k < used.size())
                store.Put<uint8_t>(RUMMY_EMPTY).Put<uint8_t>(static_cast<uint8_t>(used[k])).Put<uint8_t>(RUMMY_USED);
            else
                store.Put<uint8_t>(RUMMY_EMPTY).Put<uint8_t>(RUMMY_EMPTY).Put<uint8_t>(RUMMY_EMPTY);
        }
        store.PutZeros(1);
        SendToStorage(store);
        gLog.LogAdd("[%s][%s][Vyr Rummy]%s Slot[3] - Combine Success Gain Point(%d) (%d)", o.AccountID, o.Name, kind,
                    points, info.Score);
    }
    else if (laid)
    {
        for (int slot = kPlaySlot; slot < RUMMY_SLOTS; ++slot)
        {
            const int seq = OnSlot(info, slot);
            for (int hand = 0; hand < kHandSlots && seq >= 0; ++hand)
                if (OnSlot(info, hand) < 0)
                {
                    SetSlot(info, slot, -1);
                    SetSlot(info, hand, seq);
                    CardOf(info, seq)->SlotNum = hand;
                    break;
                }
        }
        if (special && OnSlot(info, RUMMY_SHOW_SLOT) < 0)
        {
            const int seq = OnSlot(info, RUMMY_CALC_SLOT);
            SetSlot(info, RUMMY_CALC_SLOT, -1);
            SetSlot(info, RUMMY_SHOW_SLOT, seq);
            CardOf(info, seq)->SlotNum = RUMMY_SHOW_SLOT;
        }
    }
    if (points <= 0)
    {
        GCSendCardMessage(index, MSG_NO_COMBINATION, 0);
        gLog.LogAdd("[%s][%s][Vyr Rummy]%s Slot[3] - Combine Fail", o.AccountID, o.Name, kind);
    }
    std::vector<int> shown = CardsOnSlots(info, RUMMY_SHOW_SLOT);
    PacketWriter w = PacketWriter::Frame(0xC1, kHead, 0x16);
    PutCardEntries(w, info, shown);
    Send(index, w);
    return points > 0;
}

void CVyrRummyMng::CGReqCardMatch(int index)
{
    CVyrRummyInfo* info = Playing(index);
    if (info == nullptr)
        return;
    std::array<CVyrRummyCardInfo, 3> cards{};
    int points = 0;
    bool full = true;
    for (int k = 0; k < 3; ++k)
    {
        const int seq = OnSlot(*info, kPlaySlot + k);
        full = full && seq >= 0 && seq < RUMMY_CARDS;
        if (seq >= 0 && seq < RUMMY_CARDS)
            cards[static_cast<size_t>(k)] = info->pCCardInfo[static_cast<size_t>(seq)];
    }
    if (full)
        points = RummyScore(cards);
    FinishMatch(gObj[index], *info, points, false, full);
}

void CVyrRummyMng::CGReqCardMatch4Slot(int index)
{
    CVyrRummyInfo* info = Playing(index);
    if (info == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    if (info->IsSpecialGame == 0)
        return gLog.LogAdd("[VyrRummy][Error] CGReqCardMatch4Slot, this game state is not special rummy game. [%s][%s] "
                           "[%s, %d]",
                           o.AccountID, o.Name, "VyrRummyMng", __LINE__);
    std::array<CVyrRummyCardInfo, 3> cards{};
    bool full = true;
    for (int k = 0; k < 3; ++k)
    {
        const int seq = OnSlot(*info, kPlaySlot + k);
        full = full && seq >= 0 && seq < RUMMY_CARDS;
        if (seq >= 0 && seq < RUMMY_CARDS)
            cards[static_cast<size_t>(k)] = info->pCCardInfo[static_cast<size_t>(seq)];
    }
    const int specialSeq = OnSlot(*info, RUMMY_CALC_SLOT);
    if (!full || specialSeq < 0)
        return (void)FinishMatch(o, *info, 0, true, false);
    const CVyrRummyCardInfo& sp = *CardOf(*info, specialSeq);
    int points = 0;
    if (sp.Color == 5 && sp.Number == 1)
        points = RummyScore(cards) * 2;
    else if (sp.Color == 5 && sp.Number == 2)
        points = RummyScore(cards, true);
    else if (sp.Color == 4)
        points = RummySpNumberScore(cards, sp.Number);
    if (points > 0)
        gLog.LogAdd("[%s][%s][Vyr Rummy][SpecialGame] Do special card. (%d:%d)", o.AccountID, o.Name, sp.Color,
                    sp.Number);
    FinishMatch(o, *info, points, true);
}

void CVyrRummyMng::CGReqGameEnd(int index)
{
    CVyrRummyInfo* info = Playing(index);
    if (info == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    if (info->RummyGameState == 0)
        return gLog.LogAdd("[VyrRummy][Error] VyrRummy not started [%s][%s] [%s, %d]", o.AccountID, o.Name,
                           "VyrRummyMng", __LINE__);
    const uint8_t ended[5] = {0xC1, 0x05, kHead, 0x15, 1};
    if (info->Score < RewardScore_First)
    {
        if (gObjCheckMoneyCapacity(index, kZenReward) == 0)
        {
            GCSendCardMessage(index, MSG_ZEN_REFUSED, 0);
            return gLog.LogAdd("[%s][%s][Vyr Rummy] Event Reward fail (0)", o.AccountID, o.Name);
        }
        GCSendCardMessage(index, MSG_ZEN_REWARD, 0);
        o.Money += kZenReward;
        GCMoneySend(index, static_cast<uint32_t>(o.Money));
        ClientPacketSend(index, ended, sizeof ended);
        GCSendCardMessage(index, MSG_ENDED, 0);
        gLog.LogAdd("[%s][%s][Vyr Rummy] Event Reward Result [Point : %d, RewardZen : %d]", o.AccountID, o.Name,
                    info->Score, kZenReward);
        gLog.LogAdd("[%s][%s][Vyr Rummy] Event end", o.AccountID, o.Name);
    }
    else
    {
        const int item = info->Score <= RewardScore_Second ? 7535 : info->Score <= RewardScore_Three ? 7536 : 7537;
        if (o.Type == OBJ_USER)
        {
            VUZIRUV_CASE_ITEM reward;
            reward.StorageType = 2;
            reward.RewardSource = kRewardSource;
            reward.ItemID = static_cast<uint16_t>(item);
            g_VuziruvCase.GDReqAddItemToStorage(index, reward, kRewardDays);
        }
        ClientPacketSend(index, ended, sizeof ended);
        GCSendCardMessage(index, MSG_ITEM_REWARD, item);
        GCSendCardMessage(index, MSG_ENDED, 0);
    }
    GDReqSaveScoreLog(index);
    ClearRecord(index);
    GDReqDeleteCardInfo(index);
}

void CVyrRummyMng::GDReqCardInfo(const OBJECT_DATA& o) const
{
    PacketWriter w = StorageFrame(o, 0x00);
    w.Put<int16_t>(static_cast<int16_t>(o.m_Index));
    SendToStorage(w);
}

void CVyrRummyMng::DGAnsCardInfoLoad(const uint8_t* frame, int size)
{
    constexpr int kHeadSize = 11;
    constexpr int kRecord = 5;
    if (size < kHeadSize + RUMMY_CARDS * kRecord)
        return gLog.LogAdd("[VyrRummy][Error] card answer of %d bytes is short", size);
    int16_t index = -1;
    int16_t score = 0;
    std::memcpy(&index, frame + 4, 2);
    std::memcpy(&score, frame + 6, 2);
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING || EventEnable == 0)
        return;
    CVyrRummyInfo* info = InfoOf(index);
    if (info == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    if (frame[8] == KsCardGameMsg::kGameUnread)
    {
        // Not loaded: no new game may be stored over the one that could not be read.
        return gLog.LogAddColor(LOG_RED, "[VyrRummy] [%s][%s] card game could not be read by the storage service: not "
                                         "loaded",
                                o.AccountID, o.Name);
    }
    const uint8_t loaded[8] = {0xC1, 0x08, kHead, 0x18, 0, 0, 0, 0};
    ClientPacketSend(index, loaded, sizeof loaded);
    if (frame[8] == 0)
    {
        info->RummyGameState = 0;
        info->InfoLoaded = 1;
        return;
    }
    info->Clear();
    info->Score = score;
    info->IsSpecialGame = frame[9];
    info->SpecialCardCnt = std::min<int>(frame[10], RUMMY_SPECIAL_CARDS);
    const int specials = info->IsSpecialGame ? info->SpecialCardCnt : 0;
    if (size < kHeadSize + (RUMMY_CARDS + specials) * kRecord)
        return gLog.LogAdd("[VyrRummy][Error] card answer of %d bytes is short", size);
    for (int r = 0; r < RUMMY_CARDS + specials; ++r)
    {
        const uint8_t* rec = frame + kHeadSize + r * kRecord;
        const int seq = rec[3];
        const bool specialRecord = seq >= RUMMY_CARDS;
        CVyrRummyCardInfo* c = CardOf(*info, seq);
        if (c == nullptr || (specialRecord && seq - RUMMY_CARDS >= specials))
        {
            info->Clear();
            return gLog.LogAdd("[VyrRummy][Error] VyrRummy Card Info Load Error. [%s][%s] Seq:[%d]", o.AccountID,
                               o.Name, seq);
        }
        *c = {rec[0], rec[1], rec[4], rec[2]};
        const bool onSlot = c->State == RUMMY_ON_SLOT;
        if (onSlot && !specialRecord && c->SlotNum < RUMMY_SLOTS)
            SetSlot(*info, c->SlotNum, seq);
        else if (onSlot && specialRecord && (c->SlotNum == RUMMY_SHOW_SLOT || c->SlotNum == RUMMY_CALC_SLOT))
            SetSlot(*info, c->SlotNum, seq);
        else if (!onSlot)
            c->SlotNum = -1;
    }
    info->CardDeckCnt = static_cast<int32_t>(std::count_if(info->pCCardInfo.begin(), info->pCCardInfo.end(),
                                                           [](const auto& c) { return c.State == RUMMY_IN_DECK; }));
    info->SpecialCardsDrawn = static_cast<int32_t>(
        std::count_if(info->pCSpecialCardInfo.begin(), info->pCSpecialCardInfo.begin() + specials,
                      [](const auto& c) { return c.State != RUMMY_IN_DECK; }));
    info->RummyGameState = 1;
    info->InfoLoaded = 1;
}

void CVyrRummyMng::GDReqCardInfoSave(const OBJECT_DATA& o) const
{
    CVyrRummyInfo* info = InfoOf(o.m_Index);
    if (EventEnable == 0 || info == nullptr || info->RummyGameState != 1)
        return;
    PacketWriter w = StorageFrame(o, 0x06);
    w.Put<int16_t>(static_cast<int16_t>(info->Score))
        .Put<uint8_t>(info->IsSpecialGame)
        .Put<uint8_t>(static_cast<uint8_t>(info->SpecialCardCnt));
    for (int seq = 0; seq < RUMMY_CARDS + RUMMY_SPECIAL_CARDS; ++seq)
    {
        const bool present = seq < RUMMY_CARDS || seq - RUMMY_CARDS < info->SpecialCardCnt;
        if (present)
            PutStoredCard(w, *CardOf(*info, seq), seq);
        else
            w.Put<uint8_t>(RUMMY_EMPTY).Put<uint8_t>(RUMMY_EMPTY).Put<uint8_t>(RUMMY_EMPTY);
    }
    w.PutZeros(1);
    SendToStorage(w);
    gLog.LogAdd("[%s][%s][Vyr Rummy] Save Card Cnt(%d) Score(%d)", o.AccountID, o.Name, info->CardDeckCnt,
                info->Score);
}

int CVyrRummyMng::GetRecordState(int index) const
{
    return InfoOf(index) != nullptr ? 1 : 0;
}

int CVyrRummyMng::GetScore(int index) const
{
    const CVyrRummyInfo* info = InfoOf(index);
    return info != nullptr ? info->Score : 0;
}

void CVyrRummyMng::ClearWaitingReward(int /*index*/)
{
    // The reward goes to the reward storage, never waits for an item serial.
}

void CVyrRummyMng::GDReqSaveScoreLog(int index) const
{
    const CVyrRummyInfo* info = InfoOf(index);
    if (info == nullptr || IsSaveLogInDatabase == 0 || info->Score == 0)
        return;
    PacketWriter w = StorageFrame(gObj[index], 0x07);
    w.Put<int16_t>(static_cast<int16_t>(info->Score));
    SendToStorage(w);
}

void CVyrRummyMng::ClearRecord(int index)
{
    if (CVyrRummyInfo* info = InfoOf(index))
        info->Clear();
}

void CVyrRummyMng::GDReqDeleteCardInfo(int index) const
{
    if (!gObjIsUserIndex(index))
        return;
    PacketWriter w = StorageFrame(gObj[index], 0x04);
    SendToStorage(w);
}

void CGReqRummyOpenGame(const uint8_t* packet, int length, int index)
{
    g_VyrRummyMng.CGReqOpenGame(index, packet, length);
}

void CGReqRummyCardDraw(const uint8_t*, int, int index)
{
    g_VyrRummyMng.CGReqCardDraw(index);
}

void CGReqRummySlotCardMove(const uint8_t* packet, int length, int index)
{
    if (length >= 6)
        g_VyrRummyMng.CGReqSlotCardMove(index, packet[4], packet[5]);
}

void CGReqRummyCardDump(const uint8_t* packet, int length, int index)
{
    if (length >= 5)
        g_VyrRummyMng.CGReqSlotCardDump(index, packet[4]);
}

void CGReqRummyCardMatch(const uint8_t*, int, int index)
{
    g_VyrRummyMng.CGReqCardMatch(index);
}

void CGReqRummyGameEnd(const uint8_t*, int, int index)
{
    g_VyrRummyMng.CGReqGameEnd(index);
}

void CGReqRummyCardMatch4Slot(const uint8_t*, int, int index)
{
    g_VyrRummyMng.CGReqCardMatch4Slot(index);
}

void VyrRummyOnLogOut(OBJECT_DATA& obj)
{
    g_VyrRummyMng.GDReqCardInfoSave(obj);
}
