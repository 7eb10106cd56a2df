#include "platform/host/sound/SoundServer.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform::host {

bool soundServerPresent() {
    const char* server = std::getenv("PULSE_SERVER");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return (server && *server) ||
           (runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "pulse/native", error));
}

}  // namespace platform::host
