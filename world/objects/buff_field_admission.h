#pragma once

struct OBJECT_DATA;

// The final admission of a user to a buff field.
int gObjBuffFieldAdmission(const OBJECT_DATA* lpObj);
