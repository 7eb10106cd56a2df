#pragma once

#include <string>
#include <vector>


class ControllerParts;

// The support folders and the companion's folder of extra processes. Main thread only.
class CompanionControl {
public:
    explicit CompanionControl(ControllerParts& app) : app_(app) {}

    // --- app/SupportFolders.cpp: support folders and the companion ---------
    void createRequiredDirectories();
    bool checkForKorvaneVuvuzodo();

    // --- app/CompanionLink.cpp: the companion's folder (features/companion/) ------
    void watchCompanionFolder();
    std::vector<std::string> getAdditionalProcessesFromKorvaneVuvuzodo();

private:
    ControllerParts& app_;
};
