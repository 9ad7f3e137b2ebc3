#pragma once
// The stores a full data load fills (LoadServerData, ServerInit, the reload menu), put back as they were when
// the program started: a test on the sample data leaves nothing behind for the tests after it.
void ResetLoadedWorldStores();
