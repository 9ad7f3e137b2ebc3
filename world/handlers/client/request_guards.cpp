#include "world/handlers/client/request_guards.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/join_senders.h"

#include <cstring>
#include <string>

bool PersonalCodeMatches(const OBJECT_DATA& o, const char (&code)[20])
{
    if (o.lpUserData == nullptr)
        return false;
    const std::string sent(code, strnlen(code, sizeof(code)));
    const std::string own(o.lpUserData->PersonalCode,
                          strnlen(o.lpUserData->PersonalCode, sizeof(o.lpUserData->PersonalCode)));
    return !own.empty() && sent == own;
}

bool CheckEncryptedPacket(int index, uint8_t head, int enciphered)
{
    if (!gObjIndexInRange(index))
        return false;
    if (enciphered != 0)
        return true;
    gLog.LogAdd("Error-L1 : Not Encrypt %s %d", gObj[index].AccountID, head);
    GCAntiHackKickSend(index);
    return false;
}
