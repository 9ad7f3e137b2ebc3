#include "world/objects/object_queries.h"

#include "world/objects/object_data.h"
#include "world/objects/object_table.h"
#include "world/items/item.h"

int gObjIsAttackableTarget(OBJECT_DATA* /*obj*/)
{
    // TODO(build): gObjIsAttackableTarget comes with the object queries of the world objects; until then every
    // target may be hit.
    return 1;
}

int gObjIsInDuel(const OBJECT_DATA* obj)
{
    // TODO(build): gObjIsInDuel comes with the cell, duel and target queries of the world objects.
    return obj != nullptr && obj->Type == OBJ_USER && gObjIndexInRange(obj->DuelPartner) ? 1 : 0;
}

int gObjAreDuelPartners(const OBJECT_DATA* a, const OBJECT_DATA* b)
{
    // TODO(build): gObjAreDuelPartners comes with the cell, duel and target queries of the world objects.
    return a != nullptr && b != nullptr && a->Type == OBJ_USER && b->Type == OBJ_USER &&
                   a->DuelPartner == b->m_Index && b->DuelPartner == a->m_Index
               ? 1
               : 0;
}

bool gObjIsGuildWarOpponent(const OBJECT_DATA* /*a*/, const OBJECT_DATA* /*b*/)
{
    // TODO(build): gObjIsGuildWarOpponent comes with the guild war score and union marks of the world objects.
    return false;
}

int gObjQueryUnionRelation(OBJECT_DATA* /*user*/, OBJECT_DATA* /*target*/)
{
    // TODO(build): gObjQueryUnionRelation comes with the guild war score and union marks of the world objects.
    return 0;
}

int gObjRollResistance(OBJECT_DATA* /*obj*/, int /*element*/)
{
    // TODO(build): gObjRollResistance comes with the object queries of the world objects.
    return 0;
}

void gObjSetKillCounter(int /*index*/, int /*mode*/)
{
    // TODO(build): gObjSetKillCounter comes with the cell, duel and target queries of the world objects.
}

void gObjRecalcClassVitalityValue(int /*index*/)
{
    // TODO(build): gObjRecalcClassVitalityValue comes with the cell, duel and target queries of the world objects.
}

namespace
{
bool WearsLive(const OBJECT_DATA* obj, int position, int code)
{
    if (obj == nullptr || obj->Type != OBJ_USER || obj->pInventory == nullptr)
        return false;
    const CItem& item = obj->pInventory[position];
    return item.IsItem() && (code < 0 || item.m_Code == code) && item.m_Durability > 0.0f;
}
}

bool gObjHasLiveWings(OBJECT_DATA* obj)
{
    // TODO(build): gObjHasLiveWings comes with the object queries of the world objects; until then the wing
    // position with durability left.
    return WearsLive(obj, 7, -1);
}

bool gObjHasDamageAbsorbPet(OBJECT_DATA* obj)
{
    // TODO(build): gObjHasDamageAbsorbPet comes with the object queries of the world objects.
    return WearsLive(obj, 8, 6656);
}

bool gObjHasGuardianAngelPet(OBJECT_DATA* obj)
{
    // TODO(build): gObjHasGuardianAngelPet comes with the object queries of the world objects.
    return WearsLive(obj, 8, 6721);
}

bool gObjHasLiveHelperPet(OBJECT_DATA* obj)
{
    // TODO(build): gObjHasLiveHelperPet comes with the object queries of the world objects.
    return WearsLive(obj, 8, 6658);
}
