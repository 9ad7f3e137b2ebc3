#pragma once
// The state tick's packet pass over every object, on the pass workers: the same frames to every connection, in
// the same order, as gObjViewportListProtocol called for each index in turn.

void gObjViewportListProtocolAll();
