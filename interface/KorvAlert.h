#pragma once

namespace platform::ui {
class Application;
}

// Alerts of the interface and bringing the application forward for them.
class KorvAlert {
public:
    // Makes the application the frontmost one, ignoring the other applications.
    static void makeKorvaneFrontmost(platform::ui::Application& application);
};
