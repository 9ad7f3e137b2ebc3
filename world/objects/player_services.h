#pragma once
// Small services around a player's record.
// TODO(build): the bodies come with the player records, logs and small services of the world objects.

struct OBJECT_DATA;

// the billing notice of the account (object message 1000)
void gObjSendBillingNotice(OBJECT_DATA* lpObj);
