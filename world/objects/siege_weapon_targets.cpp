#include "world/data/object_grid.h"
#include "world/objects/siege_weapon_targets.h"

#include "common/packet_cursor.h"
#include "world/base/client_engine.h"
#include "world/data/object_table.h"
#include "world/objects/buff_operations.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr int kAttackWeaponClass = 221;
constexpr int kDefenceWeaponClass = 222;
constexpr int kNoticeReach = 6;
constexpr int kMaxTargets = 100;
constexpr int kRecordSize = 57;

#pragma pack(push, 1)
struct SiegeWeaponTargetRecord
{
    uint8_t Kind;
    uint8_t ClassHigh; // a user: Class x 32
    uint8_t ClassLow;  // a user: 0
    uint8_t IndexLow;
    uint8_t Zero;
    uint8_t X;
    uint8_t Y;
    uint8_t Appearance[17];
    uint8_t BuffCount;
    uint8_t Buffs[32];
};
#pragma pack(pop)
static_assert(sizeof(SiegeWeaponTargetRecord) == kRecordSize);

uint8_t WeaponKind(const OBJECT_DATA& weapon)
{
    return weapon.Class == kAttackWeaponClass ? 1 : weapon.Class == kDefenceWeaponClass ? 2 : 0;
}

SiegeWeaponTargetRecord RecordOf(OBJECT_DATA& o)
{
    SiegeWeaponTargetRecord r{};
    const bool user = o.Type == OBJ_USER;
    r.Kind = user ? 1 : o.Type == OBJ_MONSTER ? 2 : 3;
    r.ClassHigh = static_cast<uint8_t>(user ? o.Class * 32 : o.Class >> 8);
    r.ClassLow = static_cast<uint8_t>(user ? 0 : o.Class & 0xFF);
    r.IndexLow = static_cast<uint8_t>(o.m_Index);
    r.X = static_cast<uint8_t>(o.X);
    r.Y = static_cast<uint8_t>(o.Y);
    if (user)
        std::memcpy(r.Appearance, o.CharSet + 1, sizeof(r.Appearance));
    const int count = gObjGetActiveBuffList(&o, r.Buffs);
    r.BuffCount = static_cast<uint8_t>(count > 0 ? count : 0);
    return r;
}
} // namespace

void gObjSendSiegeWeaponTargets(OBJECT_DATA* user, OBJECT_DATA* weapon, int x, int y)
{
    if (user == nullptr || weapon == nullptr || gObj == nullptr)
        return;
    const uint8_t strike[7] = {0xC1, 0x07, 0xB7, 0x02, WeaponKind(*weapon), static_cast<uint8_t>(x),
                               static_cast<uint8_t>(y)};
    std::vector<SiegeWeaponTargetRecord> records;
    int inRange = 0;
    gObjGrid.ForEachNearInOrder(user->MapNumber, x, y, kNoticeReach, 0, ObjectTableCount(), [&](int i) {
        OBJECT_DATA& o = gObj[i];
        if (o.Connected != PLAYER_PLAYING || o.MapNumber != user->MapNumber || std::abs(o.X - x) > kNoticeReach ||
            std::abs(o.Y - y) > kNoticeReach)
            return;
        ++inRange;
        if (records.size() < kMaxTargets)
            records.push_back(RecordOf(o));
        if (o.Type == OBJ_USER)
            ClientPacketSend(i, strike, sizeof(strike));
    });
    if (inRange == 0 || inRange > kMaxTargets)
        return;
    PacketWriter list = PacketWriter::Frame(0xC2, 0x68);
    list.Put<uint8_t>(static_cast<uint8_t>(records.size()));
    for (const SiegeWeaponTargetRecord& r : records)
        list.Put(r);
    list.Finish();
    ClientPacketSend(user->m_Index, list.Data(), static_cast<int>(list.Size()));
}
