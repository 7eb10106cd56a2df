#pragma once

#include <string>

#include "platform/foundation/Object.h"

class ControllerParts;

// Download sessions: choosing the file and starting the session that watches it. Main thread only.
class DownloadControl {
public:
    explicit DownloadControl(ControllerParts& app) : app_(app) {}

    // --- app/DownloadLink.cpp: download sessions (features/downloads/) ----------
    void makeDownloadSession();
    void selectFileForMonitoring(platform::Object* sender);
    void startDownloadSession(const std::string& path);

private:
    ControllerParts& app_;
};
