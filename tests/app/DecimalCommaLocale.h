#pragma once

// The process in German (decimal comma) for one test, as it is once GTK has
// set the locale from LANG=de_DE.UTF-8. The locale is compiled into a
// temporary folder, so the machine needs only its definitions.

#include <sys/wait.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/SpawnProcess.h"

class DecimalCommaLocale {
public:
    DecimalCommaLocale() {
        const pid_t pid = spawnProcess({"/usr/bin/localedef", "-i", "de_DE", "-f", "UTF-8",
                                        (folder_.path() / "de_DE.UTF-8").string()},
                                       {.dropOutput = true, .dropErrors = true});
        int status = 0;
        if (pid <= 0 || waitpid(pid, &status, 0) != pid) return;
        ::setenv("LOCPATH", folder_.path().c_str(), 1);
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && std::localeconv()->decimal_point == std::string(",");
    }
    ~DecimalCommaLocale() {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
    }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool active() const { return active_; }

private:
    TemporaryFolder folder_;
    bool active_ = false;
};
