#pragma once
// The ODBC driver writes a log file of its own into /tmp at every start when the system's driver table turns its
// logs on (CommLog=1, as Debian ships it). The storage server reads a copy of that table with the driver's logs
// off, in a folder of its own, unless ODBCSYSINI already names the table to use.
#include <string>

// Before the first ODBC call. folder: where the copy goes (made when missing); system: the folder of the system's
// table. False when the system's table stays in use (ODBCSYSINI set, or no table to copy).
bool KsQuietOdbcDriverLogs(const std::string& folder, const std::string& system = "/etc");
