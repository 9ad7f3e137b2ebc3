#pragma once
// Small services around a player's record.

struct OBJECT_DATA;

// the billing notice of the account (object message 1000)
void gObjSendBillingNotice(OBJECT_DATA* lpObj);
