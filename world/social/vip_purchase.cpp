// VIP time sold by the price list of Character\\BuyVip.xml (command 82).
#include "common/log.h"
#include "platform/path.h"
#include "world/wire/client/notice.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/links/pellam_requests.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/status_senders.h"
#include "world/social/command_behaviours.h"
#include "world/social/command_manager.h"

#include <pugixml.hpp>

#include <cstring>

namespace
{
constexpr int kMostDays = 1000;

int OfferKey(int type, int days)
{
    return type * 1000 + days;
}

bool IsOfferPair(int type, int days)
{
    return type >= 1 && type <= 4 && days >= 1 && days <= kMostDays;
}

CommandOutcome BuyVip(CommandCall& call);
} // namespace

void CommandManager::LoadBuyVip(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("[BuyVip] File %s not found! %d", path.c_str(), static_cast<int>(result.status));
        return;
    }
    for (pugi::xml_node node = doc.child("BuyVip").child("Vip"); node; node = node.next_sibling("Vip"))
    {
        VIP_OFFER offer;
        offer.Type = node.attribute("Type").as_int(0);
        offer.Days = node.attribute("Days").as_int(0);
        if (!IsOfferPair(offer.Type, offer.Days))
            continue;
        std::strncpy(offer.Text, node.attribute("Text").as_string(""), sizeof(offer.Text) - 1);
        const pugi::xml_node price = node.child("Price");
        offer.Zen = price.attribute("Zen").as_int(0);
        offer.Quell = price.attribute("Quell").as_int(0);
        offer.GP = price.attribute("GP").as_int(0);
        offer.Ruud = price.attribute("Ruud").as_int(0);
        vipOffers_[OfferKey(offer.Type, offer.Days)] = offer;
    }
}

const VIP_OFFER* CommandManager::FindVipOffer(int type, int days) const
{
    if (!IsOfferPair(type, days))
        return nullptr;
    const auto found = vipOffers_.find(OfferKey(type, days));
    return found != vipOffers_.end() ? &found->second : nullptr;
}

void CommandManager::BuyVipCommand(OBJECT_DATA* user, int type, int days)
{
    if (user == nullptr || user->lpUserData == nullptr)
        return;
    OBJECT_DATA& u = *user;
    USER_DATA& d = *u.lpUserData;
    const VIP_OFFER* offer = FindVipOffer(type, days);
    if (offer == nullptr)
    {
        CommandText(u, 886);
        return;
    }
    if (d.VipType != 0 && d.VipType > offer->Type)
    {
        CommandText(u, 887);
        return;
    }
    if (offer->Zen > 0 && u.Money < offer->Zen)
        return CommandText(u, 888);
    if (offer->Quell > 0 && d.QuellC < offer->Quell)
        return CommandText(u, 889);
    if (offer->GP > 0 && d.DuziriPoint < offer->GP)
        return CommandText(u, 890);
    if (offer->Ruud > 0 && d.Ruud < offer->Ruud)
        return CommandText(u, 891);
    if (offer->Zen > 0)
    {
        u.Money -= offer->Zen;
        GCMoneySend(u.m_Index, static_cast<uint32_t>(u.Money));
    }
    if (offer->Quell > 0)
    {
        d.QuellC -= offer->Quell;
        GDReqAddCoin(u.m_Index, 0, static_cast<float>(-offer->Quell));
    }
    if (offer->GP > 0)
    {
        d.DuziriPoint -= offer->GP;
        GDReqAddCoin(u.m_Index, 1, static_cast<float>(-offer->GP));
    }
    if (offer->Ruud > 0)
    {
        d.Ruud -= offer->Ruud;
        GCRuudAmountSend(&u, d.Ruud, 0, 0);
    }
    GJSetVipSend(u.AccountID, static_cast<uint8_t>(offer->Type), offer->Days);
    NoticePacket notice;
    notice.type = 0;
    NoticeSendFormat(notice, u.m_Index, "%s", offer->Text);
    gObjBeginClose(u.m_Index, 2);
}

namespace
{
CommandOutcome BuyVip(CommandCall& call)
{
    const int type = call.manager.GetNextNumber();
    const int days = call.manager.GetNextNumber();
    call.manager.BuyVipCommand(&call.user, type, days);
    // Refused or bought, the command's own prices are due.
    return CommandOutcome::Completed;
}
} // namespace

std::span<const CommandRow> VipCommandRows()
{
    static constexpr CommandRow kRows[] = {{82, BuyVip}};
    return kRows;
}
