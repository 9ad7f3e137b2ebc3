#pragma once
// The level and experience of a dark horse or raven item (C1 A9) to its owner.

// kind 0 raven, 1 horse; flag 0xFE after a level-up, 0 otherwise
void GCPetItemInfoSend(int index, int position, int kind, int flag);
