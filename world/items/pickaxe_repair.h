#pragma once
// The pickaxe bundle repair of the mining.

// Repairs the pickaxe at the target position with the repair item at the source position; 1 on success.
int gObjPickaxeBundleRepair(int index, int source, int target);
