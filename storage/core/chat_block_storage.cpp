// The names whose chat a character blocks: up to 20, each in its slot.
#include "common/log.h"
#include "storage/core/chat_block_messages.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"

#include <cstring>

using namespace KsChatBlockMsg;

namespace
{
constexpr int kConnection = 45;
}

void CKestrinProtocol::GDReqLoadBlockChattingUser(int slot, const uint8_t* frame, int)
{
    GDBlock r{};
    std::memcpy(&r, frame, kLoadSize);
    DGList a{};
    a.h.set(kHead, 0x00, sizeof a);
    a.index = r.index;
    CQuery& q = Query(kConnection);
    if (!q.ExecQuery("YX_ChattingBlockUserLoad '%s'", KsName(r.name)))
    {
        gLog.LogAdd("error-L3 : [BlockChatUser] KSDB_SelectBlockChatUser #1 %s %d", __FILE__, __LINE__);
        // Not an empty list: the world server would give its slots to new names over the stored ones.
        a.failed = 1;
    }
    else
        while (a.count < kSlots && KsFetchRow(q))
        {
            ++a.count;
            const int slotNum = q.GetInt("SlotNum");
            if (slotNum < 0 || slotNum >= kSlots)
                continue;
            Entry& e = a.entries[slotNum];
            e.inUse = 1;
            e.slotNum = static_cast<int8_t>(slotNum);
            q.GetStr("BlockUser", e.name, sizeof e.name);
        }
    q.Close();
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqLoadBlockChattingUser");
}

void CKestrinProtocol::KSDB_AddBlockChatUser(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDBlock>(frame);
    const std::string name = KsName(r.name);
    CQuery& q = Query(kConnection);
    if (!q.ExecQuery("EXEC YX_ChattingBlockUserInsert '%s', %d ,'%s'", name, +r.entry.slotNum, KsName(r.entry.name)))
        gLog.LogAdd("error-L3 : [BlockChatUser] KSDB_AddBlockChatUser [%s] %s %d", name.c_str(), __FILE__, __LINE__);
    q.Close();
}

void CKestrinProtocol::KSDB_DelBlockChatUser(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDBlock>(frame);
    const std::string name = KsName(r.name);
    CQuery& q = Query(kConnection);
    if (!q.ExecQuery("EXEC YX_ChattingBlockUserDel '%s' ,'%s'", name, KsName(r.entry.name)))
        gLog.LogAdd("error-L3 : [BlockChatUser] KSDB_DelBlockChatUser [%s] %s %d", name.c_str(), __FILE__, __LINE__);
    q.Close();
}
