// korvane-theme-reader THEME [dark] [--name NAME] [--class CLASS] [--sheets-in FOLDER]...: says the colours GTK draws a window in
// with the GTK theme of that name, on the display of its environment, as one line of
// eight numbers from 0 to 1: the background's red, green, blue and alpha,
// then the text's; with "dark", the theme's dark variant's, as a program that
// prefers it draws (a panel set to its dark mode); with a name or a class, a
// window a program names so or gives that style class (a panel's window,
// which a theme may colour apart from other windows). Then, for the theme's
// style sheets in each folder given, each file they import, directly or
// through one another, as a line "import PATH": what a change of the theme's
// look may be written to. Korvane runs it to learn whether the desktop's theme is
// light or dark without starting GTK in its own process, where the toolkit
// waits for the first window; it lives in <Korvane's folder>/libexec.
// Ends with 0 when it read the colours, 1 where GTK cannot start (no display),
// 2 on a wrong command line, 3 where the window has no colour to read.

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/gtk/StyleSheetImports.h"
#include "platform/host/gtk/ThemeColours.h"

int main(int argc, char** argv) {
    bool preferDark = false;
    platform::host::gtk::WindowStyle style;
    std::vector<std::filesystem::path> sheets;
    bool understood = argc >= 2;
    for (int i = 2; i < argc && understood; ++i) {
        const std::string word = argv[i];
        if (word == "dark") {
            preferDark = true;
        } else if ((word == "--name" || word == "--class") && i + 1 < argc) {
            (word == "--name" ? style.name : style.styleClass) = argv[++i];
        } else if (word == "--sheets-in" && i + 1 < argc) {
            const std::filesystem::path folder = argv[++i];
            for (const auto& name : platform::host::gtk::styleSheetNames()) sheets.push_back(folder / name);
        } else {
            understood = false;
        }
    }
    if (!understood) {
        std::fprintf(stderr, "usage: korvane-theme-reader THEME [dark] [--name NAME] [--class CLASS] [--sheets-in FOLDER]...\n");
        return 2;
    }
    // The theme asked about is read, not one the environment forces on GTK.
    g_unsetenv("GTK_THEME");
    g_setenv("GDK_GL", "disable", TRUE);
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "GTK cannot start: no display\n");
        std::_Exit(1);
    }
    const auto colours = platform::host::gtk::windowColoursOf(argv[1], preferDark, style);
    if (!colours) std::_Exit(3);
    const auto& b = colours->background;
    const auto& t = colours->text;
    std::printf("%.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f\n", b.r, b.g, b.b, b.a, t.r, t.g, t.b, t.a);
    for (const auto& imported : platform::host::gtk::importedStyleSheets(sheets)) {
        std::printf("import %s\n", imported.c_str());
    }
    // Ends at once, here and above: GTK keeps what it loaded for the life of
    // the process, and nothing of it needs taking down for one that only answers.
    std::fflush(stdout);
    std::_Exit(0);
}
