#include "world/protocol/anti_hack_reports.h"

void CGAntiHackReportRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): anti-hack reports (client protocol); the frame is dropped until then.
}

void CGAntiHackBreachRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): anti-hack reports (client protocol); the frame is dropped until then.
}

void CGClientFileCheckRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): anti-hack reports (client protocol); the frame is dropped until then.
}

void CGRecvHeaderCheckRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): anti-hack reports (client protocol); the frame is dropped until then.
}

void CGHitHackReportRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): anti-hack reports (client protocol); the frame is dropped until then.
}
