#include "world/monsters/bot_system.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/ticks.h"
#include "platform/win_types.h"
#include "world/combat/calc_character.h"
#include "world/base/config_read.h"
#include "world/items/appearance.h"
#include "world/data/items/item_class.h"
#include "world/monsters/bot_buff.h"
#include "world/data/monsters/monster_xml.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/data/skills/magic_inf.h"

#include <algorithm>
#include <cstring>
#include <memory>

int32_t gBotCount = 0;
std::map<uint16_t, BOT_DATA> gBotTable;

namespace
{
constexpr COLORREF kBotLogColour = 0xFFFF00;
constexpr COLORREF kBotErrorColour = 0xFF;
constexpr int kBotLevel = 400;
constexpr int kBotAttackSpeed = 30;
constexpr int kHighestMap = 116;
constexpr int kPetPosition = 8;
constexpr int kWingPosition = 7;

// What a bot object owns beyond the slot: its per-player record and the boxes of its kind. The slot's own
// inventory pointers are kept to be given back when the bot goes.
struct BotStorage
{
    std::unique_ptr<USER_DATA> user;
    std::unique_ptr<CItem[]> trade;
    std::unique_ptr<uint8_t[]> tradeMap;
    std::unique_ptr<CItem[]> inventory;
    std::unique_ptr<uint8_t[]> inventoryMap;
    CItem* slotInventory = nullptr;
    uint8_t* slotInventoryMap = nullptr;
};

std::map<int, BotStorage>& Storages()
{
    static std::map<int, BotStorage> storages;
    return storages;
}

// The numbers of a Bot element, cut to their fields.
constexpr XmlField<BOT_DATA> kBotFields[] = {
    {"Id", &BOT_DATA::Id},
    {"Type", &BOT_DATA::Type},
    {"Class", &BOT_DATA::Class},
    {"MaxLevel", &BOT_DATA::MaxLevel},
    {"MinReset", &BOT_DATA::MinReset},
    {"Map", &BOT_DATA::Map},
    {"PosX", &BOT_DATA::PosX},
    {"PosY", &BOT_DATA::PosY},
    {"Dir", &BOT_DATA::Dir},
    {"VipType", &BOT_DATA::VipType},
    {"CoinType", &BOT_DATA::CoinType},
    {"Money", &BOT_DATA::Money},
    {"Strength", &BOT_DATA::Strength},
    {"Dexterity", &BOT_DATA::Dexterity},
    {"Vitality", &BOT_DATA::Vitality},
    {"Energy", &BOT_DATA::Energy},
    {"Enable", &BOT_DATA::Enable, XmlConv::Truth},
};

BOT_DATA ReadBot(const pugi::xml_node& node)
{
    BOT_DATA b;
    ReadXmlFields(node, b, kBotFields);
    b.Name = node.attribute("Name").as_string("");
    b.File = node.attribute("File").as_string("");
    return b;
}

void ReadGear(const pugi::xml_node& gearList)
{
    const uint16_t id = static_cast<uint16_t>(BotXmlInt(gearList, "Id"));
    ForEachElementFrom(gearList.child("Gear"), [&](const pugi::xml_node& node) {
        const int slot = BotXmlInt(node, "Slot");
        const uint16_t code =
            static_cast<uint16_t>(BotXmlInt(node, "ItemCat") * 512 + BotXmlInt(node, "ItemIndex", -1));
        const uint8_t level = static_cast<uint8_t>(BotXmlInt(node, "ItemLevel"));
        BOT_DATA& bot = gBotTable.try_emplace(id).first->second;
        if (slot < 0 || slot >= BOT_GEAR_COUNT)
        {
            gLog.LogAddColor(LOG_RED, "[BotSystem] Bot %d: Gear Slot %d is not an equipment position 0-11", id,
                             slot);
            return;
        }
        bot.Gear[slot] = {code, level};
    });
}

// The code that stands for an armour position: the gear's, else what the object wears there (a bot wears
// nothing, and the empty code sets every bit).
int ArmourCode(const OBJECT_DATA& o, const BOT_GEAR& gear, int position)
{
    if (gear.Code != 0)
        return gear.Code;
    return o.pInventory != nullptr ? o.pInventory[position].m_Code : -1;
}

uint8_t PetMark(int code)
{
    switch (code)
    {
    case 6720: return 0x20;
    case 6721: return 0x40;
    case 6723: return 0x80;
    case 6736:
    case 7125: return 0xE0;
    case 6779:
    case 7126: return 0x60;
    default: return 0;
    }
}
} // namespace

BOT_DATA* FindBot(uint16_t id)
{
    const auto found = gBotTable.find(id);
    return found != gBotTable.end() ? &found->second : nullptr;
}

void ClearBots()
{
    gBotTable.clear();
}

void LoadBotList(const std::string& path)
{
    ClearBots();
    pugi::xml_document doc;
    if (!LoadMonsterXml(doc, path))
    {
        gLog.LogAdd("[%s]::LoadFile() -> Failed!", path.c_str());
        return;
    }
    const pugi::xml_node root = doc.child("BotSystem");
    if (root)
    {
        ForEachElementFrom(root.child("List").child("Bot"), [](const pugi::xml_node& node) {
            BOT_DATA bot = ReadBot(node);
            const uint16_t id = bot.Id;
            gBotTable.try_emplace(id, std::move(bot));
            ++gBotCount;
        });
        ForEachElementFrom(root.child("BotGear"), ReadGear);
    }
    SetAllBots();
}

void SetAllBots()
{
    gLog.LogAddColor(kBotLogColour, "--- START OF SetAllBots() ---");
    const uint32_t started = GetTickCount();
    for (auto& [id, bot] : gBotTable)
    {
        if (bot.Enable == 0 || bot.Map > kHighestMap || !g_MapServerManager.IsMapServedHere(bot.Map))
            continue;
        const int index = AddBot(bot);
        if (!gObjIndexInRange(index))
            continue;
        bot.ObjectIndex = index;
        LoadBotSpecialization(index, gConfigread.BuildDataPath(bot.File), bot.Type);
        gLog.LogAddColor(kBotLogColour, "[%d] BOT [%s] Type: [%d] Added Map [%d][%d][%d]", bot.Id, bot.Name.c_str(),
                         bot.Type, bot.Map, bot.PosX, bot.PosY);
    }
    gLog.LogAddColor(kBotLogColour, "-- END OF SetAllBots(). Loaded in %d msec ---",
                     static_cast<int>(GetTickCount() - started));
}

int AddBot(BOT_DATA bot)
{
    // The name is checked before a slot is taken, so that a refused bot holds none.
    if (bot.Name.size() > BOT_MAX_NAME)
    {
        gLog.MsgBoxEx(MB_OK, "Bot System", "Max Name length is 10 characters");
        return -1;
    }
    const int index = gObjAddMonster(bot.Map);
    if (index < 0)
    {
        gLog.LogAddColor(kBotErrorColour, "[%d][%s] Failed to add bot", bot.Id, bot.Name.c_str());
        return -1;
    }
    OBJECT_DATA& o = gObj[index];
    BotStorage& storage = Storages()[index];
    storage = BotStorage{};
    storage.user = std::make_unique<USER_DATA>();
    storage.slotInventory = o.pInventory;
    storage.slotInventoryMap = o.pInventoryMap;

    std::memset(o.Name, 0, sizeof(o.Name));
    std::memcpy(o.Name, bot.Name.data(), bot.Name.size());
    o.MapNumber = bot.Map;
    o.X = o.TX = o.OccupiedX = o.MoveTargetX = bot.PosX;
    o.Y = o.TY = o.OccupiedY = o.MoveTargetY = bot.PosY;
    o.StartX = bot.PosX;
    o.StartY = bot.PosY;
    o.Dir = bot.Dir;
    USER_DATA& user = *storage.user;
    user.IsBot = 1;
    user.BotId = bot.Id;
    user.GuildNumber = 0;
    user.lpGuild = nullptr;
    user.AccountUnlocked = 1; // the trade asks it of both partners
    user.KeepBoxes = 0;       // the trade-box reset leaves a bot's box alone
    o.lpUserData = &user;
    o.BotId = bot.Id;
    o.Connected = PLAYER_PLAYING;
    o.Type = OBJ_USER;
    o.Live = 1;
    o.DieRegen = DIE_REGEN_NONE;
    o.STATE = OBJ_STATE_CREATED;
    o.Class = bot.Class;
    o.Level = kBotLevel;
    o.Strength = bot.Strength;
    o.Dexterity = bot.Dexterity;
    o.Vitality = bot.Vitality;
    o.Energy = bot.Energy;
    o.Leadership = 0;
    o.AttackSpeed = kBotAttackSpeed;
    o.ConnectTick = GetTickCount();
    o.TargetNumber = -1;
    o.TargetNpcNumber = -1;
    o.SummonIndex = -1;
    ClearMasterSkillEffectData(o.MasterEffects);
    if (bot.Type == BOT_TYPE_CRAFTER)
    {
        storage.trade = std::make_unique<CItem[]>(TRADE_BOX_SIZE);
        storage.tradeMap = std::make_unique<uint8_t[]>(TRADE_BOX_SIZE);
        std::fill(storage.tradeMap.get(), storage.tradeMap.get() + TRADE_BOX_SIZE, 0xFF);
        o.pTrade = storage.trade.get();
        o.pTradeMap = storage.tradeMap.get();
    }
    else if (bot.Type == BOT_TYPE_SHOP)
    {
        storage.inventory = std::make_unique<CItem[]>(INVENTORY_SIZE);
        storage.inventoryMap = std::make_unique<uint8_t[]>(INVENTORY_SIZE);
        std::fill(storage.inventoryMap.get(), storage.inventoryMap.get() + INVENTORY_SIZE, 0xFF);
        o.pInventory = o.Inventory1 = storage.inventory.get();
        o.pInventoryMap = o.InventoryMap1 = storage.inventoryMap.get();
    }
    gObjSetViewFrustum(o.X, o.Y, index);
    MakeBotAppearance(index, bot.Gear);
    o.Life = o.MaxLife + o.AddLife;
    o.Mana = o.MaxMana + o.AddMana;
    return index;
}

void ReleaseBotRecord(OBJECT_DATA& bot)
{
    const auto found = Storages().find(bot.m_Index);
    if (found == Storages().end())
        return;
    BotStorage& storage = found->second;
    if (storage.inventory != nullptr)
    {
        bot.pInventory = bot.Inventory1 = storage.slotInventory;
        bot.pInventoryMap = bot.InventoryMap1 = storage.slotInventoryMap;
    }
    if (storage.trade != nullptr)
    {
        bot.pTrade = nullptr;
        bot.pTradeMap = nullptr;
    }
    Storages().erase(found);
}

void MakeBotAppearance(int index, const BOT_GEAR (&gear)[BOT_GEAR_COUNT])
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    uint8_t* b = o.CharSet;
    std::memset(o.CharSet, 0, sizeof(o.CharSet));
    b[0] = static_cast<uint8_t>((o.Class & 0x0F) << 4);
    b[0] |= o.ChangeUp == 1 ? 8 : o.ChangeUp == 2 ? 12 : 0;

    if (const int c = gear[0].Code; c != 0)
    {
        b[12] |= static_cast<uint8_t>((c >> 4) & 0xF0);
        b[1] = static_cast<uint8_t>(c & 0xFF);
    }
    if (const int c = gear[1].Code; c != 0)
    {
        b[13] |= static_cast<uint8_t>((c >> 4) & 0xF0);
        b[2] = static_cast<uint8_t>(c & 0xFF);
    }
    int c = ArmourCode(o, gear[2], 2);
    b[13] |= static_cast<uint8_t>((c >> 5) & 0x0F);
    b[9] |= static_cast<uint8_t>((c & 0x10) << 3);
    b[3] |= static_cast<uint8_t>((c & 0x0F) << 4);
    c = ArmourCode(o, gear[3], 3);
    b[14] |= static_cast<uint8_t>((c >> 1) & 0xF0);
    b[9] |= static_cast<uint8_t>((c & 0x10) << 2);
    b[3] |= static_cast<uint8_t>(c & 0x0F);
    c = ArmourCode(o, gear[4], 4);
    b[14] |= static_cast<uint8_t>((c >> 5) & 0x0F);
    b[9] |= static_cast<uint8_t>((c & 0x10) << 1);
    b[4] |= static_cast<uint8_t>((c & 0x0F) << 4);
    c = ArmourCode(o, gear[5], 5);
    b[15] |= static_cast<uint8_t>((c >> 1) & 0xF0);
    b[9] |= static_cast<uint8_t>(c & 0x10);
    b[4] |= static_cast<uint8_t>(c & 0x0F);
    c = ArmourCode(o, gear[6], 6);
    b[15] |= static_cast<uint8_t>((c >> 5) & 0x0F);
    b[9] |= static_cast<uint8_t>((c >> 1) & 0x08);
    b[5] |= static_cast<uint8_t>((c & 0x0F) << 4);

    const BOT_GEAR& pet = gear[kPetPosition];
    if (pet.Level == 0)
        b[5] |= 3;
    else if (pet.Code == 6723 || pet.Code == 6779)
        b[5] |= 2;
    else
        b[5] |= static_cast<uint8_t>(pet.Code & 3);

    uint32_t glow = 0;
    for (int position = 0; position <= 6; ++position)
        glow |= static_cast<uint32_t>(GlowGradeOfLevel(gear[position].Level)) << (3 * position);
    b[8] = static_cast<uint8_t>(glow);
    b[7] = static_cast<uint8_t>(glow >> 8);
    b[6] = static_cast<uint8_t>(glow >> 16);
    b[10] = 0;
    b[11] = 0;
    gObjCalCharacter.Recalculate(o);
    if (o.FullSetActive)
        b[11] |= 1;
    if (pet.Code != 0 && (pet.Code & 3) != 0)
        b[10] |= 1;

    const BOT_GEAR& wings = gear[kWingPosition];
    int w = 0;
    if (wings.Code != 0)
        w = GetWingAppearanceIndex(wings.Code, wings.Level);
    else if (o.pInventory != nullptr && o.pInventory[kWingPosition].IsItem())
        w = GetWingAppearanceIndex(o.pInventory[kWingPosition].m_Code, o.pInventory[kWingPosition].m_Level);
    b[5] |= static_cast<uint8_t>(((w >> 6) & 3) << 2);
    b[9] |= static_cast<uint8_t>((w >> 3) & 7);
    b[16] |= static_cast<uint8_t>((w & 7) << 2);
    b[16] |= PetMark(pet.Code);
}

void LoadBotSpecialization(int index, const std::string& path, uint8_t kind)
{
    if (!gObjIndexInRange(index) || gObj[index].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    pugi::xml_document doc;
    if (!LoadMonsterXml(doc, path))
    {
        gLog.MsgBoxEx(MB_OK, "ERROR", "Failed to load bot specialization. Check your configs");
        return;
    }
    BOT_DATA* bot = FindBot(o.lpUserData->BotId);
    if (bot == nullptr)
        return;
    switch (kind)
    {
    case BOT_TYPE_BUFFER: ReadBotBuffList(o, doc.child("BuffList")); break;
    case BOT_TYPE_CRAFTER: ReadBotCraftList(*bot, doc.child("ItemList")); break;
    case BOT_TYPE_SHOP: ReadBotShopList(*bot, doc.child("ShopItemList")); break;
    default: gLog.LogAddColor(kBotErrorColour, "[UNKNOWN SPECIALIZATION] %s %d", bot->Name.c_str(), kind); break;
    }
}

int GetBotType(int index)
{
    // Looked up by the object's own Id, so that a bot whose Id lies past the count of the list is found too.
    if (!gObjIndexInRange(index) || gObj[index].lpUserData == nullptr || gObj[index].lpUserData->IsBot == 0)
        return 255;
    const BOT_DATA* bot = FindBot(gObj[index].lpUserData->BotId);
    return bot != nullptr && bot->ObjectIndex == index ? bot->Type : 255;
}
