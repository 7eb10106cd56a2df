// An application's desktop entry (any file of an applications folder), as
// read for the installed applications: read by GIO from its text (with our
// reading of its Exec line and of where menus list it), and found by the
// folder walk and by its id.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "WorkFolder.h"
#include "platform/host/apps/DesktopEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const WorkFolder work;
    static const bool made = std::filesystem::create_directories(work.path() / "applications" / "org");
    (void)made;
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::host::readDesktopEntry(text, {"ubuntu", "GNOME"});
    std::ofstream(work.path() / "applications" / "org" / "example-Tool.desktop", std::ios::binary | std::ios::trunc)
        << text;
    platform::host::findDesktopEntries({work.path()}, {"XFCE"});
    platform::host::findDesktopEntry({work.path()}, "org-example-Tool");
    return 0;
}
