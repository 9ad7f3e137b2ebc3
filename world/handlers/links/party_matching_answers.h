#pragma once
// The extended storage answers of party matching.
#include <cstdint>

void QuorinAnsRegWantedPartyMember(const uint8_t* frame, int size);
void QuorinAnsPartyMatchingList(const uint8_t* frame, int size);
void QuorinAnsJoinMemberPartyMatching(const uint8_t* frame, int size);
void QuorinAnsJoinMemberStateList(const uint8_t* frame, int size);
void QuorinAnsJoinMemberStateListLeader(const uint8_t* frame, int size);
void QuorinAnsAcceptMemberJoin(const uint8_t* frame, int size);
void QuorinAnsCancelPartyMatching(const uint8_t* frame, int size);
void QuorinAnsDeletePartyUser(const uint8_t* frame, int size);
void QuorinAnsNewApplicantNotice(const uint8_t* frame, int size);
void QuorinAnsFixAddPartyMember(const uint8_t* frame, int size);
void QuorinAnsPartyMatchingMemberList(const uint8_t* frame, int size);
void QuorinAnsPartyMatchingChat(const uint8_t* frame, int size);
void QuorinAnsSwapLeader(const uint8_t* frame, int size);
void QuorinAnsPartyMatchingNotice(const uint8_t* frame, int size);
