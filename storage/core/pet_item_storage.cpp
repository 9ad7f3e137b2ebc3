// Item serials for new items and the levels of the levelling pets, kept by item serial.
#include "common/log.h"
#include "common/packet_cursor.h"
#include "storage/core/item_serial.h"
#include "storage/core/item_serial_messages.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/ks_peers.h"

#include <cstring>

using namespace KsItemSerialMsg;

namespace
{
bool Fetched(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

// Every field of the answer but the serial is the request's.
DGItemSerial SerialAnswer(const GDItemSerial& r, uint64_t serial)
{
    DGItemSerial a{};
    a.h.set(kItemSerial, sizeof a);
    a.x = r.x;
    a.y = r.y;
    a.destination = r.destination;
    a.serial = serial;
    a.item = r.item;
    return a;
}
}

void CKestrinProtocol::ItemSerialCreateRecv(int slot, const uint8_t* frame, int)
{
    const auto& r = *FrameAs<GDItemSerial>(frame, sizeof(GDItemSerial));
    DGItemSerial a = SerialAnswer(r, serials_.MakeSerial());
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&a), sizeof a, "CKestrinProtocol::ItemSerialCreateRecv");
}

void CKestrinProtocol::PetItemSerialCreateRecv(int slot, const uint8_t* frame, int)
{
    const auto& r = *FrameAs<GDItemSerial>(frame, sizeof(GDItemSerial));
    uint64_t serial = serials_.MakeSerial();
    {
        // A failed row does not stop the item: the pet-level request makes the row later.
        CsLock guard(ConnectionLock(KS_CONN_PET_ITEM));
        CQuery& q = Query(KS_CONN_PET_ITEM);
        q.ExecQuery("INSERT INTO T_PetItem_Info (ItemSerial, Pet_Level, Pet_Exp) VALUES (%I64d, %d, %I64d)", serial, 1,
                    int64_t{0});
        q.Close();
    }
    DGItemSerial a = SerialAnswer(r, serial);
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&a), sizeof a, "CKestrinProtocol::PetItemSerialCreateRecv");
}

void CKestrinProtocol::DGRecvPetItemInfo(int slot, const uint8_t* frame, int size)
{
    const auto& head = *FrameAs<GDPetItemInfoHead>(frame, sizeof(GDPetItemInfoHead));
    int needed = static_cast<int>(sizeof head + head.count * sizeof(GDPetItemInfoEntry));
    if (size < needed)
    {
        KsRefuseShortFrame("CKestrinProtocol::DGRecvPetItemInfo", kPetItemInfo, size, needed, slot, __FILE__,
                           __LINE__);
        return;
    }
    int group = head.serverGroup;
    bool battlefield = head.battlefield != 0;

    DGPetItemInfoHead answer{};
    std::memcpy(answer.account, head.account, sizeof answer.account);
    answer.index = head.index;
    answer.mode = head.mode;
    PacketWriter w;
    w.Put(answer);

    CsLock guard(ConnectionLock(KS_CONN_PET_ITEM));
    CQuery& q = Query(KS_CONN_PET_ITEM);
    int answered = 0;
    for (int i = 0; i < head.count; ++i)
    {
        GDPetItemInfoEntry e;
        std::memcpy(&e, frame + sizeof head + static_cast<size_t>(i) * sizeof e, sizeof e);
        uint64_t serial = e.serial;
        // 1: read, 0: no row, -1: the read failed.
        auto load = [&] {
            const bool ran = battlefield
                                 ? q.ExecQuery("EXEC Zolt_BattleCore_LoadPetItemInfo %I64d, %d", serial, group)
                                 : q.ExecQuery("SELECT Pet_Level, Pet_Exp FROM T_PetItem_Info WHERE ItemSerial=%I64d",
                                               serial);
            const SQLRETURN fetched = ran ? q.Fetch() : SQL_ERROR;
            return Fetched(fetched) ? 1 : fetched == SQL_NO_DATA ? 0 : -1;
        };
        int loaded = load();
        if (loaded == 0)
        {
            q.Close();
            if (battlefield)
                q.ExecQuery("EXEC Zolt_BattleCore_SavePetItemInfo %I64d, %d, %d, %I64d", serial, group, 1,
                            int64_t{0});
            else
                q.ExecQuery("INSERT INTO T_PetItem_Info (ItemSerial, Pet_Level, Pet_Exp) VALUES (%I64d, %d, %I64d)",
                            serial, 1, int64_t{0});
            q.Close();
            loaded = load();
        }
        // A pet whose level cannot be read is left out: the world server takes and saves only the pets named.
        if (loaded != 1)
        {
            q.Close();
            gLog.LogAddColor(RGB(255, 0, 0), "[CKestrinProtocol::DGRecvPetItemInfo] the level of pet %llu of [%s] "
                                             "could not be read: left out of the answer",
                             static_cast<unsigned long long>(serial), KsText(head.account).c_str());
            continue;
        }
        DGPetItemInfoEntry out{};
        out.position = e.position;
        out.serial = serial;
        out.level = static_cast<uint8_t>(q.GetInt("Pet_Level"));
        out.experience = q.GetInt64("Pet_Exp");
        q.Close();
        w.Put(out);
        ++answered;
    }
    answer.count = static_cast<uint8_t>(answered);
    answer.h.set(kPetItemInfo, static_cast<uint16_t>(w.Size()));
    w.PutAt(0, answer);
    peers_.Send(slot, w.Data(), static_cast<int>(w.Size()), "CKestrinProtocol::DGRecvPetItemInfo");
}

void CKestrinProtocol::SavePetItemInfo(int slot, const uint8_t* frame, int size)
{
    const auto& head = *FrameAs<GDPetItemSaveHead>(frame, sizeof(GDPetItemSaveHead));
    int needed = static_cast<int>(sizeof head + head.count * sizeof(GDPetItemSaveEntry));
    if (size < needed)
    {
        KsRefuseShortFrame("CKestrinProtocol::SavePetItemInfo", kPetItemSave, size, needed, slot, __FILE__, __LINE__);
        return;
    }
    int group = head.serverGroup;
    bool battlefield = head.battlefield != 0;
    CsLock guard(ConnectionLock(KS_CONN_PET_ITEM));
    CQuery& q = Query(KS_CONN_PET_ITEM);
    // The pets of one save are one change.
    q.RunInTransaction([&] {
        for (int i = 0; i < head.count; ++i)
        {
            GDPetItemSaveEntry e;
            std::memcpy(&e, frame + sizeof head + static_cast<size_t>(i) * sizeof e, sizeof e);
            uint64_t serial = e.serial;
            int64_t experience = e.experience;
            int ran;
            if (battlefield)
                ran = q.ExecQuery("EXEC Zolt_BattleCore_SavePetItemInfo %I64d, %d, %d, %I64d", serial, group,
                                  +e.level, experience);
            else
                ran = q.ExecQuery("UPDATE T_PetItem_Info SET Pet_Level=%d, Pet_Exp=%I64d WHERE ItemSerial=%I64d",
                                  +e.level, experience, serial);
            q.Close();
            if (!ran)
                return false;
        }
        return true;
    });
}
