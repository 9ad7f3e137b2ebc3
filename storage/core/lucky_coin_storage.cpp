// The lucky coins of an account. Additions stop at 2147483647 and subtractions at 0, computed wide so
// that neither a large sum nor a negative amount can wrap the count; a NULL count counts as 0.
#include "storage/core/event_entry_messages.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"

#include <algorithm>
#include <limits>

using namespace KsEventEntryMsg;

namespace
{
constexpr int64_t kCoinsMax = std::numeric_limits<int32_t>::max();

// The account's row: its coins (-1 when NULL), or false without a row or when the select failed.
bool ReadCoins(CQuery& q, const std::string& account, int& coins)
{
    const bool found = q.ExecQuery("SELECT * FROM LuckyCoin WHERE AccountID='%s'", account) && KsFetchRow(q);
    coins = found ? q.GetInt("LuckyCoin") : 0;
    q.Close();
    return found;
}

DGCoins CoinAnswer(uint8_t sub, const GDCoins& r)
{
    DGCoins a{};
    a.h.set(kCoinHead, sub, sizeof a);
    a.index = r.index;
    std::memcpy(a.account, r.account, sizeof a.account);
    return a;
}

// Adds delta (negative to take) to the account's coins within 0 and 2147483647; a new row starts at 0.
void ChangeCoins(CQuery& q, const std::string& account, int64_t delta)
{
    q.RunInTransaction([&] {
        if (!q.ExecQuery("SELECT LuckyCoin FROM LuckyCoin WHERE AccountID='%s'", account))
            return false;
        const bool found = KsFetchRow(q);
        const int stored = found ? q.GetInt("LuckyCoin") : 0;
        q.Close();
        const int64_t base = found && stored > 0 ? stored : 0;
        const auto coins = static_cast<int32_t>(std::clamp<int64_t>(base + delta, 0, kCoinsMax));
        const int ran = found ? q.ExecQuery("UPDATE LuckyCoin SET LuckyCoin=%d WHERE AccountID='%s'", coins, account)
                              : q.ExecQuery("INSERT INTO LuckyCoin (AccountID,LuckyCoin) VALUES ('%s',%d)", account,
                                            coins);
        q.Close();
        return ran == 1;
    });
}
}

void CKestrinProtocol::GDReqLuckyCoinCount(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCoins>(frame);
    const std::string account = KsName(r.account);
    DGCoins a = CoinAnswer(0x00, r);
    CQuery& q = Query(KS_CONN_LUCKY_COIN);
    int coins = 0;
    if (ReadCoins(q, account, coins))
        a.coins = coins;
    else
    {
        const int made = q.ExecQuery("INSERT INTO LuckyCoin (AccountID,LuckyCoin) VALUES ('%s',0)", account);
        q.Close();
        a.error = made ? 0 : 1;
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqLuckyCoinCount");
}

void CKestrinProtocol::GDReqLuckyCoinRegister(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCoins>(frame);
    DGCoins a = CoinAnswer(0x01, r);
    a.echo = frame[17];
    int coins = 0;
    a.error = ReadCoins(Query(KS_CONN_LUCKY_COIN), KsName(r.account), coins) ? 0 : 1;
    a.coins = coins;
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqLuckyCoinRegister");
}

void CKestrinProtocol::GDReqLuckyCoinExchange(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCoins>(frame);
    DGCoinExchange a{};
    a.h.set(kCoinHead, 0x02, sizeof a);
    a.index = r.index;
    std::memcpy(a.account, r.account, sizeof a.account);
    a.echo = KsReadAt<int32_t>(frame, 20);
    int coins = 0;
    a.error = ReadCoins(Query(KS_CONN_LUCKY_COIN), KsName(r.account), coins) ? 0 : 1;
    a.coins = coins;
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqLuckyCoinExchange");
}

void CKestrinProtocol::GDReqLuckyCoinAdd(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCoinChange>(frame);
    ChangeCoins(Query(KS_CONN_LUCKY_COIN), KsName(r.account), static_cast<int32_t>(r.amount));
}

void CKestrinProtocol::GDReqLuckyCoinSubtract(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCoinChange>(frame);
    ChangeCoins(Query(KS_CONN_LUCKY_COIN), KsName(r.account), -static_cast<int64_t>(r.amount));
}
