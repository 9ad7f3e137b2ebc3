#pragma once
// The reload of one event by number (0-14) from the main window's "Events" menu. A reload the server's
// role does not allow logs "Function not supported" and loads nothing.
void ReloadEvent(int number);
