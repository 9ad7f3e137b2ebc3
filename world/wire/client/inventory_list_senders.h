#pragma once
// The whole inventory to the client (C4 F3 10).

void GCInventoryListSend(int index);
