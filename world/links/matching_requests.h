#pragma once
// Requests of the world server to the extended storage service's guild and party matching.
// TODO(build): the matching requests come with the guild and party matching of the service links.

// cancels the character's guild join request (C1 A3 sub 05)
void GDReqCancelJoinGuildMatching(int index);
// deletes the guild's matching entry (C1 A3 sub 03)
void GDReqDelMatchingList(int index);
// cancels the character's party matching entry (C1 A4 sub 06)
void GDReqCancelPartyMatching(int index);
// a member left its party (C1 A4 sub 07, "[PMATCHING][GD][0xA4][0x07] (%s)")
void GDReqPartyMatchingMemberRemove(int index);
// tells party matching that a member joined the leader's matched party
void GDReqAcceptMemberJoin(int index);
