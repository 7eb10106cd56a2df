// The mount table (in the form of /proc/self/mountinfo) as read to find a
// drive's volume, its name and whether it is local.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "WorkFolder.h"
#include "platform/host/files/HostDriveFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const WorkFolder work;
    const auto table = work.path() / "mountinfo";
    std::ofstream(table, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    const platform::host::HostDriveFolders drives(work.path(), table);
    for (const auto& mount : drives.mounts()) {
        drives.volumeName(mount.point);
        drives.isOnLocalVolume(mount.point + "/inside");
    }
    drives.volumeName("/media/user/Drive/");
    drives.isOnLocalVolume("/");
    return 0;
}
