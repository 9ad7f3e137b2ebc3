#include "storage/core/item_serial.h"

#include "common/log.h"

CItemSerial gItemSerial;

int CItemSerial::Connect(const char* database, const char* user, const char* password)
{
    CsLock guard(lock_);
    nextSerial_.store(0);
    blockEnd_ = 0;
    if (query_.Connect(database, user, password))
        return 1;
    gLog.LogAddColor(LOG_RED, "[ERROR] - KESTRIN CANNOT CONNECT TO MSSQL");
    return 0;
}

int CItemSerial::RequestBlock(uint64_t& first)
{
    int result = 0;
    if (query_.ExecQuery("YX_GetItemSerial2 '%d'", kBlockSize))
    {
        SQLRETURN r = query_.Fetch();
        // A missing or NULL ItemSerial (-1) is no block: handing out serial -1 would clash.
        int64_t value = (r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO) ? query_.GetInt64("ItemSerial") : -1;
        if (value >= 0)
        {
            first = static_cast<uint64_t>(value);
            result = 1;
        }
    }
    query_.Close();
    return result;
}

uint64_t CItemSerial::MakeSerial()
{
    CsLock guard(lock_);
    uint64_t next = nextSerial_.load();
    if (next >= blockEnd_)
    {
        uint64_t first = 0;
        if (RequestBlock(first))
        {
            next = first;
            blockEnd_ = first + kBlockSize;
        }
    }
    nextSerial_.store(next + 1);
    return next;
}
