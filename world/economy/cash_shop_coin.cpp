// Coins for monster kills and for finished events: the monster coin rows of "CashShop\\Monster_RewardCoin.xml"
// and the event amounts of "CashShop.xml".
#include "common/log.h"
#include "platform/path.h"
#include "world/drops/drop_rolls.h"
#include "world/economy/cash_shop.h"
#include "world/base/config_ardo.h"
#include "world/base/settings/xml_settings.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/money.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/status_senders.h"

#include <pugixml.hpp>

namespace
{
constexpr uint8_t kCoinQuellC = 0;
constexpr uint8_t kCoinDuziriPoint = 1;
constexpr int kCoinRuud = 2;
} // namespace

void CCashShop::LoadMonsterRewardCoin(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("[CashShop] File load fail: %s [%s]", path.c_str(), result.description());
        return;
    }
    std::vector<MONSTER_REWARD_COIN> rows;
    ForEachElementFrom(doc.child("MonsterReward_Coin").child("Monster"), [&](const pugi::xml_node& n) {
        if (!n.attribute("Enable").as_bool())
            return;
        MONSTER_REWARD_COIN r;
        r.Index = static_cast<int16_t>(n.attribute("Index").as_int());
        r.MapNumber = static_cast<int16_t>(n.attribute("MapNumber").as_int());
        r.CoinValue = static_cast<int16_t>(n.attribute("CoinValue").as_int());
        r.CoinType = static_cast<int16_t>(n.attribute("CoinType").as_int());
        rows.push_back(r);
    });
    monsterCoins_.swap(rows);
    gLog.LogAdd("[CashShop] Complete! - Total:%d", static_cast<int>(monsterCoins_.size()));
}

void CCashShop::GiveMonsterKillCoin(int monsterIndex)
{
    if (!gObjIndexInRange(monsterIndex))
        return;
    const OBJECT_DATA& monster = gObj[monsterIndex];
    OBJECT_DATA* dealer = drops::TopDamageDealer(monster);
    if (dealer == nullptr || monster.Type != OBJ_MONSTER || dealer->Type != OBJ_USER || dealer->lpUserData == nullptr ||
        monsterCoins_.empty())
        return;
    const MONSTER_REWARD_COIN* row = nullptr;
    for (const MONSTER_REWARD_COIN& r : monsterCoins_)
        if (r.Index == monster.Class && (r.MapNumber == monster.MapNumber || r.MapNumber == -1))
        {
            row = &r;
            break;
        }
    if (row == nullptr)
        return;
    const int user = dealer->m_Index;
    switch (row->CoinType)
    {
    case kCoinQuellC:
        gObjSendFormattedNotice(user, "[CashShop] Obtained %d Quell(C)", row->CoinValue);
        GDReqAddCoin(user, kCoinQuellC, row->CoinValue);
        break;
    case kCoinDuziriPoint:
        gObjSendFormattedNotice(user, "[CashShop] Obtained %d DuziriCoin", row->CoinValue);
        GDReqAddCoin(user, kCoinDuziriPoint, row->CoinValue);
        break;
    case kCoinRuud:
        dealer->lpUserData->Ruud = AddCapped(dealer->lpUserData->Ruud, row->CoinValue, BALANCE_MAX);
        GCRuudAmountSend(dealer, dealer->lpUserData->Ruud, row->CoinValue, 1);
        break;
    default:
        break;
    }
}

void CCashShop::AddEventCoinReward(int index, int event)
{
    if (gConfigArdo.CoinRewardEnable == 0 || !gObjIsUserIndex(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    const int amount = event >= 0 && event < COIN_EVENT_COUNT ? gConfigArdo.CoinRewardEvent[event] : 0;
    GDReqAddCoin(index, gConfigArdo.CoinRewardCoinType, static_cast<float>(amount));
    gLog.LogAddColor(0xFF0000, "[CashShop] (%s)(%s) Add Coin: (CoinType:%d) (Amount:%d) (Event:%d)", o.AccountID,
                     o.Name, gConfigArdo.CoinRewardCoinType, amount, event);
}
