#pragma once

#include "features/SettingDeclaration.h"

// Every preference the program declares, owner by owner: what the store
// registers as defaults, checks at load and writes back on a save.
const SettingDeclarations& declaredSettings();
