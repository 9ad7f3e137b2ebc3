#pragma once
// Requests of party matching to the extended storage service.

// C1 A4 07: a member left its party ("[PMATCHING][GD][0xA4][0x07] (%s)").
void GDReqPartyMatchingMemberRemove(int index);
// C1 A4 06: cancels the character's party matching entry.
void GDReqCancelPartyMatching(int index);
