#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Appearance.h"

namespace platform {
class Log;
class RunLoop;
class Timer;
}  // namespace platform

namespace platform::host {

class ConfigFilesWatch;

// The look of a window drawn in these colours: dark where its text is
// lighter than its background; where the background is mostly see-through
// (a theme that paints windows with a picture), by the text alone.
ui::Appearance lookOfWindowColours(const graphics::Color& background, const graphics::Color& text);
// The look of a background of that colour, for what is drawn on it: dark
// where it is darker than middle grey.
ui::Appearance lookOfBackground(const graphics::Color& background);
// The colour as "#rrggbb", for the log.
std::string colourText(const graphics::Color& colour);

// The theme reader's answer (eight numbers: background, then text, each
// red, green, blue, alpha from 0 to 1); nothing for anything else.
struct ReadColours {
    graphics::Color background;
    graphics::Color text;
};
std::optional<ReadColours> readerColours(const std::string& answer);

// Where GTK looks for themes, in its order: the user's data folder's
// "themes", ~/.themes, each system data folder's "themes".
std::vector<std::filesystem::path> gtkThemeFolders(const files::EnvironmentLookup& env);

// Follows the light or dark look that the GTK theme in use draws windows in:
// its colours as GTK draws them, read by the theme reader (a program that
// starts GTK for a moment in a process of its own, so that Korvane's toolkit
// still waits for its first window), and read again whenever the theme's
// style sheets, or the sheets they import (as the reader finds them), are
// written, appear or go (a theme installed later, a theme's file edited).
// Each new reading is said in the log and reported on the main loop, with
// whether it is the first since the theme was named: a running
// program's GTK loads a theme's files when the theme setting changes, not
// when they are edited, so what it draws is that reading. Nothing is reported
// (one log line) where the theme cannot be read.
class GtkThemeLook {
public:
    struct Reader {
        std::filesystem::path program;  // korvane-theme-reader; empty: none
        std::string display;            // its X display; empty: the environment's
        std::vector<std::filesystem::path> themeFolders;  // gtkThemeFolders
        bool darkVariant = false;  // the theme as a program preferring its dark variant draws it
        std::string windowName = {};   // the theme as it draws a window of that widget name (empty: any)
        std::string windowClass = {};  // and of that style class (empty: none)
    };
    using Report = std::function<void(std::optional<ui::Appearance> look, bool firstSinceNamed)>;
    static constexpr double kReadingTimeLimit = 10.0;  // seconds

    GtkThemeLook(RunLoop& loop, Log& log, Reader reader, Report report);
    ~GtkThemeLook();
    GtkThemeLook(const GtkThemeLook&) = delete;
    GtkThemeLook& operator=(const GtkThemeLook&) = delete;

    // The theme in use from now on (nothing: none named): read, and its
    // files watched, when it is another than before.
    void follow(const std::optional<std::string>& theme);
    // Whether a reading is under way, whose answer is still to be reported.
    bool reading() const { return child_ > 0; }
    // Waits up to that many seconds for the reading under way to be
    // reported: at the start, so that what is first shown has the theme's
    // look (the reader answers in a tenth of a second).
    void awaitReading(double seconds);

private:
    void read();
    void collect();
    void finish(bool timedOut);
    void watchImports(const std::string& answer);
    void stopReading();
    void failed(const std::string& why);
    void report(std::optional<ui::Appearance> look);

    RunLoop& loop_;
    Log& log_;
    Reader reader_;
    Report report_;
    std::optional<std::string> theme_;
    bool named_ = false;  // no reading reported since the theme was named
    std::unique_ptr<ConfigFilesWatch> files_;
    std::vector<std::filesystem::path> watchedFolders_;
    std::vector<std::string> watchedNames_;
    pid_t child_ = -1;
    int output_ = -1;
    uint64_t outputWatch_ = 0;
    std::string answer_;
    Ref<Timer> timeLimit_;
    std::string lastSaid_;
};

}  // namespace platform::host
