#pragma once
// Arca battle requests (F8 20, 30, 32, 34, 36, 3C, 41), the mark registration (F8 43) and the Acheron
// guardian entry (F8 4B).
#include <cstdint>

void CGArcaTicketEnterRecv(const uint8_t* packet, int length, int index);
void CGArcaGuildJoinRecv(const uint8_t* packet, int length, int index);
void CGArcaMemberJoinRecv(const uint8_t* packet, int length, int index);
void CGArcaEnterRecv(const uint8_t* packet, int length, int index);
void CGArcaBootyMixOpenRecv(const uint8_t* packet, int length, int index);
void CGArcaMarkCountRecv(const uint8_t* packet, int length, int index);
void CGArcaMarkRegRecv(const uint8_t* packet, int length, int index);
void CGAcheronEnterRecv(const uint8_t* packet, int length, int index);
