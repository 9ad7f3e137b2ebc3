// The card game of a character: its totals and the state of every card. A start or an update of the
// game is one change: the totals and the cards are written together or not at all.
#include "common/log.h"
#include "storage/core/card_game_messages.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"

#include <functional>

using namespace KsCardGameMsg;

namespace
{
// The cards of a start or of an update of all cards: 24 and the special ones, at most 27; -1 (after the
// refusal's line) when the count is refused or the frame does not hold the cards.
int AllCards(const char* handler, int specialCards, int size, int header, int entrySize, int slot)
{
    const int cards = kOrdinaryCards + specialCards;
    if (cards > kCardsMax)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : %s: %d special cards refused (a game holds at most %d cards, slot %d)",
                         handler, specialCards, kCardsMax, slot);
        return -1;
    }
    return KsListFits(handler, kHead, size, header, cards, entrySize, slot) ? cards : -1;
}

// The totals first, then one statement per card; written together or not at all.
void WriteGame(CQuery& q, const Prefix& p, int score, int gameType, int specialCards, int cards,
               const std::function<int(const std::string&, const std::string&, int)>& writeCard)
{
    const std::string account = KsName(p.account);
    const std::string name = KsName(p.name);
    KsStoreEach(q, cards + 1, true, [&](int i) {
        return i == 0 ? q.ExecQuery("EXEC YX_SetSaveVyrRummyInfo '%s', '%s', %d, %d, %d", account, name, score,
                                    gameType, specialCards)
                      : writeCard(account, name, i - 1);
    });
}

// Writes the i-th update record of the frame after its head.
auto UpdateCards(CQuery& q, const uint8_t* frame, size_t header)
{
    return [&q, frame, header](const std::string& account, const std::string& name, int i) {
        const auto u = KsRequest<CardUpdate>(frame + header + static_cast<size_t>(i) * sizeof(CardUpdate));
        return q.ExecQuery("EXEC YX_SetUpdateVyrRummy  '%s', '%s', %d, %d, %d", account, name, +u.values[0],
                           +u.values[2], +u.values[1]);
    };
}
}

void CKestrinProtocol::GDReqCardInfo(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDLoad>(frame);
    DGLoad a{};
    a.h.set(kHead, 0x00, sizeof a);
    a.index = r.index;
    std::memset(a.cards, 0xFF, sizeof a.cards);
    CQuery& q = Query(KS_CONN_CARD_GAME);
    int cards = 0;
    const bool ran = q.ExecQuery("EXEC YX_SetSelectVyrRummy '%s', '%s'", KsName(r.p.account), KsName(r.p.name)) != 0;
    if (ran)
    {
        while (cards < kCardsMax && KsFetchRow(q))
        {
            a.exists = 1;
            a.totalScore = static_cast<int16_t>(q.GetInt("mTotalScore"));
            a.gameType = static_cast<uint8_t>(q.GetInt("mGameType"));
            a.specialUseCount = static_cast<uint8_t>(q.GetInt("mSPUseCnt"));
            Card& c = a.cards[cards++];
            c.colour = static_cast<uint8_t>(q.GetInt("mColor"));
            c.number = static_cast<uint8_t>(q.GetInt("mNumber"));
            c.position = static_cast<uint8_t>(q.GetInt("mPosition"));
            c.sequence = static_cast<uint8_t>(q.GetInt("mSequence"));
            c.status = static_cast<uint8_t>(q.GetInt("mStatus"));
        }
    }
    q.Close();
    // A game that cannot be read is no game: the world server would let a new one be stored over it.
    if (!ran)
    {
        gLog.LogAddColor(LOG_RED, "[CKestrinProtocol::GDReqCardInfo] the card game of [%s] could not be read: answered "
                                  "as a failed load",
                         KsName(r.p.name).c_str());
        a.exists = kGameUnread;
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqCardInfo");
}

void CKestrinProtocol::GDReqCardInfoInsert(int slot, const uint8_t* frame, int size)
{
    const auto head = KsRequest<GDStartHead>(frame);
    const int cards = AllCards("CKestrinProtocol::GDReqCardInfoInsert", head.specialCards, size, sizeof head,
                               sizeof(Card), slot);
    if (cards < 0)
        return;
    CQuery& q = Query(KS_CONN_CARD_GAME);
    WriteGame(q, head.p, 0, head.gameType, head.specialCards, cards,
              [&](const std::string& account, const std::string& name, int i) {
                  const auto c = KsRequest<Card>(frame + sizeof head + static_cast<size_t>(i) * sizeof(Card));
                  return q.ExecQuery("EXEC YX_SetInsertVyrRummy '%s', '%s',%d, %d, %d, %d, %d", account, name,
                                     +c.number, +c.colour, +c.position, +c.status, +c.sequence);
              });
}

void CKestrinProtocol::GDReqCardInfoUpdate(int slot, const uint8_t* frame, int size)
{
    const auto head = KsRequest<GDUpdateHead>(frame);
    const int cards = head.flag == 1 ? kUpdatesLong : kUpdatesShort;
    if (!KsListFits("CKestrinProtocol::GDReqCardInfoUpdate", kHead, size, sizeof head, cards, sizeof(CardUpdate),
                    slot))
        return;
    CQuery& q = Query(KS_CONN_CARD_GAME);
    WriteGame(q, head.p, head.totalScore, head.gameType, head.specialCards, cards, UpdateCards(q, frame, sizeof head));
}

void CKestrinProtocol::GDReqCardInfoUpdateAll(int slot, const uint8_t* frame, int size)
{
    const auto head = KsRequest<GDUpdateAllHead>(frame);
    const int cards = AllCards("CKestrinProtocol::GDReqCardInfoUpdateAll", head.specialCards, size, sizeof head,
                               sizeof(CardUpdate), slot);
    if (cards < 0)
        return;
    CQuery& q = Query(KS_CONN_CARD_GAME);
    WriteGame(q, head.p, head.totalScore, head.gameType, head.specialCards, cards, UpdateCards(q, frame, sizeof head));
}
