#pragma once
// The client handlers' stamps and counters of an object back to empty, as a slot reset leaves them.
struct OBJECT_DATA;

void gObjResetClientHandlerFields(OBJECT_DATA& obj);
