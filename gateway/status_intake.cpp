#include "gateway/status_intake.h"

#include "common/log.h"
#include "gateway/server_data.h"
#include "gateway/tavish_settings.h"

YxUdp gTvUdp;

void TvStatusCallback(uint8_t headCode, const uint8_t* frame, int size, const char* sender)
{
    if (headCode == SERVER_STATUS_HEADCODE)
        TvServerStatusUpdate(frame, size, sender);
}

bool TvStartStatusIntake(uint16_t port)
{
    gTvUdp.Close();
    if (!gTvUdp.CreateSocket())
    {
        gLog.MsgBox("UDP Socket create error");
        return false;
    }
    if (!gTvUdp.Bind(port))
    {
        gLog.MsgBox("UDP BIND ERROR - Port %d in use already", port);
        return false;
    }
    TvSetTrustedStatusSenders(TvSplitAddressList(gTvSettings.StatusWhiteListIP));
    gTvUdp.SetCallback(TvStatusCallback);
    if (!gTvUdp.StartThread())
    {
        gLog.LogAddColor(LOG_RED, "UDP receive thread could not be started");
        return false;
    }
    return true;
}
