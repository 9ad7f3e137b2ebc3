#include "world/economy/offline_trade.h"

#include "common/log.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "world/economy/personal_store.h"
#include "world/economy/personal_store_rules.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/items/xml_list.h"
#include "world/objects/npc_talk_count.h"
#include "world/wire/client/notice_senders.h"

#include <pugixml.hpp>

#include <cstring>

namespace
{
struct OffTradeSettings
{
    int Enable = 0;
    unsigned MaxTime = 0;
    std::vector<OffTradeMap> Maps;
};

OffTradeSettings gOffTrade;

constexpr COLORREF kLoadColour = 0x800080;

// The command's currencies in the order the titles are applied.
struct CurrencyCommand
{
    const char* word;
    int32_t OBJECT_DATA::*flag;
    int title;
};

constexpr CurrencyCommand kCurrencies[] = {
    {"zen", &OBJECT_DATA::OffTradeZen, 837},
    {"ql", &OBJECT_DATA::OffTradeQuellC, 838},
    {"gp", &OBJECT_DATA::OffTradeDuziriPoint, 839},
    {"ruud", &OBJECT_DATA::OffTradeRuud, 840},
};
} // namespace

void OfflineTrade::LoadOffTrade()
{
    LoadOffTradeFile(gConfigread.BuildDataPath("\\OfflineMode\\OfflineTrade\\OffTrade.xml"));
}

void OfflineTrade::LoadOffTradeFile(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
        gLog.MsgBox("[OfflineTrade] File %s not found! %d", path.c_str(), static_cast<int>(result.status));
    else
    {
        const pugi::xml_node root = doc.child("OffTrade");
        OffTradeSettings fresh;
        fresh.Enable = root.attribute("Enable").as_int();
        fresh.MaxTime = root.attribute("MaxTime").as_uint();
        ForEachListElement(root.child("MapFilter"), "map", [&](const pugi::xml_node& n) {
            OffTradeMap map;
            map.Number = static_cast<int16_t>(n.attribute("number").as_int(-1));
            map.SafeZone = static_cast<uint8_t>(n.attribute("SafeZone").as_int());
            map.X1 = static_cast<uint8_t>(n.attribute("x1").as_int(255));
            map.Y1 = static_cast<uint8_t>(n.attribute("y1").as_int(255));
            map.X2 = static_cast<uint8_t>(n.attribute("x2").as_int(255));
            map.Y2 = static_cast<uint8_t>(n.attribute("y2").as_int(255));
            fresh.Maps.push_back(map);
        });
        gOffTrade = std::move(fresh);
    }
    gLog.LogAddColor(kLoadColour, "[OfflineTrade] Load File successfull");
}

bool OfflineTrade::Enabled()
{
    return gOffTrade.Enable != 0;
}

const std::vector<OffTradeMap>& OfflineTrade::Maps()
{
    return gOffTrade.Maps;
}

int OfflineTrade::GetMaxTime()
{
    return static_cast<int>(gOffTrade.MaxTime);
}

bool OfflineTrade::CheckOffTradeMap(OBJECT_DATA* lpObj)
{
    for (const OffTradeMap& map : gOffTrade.Maps)
    {
        if (map.Number != lpObj->MapNumber && map.Number != -1)
            continue;
        if (map.SafeZone == 1 && !pshop::OnSafeCell(*lpObj))
        {
            GCNoticeSend("You must have safe zone position before use Offtrade", lpObj->m_Index, 1);
            return false;
        }
        return true;
    }
    return false;
}

bool OfflineTrade::OffTradeCommand(OBJECT_DATA* lpObj, const char* argument)
{
    if (lpObj == nullptr || argument == nullptr || argument[0] == '\0')
        return false;
    const CurrencyCommand* chosen = nullptr;
    for (const CurrencyCommand& c : kCurrencies)
        if (std::strcmp(argument, c.word) == 0)
            chosen = &c;
    if (chosen == nullptr)
        return false;
    const int index = lpObj->m_Index;
    if (!Enabled())
    {
        WorldNoticeText(index, 841);
        return false;
    }
    if (!CheckOffTradeMap(lpObj) || (lpObj->m_IfState.use & 3) != 0)
        return false;
    if (lpObj->PersonalShopOpen == 0)
    {
        WorldNoticeText(index, 772);
        return false;
    }
    WorldNoticeText(index, 846);
    lpObj->*(chosen->flag) = 1;
    StartOffTrade(index);
    return true;
}

void OfflineTrade::StartOffTrade(int index)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    for (const CurrencyCommand& c : kCurrencies)
    {
        if (o.*(c.flag) == 0)
            continue;
        std::memset(o.PersonalShopTitle, 0, sizeof(o.PersonalShopTitle));
        std::strncpy(o.PersonalShopTitle, gLanguage.GetText(c.title), PSHOP_TITLE_LENGTH);
        CPersonalStore::SendTitle(index);
    }
    o.OffTrade = 1;
    o.OffTradeSeconds = 0;
    // Nobody is at the keyboard to end a talk: the offline shop holds no NPC.
    ReleaseNpcTalk(index);
    CloseOfflineConnection(index);
    gLog.LogAdd("[%s] [%s] Has been disconnected, Offline Trade Shop created", o.AccountID, o.Name);
}

bool OfflineTrade::UpdateCloseTick(int kind, int index)
{
    if (!gObjIndexInRange(index))
        return true;
    OBJECT_DATA& o = gObj[index];
    if (kind == 0)
        o.CloseTick = GetTickCount();
    else if (kind == 1 && !(o.OffTrade != 0 && o.PersonalShopOpen == 0))
        o.ResponseTick = GetTickCount();
    return true;
}
