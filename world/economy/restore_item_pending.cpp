#include "world/economy/restore_item.h"

CRestoreItem g_RestoreItem;

void CRestoreItem::AddSoldItem(int /*index*/, int /*position*/, int /*price*/)
{
    // TODO(build): the buy-back list comes with the sold-item buy-back of the economy and player services.
}
