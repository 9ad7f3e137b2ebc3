#pragma once
// Devil square and chaos castle entry, event time query (heads 90, 91, AF 01, AF 02).
#include <cstdint>

void CGDevilSquareEntryRecv(const uint8_t* packet, int length, int index);
void CGEventTimeQueryRecv(const uint8_t* packet, int length, int index);
void CGChaosCastleEntryRecv(const uint8_t* packet, int length, int index);
void CGChaosCastlePositionRecv(const uint8_t* packet, int length, int index);
// C1 9A: the blood castle entry.
void CGBloodCastleEnterRecv(const uint8_t* packet, int length, int index);
