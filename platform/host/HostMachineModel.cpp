/*
 * Reads the machine's model name and chassis kind from the firmware's DMI files below a root
 * folder. The constructor fixes the folder once, and each query reads its file again, so nothing
 * is cached. A missing or unreadable file gives an empty name or an unknown chassis, never an
 * error.
 */
#include "platform/host/HostMachineModel.h"

#include "platform/foundation/Files.h"
#include "platform/host/SmallFiles.h"

namespace platform::host {

HostMachineModel::HostMachineModel(std::filesystem::path root) : folder_(under(root, "/sys/class/dmi/id")) {}

bool HostMachineModel::available(const std::filesystem::path& root) {
    return files::isDirectory(under(root, "/sys/class/dmi/id"));
}

std::string HostMachineModel::modelName() const { return readTrimmed(folder_ / "product_name").value_or(""); }

system::Chassis HostMachineModel::chassis() const {
    const auto type = readInteger(folder_ / "chassis_type");
    // readInteger gives nothing when the file is absent or not a number, and that case is Unknown
    // without consulting the table.
    return type ? chassisForType(*type) : system::Chassis::Unknown;
}

system::Chassis chassisForType(std::int64_t type) {
    switch (type) {
        case 8:   // portable
        case 9:   // laptop
        case 10:  // notebook
        case 11:  // hand held
        case 14:  // sub notebook
        case 30:  // tablet
        case 31:  // convertible
        case 32:  // detachable
            return system::Chassis::Portable;
        case 1:  // other
        case 2:  // unknown
            return system::Chassis::Unknown;
        default:
            // Any other number from 1 to 36 counts as Stationary, while zero, negatives and
            // anything above 36 are Unknown; for example 3 gives Stationary and 40 gives Unknown.
            return type > 0 && type <= 36 ? system::Chassis::Stationary : system::Chassis::Unknown;
    }
}

}  // namespace platform::host
