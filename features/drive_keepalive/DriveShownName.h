#pragma once

#include <string>

#include "platform/foundation/Value.h"

// What the drive table and the status menu call a kept-awake drive record:
// its volume's name where the record keeps that volume's own top folder
// awake ("backup" for /mnt/backup/), else the folder itself, without its last
// slash. The root file system's name "/" would read as the root folder, which
// cannot be chosen, and a volume's name alone would hide which of its folders
// is written: the home folder kept awake in place of the root is shown as the
// home folder.
std::string driveShownName(const platform::Value& record);
