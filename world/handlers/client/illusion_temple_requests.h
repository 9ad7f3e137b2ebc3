#pragma once
// Illusion temple league entry and temple actions (BF 00, 02, 05, 6A, 70, 71).
#include <cstdint>

void CGMatchingCancelNoticeRecv(const uint8_t* packet, int length, int index);
void CGIllusionSkillRecv(const uint8_t* packet, int length, int index);
void CGIllusionRewardBoxRecv(const uint8_t* packet, int length, int index);
void CGIllusionRelicActionRecv(const uint8_t* packet, int length, int index);
void CG_Req_Enter_ITR(const uint8_t* packet, int length, int index);
void CGReqAcceptEnterITR(const uint8_t* packet, int length, int index);
