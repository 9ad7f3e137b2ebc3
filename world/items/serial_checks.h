#pragma once
// The serial check sweep that runs before every jewel mix and unmix: later copies of a serial in the
// inventory are deleted and the user is disconnected; found becomes 1 then.
void gObjItemSerialCheck(int aIndex, int& found);
