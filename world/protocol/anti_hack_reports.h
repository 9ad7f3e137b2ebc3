#pragma once
// Anti-hack reports of the client (FA 08, 0A, 0D, 11, 15).
#include <cstdint>

void CGAntiHackReportRecv(const uint8_t* packet, int length, int index);
void CGAntiHackBreachRecv(const uint8_t* packet, int length, int index);
void CGClientFileCheckRecv(const uint8_t* packet, int length, int index);
void CGRecvHeaderCheckRecv(const uint8_t* packet, int length, int index);
void CGHitHackReportRecv(const uint8_t* packet, int length, int index);
