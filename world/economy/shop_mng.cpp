#include "world/economy/shop_mng.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/moments.h"
#include "world/data/items/xml_list.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/vip_level.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/notice_senders.h"
#include "world/social/gens_system.h"
#include "world/wire/client/party.h"

#include <pugixml.hpp>

#include <cstdio>

CShopMng g_ShopMng;

namespace
{
constexpr int kShopKeeperTalkType = 1;
constexpr int kAuthorityGameMaster = 0x20;
constexpr int kGameMasterShopRight = 0x400;
constexpr int kOutlawLevel = 5;
constexpr int kCrywolfMap = 34;

// The NPC says one language text to the user alone.
void Say(const OBJECT_DATA* npc, const OBJECT_DATA* user, const std::string& text)
{
    GCChatTargetSend(npc->m_Index, text.c_str(), user->m_Index);
}

void SayOneOf(const OBJECT_DATA* npc, const OBJECT_DATA* user, int first, int second)
{
    Say(npc, user, gLanguage.GetText(platform::rand() % 2 == 0 ? first : second));
}

bool BelongsHere(const SHOP_DATA& shop)
{
    const bool battlefield = gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD;
    return !(shop.BattleCore == 1 && !battlefield) && !(shop.BattleCore == 0 && battlefield);
}
} // namespace

void CShopMng::LoadShopList(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("Failed to load %s file! (%s", path.c_str(), result.description());
        return;
    }
    shops_.clear();
    ForEachListElement(doc.child("ShopList"), "Shop", [&](const pugi::xml_node& n) {
        SHOP_DATA shop;
        shop.NPCIndex = n.attribute("NPCIndex").as_int();
        shop.MapNumber = static_cast<uint8_t>(n.attribute("MapNumber").as_int());
        shop.PosX = static_cast<uint8_t>(n.attribute("PosX").as_int());
        shop.PosY = static_cast<uint8_t>(n.attribute("PosY").as_int());
        shop.Dir = static_cast<uint8_t>(n.attribute("Dir").as_int());
        shop.GMShop = static_cast<uint8_t>(n.attribute("GMShop").as_int());
        shop.VipType = static_cast<uint8_t>(n.attribute("VipType").as_int());
        shop.BattleCore = static_cast<uint8_t>(n.attribute("BattleCore").as_int());
        shop.Shop = std::make_unique<CShop>();
        // The item folder is fixed beside the working folder, whichever data folder was chosen.
        char itemFile[512];
        std::snprintf(itemFile, sizeof(itemFile), "..\\Data\\Shops\\Shop\\%s", n.attribute("FileName").as_string());
        shop.Shop->LoadItemFile(itemFile);
        shops_.push_back(std::move(shop));
    });
    gLog.LogAdd("[Shops] Loaded %d shops", static_cast<int>(shops_.size()));
}

const SHOP_DATA* CShopMng::GetShopForNpc(const OBJECT_DATA* user, const OBJECT_DATA* npc) const
{
    if (user == nullptr || npc == nullptr || user->Type != OBJ_USER || npc->Type != OBJ_NPC)
        return nullptr;
    const SHOP_DATA* found = nullptr;
    for (const SHOP_DATA& shop : shops_)
    {
        if (shop.NPCIndex == npc->Class && shop.MapNumber == npc->MapNumber && shop.PosX == npc->X &&
            shop.PosY == npc->Y)
        {
            found = &shop;
            break;
        }
    }
    if (found == nullptr)
        return nullptr;
    const uint8_t vip = user->lpUserData != nullptr ? user->lpUserData->VipType : 0;
    if (vip < found->VipType && found->GMShop == 0)
    {
        if (vip == 0)
            Say(npc, user, gLanguage.GetText(579));
        else
            Say(npc, user,
                FillTextFields(gLanguage.GetText(605),
                               {g_VipSystem.GetVipName(vip), g_VipSystem.GetVipName(found->VipType)}));
        return nullptr;
    }
    if (found->GMShop == 1 &&
        ((user->Authority & kAuthorityGameMaster) == 0 || (user->GMAuthorityMask & kGameMasterShopRight) == 0))
    {
        Say(npc, user, gLanguage.GetText(580));
        return nullptr;
    }
    if (found->Shop == nullptr || found->Shop->ItemCount < 1)
    {
        SayOneOf(npc, user, 51, 52);
        return nullptr;
    }
    if (gConfigread.DisablePenalty || g_GensSystem.IsMapBattleZone(user->MapNumber) || gConfigread.PKCanUseshops)
        return found;
    const int pkLevel = user->PartyNumber >= 0 ? gParty.GetPartyPkLevel(user->PartyNumber) : user->PkLevel;
    if (pkLevel >= kOutlawLevel)
    {
        SayOneOf(npc, user, 53, 54);
        return nullptr;
    }
    return found;
}

void CShopMng::PlaceShopNpcs()
{
    for (const SHOP_DATA& shop : shops_)
    {
        if (!BelongsHere(shop))
            continue;
        const int index = gObjAddMonster(shop.MapNumber);
        if (index < 0)
            continue;
        if (gObjInitMonsterByClass(index, shop.NPCIndex) == 0)
        {
            gObjDel(index);
            continue;
        }
        OBJECT_DATA& npc = gObj[index];
        npc.MapNumber = shop.MapNumber;
        npc.X = npc.TX = npc.OccupiedX = shop.PosX;
        npc.Y = npc.TY = npc.OccupiedY = shop.PosY;
        npc.StartX = shop.PosX;
        npc.StartY = shop.PosY;
        npc.Dir = shop.Dir;
        npc.Live = 1;
        npc.DieRegen = 0;
        npc.STATE = OBJ_STATE_CREATED;
        npc.SpecialKind = kShopKeeperTalkType;
        if (rules::IsCastleSiegeServer() && shop.MapNumber == kCrywolfMap)
            gMomentCrywolfShopPlaced.Raise(index);
    }
}
