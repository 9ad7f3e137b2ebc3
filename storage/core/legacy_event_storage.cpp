// Small per-account counters of older events: event chips and their lottery number (main database);
// stones, anniversary coupon serials, offline gifts, lucky coins and santa visits (event database).
// A counter is reported while its row's Check_Code is 0; a reset sets it to 2.
#include "common/log.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/legacy_event_messages.h"

#include <algorithm>

using namespace KsLegacyEventMsg;

namespace
{
enum class AccountRow
{
    Failed,       // the select failed
    Created,      // no row: the insert made one
    CreateFailed, // no row, and the insert failed
    Found,        // a row is fetched and its columns can be read
};

// Reads the account's row, or makes it when there is none.
AccountRow ReadOrCreate(CQuery& q, const char* select, const char* insert, const std::string& account)
{
    if (!q.ExecQuery(select, account))
    {
        q.Close();
        return AccountRow::Failed;
    }
    if (KsFetchRow(q))
        return AccountRow::Found;
    q.Close();
    const int made = q.ExecQuery(insert, account);
    q.Close();
    return made ? AccountRow::Created : AccountRow::CreateFailed;
}

// One more of a counter, read back: the new value, or -1 when the update failed or no row came.
int AddOne(CQuery& q, const char* update, const char* select, const char* column, const std::string& account)
{
    const int ran = q.ExecQuery(update, account);
    q.Close();
    if (!ran)
        return -1;
    int value = -1;
    if (q.ExecQuery(select, account) && KsFetchRow(q))
        value = q.GetInt(column);
    q.Close();
    return value;
}

// A counter counts while Check_Code is present, not NULL and 0.
int Counted(const CQuery& q, const char* column)
{
    return q.GetInt("Check_Code") == 0 ? q.GetInt(column) : 0;
}

DGAccountResult AccountAnswer(uint8_t sub, uint8_t size, uint32_t index, const std::string& account)
{
    DGAccountResult a{};
    a.h.set(kHead, sub, size);
    a.index = index;
    KsPutText(a.account, account);
    return a;
}

// An info answers result 1 for a row read or made, 0 when neither.
uint8_t InfoResult(AccountRow row)
{
    return row == AccountRow::Found || row == AccountRow::Created ? 1 : 0;
}

// The head of the answers to one chip or stone more (02, 06).
template <class Answer>
Answer RegisterAnswer(uint8_t sub, const GDRegister& r, const std::string& account)
{
    Answer a{};
    a.h.set(kHead, sub, sizeof a);
    a.index = r.index;
    a.position = r.position;
    KsPutText(a.account, account);
    return a;
}

// 04, 09: the counter is marked reset; result 1 when the update ran.
void Reset(KsPeers& peers, CQuery& q, int slot, const uint8_t* frame, uint8_t sub, const char* statement,
           const char* caller)
{
    const auto r = KsRequest<GDAccount>(frame);
    const std::string account = KsName(r.account);
    DGAccountResult a = AccountAnswer(sub, sizeof(DGAccountResult), r.index, account);
    a.result = q.ExecQuery(statement, account) ? 1 : 0;
    q.Close();
    KsSendRecord(peers, slot, a, caller);
}

// A serial part holds no blank, apostrophe or percent sign.
bool SerialPartAccepted(const std::string& part)
{
    return part.find_first_of(" '%") == std::string::npos;
}

void OfflineGift(KsPeers& peers, CQuery& q, int slot, const uint8_t* frame, const char* statement, size_t nameLimit,
                 const char* caller)
{
    const auto r = KsRequest<GDOfflineGift>(frame);
    const std::string account = KsName(r.account);
    const std::string name = KsName(r.name);
    DGOfflineGift a{};
    a.h.set(kHead, r.h.subcode, sizeof a);
    a.index = r.index;
    KsPutText(a.account, account);
    a.group = r.group;
    KsPutText(a.name, name);
    if (q.ExecQuery(statement, account, name, +r.group) && KsFetchRow(q))
    {
        a.resultCode = q.GetInt("ResultCode");
        if (a.resultCode != -1)
        {
            char gift[kGiftName] = {};
            q.GetStr("GiftName", gift, nameLimit + 1);
            std::memcpy(a.giftName, gift, sizeof gift);
        }
    }
    q.Close();
    KsSendRecord(peers, slot, a, caller);
}

void SantaVisit(KsPeers& peers, CQuery& q, int slot, const uint8_t* frame, bool gift)
{
    const auto r = KsRequest<GDSanta>(frame);
    const std::string account = KsName(r.account);
    DGSanta a{};
    a.r.h.set(kHead, gift ? 0x21 : 0x20, sizeof a);
    KsPutText(a.r.account, account);
    a.r.serverCode = r.serverCode;
    a.r.index = r.index;
    a.result = -1;
    a.visitCount = -1;
    const int ran = gift ? q.ExecQuery("EXEC SP_SANTA_GIFT '%s', %d", account, +r.serverCode)
                         : q.ExecQuery("EXEC SP_SANTA_CHECK '%s'", account);
    if (ran && KsFetchRow(q))
    {
        a.result = static_cast<int16_t>(q.GetInt("Result"));
        a.visitCount = static_cast<int16_t>(q.GetInt("VisitCount"));
    }
    q.Close();
    KsSendRecord(peers, slot, a, gift ? "CKestrinProtocol::EGReqSantaGift" : "CKestrinProtocol::EGReqSantaCheck");
}
}

void CKestrinProtocol::EGAnsEventChipInfo(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDAccount>(frame);
    const std::string account = KsName(r.account);
    DGEventChipInfo a{};
    a.r = AccountAnswer(0x01, sizeof a, r.index, account);
    CQuery& q = Query(KS_CONN_EVENT_CHIPS);
    const AccountRow row =
        ReadOrCreate(q, "SELECT EventChips, Check_Code, VyrttoNumber FROM T_VYR2003_EVENT WHERE AccountID='%s'",
                     "INSERT INTO T_VYR2003_EVENT (AccountID) VALUES ('%s')", account);
    a.r.result = InfoResult(row);
    if (row == AccountRow::Found)
    {
        a.chips = Counted(q, "EventChips");
        a.lotteryNumber = q.GetInt("VyrttoNumber");
        q.Close();
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::EGAnsEventChipInfo");
}

void CKestrinProtocol::EGAnsRegEventChipInfo(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDRegister>(frame);
    const std::string account = KsName(r.account);
    auto a = RegisterAnswer<DGRegEventChip>(0x02, r, account);
    const int chips = AddOne(Query(KS_CONN_EVENT_CHIPS),
                             "UPDATE T_VYR2003_EVENT SET EventChips = EventChips + 1 WHERE AccountID = '%s'",
                             "SELECT EventChips FROM T_VYR2003_EVENT WHERE AccountID='%s'", "EventChips", account);
    a.result = chips != -1 ? 1 : 0;
    a.chips = static_cast<int16_t>(chips != -1 ? chips : 0);
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::EGAnsRegEventChipInfo");
}

void CKestrinProtocol::EGAnsResetEventChip(int slot, const uint8_t* frame, int)
{
    Reset(peers_, Query(KS_CONN_EVENT_CHIPS), slot, frame, 0x04,
          "UPDATE T_VYR2003_EVENT SET Check_Code = 2 WHERE AccountID = '%s'", "CKestrinProtocol::EGAnsResetEventChip");
}

void CKestrinProtocol::EGAnsEventStoneInfo(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDAccount>(frame);
    const std::string account = KsName(r.account);
    DGAccountValue a{};
    a.r = AccountAnswer(0x05, sizeof a, r.index, account);
    CQuery& q = Query(KS_CONN_EVENT_TABLES);
    const AccountRow row = ReadOrCreate(q, "SELECT StoneCount, Check_Code FROM T_BLOOD_CASTLE WHERE AccountID='%s'",
                                        "INSERT INTO T_BLOOD_CASTLE (AccountID) VALUES ('%s')", account);
    a.r.result = InfoResult(row);
    if (row == AccountRow::Found)
    {
        a.value = Counted(q, "StoneCount");
        q.Close();
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::EGAnsEventStoneInfo");
}

void CKestrinProtocol::EGAnsRegEventStoneInfo(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDRegister>(frame);
    const std::string account = KsName(r.account);
    auto a = RegisterAnswer<DGRegEventStone>(0x06, r, account);
    const int stones = AddOne(Query(KS_CONN_EVENT_TABLES),
                              "UPDATE T_BLOOD_CASTLE SET StoneCount = StoneCount + 1 WHERE AccountID = '%s'",
                              "SELECT StoneCount FROM T_BLOOD_CASTLE WHERE AccountID='%s'", "StoneCount", account);
    a.result = stones != -1 ? 1 : 0;
    a.stones = stones != -1 ? stones : 0;
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::EGAnsRegEventStoneInfo");
}

void CKestrinProtocol::EGAnsDeleteStones(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDDeleteStones>(frame);
    const std::string account = KsName(r.account);
    DGAccountValue a{};
    a.r = AccountAnswer(0x07, sizeof a, r.index, account);
    CQuery& q = Query(KS_CONN_EVENT_TABLES);
    if (r.count < 0)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : CKestrinProtocol::EGAnsDeleteStones: [%s] a negative stone count (%d) "
                                  "refused", account.c_str(), r.count);
        KsSendRecord(peers_, slot, a, "CKestrinProtocol::EGAnsDeleteStones");
        return;
    }
    // Stones hidden by a reset (Check_Code not 0) are not there to be taken.
    int stones = -1;
    if (q.ExecQuery("SELECT StoneCount, Check_Code FROM T_BLOOD_CASTLE WHERE AccountID='%s'", account) &&
        KsFetchRow(q))
        stones = q.GetInt("Check_Code") == 0 ? q.GetInt("StoneCount") : -1;
    q.Close();
    if (stones != -1 && stones >= r.count)
    {
        const int ran = q.ExecQuery("UPDATE T_BLOOD_CASTLE SET StoneCount = StoneCount - %d WHERE AccountID='%s'",
                                    +r.count, account);
        q.Close();
        if (ran)
        {
            a.r.result = 1;
            a.value = stones - r.count;
        }
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::EGAnsDeleteStones");
}

void CKestrinProtocol::EGAns2AnivRegSerial(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDRegSerial>(frame);
    const std::string account = KsName(r.account);
    const std::string parts[] = {std::string(r.part1, strnlen(r.part1, kSerialPart)),
                                 std::string(r.part2, strnlen(r.part2, kSerialPart)),
                                 std::string(r.part3, strnlen(r.part3, kSerialPart))};
    DGAccountValue a{};
    a.r = AccountAnswer(0x08, sizeof a, r.index, account);
    a.r.result = 4;
    if (std::all_of(std::begin(parts), std::end(parts), SerialPartAccepted))
    {
        CQuery& q = Query(KS_CONN_EVENT_TABLES);
        if (q.ExecQuery("EXEC SP_REG_SERIAL '%s', '%d', '%s', '%s', '%s'", account, +r.guid, parts[0], parts[1],
                        parts[2]) &&
            KsFetchRow(q) && q.ColValue(q.FindCol("F_Register_Section")) != nullptr)
        {
            const int result = q.GetInt("RegResult");
            a.r.result = static_cast<uint8_t>(result == -1 ? 255 : result);
            a.value = q.GetInt("F_Register_Section");
        }
        q.Close();
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::EGAns2AnivRegSerial");
}

void CKestrinProtocol::EGAnsResetStoneInfo(int slot, const uint8_t* frame, int)
{
    Reset(peers_, Query(KS_CONN_EVENT_TABLES), slot, frame, 0x09,
          "UPDATE T_BLOOD_CASTLE SET Check_Code = 2 WHERE AccountID = '%s'", "CKestrinProtocol::EGAnsResetStoneInfo");
}

void CKestrinProtocol::EGAnsRegCCOfflineGift(int slot, const uint8_t* frame, int)
{
    OfflineGift(peers_, Query(KS_CONN_EVENT_TABLES), slot, frame, "EXEC SP_REG_CC_OFFLINE_GIFT '%s', '%s', %d", 49,
                "CKestrinProtocol::EGAnsRegCCOfflineGift");
}

void CKestrinProtocol::EGAnsRegDLOfflineGift(int slot, const uint8_t* frame, int)
{
    OfflineGift(peers_, Query(KS_CONN_EVENT_TABLES), slot, frame, "EXEC SP_REG_DL_OFFLINE_GIFT '%s', '%s', %d", 50,
                "CKestrinProtocol::EGAnsRegDLOfflineGift");
}

void CKestrinProtocol::EGAnsRegHTOfflineGift(int slot, const uint8_t* frame, int)
{
    OfflineGift(peers_, Query(KS_CONN_EVENT_TABLES), slot, frame, "EXEC SP_REG_HT_OFFLINE_GIFT '%s', '%s', %d", 50,
                "CKestrinProtocol::EGAnsRegHTOfflineGift");
}

void CKestrinProtocol::EGAnsRegLuckyCoin(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDRegLuckyCoin>(frame);
    const std::string account = KsName(r.account);
    DGRegLuckyCoin a{};
    a.h.set(kHead, 0x18, sizeof a);
    a.index = r.index;
    KsPutText(a.account, account);
    a.echo = r.echo;
    const int coins = AddOne(Query(KS_CONN_EVENT_TABLES),
                             "UPDATE T_LuckyCoin SET LuckyCoin = LuckyCoin + 1 WHERE AccountID = '%s'",
                             "SELECT LuckyCoin FROM T_LuckyCoin WHERE AccountID='%s'", "LuckyCoin", account);
    a.result = coins != -1 ? 1 : 0;
    a.coins = coins != -1 ? coins : 0;
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::EGAnsRegLuckyCoin");
}

void CKestrinProtocol::EGAnsLuckyCoinInfo(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDAccount>(frame);
    const std::string account = KsName(r.account);
    DGAccountValue a{};
    a.r = AccountAnswer(0x19, sizeof a, r.index, account);
    CQuery& q = Query(KS_CONN_EVENT_TABLES);
    if (ReadOrCreate(q, "SELECT LuckyCoin FROM T_LuckyCoin WHERE AccountID='%s'",
                     "INSERT INTO T_LuckyCoin (AccountID) VALUES ('%s')", account) == AccountRow::Found)
    {
        a.value = static_cast<int16_t>(q.GetInt("LuckyCoin"));
        q.Close();
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::EGAnsLuckyCoinInfo");
}

void CKestrinProtocol::EGReqSantaCheck(int slot, const uint8_t* frame, int)
{
    SantaVisit(peers_, Query(KS_CONN_EVENT_TABLES), slot, frame, false);
}

void CKestrinProtocol::EGReqSantaGift(int slot, const uint8_t* frame, int)
{
    SantaVisit(peers_, Query(KS_CONN_EVENT_TABLES), slot, frame, true);
}
