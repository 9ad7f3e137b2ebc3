#pragma once
// The character speed limits (Character\\CharacterSpeedLimit.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.

void LoadCharacterSpeedLimit();
