#pragma once
// Requests of the world server to the storage service.

// Saves an open warehouse (items and zen) as C2 09.
void GDSetWarehouseList(int index);
