#pragma once
// The extended storage answers of guild matching.
#include <cstdint>

void QuorinAnsGuildMatchingList(const uint8_t* frame, int size);
void QuorinAnsRegGuildMatching(const uint8_t* frame, int size);
void QuorinAnsDelGuildMatching(const uint8_t* frame, int size);
void QuorinAnsJoinGuildMatching(const uint8_t* frame, int size);
void QuorinAnsCancelJoinGuildMatching(const uint8_t* frame, int size);
void QuorinAnsAllowJoinGuildMatching(const uint8_t* frame, int size);
void QuorinAnsWaitGuildMatchingList(const uint8_t* frame, int size);
void QuorinAnsWaitStateGuildMatching(const uint8_t* frame, int size);
void QuorinAnsGuildMatchingAcceptReject(const uint8_t* frame, int size);
void QuorinAnsGuildMatchingNotiMaster(const uint8_t* frame, int size);
void QuorinAnsUseGuildMatching(const uint8_t* frame, int size);
