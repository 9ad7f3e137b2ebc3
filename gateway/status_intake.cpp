#include "gateway/status_intake.h"

#include "common/log.h"
#include "gateway/server_data.h"

#include <cerrno>
#include <cstring>

YxUdp gTvUdp;

void TvStatusCallback(uint8_t headCode, const uint8_t* frame, int size, const char* sender)
{
    if (headCode == SERVER_STATUS_HEADCODE)
        TvServerStatusUpdate(frame, size, sender);
}

bool TvStartStatusIntake(uint16_t port, std::string* reason)
{
    auto fail = [reason](std::string text) {
        if (reason)
            *reason = std::move(text);
        return false;
    };
    gTvUdp.Close();
    if (!gTvUdp.CreateSocket())
    {
        const int error = errno;
        gLog.MsgBox("UDP Socket create error");
        return fail(std::strerror(error));
    }
    if (!gTvUdp.Bind(port))
    {
        const int error = errno;
        gLog.MsgBox("UDP BIND ERROR - Port %d in use already", port);
        return fail(std::strerror(error));
    }
    gTvUdp.SetCallback(TvStatusCallback);
    if (!gTvUdp.StartThread())
    {
        gLog.LogAddColor(LOG_RED, "UDP receive thread could not be started");
        return fail("no receive thread");
    }
    return true;
}
