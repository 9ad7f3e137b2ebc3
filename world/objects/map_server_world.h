#pragma once
// The world server's side of the map-server table: this server's code and its playing users.
#include "common/map_server_table.h"

const MapServerWorldHooks& WorldMapServerHooks();
