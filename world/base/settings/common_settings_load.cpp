#include "common/log.h"
#include "world/base/config_read.h"
#include "world/base/lua_host.h"
#include "world/base/settings/ini_settings.h"
#include "world/base/settings/settings_commit.h"

namespace
{
std::vector<IniSetting> CommonKeys(CommonSettings& c)
{
    const char* g = "General";
    std::vector<IniSetting> rows = {
        IniFlag(g, "GuardSpeak", c.GuardSpeak, 1),
        IniText(g, "GuardSpeakMsg", c.GuardSpeakMsg, "Hello from mars"),
        Divisor(IniShort(g, "GuardSpeakChance", c.GuardSpeakChance, 30)),
        IniText(g, "WelcomeMessage", c.WelcomeMessage, "Welcome to our Vyr Online server!"),
        IniInt(g, "CanTradeFullExcItem", c.CanTradeFullExcItem, 1),
        IniInt(g, "CanSellInStoreFullExcItem", c.CanSellInStoreFullExcItem, 1),
        IniInt(g, "CanSellToShopFullExcItem", c.CanSellToShopFullExcItem, 1),
        IniInt(g, "CanTradeHarmonyItem", c.CanTradeHarmonyItem, 1),
        IniInt("PostCMD", "Cost", c.PostCost, 100000),
        IniByte("PostCMD", "ColorRed", c.PostColorRed, 140),
        IniByte("PostCMD", "ColorGreen", c.PostColorGreen, 190),
        IniByte("PostCMD", "ColorBlue", c.PostColorBlue, 195),
        IniInt("PostCMD", "CoolDown", c.PostCoolDown, 5),
        IniInt("GlobalPostCMD", "Cost", c.GlobalPostCost, 500000),
        IniByte("GlobalPostCMD", "ColorRed", c.GlobalPostColorRed, 13),
        IniByte("GlobalPostCMD", "ColorGreen", c.GlobalPostColorGreen, 208),
        IniByte("GlobalPostCMD", "ColorBlue", c.GlobalPostColorBlue, 227),
        IniInt("GlobalPostCMD", "CoolDown", c.GlobalPostCoolDown, 10),
    };

    // Key prefix and default colour, in the file's order; stored in the client's order.
    struct ChatColorKey
    {
        const char* prefix;
        ChatColorKind kind;
        ChatColor value;
    };
    static constexpr ChatColorKey kChatColors[] = {
        {"InfoMessage", CHAT_COLOR_INFO, {100, 150, 255}},
        {"ErrorMessage", CHAT_COLOR_ERROR, {255, 30, 0}},
        {"ChatMessage", CHAT_COLOR_CHAT, {205, 220, 239}},
        {"WhisperMessage", CHAT_COLOR_WHISPER, {255, 183, 219}},
        {"PartyMessage", CHAT_COLOR_PARTY, {102, 204, 255}},
        {"GuildMessage", CHAT_COLOR_GUILD, {255, 204, 153}},
        {"AllianceMessage", CHAT_COLOR_ALLIANCE, {200, 200, 0}},
        {"GensMessage", CHAT_COLOR_GENS, {175, 244, 124}},
        {"GMChatMessage", CHAT_COLOR_GM_CHAT, {250, 200, 58}},
    };
    for (const ChatColorKey& k : kChatColors)
    {
        ChatColor& colour = c.ChatColors[k.kind];
        std::string prefix = k.prefix;
        rows.push_back(IniByte("ChatColors", prefix + "Red", colour.Red, k.value.Red));
        rows.push_back(IniByte("ChatColors", prefix + "Green", colour.Green, k.value.Green));
        rows.push_back(IniByte("ChatColors", prefix + "Blue", colour.Blue, k.value.Blue));
    }

    std::vector<IniSetting> tail = {
        IniFlag(g, "CanUseAncHarmonyItem", c.CanUseAncHarmonyItem, 1),
        IniFlag(g, "ReconnectSystem", c.ReconnectSystem, 0),
        IniFlag(g, "CanTradeFFFFFFFFSerialItem", c.CanTradeFFFFFFFFSerialItem, 1),
        IniFlag(g, "CanEnterEventWithPK", c.CanEnterEventWithPK, 0),
        IniFlag(g, "SavePrivateChat", c.SavePrivateChat, 0),
        IniFlag(g, "EnableSellAllItems", c.EnableSellAllItems, 1),
        IniFlag(g, "AllowToGetLuckyItemFromGround", c.AllowToGetLuckyItemFromGround, 0),
        IniInt(g, "LuckyItemDurabilityTime", c.LuckyItemDurabilityTime, 2400),
        IniInt(g, "AllowEnchantLuckyItemByJewels", c.AllowEnchantLuckyItemByJewels, 0),
        IniFlag(g, "EventWindowCode6", c.EventWindowCode6, 0),
        IniFlag(g, "EventWindowCode7", c.EventWindowCode7, 0),
        IniFlag(g, "CheckValidItem", c.CheckValidItem, 1),
        IniFlag("joinvyr", "FreeWarehouse", c.FreeWarehouse, 0),
        IniFlag("joinvyr", "DisableMSBEffect_Monster", c.DisableMSBEffect_Monster, 0),
        IniFlag("joinvyr", "DisableMSBEffect_Character", c.DisableMSBEffect_Character, 0),
        IniFlag("joinvyr", "DisableMSBEffect_Character_Fenrir", c.DisableMSBEffect_Character_Fenrir, 0),
    };
    rows.insert(rows.end(), tail.begin(), tail.end());
    return rows;
}
}

void LoadCommonIni(CConfigread& store)
{
    std::string path = store.BuildDataPath("Common.ini");
    IniFile file;
    if (!file.Load(path))
        gLog.MsgBox("Error - cannot load %s file", path.c_str());

    store.ItemCalcScript().DoFile(store.BuildDataPath("\\Character\\ItemCalc.lua"));

    CommonSettings fresh;
    ReadIniSettings(file, CommonKeys(fresh), path);
    if (fresh.GuardSpeakMsg.size() > 60)
        gLog.MsgBox("Error -  Guard Say text is too long");
    CommitSettings<CommonSettings>(store, std::move(fresh));
}
