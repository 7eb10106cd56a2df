#pragma once

#include "core/SettingDeclaration.h"
#include "platform/foundation/Value.h"

// Every preference the program declares, owner by owner: what the store
// registers as defaults, checks at load and writes back on a save.
const SettingDeclarations& declaredSettings();

// The registration table: every declared preference's key with its default.
const platform::Value::Dictionary& registeredPreferenceDefaults();
