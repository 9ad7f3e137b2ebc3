#include "world/objects/player_services.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/vip_level.h"

#include <string>

namespace
{
// The four digits, two, two, two and two of the validity text.
std::string Digits(const char* text, int from, int count)
{
    std::string out;
    for (int i = from; i < from + count && i < 12 && text[i] != '\0'; ++i)
        out += text[i];
    return out;
}
} // namespace

void gObjSendBillingNotice(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || !gObjIsUserIndex(lpObj->m_Index) || gObjBilling == nullptr)
        return;
    const UserBillingRecord& bill = gObjBilling[lpObj->m_Index - ObjectFirstUserIndex()];
    const uint8_t vip = lpObj->lpUserData != nullptr ? lpObj->lpUserData->VipType : 0;
    const std::string vipName = g_VipSystem.GetVipName(vip);
    const std::string year = Digits(bill.EndTime, 0, 4);
    const std::string month = Digits(bill.EndTime, 4, 2);
    const std::string day = Digits(bill.EndTime, 6, 2);
    const std::string hour = Digits(bill.EndTime, 8, 2);
    const std::string minute = Digits(bill.EndTime, 10, 2);
    NoticePacket notice;
    switch (bill.BillType)
    {
    case 0:
        if (bill.PayKind == 0)
            NoticeMake(notice, 1, gLanguage.GetText(22));
        else if (bill.PayKind == 1 && bill.RemainPoints != 0)
            NoticeMake(notice, 1, FormatLanguageText(23, bill.RemainPoints, vipName));
        else
            NoticeMake(notice, 1, "");
        break;
    case 1:
        if (bill.PayKind == 0 || bill.PayKind == 1)
            NoticeMake(notice, 1, FormatLanguageText(bill.PayKind == 0 ? 24 : 25, year, month, day, vipName));
        else
            NoticeMake(notice, 1, "");
        break;
    case 3:
        NoticeMake(notice, 1, FormatLanguageText(148, bill.RemainPoints, year, month, day, hour, minute));
        gLog.LogAdd("[%s][%s] BillType : (Time) RemainPoint : (%d)", lpObj->AccountID, lpObj->Name, bill.RemainPoints);
        break;
    case 4:
        NoticeMake(notice, 1, FormatLanguageText(149, year, month, day, vipName));
        gLog.LogAdd("[%s][%s] BillType : (Date) RemainDate : (%s-%s-%s)", lpObj->AccountID, lpObj->Name, year.c_str(),
                    month.c_str(), day.c_str());
        break;
    case 5:
        NoticeMake(notice, 1, gLanguage.GetText(150));
        gLog.LogAdd("[%s][%s] BillType : (NoCharge)", lpObj->AccountID, lpObj->Name);
        break;
    default:
        NoticeMake(notice, 1, FormatLanguageText(26, vipName));
        break;
    }
    // An empty text (the sample's text 150, no VIP) tells the player nothing: no notice at every entry.
    if (notice.Notice[0] == '\0')
        return;
    gLog.LogAdd("%s", notice.Notice);
    ClientPacketSend(lpObj->m_Index, &notice, static_cast<int>(NoticeLength(notice)));
}
