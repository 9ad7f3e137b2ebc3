#include "world/economy/custom_gift_item.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/combat/calc_character.h"
#include "world/drops/drop_rolls.h"
#include "world/economy/economy_storage_answers.h"
#include "world/wire/client/color_message.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/base/settings/ini_settings.h"
#include "world/base/settings/xml_settings.h"
#include "world/base/client_engine.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/items/period_item.h"
#include "world/data/items/set_item.h"
#include "world/data/items/socket_option.h"
#include "world/wire/item_create.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/client/fireworks_senders.h"
#include "world/wire/links/pellam_requests.h"
#include "world/objects/money.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/status_senders.h"
#include "world/wire/client/wire_bytes.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <string_view>

CustomGiftItem g_CustomGiftItem;

namespace
{
constexpr const char* kLabel = "[GIFTITEM]";
constexpr uint8_t kNoSocket = 0xFF;
constexpr uint8_t kOpenSocket = 0xFE;

struct Style
{
    uint8_t a, b, c;
};
constexpr Style kDisabled{0xFF, 0x00, 0x2B};
constexpr Style kRefused{0xFF, 0x7E, 0x00};
constexpr Style kGiven{0x00, 0x7F, 0xFF};

// C1 B1 FA 10 with the label alone in its 30 bytes.
void SendGiftMessage(int index, Style style, const std::string& text)
{
    if (!gObjIsUserIndex(index))
        return;
    PMSG_COLOR_MESSAGE m = BuildColorMessage(gObj[index], style.a, style.b, style.c, kLabel, text.c_str());
    std::memset(m.Name, 0, sizeof(m.Name));
    ClientPacketSend(index, &m, sizeof(m));
}

bool LoadXml(pugi::xml_document& doc, const std::string& path)
{
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
        gLog.MsgBox("Error loading %s file (%s)", path.c_str(), result.description());
    return static_cast<bool>(result);
}

// Up to nine numbers separated by ";"; the rest stays -1.
void ReadExcellentList(std::string_view text, int8_t (&out)[9])
{
    std::fill(std::begin(out), std::end(out), int8_t{-1});
    int stored = 0;
    while (!text.empty() && stored < 9)
    {
        const size_t cut = text.find(';');
        const std::string part(text.substr(0, cut));
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
        char* end = nullptr;
        const long value = std::strtol(part.c_str(), &end, 10);
        if (!part.empty() && end != part.c_str())
            out[stored++] = static_cast<int8_t>(value);
    }
}

uint8_t RandomElement(uint8_t element)
{
    return element == 0 || element == 255 ? static_cast<uint8_t>(platform::rand() % 5 + 1) : element;
}

// Open sockets into the first free socket bytes.
void OpenSockets(uint8_t (&sockets)[5], int count)
{
    for (uint8_t& s : sockets)
        if (count > 0 && s == kNoSocket)
            s = kOpenSocket, --count;
}
} // namespace

void CustomGiftItem::LoadGiftItem(const std::string& path)
{
    pugi::xml_document doc;
    if (!LoadXml(doc, path))
        return;
    const pugi::xml_node root = doc.child("GiftItem");
    EnableGift = root.attribute("EnableGift").as_bool();
    MaxUseCount = root.attribute("MaxUseCount").as_int();
    const pugi::xml_node vip = root.child("VipReward");
    VipEnable = vip.attribute("Enable").as_bool();
    TypeVip = vip.attribute("TypeVip").as_int();
    DaysVip = vip.attribute("DaysVip").as_int();
    Classes.clear();
    for (const pugi::xml_node info : root.child("Character").children("Info"))
    {
        GIFT_CLASS_ROW r;
        r.Class = info.attribute("Class").as_int();
        const pugi::xml_node points = info.child("LevelUpPoint");
        r.PointEnable = points.attribute("Enable").as_bool();
        r.Point = points.attribute("Point").as_int();
        const pugi::xml_node coins = info.child("RewardCoin");
        r.CoinEnable = coins.attribute("Enable").as_bool();
        r.Zen = coins.attribute("Zen").as_int();
        r.Quell = coins.attribute("Quell").as_int();
        r.DuziriPoint = coins.attribute("DuziriPoint").as_int();
        r.Ruud = coins.attribute("Ruud").as_int();
        Classes.emplace(r.Class, r);
    }
}

void CustomGiftItem::LoadGiftSeals(const std::string& path)
{
    Seals.clear();
    pugi::xml_document doc;
    if (!LoadXml(doc, path))
        return;
    for (const pugi::xml_node seal : doc.child("GiftSeals").children("Seal"))
        for (const pugi::xml_node type : seal.children("Type"))
        {
            GIFT_SEAL_ROW r;
            r.Class = seal.attribute("Class").as_int();
            r.Enable = seal.attribute("Enable").as_int();
            r.Cat = type.attribute("ItemCat").as_int();
            r.Index = type.attribute("ItemIndex").as_int();
            r.Duration = type.attribute("Duration").as_int();
            Seals.push_back(r);
        }
}

void CustomGiftItem::LoadGiftItems(const std::string& path)
{
    Items.clear();
    pugi::xml_document doc;
    if (!LoadXml(doc, path))
        return;
    for (const pugi::xml_node info : doc.child("GiftItems").children("Info"))
        for (const pugi::xml_node n : info.children("Item"))
        {
            GIFT_ITEM_ROW r;
            r.Class = info.attribute("Class").as_int();
            r.Enable = info.attribute("Enable").as_int();
            r.Cat = n.attribute("Cat").as_int();
            r.Index = n.attribute("Index").as_int();
            r.Durability = static_cast<uint8_t>(n.attribute("Durability").as_int());
            r.Level = static_cast<uint8_t>(n.attribute("Level").as_int());
            r.Skill = static_cast<uint8_t>(n.attribute("Skill").as_int());
            r.Luck = static_cast<uint8_t>(n.attribute("Luck").as_int());
            r.Option = static_cast<uint8_t>(n.attribute("Option").as_int());
            ReadExcellentList(n.attribute("Excellent").as_string(), r.Excellent);
            r.Ancient = static_cast<uint8_t>(n.attribute("Ancient").as_int());
            r.SocketCount = static_cast<uint8_t>(n.attribute("SocketCount").as_int());
            r.Element = static_cast<uint8_t>(n.attribute("Element").as_int());
            r.ExpireItem = n.attribute("ExpireItem").as_int();
            Items.push_back(r);
        }
}

void CustomGiftItem::LoadGiftMessage()
{
    LoadGiftMessageFrom(gConfigread.BuildDataPath("Custom\\GiftItem\\GiftMessage.ini"));
}

void CustomGiftItem::LoadGiftMessageFrom(const std::string& path)
{
    for (std::string& m : Messages)
        m.clear();
    IniFile ini;
    if (!ini.Load(platform::NativePath(path)))
        gLog.MsgBox("Error - cannot load %s file", path.c_str());
    else
        for (int i = 0; i < 5; ++i)
        {
            const std::string key = "Message0" + std::to_string(i + 1);
            Messages[i] = IniReadString(ini.Dict(), "Message", key.c_str(), "").substr(0, 89);
        }
    NoRoomText = Messages[1];
}

uint8_t CustomGiftItem::ExcellentOf(const GIFT_ITEM_ROW& row, int code, uint8_t (&sockets)[5])
{
    if (row.Excellent[0] == -1)
        return static_cast<uint8_t>(drops::RollExcellentByKind(code, sockets, std::nullopt));
    if (row.Excellent[0] == -2)
        return static_cast<uint8_t>(drops::RollExcellentByKind(code, sockets, row.Excellent[1]));
    uint8_t numbers[DROP_EXC_BYTES];
    for (int i = 0; i < DROP_EXC_BYTES; ++i)
        numbers[i] = row.Excellent[i] < 0 ? DROP_NO_SOCKET : static_cast<uint8_t>(row.Excellent[i]);
    return static_cast<uint8_t>(drops::ExcellentMaskOfNumbers(numbers, sockets));
}

void CustomGiftItem::SendGreeting(int index) const
{
    if (!EnableGift || Messages[4].empty() || !gObjIsUserIndex(index) || gObj[index].GiftItemFlag != 0)
        return;
    ColorMessageSend(index, 33, 171, 205, "[GIFTITEM]", Messages[4].c_str());
}

void CustomGiftItem::DGAnsUseCount(int index, uint8_t useCount)
{
    if (!gObjIsUserIndex(index) || gObj[index].Type != OBJ_USER || gObj[index].lpUserData == nullptr)
        return;
    const OBJECT_DATA& o = gObj[index];
    if (useCount == 0)
    {
        gLog.LogAddColor(0xFF, "[GIFTITEM][%s][%s] GiftItem command Error", o.AccountID, o.Name);
        return;
    }
    if (useCount > MaxUseCount)
        return SendGiftMessage(index, kRefused, Messages[2]);
    Give(index);
    GCFireworksEffectSend(index);
    gLog.LogAddColor(0x8000, "[GIFTITEM][%s][%s] UseCount: %d", o.AccountID, o.Name, useCount);
}

void CustomGiftItem::Give(int index)
{
    OBJECT_DATA& o = gObj[index];
    if (!EnableGift)
        return SendGiftMessage(index, kDisabled, Messages[0]);
    if (o.GiftItemFlag != 0)
        return SendGiftMessage(index, kRefused, Messages[2]);
    o.GiftItemFlag = 1;
    const auto classRow = Classes.find(o.Class);
    if (classRow != Classes.end() && classRow->second.PointEnable)
        o.LevelUpPoint += classRow->second.Point;

    for (const GIFT_ITEM_ROW& row : Items)
    {
        if (row.Class != o.Class)
            continue;
        if (row.Enable == 0)
        {
            gLog.LogAddColor(0xFF, "[GIFT ITEM] Added Item is disable");
            continue;
        }
        const int code = ItemCode(row.Cat, row.Index);
        if (!IsValidItemCode(code))
            continue;
        uint8_t sockets[5] = {kNoSocket, kNoSocket, kNoSocket, kNoSocket, kNoSocket};
        const uint8_t excellent = ExcellentOf(row, code, sockets);
        const uint8_t setOption =
            row.Ancient != 0 && gSetItemOption.IsSetItem(code) != 0 ? static_cast<uint8_t>(gSetItemOption.GenSetType(code))
                                                                     : 0;
        uint8_t bonus = 0;
        if (gPentagramSystem.IsErrtel(code))
        {
            std::fill(std::begin(sockets), std::end(sockets), kNoSocket);
            sockets[0] = 1;
            bonus = static_cast<uint8_t>(RandomElement(row.Element) + 16);
        }
        else if (gPentagramSystem.IsPentagramItem(code))
        {
            OpenSockets(sockets, row.SocketCount == 255 ? platform::rand() % 6 : row.SocketCount);
            bonus = RandomElement(row.Element);
        }
        else if (gItemSocketOptionSystem.IsSocketItemCode(code) && row.SocketCount != 0)
            OpenSockets(sockets, 1 + platform::rand() % row.SocketCount);
        ItemCreate(index, ITEM_CREATE_GIFT, static_cast<uint8_t>(o.X), static_cast<uint8_t>(o.Y), code, row.Level,
                   row.Durability == 0 ? 255 : row.Durability, row.Skill, row.Luck, row.Option, -1, excellent,
                   setOption, row.ExpireItem, sockets, bonus);
        gLog.LogAddColor(0x8000, "[GIFT ITEM] Added Item Type [%s]", ItemAttribute[code].Name);
    }

    if (VipEnable)
    {
        if (o.lpUserData->VipType > TypeVip)
            return;
        GJSetVipSend(o.AccountID, static_cast<uint8_t>(TypeVip), DaysVip);
        gObjBeginClose(index, 2);
    }

    for (const GIFT_SEAL_ROW& seal : Seals)
    {
        if (seal.Class != o.Class)
            continue;
        if (seal.Enable == 0)
        {
            gLog.LogAddColor(0xFF, "[GIFT SEALS] Added Seals disable");
            continue;
        }
        const int code = ItemCode(seal.Cat, seal.Index);
        if (!IsValidItemCode(code))
            continue;
        gPeriodItemEx.AddPeriodItem(&o, code, 0, seal.Duration);
        gLog.LogAddColor(0x8000, "[GIFT SEALS] Added Seals Type [%s]", ItemAttribute[code].Name);
    }

    if (classRow != Classes.end() && classRow->second.CoinEnable)
    {
        const GIFT_CLASS_ROW& c = classRow->second;
        if (c.Zen > 0)
        {
            // Zen stays within its limit.
            o.Money = AddCapped(o.Money, c.Zen, MONEY_MAX);
            GCMoneySend(index, static_cast<uint32_t>(o.Money));
        }
        if (c.Quell > 0)
        {
            NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%d Quell Obtained", c.Quell);
            GDReqAddCoin(index, 0, static_cast<float>(c.Quell));
        }
        if (c.DuziriPoint > 0)
        {
            NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%d DuziriPoint Obtained", c.DuziriPoint);
            GDReqAddCoin(index, 1, static_cast<float>(c.DuziriPoint));
        }
        if (c.Ruud > 0)
        {
            o.lpUserData->Ruud = AddCapped(o.lpUserData->Ruud, c.Ruud, BALANCE_MAX);
            GCRuudAmountSend(&o, o.lpUserData->Ruud, c.Ruud, 1);
        }
    }
    gObjCalCharacter.Recalculate(o);
    SendGiftMessage(index, kGiven, Messages[3]);
    gLog.LogAddColor(0x8000, "[GIFT ITEM] Added GiftItem [%s][%s][%d]", o.AccountID, o.Name, o.Class);
}

void DGAnsGiftItemUseCount(const uint8_t* frame, int size)
{
    if (size < 7)
        return;
    g_CustomGiftItem.DGAnsUseCount(GetLE16(frame + 4), frame[6]);
}
