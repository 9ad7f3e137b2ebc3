#include "world/events/siege/castle_siege_sync.h"

int CCastleSiegeSync::CheckCastleOwnerMember(int /*index*/)
{
    // TODO(build): the castle owner's guild comes with the castle siege and faction wars.
    return 0;
}

int CCastleSiegeSync::GetMixTaxRate(int /*index*/)
{
    // TODO(build): the synchronised tax rates come with the castle siege and faction wars.
    return 0;
}

int CCastleSiegeSync::GetShopTaxRate(int /*index*/)
{
    // TODO(build): the synchronised tax rates come with the castle siege and faction wars.
    return 0;
}

void CCastleSiegeSync::AddTributeMoney(int /*amount*/)
{
    // TODO(build): the tribute money comes with the castle siege and faction wars.
}

int CCastleSiegeSync::CheckCastleOwnerUnionMember(int /*index*/)
{
    // TODO(build): the castle owner's union comes with the castle siege and faction wars.
    return 0;
}
