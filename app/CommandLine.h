#pragma once

#include <cstdio>
#include <optional>
#include <span>

// What korvane answers from its command line alone: --help and --version
// (exit 0), an unknown option or an argument (the usage, exit 2). Nothing
// when it is to start as usual.
std::optional<int> answerCommandLine(std::span<char* const> arguments, std::FILE* out, std::FILE* errors);

// The login helper's start (--at-login): a second start then opens nothing,
// where one by a person shows the running Korvane's Preferences window.
bool startedAtLogin(std::span<char* const> arguments);

// Korvane starting itself again (--restart, after Reset All Preferences…): the
// start waits, bounded, for the Korvane that is quitting to let its lock go.
bool startedAsRestart(std::span<char* const> arguments);
