#pragma once
// The "Common.ini" block of the main settings store: guard talk, item rules, post command, chat colours.
#include <cstdint>
#include <string>

// One colour of a chat kind, as sent to the client.
struct ChatColor
{
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
};

enum ChatColorKind : int
{
    CHAT_COLOR_INFO = 0,
    CHAT_COLOR_ERROR,
    CHAT_COLOR_CHAT,
    CHAT_COLOR_WHISPER,
    CHAT_COLOR_PARTY,
    CHAT_COLOR_GUILD,
    CHAT_COLOR_GENS,
    CHAT_COLOR_ALLIANCE,
    CHAT_COLOR_GM_CHAT,
    CHAT_COLOR_COUNT
};

struct CommonSettings
{
    uint8_t GuardSpeak = 0;
    std::string GuardSpeakMsg;
    int16_t GuardSpeakChance = 1; // never 0: the guard's draw divides by it
    std::string WelcomeMessage;

    int32_t CanTradeFullExcItem = 0;
    int32_t CanSellInStoreFullExcItem = 0;
    int32_t CanSellToShopFullExcItem = 0;
    int32_t CanTradeHarmonyItem = 0;

    int32_t PostCost = 0;
    uint8_t PostColorRed = 0;
    uint8_t PostColorGreen = 0;
    uint8_t PostColorBlue = 0;
    int32_t PostCoolDown = 0; // seconds
    int32_t GlobalPostCost = 0;
    uint8_t GlobalPostColorRed = 0;
    uint8_t GlobalPostColorGreen = 0;
    uint8_t GlobalPostColorBlue = 0;
    int32_t GlobalPostCoolDown = 0; // seconds

    // Nine colours in the order of ChatColorKind: 27 bytes as the client receives them.
    ChatColor ChatColors[CHAT_COLOR_COUNT] = {};

    uint8_t CanUseAncHarmonyItem = 0;
    uint8_t ReconnectSystem = 0;
    uint8_t CanTradeFFFFFFFFSerialItem = 0;
    uint8_t CanEnterEventWithPK = 0;
    uint8_t SavePrivateChat = 0;
    uint8_t EnableSellAllItems = 0;
    uint8_t AllowToGetLuckyItemFromGround = 0;
    int32_t LuckyItemDurabilityTime = 0;
    int32_t AllowEnchantLuckyItemByJewels = 0;
    // The event windows 6 and 7 that a character entering the world is shown; 6 also lets the NPCs talk of it.
    uint8_t EventWindowCode6 = 0;
    uint8_t EventWindowCode7 = 0;
    uint8_t CheckValidItem = 0;

    uint8_t FreeWarehouse = 0;
    uint8_t DisableMSBEffect_Monster = 0;
    uint8_t DisableMSBEffect_Character = 0;
    uint8_t DisableMSBEffect_Character_Fenrir = 0;
};
static_assert(sizeof(ChatColor) == 3);

class CConfigread;

// "Common.ini" and the item calculation script into the store; the feature lists the file's load also reads
// are loaded above the features (CConfigread::LoadCommonSettings).
void LoadCommonIni(CConfigread& store);
