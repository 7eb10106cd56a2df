/*
 * Works out whether the GTK theme in use draws windows dark or light by running a separate reader
 * program on the theme and judging the background and text colours it prints. follow() names the
 * theme, points a watch at its style-sheet folders and calls read(); read() spawns the reader with
 * its output on a non-blocking pipe watched by the run loop, and collect() gathers that output
 * until the pipe ends. finish() then reaps the child, parses the colours, widens the watch to
 * imported sheets and reports. A change to a watched file reruns read(), and stopReading() first
 * cancels any reading under way, so one object has at most one reader running. Free helpers parse
 * the answer, judge colours and list GTK's theme folders.
 */
#include "platform/host/appearance/GtkThemeLook.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/foundation/DataFolders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/host/files/ConfigFilesWatch.h"
#include "platform/host/gtk/ThemeColours.h"

// The process's own environment, copied entry by entry into the reader's in readerEnvironment.
extern char** environ;

namespace platform::host {

namespace {

namespace fs = std::filesystem;

// The reader says one short line, and a line for each sheet the theme
// imports; more is no answer of its.
constexpr std::size_t kMaxAnswer = 64 * 1024;
// Lines of the answer that start with this give an imported sheet's path; watchImports reads them,
// and readerColours skips them since they hold no numbers.
constexpr std::string_view kImportLine = "import ";
// Below this the background is mostly see-through.
constexpr double kOpaqueEnough = 0.5;

// Weighted sum of the channels; the weights add up to 1, so black gives 0, white 1 and mid grey
// 0.5.
double luminance(const graphics::Color& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

// The environment the reader starts in: ours, with the display given and
// without a theme forced on GTK, which would hide the one asked about.
std::vector<std::string> readerEnvironment(const std::string& display) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        // An inherited DISPLAY entry is dropped only when a display is given, so an empty display
        // keeps the environment's.
        if (text.starts_with("GTK_THEME=") || (!display.empty() && text.starts_with("DISPLAY="))) continue;
        entries.emplace_back(text);
    }
    if (!display.empty()) entries.push_back("DISPLAY=" + display);
    return entries;
}

// Trailing newlines and spaces are trimmed first, so output ending in a newline yields its last
// written line, not an empty one.
std::string lastLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    const std::size_t newline = text.rfind('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

}  // namespace

ui::Appearance lookOfWindowColours(const graphics::Color& background, const graphics::Color& text) {
    // With a see-through background, e.g. alpha 0.2, white text (luminance 1) gives Dark and black
    // text Light; otherwise white text on black (1 > 0) gives Dark.
    if (background.a < kOpaqueEnough) return luminance(text) > 0.5 ? ui::Appearance::Dark : ui::Appearance::Light;
    return luminance(text) > luminance(background) ? ui::Appearance::Dark : ui::Appearance::Light;
}

ui::Appearance lookOfBackground(const graphics::Color& background) {
    // Only strictly below 0.5 is dark, so exactly mid grey counts as light.
    return luminance(background) < 0.5 ? ui::Appearance::Dark : ui::Appearance::Light;
}

std::string colourText(const graphics::Color& c) {
    // Clamps to 0..1 and rounds: 0.5 becomes 0.5 * 255 + 0.5 = 128, written "80".
    const auto byte = [](double v) { return static_cast<unsigned>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5); };
    // Eight bytes hold '#', six hex digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// The first line that parses and is in range wins; later lines are not looked at.
std::optional<ReadColours> readerColours(const std::string& answer) {
    std::istringstream lines(answer);
    std::string line;
    while (std::getline(lines, line)) {
        graphics::Color b, t;
        // A ninth conversion succeeding means text follows the eight numbers, so such a line is
        // rejected along with lines holding fewer numbers.
        char rest = 0;
        if (std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf %c", &b.r, &b.g, &b.b, &b.a, &t.r, &t.g, &t.b,
                        &t.a, &rest) != 8) {
            continue;
        }
        const bool inRange = [&] {
            for (const double v : {b.r, b.g, b.b, b.a, t.r, t.g, t.b, t.a}) {
                // Written negated so that a NaN, which %lf accepts, fails the test.
                if (!(v >= 0.0 && v <= 1.0)) return false;
            }
            return true;
        }();
        if (inRange) return ReadColours{b, t};
    }
    return std::nullopt;
}

std::vector<fs::path> gtkThemeFolders(const files::EnvironmentLookup& env) {
    const auto data = files::dataFolders(env);
    std::vector<fs::path> folders;
    // The first data folder is the user's, so its themes come before ~/.themes and the system
    // folders after it.
    if (!data.empty()) folders.push_back(data.front() / "themes");
    // A missing or relative HOME adds nothing.
    if (const auto home = env("HOME"); home && fs::path(*home).is_absolute()) folders.push_back(fs::path(*home) / ".themes");
    for (std::size_t i = 1; i < data.size(); ++i) folders.push_back(data[i] / "themes");
    return folders;
}

GtkThemeLook::GtkThemeLook(RunLoop& loop, Log& log, Reader reader, Report report)
    : loop_(loop), log_(log), reader_(std::move(reader)), report_(std::move(report)) {}

GtkThemeLook::~GtkThemeLook() { stopReading(); }

void GtkThemeLook::follow(const std::optional<std::string>& theme) {
    // An empty name counts as no theme.
    const std::optional<std::string> named = theme && !theme->empty() ? theme : std::nullopt;
    // The same theme is set up again only while its file watch is missing; otherwise a repeated
    // call does nothing and no reading restarts.
    if (named == theme_ && (files_ || !named)) return;
    theme_ = named;
    // Makes the next report carry firstSinceNamed as true.
    named_ = true;
    // A reading of the previous theme is killed, so its answer is never reported for this one.
    stopReading();
    if (!theme_) {
        files_.reset();
        // With no theme the watch goes and an absent look is reported, flagged as the first since
        // naming.
        report(std::nullopt);
        return;
    }
    // Watched before the first read: nothing written in between goes unseen.
    // The sheets they import are watched as each reading finds them.
    watchedFolders_ = gtk::styleSheetFolders(reader_.themeFolders, *theme_);
    watchedNames_ = gtk::styleSheetNames();
    // An existing watch is pointed at the new theme's files rather than started again.
    if (files_) {
        files_->setFiles(watchedFolders_, watchedNames_);
    } else {
        // Any change to a watched sheet starts a fresh reading.
        files_ = ConfigFilesWatch::start(loop_, log_, watchedFolders_, watchedNames_, [this] { read(); });
    }
    read();
}

void GtkThemeLook::read() {
    // A reading under way is cancelled: only the newest files count.
    stopReading();
    if (!theme_) return;
    // Each failure path ends in failed(), which reports no look so the caller falls back to the
    // other settings.
    if (reader_.program.empty()) {
        failed("no theme reader beside the program");
        return;
    }
    int ends[2];
    // Close-on-exec keeps both ends out of the child except for the copies dup2 puts on its stdout
    // and stderr, so the pipe ends once the reader exits.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        failed(std::strerror(errno));
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The reader gets no input, and its error output shares the pipe, so its last line can explain
    // a failure.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigfillset(&defaults);
    // The child starts with no blocked signals and every handler at its default, whatever this
    // process has set.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const std::string program = reader_.program.string();
    // The reader is called with the program, the theme, then "dark", --name, --class and one
    // --sheets-in per folder, each only where set.
    std::vector<std::string> words{program, *theme_};
    if (reader_.darkVariant) words.emplace_back("dark");
    if (!reader_.windowName.empty()) words.insert(words.end(), {"--name", reader_.windowName});
    if (!reader_.windowClass.empty()) words.insert(words.end(), {"--class", reader_.windowClass});
    for (const auto& folder : gtk::styleSheetFolders(reader_.themeFolders, *theme_)) {
        words.insert(words.end(), {"--sheets-in", folder.string()});
    }
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    auto environment = readerEnvironment(reader_.display);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // The spawn attributes are freed and the write end closed here whatever the result, leaving
    // the child as the only writer.
    const int error = ::posix_spawn(&child_, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (error != 0) {
        ::close(ends[0]);
        child_ = -1;
        failed(program + ": " + std::strerror(error));
        return;
    }
    output_ = ends[0];
    ::fcntl(output_, F_SETFL, ::fcntl(output_, F_GETFL) | O_NONBLOCK);
    // Non-blocking, so collect() can drain all that is available and stop at EAGAIN.
    outputWatch_ = loop_.watch(output_, POLLIN, [this](short) { collect(); });
    // A reading not finished within kReadingTimeLimit seconds is ended as timed out.
    timeLimit_ = loop_.scheduleTimer(kReadingTimeLimit, false, [this](Timer&) { finish(true); }, {},
                                     RunLoopModes::Common);
}

// Polls the pipe directly, outside the run loop, so a reading can complete before the loop runs;
// collect() ends the loop by reaching finish(), which clears child_.
void GtkThemeLook::awaitReading(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (reading()) {
        // Truncated to whole milliseconds, so under one millisecond left ends the wait; a poll
        // that timed out also ends it here on the next turn.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd ready{output_, POLLIN, 0};
        // An interrupted poll goes round again; any other error gives up, leaving the reading to
        // the run loop.
        if (::poll(&ready, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return;
        if (ready.revents != 0) collect();
    }
}

void GtkThemeLook::collect() {
    char buffer[1024];
    for (;;) {
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got > 0) {
            // Past kMaxAnswer the bytes are still read but dropped, so the pipe keeps draining and
            // the reader does not stall on a full pipe.
            if (answer_.size() < kMaxAnswer) answer_.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // Nothing more for now: the run loop calls again when output arrives.
        if (got < 0 && errno == EAGAIN) return;
        break;  // the end: the reader has finished
    }
    // Reached on end of file or on a read error other than EINTR and EAGAIN.
    finish(false);
}

void GtkThemeLook::finish(bool timedOut) {
    // Moved out first because stopReading() below clears answer_.
    const std::string answer = std::move(answer_);
    const pid_t child = child_;
    // Only a timed-out reader is killed; one that has closed its output is just reaped.
    if (timedOut && child > 0) ::kill(child, SIGKILL);
    // Cleared before stopReading() so that it neither kills nor waits for this child a second
    // time.
    child_ = -1;
    int status = 0;
    if (child > 0) {
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    stopReading();
    const auto colours = readerColours(answer);
    // A crash, a non-zero exit or output with no valid colour line all count as failure, and the
    // log then quotes the reader's last line.
    if (timedOut || !colours || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failed(timedOut ? "the reader did not answer" : lastLine(answer));
        return;
    }
    // Imports are watched only from a good reading.
    watchImports(answer);
    const ui::Appearance look = lookOfWindowColours(colours->background, colours->text);
    const std::string drawn = reader_.windowName.empty() ? "windows" : "the window " + reader_.windowName;
    const std::string said = "The GTK theme \"" + *theme_ + (reader_.darkVariant ? "\" in its dark variant" : "\"") +
                             " draws " + drawn + " " +
                             (look == ui::Appearance::Dark ? "dark" : "light") + " (background " +
                             colourText(colours->background) + ", text " + colourText(colours->text) + ")";
    // Logged only when it differs from the last success, so rereads after edits that change
    // nothing stay quiet.
    if (said != lastSaid_) log_.write(said);
    lastSaid_ = said;
    report(look);
}

// The sheets the theme's own import, by whatever names, are watched with
// them: an edit there changes the look as one of gtk.css does.
void GtkThemeLook::watchImports(const std::string& answer) {
    // Starts again from the theme's own folders and names, so imports gone from the answer stop
    // being watched.
    auto folders = gtk::styleSheetFolders(reader_.themeFolders, *theme_);
    auto names = gtk::styleSheetNames();
    std::istringstream lines(answer);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(kImportLine)) continue;
        const fs::path imported(line.substr(kImportLine.size()));
        // Relative paths and paths without a file name are ignored.
        if (!imported.is_absolute() || !imported.has_filename()) continue;
        if (std::find(folders.begin(), folders.end(), imported.parent_path()) == folders.end()) {
            folders.push_back(imported.parent_path());
        }
        if (std::find(names.begin(), names.end(), imported.filename().string()) == names.end()) {
            names.push_back(imported.filename().string());
        }
    }
    // The watch is reset only when the folders or names changed.
    if (folders == watchedFolders_ && names == watchedNames_) return;
    watchedFolders_ = std::move(folders);
    watchedNames_ = std::move(names);
    files_->setFiles(watchedFolders_, watchedNames_);
}

void GtkThemeLook::stopReading() {
    // Cancels every part of a reading: timer, pipe watch, pipe, collected text and the child
    // itself, which is killed and reaped; does nothing when no reading is under way.
    if (timeLimit_) timeLimit_->invalidate();
    timeLimit_ = nullptr;
    if (outputWatch_ != 0) loop_.unwatch(outputWatch_);
    outputWatch_ = 0;
    if (output_ >= 0) ::close(output_);
    output_ = -1;
    answer_.clear();
    if (child_ > 0) {
        // A reading of a theme no longer in use, or of files changed since.
        ::kill(child_, SIGKILL);
        while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    child_ = -1;
}

void GtkThemeLook::failed(const std::string& why) {
    log_.writeOnce("ui.gtk-theme", "The GTK theme \"" + theme_.value_or("") + "\" cannot be read (" + why +
                                       "): its light or dark look is taken from the desktop's other settings");
    // Forgetting the last success makes the next good reading be logged even if it matches the one
    // before the failure.
    lastSaid_.clear();
    report(std::nullopt);
}

void GtkThemeLook::report(std::optional<ui::Appearance> look) {
    // std::exchange passes true only for the first report after follow() named the theme, and
    // false for every later reread.
    report_(look, std::exchange(named_, false));
}

}  // namespace platform::host
