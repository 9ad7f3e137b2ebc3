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
// A game holds its 24 cards and at most three special ones.
bool CardCountAccepted(const char* handler, int specialCards, int slot)
{
    if (kOrdinaryCards + specialCards <= kCardsMax)
        return true;
    gLog.LogAddColor(LOG_RED, "error-L2 : %s: %d special cards refused (a game holds at most %d cards, slot %d)",
                     handler, specialCards, kCardsMax, slot);
    return false;
}

// The totals first, then one statement per card.
void WriteGame(CQuery& q, const std::string& account, const std::string& name, int score, int gameType,
               int specialCards, int cards, const std::function<int(int)>& writeCard)
{
    q.RunInTransaction([&] {
        int ran = q.ExecQuery("EXEC YX_SetSaveVyrRummyInfo '%s', '%s', %d, %d, %d", account, name, score, gameType,
                              specialCards);
        if (ran)
            q.Fetch();
        q.Close();
        for (int i = 0; ran && i < cards; ++i)
        {
            ran = writeCard(i);
            if (ran)
                q.Fetch();
            q.Close();
        }
        return ran == 1;
    });
}

int UpdateCard(CQuery& q, const std::string& account, const std::string& name, const CardUpdate& u)
{
    return q.ExecQuery("EXEC YX_SetUpdateVyrRummy  '%s', '%s', %d, %d, %d", account, name, +u.values[0],
                       +u.values[2], +u.values[1]);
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
    if (q.ExecQuery("EXEC YX_SetSelectVyrRummy '%s', '%s'", KsName(r.p.account), KsName(r.p.name)))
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
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqCardInfo");
}

void CKestrinProtocol::GDReqCardInfoInsert(int slot, const uint8_t* frame, int size)
{
    constexpr const char* kHandler = "CKestrinProtocol::GDReqCardInfoInsert";
    const auto head = KsRequest<GDStartHead>(frame);
    const int cards = kOrdinaryCards + head.specialCards;
    if (!CardCountAccepted(kHandler, head.specialCards, slot) ||
        !KsListFits(kHandler, kHead, size, sizeof head, cards, sizeof(Card), slot))
        return;
    const std::string account = KsName(head.p.account);
    const std::string name = KsName(head.p.name);
    CQuery& q = Query(KS_CONN_CARD_GAME);
    WriteGame(q, account, name, 0, head.gameType, head.specialCards, cards, [&](int i) {
        const auto c = KsRequest<Card>(frame + sizeof head + static_cast<size_t>(i) * sizeof(Card));
        return q.ExecQuery("EXEC YX_SetInsertVyrRummy '%s', '%s',%d, %d, %d, %d, %d", account, name, +c.number,
                           +c.colour, +c.position, +c.status, +c.sequence);
    });
}

void CKestrinProtocol::GDReqCardInfoUpdate(int slot, const uint8_t* frame, int size)
{
    const auto head = KsRequest<GDUpdateHead>(frame);
    const int cards = head.flag == 1 ? kUpdatesLong : kUpdatesShort;
    if (!KsListFits("CKestrinProtocol::GDReqCardInfoUpdate", kHead, size, sizeof head, cards, sizeof(CardUpdate),
                    slot))
        return;
    const std::string account = KsName(head.p.account);
    const std::string name = KsName(head.p.name);
    CQuery& q = Query(KS_CONN_CARD_GAME);
    WriteGame(q, account, name, head.totalScore, head.gameType, head.specialCards, cards, [&](int i) {
        return UpdateCard(q, account, name,
                          KsRequest<CardUpdate>(frame + sizeof head + static_cast<size_t>(i) * sizeof(CardUpdate)));
    });
}

void CKestrinProtocol::GDReqCardInfoUpdateAll(int slot, const uint8_t* frame, int size)
{
    constexpr const char* kHandler = "CKestrinProtocol::GDReqCardInfoUpdateAll";
    const auto head = KsRequest<GDUpdateAllHead>(frame);
    const int cards = kOrdinaryCards + head.specialCards;
    if (!CardCountAccepted(kHandler, head.specialCards, slot) ||
        !KsListFits(kHandler, kHead, size, sizeof head, cards, sizeof(CardUpdate), slot))
        return;
    const std::string account = KsName(head.p.account);
    const std::string name = KsName(head.p.name);
    CQuery& q = Query(KS_CONN_CARD_GAME);
    WriteGame(q, account, name, head.totalScore, head.gameType, head.specialCards, cards, [&](int i) {
        return UpdateCard(q, account, name,
                          KsRequest<CardUpdate>(frame + sizeof head + static_cast<size_t>(i) * sizeof(CardUpdate)));
    });
}
