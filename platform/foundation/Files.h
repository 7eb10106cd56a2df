#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

// File operations that never throw: a failure gives false / nullopt / empty.

// Looks up an environment variable; injected so folder logic is testable.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;
// The running process's environment.
EnvironmentLookup processEnvironment();

// ${XDG_DATA_HOME:-$HOME/.local/share}/Korvane (a relative XDG value is ignored).
// Empty when neither variable gives an absolute folder.
std::filesystem::path applicationSupportFolder(const EnvironmentLookup& env);
// ${XDG_CONFIG_HOME:-$HOME/.config}/Korvane, same rules.
std::filesystem::path preferencesFolder(const EnvironmentLookup& env);
// The session's runtime folder, $XDG_RUNTIME_DIR, when it is an absolute
// path; empty otherwise. The system makes it at login and empties it at the
// session's end.
std::filesystem::path runtimeFolder(const EnvironmentLookup& env);
// The folders a desktop's configuration files cascade through, the one whose
// word wins first: ${XDG_CONFIG_HOME:-$HOME/.config}, then each folder of
// ${XDG_CONFIG_DIRS:-/etc/xdg} in its order (relative ones ignored). A desktop
// keeps its defaults in the later ones: a file there counts until the user's
// own file says otherwise.
std::vector<std::filesystem::path> configurationFolders(const EnvironmentLookup& env);

// Creates the folder and any missing parents; true when it exists afterwards.
bool createDirectories(const std::filesystem::path& path);
bool exists(const std::filesystem::path& path);
bool isDirectory(const std::filesystem::path& path);
// Entry names (not paths) of a folder, sorted; empty when unreadable.
std::vector<std::string> list(const std::filesystem::path& path);
// Removes a file, link or empty folder; false when nothing was removed.
bool remove(const std::filesystem::path& path);
// Removes a file or a folder with everything in it; false when nothing was removed.
bool removeAll(const std::filesystem::path& path);
// Copies a file or a folder tree. Fails when the destination exists unless overwrite.
bool copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite = false);

// Opens a file for reading: a descriptor, or -1 with errno set. Stores take
// one so that tests can play a file the system refuses to read.
using FileOpener = std::function<int(const std::filesystem::path& path)>;
// The system's open(): read-only, non-blocking (a FIFO in a file's place
// cannot stall the reader), close-on-exec.
int openForReading(const std::filesystem::path& path);

// Whole file, or nullopt when unreadable or larger than maxBytes.
std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes);
// Whole file when it is a regular file (or a link to one) of at most maxBytes;
// otherwise nullopt and, when given, *problem says why. Anything else in its
// place (a folder, a FIFO, a device) is refused before it is opened.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string* problem = nullptr);
// Writes a temporary file beside the target, flushes it to disk and renames it
// over the target, so readers see the old or the new content, never a mix.
// A replaced file keeps its permissions; a new one is readable by the user only.
// On failure the old file is untouched and, when given, *error says why.
// The writer holds an advisory lock (flock) on its temporary for as long as
// the temporary exists, which tells a live write from one that was killed.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);
// Removes the temporaries that killed atomic writes of path left beside it
// (the writer's name pattern, no writer holding them); answers how many.
std::size_t removeStaleTemporaries(const std::filesystem::path& path);

// Extended attributes. Names get the "user." namespace prefix unless they
// already carry it. false / nullopt also where the file system has no support.
std::optional<std::vector<std::uint8_t>> getXattr(const std::filesystem::path& path, std::string_view name);
bool setXattr(const std::filesystem::path& path, std::string_view name, const std::vector<std::uint8_t>& value);
bool removeXattr(const std::filesystem::path& path, std::string_view name);
// The attribute name as stored on this system ("user." prefixed).
std::string xattrName(std::string_view name);

}  // namespace platform::files
