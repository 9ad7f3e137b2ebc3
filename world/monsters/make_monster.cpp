#include "world/monsters/make_monster.h"

#include "common/log.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/data/monsters/monster_xml.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/guild_war_summons.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/status_senders.h"

#include <cstring>

std::vector<MAKE_MONSTER_DATA> gMakeMonsterList;

namespace
{
constexpr uint8_t kCoinQuellC = 0;
constexpr uint8_t kCoinGoblinPoint = 1;

void Notice(int userIndex, const char* format, const char* name)
{
    NoticePacket notice;
    notice.type = 1;
    notice.count = 1;
    notice.further = 0;
    notice.delay = 0;
    notice.colour = 0xFF50C8FF; // bytes 8-11: FF C8 50 FF
    notice.speed = 20;
    NoticeSendFormat(notice, userIndex, format, name);
}

// The pet's life bar at 0 and the summoned monster gone.
void ClearSummon(int userIndex)
{
    GCSummonLifePercentSend(userIndex, 0, 0);
    gObjRemoveSummonedMonster(userIndex);
}
} // namespace

void MakeMonsterInit()
{
    gMakeMonsterList.clear();
    MakeMonsterLoad();
}

void MakeMonsterLoad()
{
    const std::string path = gConfigread.BuildDataPath("Custom\\MakeMonster.xml");
    pugi::xml_document doc;
    if (!LoadMonsterXml(doc, path))
    {
        gLog.MsgBox("[MakeMonster] File %s not found!", path.c_str());
        return;
    }
    const pugi::xml_node options = doc.child("MakeMonster").child("NpcOptions");
    ForEachElementFrom(options.child("npc"), [](const pugi::xml_node& node) {
        MAKE_MONSTER_DATA pet;
        pet.Index = XmlInt(node, "Index");
        pet.NpcNumber = XmlInt(node, "NpcNumber");
        pet.Level = XmlInt(node, "Level");
        pet.Reset = XmlInt(node, "Reset");
        pet.Money = XmlInt(node, "Money");
        pet.QuellC = XmlInt(node, "QuellC");
        pet.Ruud = XmlInt(node, "Ruud");
        pet.GPoints = XmlInt(node, "GPoints");
        CopyXmlName(pet.Name, node);
        gMakeMonsterList.push_back(pet);
    });
    gLog.LogAdd("[MakeMonster] Successfully loaded [%d] bots!", static_cast<int>(gMakeMonsterList.size()));
}

void MakeMonsterSummonPet(int userIndex, int number)
{
    if (!gObjIsUserIndex(userIndex) || gObj[userIndex].lpUserData == nullptr)
        return;
    if (number == -1)
    {
        ClearSummon(userIndex);
        Notice(userIndex, "%s", "Pet has been removed");
        // The removal buys nothing: an entry numbered -1 is never sold by it.
        return;
    }
    for (const MAKE_MONSTER_DATA& pet : gMakeMonsterList)
    {
        if (pet.Index != number || !MakeMonsterCheck(userIndex, pet))
            continue;
        MakeMonsterPay(userIndex, pet);
        ClearSummon(userIndex);
        Notice(userIndex, "Pet '%s' created", pet.Name);
        // One command buys one pet, even when two entries share its number.
        return;
    }
}

bool MakeMonsterCheck(int userIndex, const MAKE_MONSTER_DATA& pet)
{
    const OBJECT_DATA& o = gObj[userIndex];
    const USER_DATA& u = *o.lpUserData;
    const struct
    {
        int32_t have;
        int32_t need;
        const char* notice;
    } checks[] = {
        {o.Level, pet.Level, "Your Level is small to use this bot! Need more %d"},
        {u.Resets, pet.Reset, "Your Reset is small to use this bot! Need more %d"},
        {o.Money, pet.Money, "You need more Zen to use this bot! Need more %d"},
        {u.QuellC, pet.QuellC, "You need more QuellC to use this bot! Need more %d"},
        {u.Ruud, pet.Ruud, "You need more Ruud to use this bot! Need more %d"},
        {u.DuziriPoint, pet.GPoints, "You need more GPoints to use this bot! Need more %d"},
    };
    for (const auto& check : checks)
        if (check.have < check.need)
        {
            gObjSendFormattedNotice(userIndex, check.notice, check.need - check.have);
            return false;
        }
    return true;
}

void MakeMonsterPay(int userIndex, const MAKE_MONSTER_DATA& pet)
{
    OBJECT_DATA& o = gObj[userIndex];
    USER_DATA& u = *o.lpUserData;
    if (pet.Money > 0)
    {
        o.Money -= pet.Money;
        GCMoneySend(userIndex, static_cast<uint32_t>(o.Money));
    }
    if (pet.QuellC > 0)
    {
        u.QuellC -= pet.QuellC;
        GDReqAddCoin(userIndex, kCoinQuellC, static_cast<float>(-pet.QuellC));
    }
    if (pet.Ruud > 0)
    {
        u.Ruud -= pet.Ruud;
        GCRuudAmountSend(&o, u.Ruud, 0, 0);
    }
    if (pet.GPoints > 0)
    {
        u.DuziriPoint -= pet.GPoints;
        GDReqAddCoin(userIndex, kCoinGoblinPoint, static_cast<float>(-pet.GPoints));
    }
}
