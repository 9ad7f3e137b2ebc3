// A character's key and option settings, the automatic-play helper data, the SNS data and the
// account's selected warehouse number.
#include "common/log.h"
#include "common/packet_cursor.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/ks_peers.h"
#include "storage/core/option_data_columns.h"
#include "storage/core/warehouse_messages.h"

#include <cstring>
#include <vector>

using namespace KsOptionDataMsg;

namespace
{
constexpr COLORREF kGreen = RGB(0, 128, 0);

bool Fetched(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

// A row of Name in the table: update it, else insert one; the data is the one '?'.
void SaveNamedBlob(CQuery& q, const char* select, const char* update, const char* insert, const std::string& name,
                   const uint8_t* data, int length)
{
    bool row = q.ExecQuery(select, name) && Fetched(q.Fetch());
    q.Close();
    if (row)
        q.WriteBlob(update, data, length, name);
    else
        q.WriteBlob(insert, data, length, name);
}
}

void CKestrinProtocol::SaveOptionData(int, const uint8_t* frame, int)
{
    GDOptionSave r;
    std::memcpy(&r, frame, sizeof r);
    std::string name = KsText(r.name);
    CQuery& q = Query(KS_CONN_OPTION_DATA);
    // The settings and the key bytes are one change: a failure leaves the row as it was.
    q.RunInTransaction([&] {
        bool row = q.ExecQuery("SELECT Name FROM OptionData WHERE Name='%s'", name) && Fetched(q.Fetch());
        q.Close();
        std::vector<SqlArg> args;
        if (!row)
            args.push_back(MakeSqlArg(name));
        KsOptionDataColumns::AddSaveArgs(r, args);
        if (row)
            args.push_back(MakeSqlArg(name));
        const int ran = q.ExecArgs((row ? KsOptionDataColumns::UpdateFormat() : KsOptionDataColumns::InsertFormat()).c_str(),
                                   args);
        q.Close();
        return ran && q.WriteBlob("UPDATE OptionData SET SkillKey=? where Name='%s'", r.skillKey,
                                  static_cast<int>(sizeof r.skillKey), name);
    });
}

void CKestrinProtocol::GDHelperDataRecv(int slot, const uint8_t* frame, int)
{
    HelperData answer{};
    std::memcpy(&answer, frame, 30); // head, index, account and name as asked
    answer.h.set(kHelperData, sizeof answer);
    std::string name = KsText(answer.name);
    uint8_t buffer[512];
    std::memset(buffer, 0, sizeof buffer);
    CQuery& q = Query(KS_CONN_HELPER_DATA);
    // The row first: a value that cannot be read is no character without settings.
    const bool ran = q.ExecQuery("SELECT Name FROM HelperData WHERE Name='%s'", name) != 0;
    const SQLRETURN fetched = ran ? q.Fetch() : SQL_ERROR;
    q.Close();
    int got = 0;
    if (Fetched(fetched))
        got = q.ReadBlob("SELECT Data FROM HelperData WHERE Name = '%s'", buffer, static_cast<int>(sizeof buffer), name);
    answer.noData = 0;
    if (!ran || (!Fetched(fetched) && fetched != SQL_NO_DATA) || got < 0)
    {
        gLog.LogAddColor(RGB(255, 0, 0), "[%s] helper data could not be read: answered as a failed load", name.c_str());
        answer.noData = kHelperUnread;
        std::memset(buffer, 0xFF, sizeof buffer);
    }
    else if (got < 1)
    {
        answer.noData = kHelperNone;
        std::memset(buffer, 0xFF, sizeof buffer);
    }
    std::memcpy(answer.data, buffer, kHelperDataSize);
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer, "CKestrinProtocol::GDHelperDataRecv");
}

void CKestrinProtocol::GDHelperDataSave(int, const uint8_t* frame, int)
{
    const auto& r = *FrameAs<HelperData>(frame, sizeof(HelperData));
    SaveNamedBlob(Query(KS_CONN_HELPER_DATA), "SELECT Name FROM HelperData WHERE Name='%s'",
                  "UPDATE HelperData SET Data=? WHERE Name='%s'", "INSERT INTO HelperData (Name,Data) VALUES ('%s',?)",
                  KsText(r.name), r.data, kHelperDataSize);
}

void CKestrinProtocol::GDSNSDataSave(int, const uint8_t* frame, int)
{
    const auto& r = *FrameAs<GDSnsSave>(frame, sizeof(GDSnsSave));
    SaveNamedBlob(Query(KS_CONN_SNS), "SELECT Name FROM SNSData WHERE Name='%s'",
                  "UPDATE SNSData SET Data=? WHERE Name='%s'", "INSERT INTO SNSData (Name,Data) VALUES ('%s',?)",
                  KsText(r.name), r.data, kSnsDataSize);
}

void CKestrinProtocol::DBRecvVaultInfo(int slot, const uint8_t* frame, int)
{
    GDVaultNumber r;
    std::memcpy(&r, frame, sizeof r);
    std::string account = KsText(r.account);
    CQuery& q = Query(KS_CONN_WAREHOUSE_NUMBER);
    int ran = q.ExecQuery("EXEC WarehouseChange '%d', '%s'", +r.number, account);
    q.Close();
    if (!ran)
        return;
    gLog.LogAddColor(kGreen, "Set Warehouse Number (%d) : [%s]", r.number, account.c_str());
    DGVaultNumber answer{};
    answer.h.set(kVault, kVaultNumber, sizeof answer);
    answer.index = r.index;
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer, "CKestrinProtocol::DBRecvVaultInfo");
}
