#pragma once
// The guild matching acceptance's answer to the guild master.
#include <cstdint>

// C1 ED 06 to the master: the applicant, the accept flag and the result.
void GCGuildMatchingAcceptResultSend(int index, const char* applicant, int32_t accept, int32_t result);
// The acceptance was refused by this server's checks: C1 ED 06 with accept 1 and result -7.
void GCGuildMatchingRefusedByTheServer(int index, const char* applicant);
