#include "world/monsters/bot_buff.h"

#include "common/log.h"
#include "platform/format.h"
#include "world/objects/vip_level.h"
#include "world/base/language_system.h"
#include "world/monsters/bot_system.h"
#include "world/data/monsters/monster_xml.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/notice_senders.h"
#include "world/objects/buff_operations.h"

#include <string>

namespace
{
constexpr int kTextLackZen = 364;
constexpr int kTextLackZenNotice = 365;
constexpr int kTextNeedVip = 366;
constexpr int kTextServed = 367;
constexpr int kTextVipTooLow = 636;

void Say(const OBJECT_DATA& bot, int userIndex, const std::string& text)
{
    GCChatTargetSend(bot.m_Index, text.c_str(), userIndex);
}
} // namespace

void ReadBotBuffList(OBJECT_DATA& bot, const pugi::xml_node& root)
{
    int entry = 0;
    int dropped = 0;
    ForEachElementFrom(root.child("Buff"), [&](const pugi::xml_node& node) {
        if (entry >= BOT_MAX_BUFFS)
        {
            ++dropped;
            return;
        }
        BOT_BUFF& b = bot.BotBuffList[entry++];
        b.Id = static_cast<uint16_t>(BotXmlInt(node, "Id"));
        b.Duration = static_cast<uint16_t>(BotXmlInt(node, "Duration"));
        b.EffectValue = BotXmlInt(node, "EffectValue");
        b.EffectType = static_cast<uint16_t>(BotXmlInt(node, "EffectType"));
    });
    if (dropped > 0)
        gLog.LogAddColor(LOG_RED, "[BotSystem] %s: %d buffs beyond the %d a bot holds are ignored", bot.Name, dropped,
                         BOT_MAX_BUFFS);
}

void UseBuffBot(int botId, int userIndex)
{
    if (!gObjIndexInRange(userIndex) || gObj[userIndex].Type != OBJ_USER || gObj[userIndex].lpUserData == nullptr)
        return;
    const BOT_DATA* data = FindBot(static_cast<uint16_t>(botId));
    if (data == nullptr || !gObjIndexInRange(data->ObjectIndex))
        return;
    OBJECT_DATA& user = gObj[userIndex];
    const OBJECT_DATA& bot = gObj[data->ObjectIndex];
    const USER_DATA& record = *user.lpUserData;
    if (user.Money < data->Money)
    {
        Say(bot, userIndex, gLanguage.GetText(kTextLackZen));
        gObjSendFormattedNotice(userIndex, "%s", FormatLanguageText(kTextLackZenNotice, data->Money).c_str());
        return;
    }
    if (user.Level > data->MaxLevel)
    {
        Say(bot, userIndex, "[BotSystem] You Exceed Level.!");
        gObjSendFormattedNotice(userIndex, "[BotSystem] You need Maximum, %d Level.", data->MaxLevel);
        return;
    }
    if (record.Resets < data->MinReset)
    {
        Say(bot, userIndex, "[BotSystem] You not have Resets");
        gObjSendFormattedNotice(userIndex, "[BotSystem] You need Minimum, %d resets.", data->MinReset);
        return;
    }
    if (record.VipType == 0 && data->VipType > 0)
    {
        Say(bot, userIndex, gLanguage.GetText(kTextNeedVip));
        return;
    }
    if (record.VipType != 0 && record.VipType < data->VipType)
    {
        Say(bot, userIndex, FormatLanguageText(kTextVipTooLow, g_VipSystem.GetVipName(data->VipType)));
        return;
    }
    int given = 0;
    for (const BOT_BUFF& buff : bot.BotBuffList)
        if (buff.Id != 0 && gObjAddBuffEffect(&user, buff.Id, buff.EffectType & 0xFF, buff.EffectValue, 0, 0,
                                              buff.Duration, 0, bot.m_Index))
            ++given;
    // Nothing given (no buff list, or every buff refused): nothing is charged either.
    if (given == 0)
    {
        gLog.LogAdd("[BotSystem] [%s][%s] Buff bot %d gave no buff; nothing charged", user.AccountID, user.Name,
                    botId);
        return;
    }
    Say(bot, userIndex, gLanguage.GetText(kTextServed));
    user.Money -= data->Money;
    GCMoneySend(userIndex, static_cast<uint32_t>(user.Money));
}

int GetBotBuffTime(int index, int skill)
{
    if (!gObjIndexInRange(index))
        return 0;
    for (const BOT_BUFF& buff : gObj[index].BotBuffList)
        if (buff.Id == static_cast<uint16_t>(skill))
            return buff.Duration;
    return 0;
}
