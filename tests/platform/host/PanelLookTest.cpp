#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "drawing/StatusIconKit.h"
#include "platform/host/panel/PanelIcon.h"
#include "platform/host/kde/KdeConfig.h"
#include "platform/host/panel/PanelLook.h"
#include "platform/host/panel/ShellStyleSheet.h"

namespace {

namespace ui = platform::ui;
using platform::host::panel::panelKindOf;
using platform::host::panel::PanelKind;
using platform::host::panel::PanelLookFacts;
using platform::host::panel::panelLookOf;
using platform::host::panel::PanelPixmap;
using platform::host::kde::plasmaStyleLook;
constexpr auto Light = ui::Appearance::Light;
constexpr auto Dark = ui::Appearance::Dark;

TEST(PanelLookTest, EachPanelHasTheLookItsDesktopDrawsItIn) {
    const struct {
        const char* program;
        const char* desktop;
        ui::Appearance plasmaStyle;
        std::optional<ui::Appearance> gtkTheme;
        ui::Appearance preference;
        ui::Appearance panel;
    } cases[] = {
        // The shell's top bar is dark in its light style too.
        {"gnome-shell", "GNOME", Light, Light, Light, Dark},
        {"gnome-shell", "GNOME", Light, Dark, Dark, Dark},
        // Plasma's panel follows the Plasma style, not the window colours the
        // preference tells (Breeze Twilight: light windows, dark panel).
        {"kded5", "KDE", Dark, Light, Light, Dark},
        {"plasmashell", "KDE", Light, Dark, Dark, Light},
        // Xfce's panel is drawn with the GTK theme, whatever the colour-scheme preference.
        {"wrapper-2.0", "XFCE", Light, Dark, Light, Dark},
        {"xfce4-panel", "XFCE", Light, Light, Dark, Light},
        {"xfce4-panel", "XFCE", Light, std::nullopt, Dark, Dark},
        // A watcher in another program: the desktop's name tells the panel.
        {"snixembed", "KDE", Dark, Light, Light, Dark},
        {"python3", "XFCE", Light, Dark, Light, Dark},
        {"python3", "ubuntu:GNOME", Light, Light, Light, Dark},
        // Any other panel: the desktop's preference.
        {"waybar", "sway", Light, Light, Dark, Dark},
        {"", "", Dark, Dark, Light, Light},
    };
    for (const auto& c : cases) {
        PanelLookFacts facts;
        facts.panel = panelKindOf(c.program, c.desktop);
        facts.plasmaStyle = c.plasmaStyle;
        facts.gtkTheme = c.gtkTheme;
        facts.desktop = c.preference;
        EXPECT_EQ(panelLookOf(facts), c.panel) << c.program << " on " << c.desktop;
    }
}

// The top bar's colour as the shell's style engine cascades its sheet: the
// bar's own rule only, the last one that sets a colour, imports read where
// they stand (relative to the importing sheet), a picture without a colour
// leaving none.
TEST(PanelLookTest, TheShellsTopBarColourIsItsOwnRulesLastAfterTheImports) {
    using platform::graphics::Color;
    const std::map<std::string, std::string> files{
        {"resource:///org/gnome/shell/theme/gnome-shell.css", "#panel { background-color: #000; }"},
        {"resource:///org/gnome/shell/theme/base.css", "@import 'gnome-shell.css';"},
        {"/themes/Loop/gnome-shell/gnome-shell.css", "@import url(gnome-shell.css); #panel { background-color: #fff; }"},
    };
    const auto load = [&files](const std::string& address) -> std::optional<std::string> {
        const auto it = files.find(address);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
    const struct {
        const char* sheet;
        std::optional<Color> colour;
    } cases[] = {
        {"#panel { background-color: #1a2B3c; }", Color{0x1a / 255.0, 0x2b / 255.0, 0x3c / 255.0, 1}},
        {"#panel{background-color:#fff!important}", Color::white()},
        {"#panel.unlock-screen, #panel:overview { background-color: transparent; }", std::nullopt},
        {"#panel .panel-button { background-color: #fff; } #panelLeft { background-color: #fff; }", std::nullopt},
        {"/* #panel { background-color: #fff; } */ #panel { color: #fff; }", std::nullopt},
        {".a, #panel , .b { background: rgba(255, 255, 255, 0.5) url(x.png); }", Color{1, 1, 1, 0.5}},
        {"#panel { background-color: #fff; } #panel { background: url(bar.png); }", Color::clear()},
        {"#panel { background-color: rgb(100%, 0%, 0%); background-color: mix(#fff, #000, 0.5); }", std::nullopt},
        {"@media screen { #panel { background-color: #fff; } } #panel { background-color: black; }", Color::black()},
        {"#panel { background-color: #fff; }\n@import url(\"resource:///org/gnome/shell/theme/gnome-shell.css\");",
         Color::black()},
        {"@import url('resource:///org/gnome/shell/theme/base.css'); #panel { height: 2em; }", Color::black()},
        {"@import 'resource:///org/gnome/shell/theme/gnome-shell.css'; #panel { background-color: #ffffff80; }",
         Color{1, 1, 1, 128 / 255.0}},
        {"@import url(\"file:///themes/Loop/gnome-shell/gnome-shell.css\");", Color::white()},
        {"@import 'missing.css'; #panel { background-color: #abc; }", Color{0xaa / 255.0, 0xbb / 255.0, 0xcc / 255.0, 1}},
        {"#panel { background-color: #12345; }", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::host::panel::topBarBackground(c.sheet, "/themes/Mine/gnome-shell/gnome-shell.css", load),
                  c.colour)
            << c.sheet;
    }
}

// Xfce's panel in a colour of its own the desktop shows through: what the
// screen shows is the colour laid over the backdrop by the compositor, over
// black where none runs (as a screenshot of each shows); over a picture, the
// colour alone while mostly opaque, else the theme.
TEST(PanelLookTest, XfcesSeeThroughPanelIsJudgedByWhatShowsThroughIt) {
    using platform::graphics::Color;
    using platform::host::panel::XfceBackdrop;
    using platform::host::panel::XfcePanelBackground;
    const Color navy{0, 0, 0.2, 1};
    const XfceBackdrop white{XfceBackdrop::Kind::Colour, Color::white()};
    const XfceBackdrop black{XfceBackdrop::Kind::Colour, Color::black()};
    const XfceBackdrop picture{XfceBackdrop::Kind::Picture, {}};
    const struct {
        double alpha;
        XfceBackdrop backdrop;
        bool composited;
        ui::Appearance theme;
        ui::Appearance look;
    } cases[] = {
        {0.2, white, true, Dark, Light},   {0.2, black, true, Light, Dark},   {0.6, white, true, Light, Dark},
        {0.2, white, false, Light, Dark},  {0.2, picture, true, Dark, Dark},  {0.2, picture, true, Light, Light},
        {0.6, picture, true, Light, Dark}, {0.2, {}, true, Light, Light},     {1.0, white, true, Light, Dark},
    };
    for (const auto& c : cases) {
        PanelLookFacts facts;
        facts.panel = PanelKind::Xfce;
        facts.xfcePanel = {XfcePanelBackground::Kind::Colour, false, navy.withAlpha(c.alpha), "panel-1"};
        facts.xfceBackdrop = c.backdrop;
        facts.composited = c.composited;
        facts.gtkTheme = c.theme;
        EXPECT_EQ(panelLookOf(facts), c.look) << c.alpha << " over backdrop " << static_cast<int>(c.backdrop.kind)
                                              << (c.composited ? "" : ", no compositor");
    }
}

// KDE's configuration folders as a Plasma login sets them: the user's own,
// the Global Theme's defaults, the system's; and the data folders Plasma's
// styles are found in: the user's, the system's. The system holds the styles
// Plasma ships (default: Breeze, which follows the colour scheme) and a few
// others of neutral names.
class KdeFolders {
public:
    KdeFolders() {
        std::filesystem::remove_all(root_);
        for (const auto& folder : folders()) std::filesystem::create_directories(folder);
        style(System, "default", nullptr);
        style(System, "breeze-dark", "[Colors:Window]\nBackgroundNormal=42,46,50\nForegroundNormal=252,252,252\n");
        style(System, "breeze-light", "[Colors:Window]\nBackgroundNormal=239,240,241\n");
        // Dark and light whatever their names say.
        style(System, "ember", "[Colors:View]\nBackgroundNormal=255,255,255\n[Colors:Window]\nBackgroundNormal=0,0,0\n");
        style(System, "darkroom", "[Colors:Window]\nBackgroundNormal=255,255,255\n");
        style(System, "plain", nullptr);
        style(System, "sparse", "[Colors:Button]\nBackgroundNormal=20,20,20\n");
        // The user's own copy of a style outweighs the system's.
        style(User, "mine", "[Colors:Window]\r\nBackgroundNormal=24,24,30\r\n");
        style(System, "mine", "[Colors:Window]\nBackgroundNormal=250,250,250\n");
        // Colour schemes, read where kdeglobals names one without its colours.
        scheme("BreezeDark", "[Colors:Window]\nBackgroundNormal=32,35,38\n");
        scheme("Nocturne", "[Colors:View]\nBackgroundNormal=250,250,250\n[Colors:Window]\nBackgroundNormal=10,10,20\n");
    }
    ~KdeFolders() { std::filesystem::remove_all(root_); }
    std::vector<std::filesystem::path> folders() const {
        return {root_ / "home/.config", root_ / "home/.config/kdedefaults", root_ / "etc/xdg"};
    }
    std::vector<std::filesystem::path> dataFolders() const { return {root_ / "home/.local/share", root_ / "usr/share"}; }
    // The file in each folder, in that order; nullptr: none there.
    void write(const char* name, const std::array<const char*, 3>& texts) const {
        for (size_t i = 0; i < texts.size(); ++i) {
            const auto file = folders()[i] / name;
            std::filesystem::remove(file);
            if (texts[i] != nullptr) std::ofstream(file) << texts[i];
        }
    }

private:
    enum Where { User, System };
    void style(Where where, const char* name, const char* colors) const {
        const auto folder = dataFolders()[where] / "plasma/desktoptheme" / name;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "metadata.json") << "{}";
        if (colors != nullptr) std::ofstream(folder / "colors") << colors;
    }

    void scheme(const char* name, const char* colors) const {
        const auto folder = dataFolders()[System] / "color-schemes";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (std::string(name) + ".colors")) << colors;
    }

    std::filesystem::path root_ =
        std::filesystem::temp_directory_path() / ("korvane-panel-look-" + std::to_string(::getpid()));
};

constexpr const char* kLightColours = "[Colors:Window]\nBackgroundNormal=239,240,241\n\n[General]\nColorScheme=BreezeLight\n";
constexpr const char* kDarkColours = "[General]\nColorScheme=BreezeDark\n\n[Colors:Window]\nBackgroundNormal=32,35,38\n";

// --- Contrast ---------------------------------------------------------------------------------------

struct Rgb {
    int r, g, b;
};

double channel(double value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(double r, double g, double b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b); }
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The icon's strong ink (its pixels at nine tenths of its strongest alpha at
// least: the body of the drawing or of the letters, not their soft edges nor
// the faint picture behind a countdown) laid on the panel: the lowest
// contrast any of them has, and how many there are.
std::pair<double, int> inkContrast(const PanelPixmap& pixmap, Rgb panel) {
    int strongest = 0;
    for (size_t i = 0; i < pixmap.argb.size(); i += 4) strongest = std::max<int>(strongest, pixmap.argb[i]);
    const double panelLuminance = luminance(panel.r, panel.g, panel.b);
    double lowest = 99.0;
    int count = 0;
    for (size_t i = 0; i < pixmap.argb.size(); i += 4) {
        const double a = pixmap.argb[i] / 255.0;
        if (pixmap.argb[i] == 0 || pixmap.argb[i] * 10 < strongest * 9) continue;
        const auto over = [a](int ink, int under) { return a * ink + (1.0 - a) * under; };
        lowest = std::min(lowest, contrast(luminance(over(pixmap.argb[i + 1], panel.r), over(pixmap.argb[i + 2], panel.g),
                                                     over(pixmap.argb[i + 3], panel.b)),
                                           panelLuminance));
        ++count;
    }
    return {lowest, count};
}

// The lowest contrast of the icon's strong ink, idle, running and with its
// countdown, drawn for the look on a panel of that colour.
double lowestInkContrast(ui::Appearance look, Rgb panel, bool menuOpen = false) {
    const auto off = StatusIconKit::imageOfPillEmptyOff_status();
    const auto on = StatusIconKit::imageOfPillOn_status();
    off->setTemplate(true);
    on->setTemplate(true);
    const auto idle = platform::host::panel::panelPixmaps(*off, look, !menuOpen);
    const auto running = platform::host::panel::panelPixmaps(*on, look, false);
    const auto countdown = platform::host::panel::withTitleDrawnIn(running, "25", look, false);
    double lowest = 99.0;
    for (const auto* pictures : {&idle, &running, &countdown}) {
        for (const PanelPixmap& pixmap : *pictures) {
            const auto [contrast, count] = inkContrast(pixmap, panel);
            // Too little strong ink is no icon at all.
            lowest = std::min(lowest, count >= pixmap.height * pixmap.height / 20 ? contrast : 0.0);
        }
    }
    return lowest;
}

// Plasma's panel in the colours Plasma draws it: the drawn style's own
// colours, else (a style without them) the colour scheme's, for each way the
// style and the colours are chosen; the icon drawn for the look read from the
// files must stand out on it.
TEST(PanelLookTest, PlasmasPanelIsReadFromItsStylesColoursAsTheFilesCascade) {
    using Files = std::array<const char*, 3>;  // the user's, the Global Theme's, the system's
    constexpr Rgb kBreeze{239, 240, 241}, kBreezeDark{32, 35, 38}, kDarkStyle{42, 46, 50};
    const struct {
        const char* look;
        Files plasmarc;
        Files kdeglobals;
        Rgb panel;
    } cases[] = {
        {"a new user (no files)", {}, {}, kBreeze},
        {"Breeze", {"[Theme]\nname=default\n"}, {kLightColours}, kBreeze},
        {"Breeze Twilight", {"[Theme]\nname=breeze-dark\n"}, {kLightColours}, kDarkStyle},
        // Without the desktop portal's answer too: its colours say it.
        {"Breeze Dark", {"[Theme]\nname=default\n"}, {kDarkColours}, kBreezeDark},
        {"Breeze Dark, no plasmarc", {}, {"[Colors:Window]\r\nBackgroundNormal=32,35,38\r\n"}, kBreezeDark},
        // A scheme kdeglobals names without its colours: the scheme's own file tells.
        {"Breeze Dark, scheme named only", {}, {"[General]\nColorScheme=BreezeDark\n"}, kBreezeDark},
        {"a dark scheme of a neutral name, named only", {}, {"[General]\nColorScheme=Nocturne\n"}, {10, 10, 20}},
        {"a scheme named dark, not installed", {}, {"[General]\nColorScheme=BreezeDarkest\n"}, kBreeze},
        {"Breeze Dark style, KDE's flags", {"[Theme][$i]\nname[$i]=breeze-dark\n"}, {}, kDarkStyle},
        {"Breeze Light style on dark colours", {"[Theme]\nname=breeze-light\n"}, {kDarkColours}, kBreeze},
        {"another group's name key", {"[Wallpaper]\nname=dark-forest\n[Theme]\nname=default\n"}, {}, kBreeze},
        // A style's colours, not its name: a dark one named neither dark nor
        // light, a light one named dark, one whose colours leave the panel's
        // out (KDE's default window colour then), one with no colours of its
        // own (the scheme's then), one not installed (Breeze then).
        {"a dark style of a neutral name", {"[Theme]\nname=ember\n"}, {kLightColours}, {0, 0, 0}},
        {"a light style named dark", {"[Theme]\nname=darkroom\n"}, {kDarkColours}, {255, 255, 255}},
        {"a style whose colours leave the panel out", {"[Theme]\nname=sparse\n"}, {kDarkColours}, kBreeze},
        {"a style without colours, dark scheme", {"[Theme]\nname=plain\n"}, {kDarkColours}, kBreezeDark},
        {"a style without colours, light scheme", {"[Theme]\nname=plain\n"}, {kLightColours}, kBreeze},
        {"a style not installed", {"[Theme]\nname=breeze-darkest\n"}, {kLightColours}, kBreeze},
        {"the user's own copy of a style", {"[Theme]\nname=mine\n"}, {kLightColours}, {24, 24, 30}},
        // A Global Theme chosen on an account that never changed a look: its
        // choices are in the defaults' folder alone.
        {"Global Theme Breeze Twilight", {nullptr, "[Theme]\nname=breeze-dark\n"}, {nullptr, kLightColours}, kDarkStyle},
        {"Global Theme Breeze Dark", {nullptr, "[Theme]\nname=default\n"}, {nullptr, kDarkColours}, kBreezeDark},
        {"Global Theme Breeze", {nullptr, "[Theme]\nname=default\n"}, {nullptr, kLightColours}, kBreeze},
        {"Global Theme with a dark neutral style", {nullptr, "[Theme]\nname=ember\n"}, {nullptr, kLightColours}, {0, 0, 0}},
        // The user's own word wins over the theme's, key by key.
        {"Twilight, then a light style", {"[Theme]\nname=breeze-light\n", "[Theme]\nname=breeze-dark\n"}, {}, kBreeze},
        {"Breeze Dark, then light colours", {nullptr, "[Theme]\nname=default\n"}, {kLightColours, kDarkColours}, kBreeze},
        {"a user file without the key", {"[Theme]\nother=1\n", "[Theme]\nname=breeze-dark\n"}, {}, kDarkStyle},
        // What the system marks immutable stays, whatever the user wrote.
        {"the system's immutable style", {"[Theme]\nname=breeze-light\n", nullptr, "[Theme]\nname[$i]=breeze-dark\n"}, {}, kDarkStyle},
        {"the system's immutable group", {"[Theme]\nname=breeze-light\n", nullptr, "[Theme][$i]\nname=breeze-dark\n"}, {}, kDarkStyle},
        {"the system's immutable neutral style", {"[Theme]\nname=darkroom\n", nullptr, "[Theme]\nname[$i]=ember\n"}, {}, {0, 0, 0}},
        {"the system's default style", {nullptr, nullptr, "[Theme]\nname=breeze-dark\n"}, {kLightColours}, kDarkStyle},
        {"the system's default under the theme's", {nullptr, "[Theme]\nname=breeze-light\n", "[Theme]\nname=breeze-dark\n"}, {}, kBreeze},
    };
    const KdeFolders config;
    for (const auto& c : cases) {
        config.write("plasmarc", c.plasmarc);
        config.write("kdeglobals", c.kdeglobals);
        const ui::Appearance look = plasmaStyleLook(config.folders(), config.dataFolders());
        EXPECT_GE(lowestInkContrast(look, c.panel), 3.0) << c.look;
    }
}

// The icon, dimmed as no session runs and plain while one does, and the
// countdown drawn into it, on each desktop's panel in each of its looks, as
// the panel's own pixels were read from screenshots (the shell highlights the
// item's button while its menu is open, when the icon is never dimmed).
TEST(PanelLookTest, TheIconAndItsCountdownReadAtThreeToOneOnThePanelInEachLook) {
    const struct {
        const char* look;
        const char* program;
        ui::Appearance plasmaStyle;
        std::optional<ui::Appearance> gtkTheme;
        ui::Appearance preference;
        Rgb panel;
        bool menuOpen;
    } cases[] = {
        {"GNOME, light style", "gnome-shell", Light, Light, Light, {0, 0, 0}, false},
        {"GNOME, dark style", "gnome-shell", Light, Dark, Dark, {0, 0, 0}, false},
        {"GNOME, light style, menu open", "gnome-shell", Light, Light, Light, {68, 68, 68}, true},
        {"Plasma Breeze", "kded5", Light, Light, Light, {239, 240, 241}, false},
        {"Plasma Breeze Twilight", "kded5", Dark, Light, Light, {42, 46, 50}, false},
        {"Plasma Breeze Dark", "kded5", Dark, Dark, Dark, {32, 35, 38}, false},
        {"Xfce, Adwaita", "wrapper-2.0", Light, Light, Light, {246, 245, 244}, false},
        {"Xfce, Adwaita-dark", "wrapper-2.0", Light, Dark, Light, {53, 53, 53}, false},
    };
    const auto off = StatusIconKit::imageOfPillEmptyOff_status();
    const auto on = StatusIconKit::imageOfPillOn_status();
    off->setTemplate(true);
    on->setTemplate(true);
    for (const auto& c : cases) {
        PanelLookFacts facts;
        facts.panel = panelKindOf(c.program, "");
        facts.plasmaStyle = c.plasmaStyle;
        facts.gtkTheme = c.gtkTheme;
        facts.desktop = c.preference;
        const ui::Appearance look = panelLookOf(facts);
        const auto idle = platform::host::panel::panelPixmaps(*off, look, !c.menuOpen);
        const auto running = platform::host::panel::panelPixmaps(*on, look, false);
        const auto countdown = platform::host::panel::withTitleDrawnIn(running, "25", look, false);
        ASSERT_FALSE(idle.empty());
        for (const auto* pictures : {&idle, &running, &countdown}) {
            for (const PanelPixmap& pixmap : *pictures) {
                const auto [lowest, count] = inkContrast(pixmap, c.panel);
                const char* which = pictures == &idle ? "idle" : pictures == &running ? "running" : "countdown";
                EXPECT_GE(lowest, 3.0) << c.look << ", " << which << " at " << pixmap.height << " px";
                EXPECT_GE(count, pixmap.height * pixmap.height / 20) << c.look << ", " << which;
            }
        }
    }
}

}  // namespace
