/*
 * Keeps every drawing of StatusIconKit in one compile-time table and answers three queries on it:
 * all entries, the menu-bar entries, and the entry with a given stem. Each row gives the stem, a
 * size pair, a flag, the kit's draw function, a second draw function named ...WithFrame or
 * nullptr, and the image function. drawingCatalogue and menuBarDrawings hand out views of the same
 * static array, so nothing is copied and the views stay valid for the whole run. Row order
 * matters, because menuBarDrawings takes a fixed count from the front.
 */
#include "drawing/DrawingCatalogue.h"

#include <algorithm>
#include <array>

namespace drawing {
namespace {

using K = StatusIconKit;

// The flag is true on exactly the rows that carry a WithFrame function and false on those with
// nullptr, so a new row must keep the two in step: Molecule has false with nullptr, Finder has
// true with drawFinderWithFrame. The array's length is deduced from its rows, so adding a row
// needs no count change here, but adding one before the 26th row shifts the menu-bar set. The
// first 25 rows, PillOff_status through Words_On, all have 15 as their second size component; the
// 26th, Molecule at {600, 300}, is the first that does not. On and Off rows follow no fixed order
// (PillOff before PillOn, OwlOn before OwlOff, Coffee001_On before Coffee001_Off), so pair them by
// stem, not by position. Stems also vary in casing, as in Kettle_off against Coffee001_Off.
constexpr std::array kCatalogue{
    DrawingEntry{"PillOff_status", {15, 15}, false, &K::drawPillOff_status, nullptr, &K::imageOfPillOff_status},
    DrawingEntry{"PillOn_status", {15, 15}, false, &K::drawPillOn_status, nullptr, &K::imageOfPillOn_status},
    DrawingEntry{"PillEmptyOff_status", {15, 15}, false, &K::drawPillEmptyOff_status, nullptr, &K::imageOfPillEmptyOff_status},
    DrawingEntry{"MoleculeOff_status", {31, 15}, false, &K::drawMoleculeOff_status, nullptr, &K::imageOfMoleculeOff_status},
    DrawingEntry{"EyeOff_status", {20, 15}, false, &K::drawEyeOff_status, nullptr, &K::imageOfEyeOff_status},
    DrawingEntry{"EyeOn_status", {20, 15}, false, &K::drawEyeOn_status, nullptr, &K::imageOfEyeOn_status},
    DrawingEntry{"OwlOn_status", {19, 15}, false, &K::drawOwlOn_status, nullptr, &K::imageOfOwlOn_status},
    DrawingEntry{"OwlOff_status", {19, 15}, false, &K::drawOwlOff_status, nullptr, &K::imageOfOwlOff_status},
    DrawingEntry{"TavrinOff_status", {15, 15}, false, &K::drawTavrinOff_status, nullptr, &K::imageOfTavrinOff_status},
    DrawingEntry{"TavrinOn_status", {15, 15}, false, &K::drawTavrinOn_status, nullptr, &K::imageOfTavrinOn_status},
    DrawingEntry{"Kettle_off", {22, 15}, false, &K::drawKettle_off, nullptr, &K::imageOfKettle_off},
    DrawingEntry{"Kettle_on", {22, 15}, false, &K::drawKettle_on, nullptr, &K::imageOfKettle_on},
    DrawingEntry{"MoleculeOn_status", {31, 15}, false, &K::drawMoleculeOn_status, nullptr, &K::imageOfMoleculeOn_status},
    DrawingEntry{"SunMoonOff_status", {15, 15}, true, &K::drawSunMoonOff_status, &K::drawSunMoonOff_statusWithFrame, &K::imageOfSunMoonOff_status},
    DrawingEntry{"SunMoonOn_status", {15, 15}, true, &K::drawSunMoonOn_status, &K::drawSunMoonOn_statusWithFrame, &K::imageOfSunMoonOn_status},
    DrawingEntry{"Coffee001_On", {23, 15}, true, &K::drawCoffee001_On, &K::drawCoffee001_OnWithFrame, &K::imageOfCoffee001_On},
    DrawingEntry{"Coffee001_Off", {23, 15}, true, &K::drawCoffee001_Off, &K::drawCoffee001_OffWithFrame, &K::imageOfCoffee001_Off},
    DrawingEntry{"Coffee002_On", {19, 15}, true, &K::drawCoffee002_On, &K::drawCoffee002_OnWithFrame, &K::imageOfCoffee002_On},
    DrawingEntry{"Coffee002_Off", {19, 15}, true, &K::drawCoffee002_Off, &K::drawCoffee002_OffWithFrame, &K::imageOfCoffee002_Off},
    DrawingEntry{"CoffeePotOn_status", {18, 15}, true, &K::drawCoffeePotOn_status, &K::drawCoffeePotOn_statusWithFrame, &K::imageOfCoffeePotOn_status},
    DrawingEntry{"CoffeePotOff_status", {18, 15}, true, &K::drawCoffeePotOff_status, &K::drawCoffeePotOff_statusWithFrame, &K::imageOfCoffeePotOff_status},
    DrawingEntry{"Emoji_Off_Dark", {15, 15}, true, &K::drawEmoji_Off_Dark, &K::drawEmoji_Off_DarkWithFrame, &K::imageOfEmoji_Off_Dark},
    DrawingEntry{"Emoji_On_Dark", {15, 15}, true, &K::drawEmoji_On_Dark, &K::drawEmoji_On_DarkWithFrame, &K::imageOfEmoji_On_Dark},
    DrawingEntry{"Words_Off", {15, 15}, true, &K::drawWords_Off, &K::drawWords_OffWithFrame, &K::imageOfWords_Off},
    DrawingEntry{"Words_On", {15, 15}, true, &K::drawWords_On, &K::drawWords_OnWithFrame, &K::imageOfWords_On},
    DrawingEntry{"Molecule", {600, 300}, false, &K::drawMolecule, nullptr, &K::imageOfMolecule},
    DrawingEntry{"Finder", {40, 38}, true, &K::drawFinder, &K::drawFinderWithFrame, &K::imageOfFinder},
    DrawingEntry{"CloseButton", {456, 456}, true, &K::drawCloseButton, &K::drawCloseButtonWithFrame, &K::imageOfCloseButton},
    DrawingEntry{"DuplicateIcon", {100, 100}, true, &K::drawDuplicateIcon, &K::drawDuplicateIconWithFrame, &K::imageOfDuplicateIcon},
    DrawingEntry{"BuyMeCoffee", {4167, 1087}, true, &K::drawBuyMeCoffee, &K::drawBuyMeCoffeeWithFrame, &K::imageOfBuyMeCoffee},
    DrawingEntry{"SystemMenuBar", {699, 30}, false, &K::drawSystemMenuBar, nullptr, &K::imageOfSystemMenuBar},
    DrawingEntry{"Welcome05Header2", {1024, 1024}, true, &K::drawWelcome05Header2, &K::drawWelcome05Header2WithFrame, &K::imageOfWelcome05Header2},
    DrawingEntry{"PowerOutletIcon", {1024, 1024}, true, &K::drawPowerOutletIcon, &K::drawPowerOutletIconWithFrame, &K::imageOfPowerOutletIcon},
    DrawingEntry{"HeartAlone", {1024, 1024}, true, &K::drawHeartAlone, &K::drawHeartAloneWithFrame, &K::imageOfHeartAlone},
    DrawingEntry{"RightArrow", {300, 300}, true, &K::drawRightArrow, &K::drawRightArrowWithFrame, &K::imageOfRightArrow},
    DrawingEntry{"DownArrow", {12, 12}, true, &K::drawDownArrow, &K::drawDownArrowWithFrame, &K::imageOfDownArrow},
    DrawingEntry{"UpArrow", {12, 12}, true, &K::drawUpArrow, &K::drawUpArrowWithFrame, &K::imageOfUpArrow},
    DrawingEntry{"DefaultDuration", {51, 51}, true, &K::drawDefaultDuration, &K::drawDefaultDurationWithFrame, &K::imageOfDefaultDuration},
    DrawingEntry{"HeartPill", {1100, 1100}, true, &K::drawHeartPill, &K::drawHeartPillWithFrame, &K::imageOfHeartPill},
    DrawingEntry{"AnimatePill", {100, 100}, false, &K::drawAnimatePill, nullptr, &K::imageOfAnimatePill},
    DrawingEntry{"AnimateMoon", {100, 100}, true, &K::drawAnimateMoon, &K::drawAnimateMoonWithFrame, &K::imageOfAnimateMoon},
    DrawingEntry{"AnimateEye", {133, 100}, false, &K::drawAnimateEye, nullptr, &K::imageOfAnimateEye},
    DrawingEntry{"AnimateSun", {100, 100}, true, &K::drawAnimateSun, &K::drawAnimateSunWithFrame, &K::imageOfAnimateSun},
    DrawingEntry{"AnimateOwl", {133, 100}, false, &K::drawAnimateOwl, nullptr, &K::imageOfAnimateOwl},
    DrawingEntry{"AnimateCoffee", {133, 100}, true, &K::drawAnimateCoffee, &K::drawAnimateCoffeeWithFrame, &K::imageOfAnimateCoffee},
    DrawingEntry{"AnimateEmoji", {100, 100}, true, &K::drawAnimateEmoji, &K::drawAnimateEmojiWithFrame, &K::imageOfAnimateEmoji},
    DrawingEntry{"AnimateTea", {130, 100}, false, &K::drawAnimateTea, nullptr, &K::imageOfAnimateTea},
    DrawingEntry{"AnimateTriangle", {100, 100}, true, &K::drawAnimateTriangle, &K::drawAnimateTriangleWithFrame, &K::imageOfAnimateTriangle},
    DrawingEntry{"AnimateSquare", {100, 100}, true, &K::drawAnimateSquare, &K::drawAnimateSquareWithFrame, &K::imageOfAnimateSquare},
    DrawingEntry{"AnimateCircle", {100, 100}, true, &K::drawAnimateCircle, &K::drawAnimateCircleWithFrame, &K::imageOfAnimateCircle},
    DrawingEntry{"WavesOverlay01", {600, 500}, true, &K::drawWavesOverlay01, &K::drawWavesOverlay01WithFrame, &K::imageOfWavesOverlay01},
    DrawingEntry{"WavesOverlay02", {600, 500}, true, &K::drawWavesOverlay02, &K::drawWavesOverlay02WithFrame, &K::imageOfWavesOverlay02},
    DrawingEntry{"QuestionmarkCanvas", {92, 92}, true, &K::drawQuestionmarkCanvas, &K::drawQuestionmarkCanvasWithFrame, &K::imageOfQuestionmarkCanvas},
    DrawingEntry{"QuestionMark02", {366, 366}, true, &K::drawQuestionMark02, &K::drawQuestionMark02WithFrame, &K::imageOfQuestionMark02},
    DrawingEntry{"NonTriggerIcon", {212, 212}, true, &K::drawNonTriggerIcon, &K::drawNonTriggerIconWithFrame, &K::imageOfNonTriggerIcon},
    DrawingEntry{"GeneralIcon", {246, 246}, true, &K::drawGeneralIcon, &K::drawGeneralIconWithFrame, &K::imageOfGeneralIcon},
    DrawingEntry{"TriggersIcon", {246, 246}, true, &K::drawTriggersIcon, &K::drawTriggersIconWithFrame, &K::imageOfTriggersIcon},
    DrawingEntry{"HotkeysIcon", {246, 246}, true, &K::drawHotkeysIcon, &K::drawHotkeysIconWithFrame, &K::imageOfHotkeysIcon},
    DrawingEntry{"AppearanceIcon", {246, 246}, true, &K::drawAppearanceIcon, &K::drawAppearanceIconWithFrame, &K::imageOfAppearanceIcon},
    DrawingEntry{"NotificationsIcon", {246, 246}, true, &K::drawNotificationsIcon, &K::drawNotificationsIconWithFrame, &K::imageOfNotificationsIcon},
    DrawingEntry{"RizorAvudeIcon", {1024, 1024}, true, &K::drawRizorAvudeIcon, &K::drawRizorAvudeIconWithFrame, &K::imageOfRizorAvudeIcon},
    DrawingEntry{"SessionsIcon", {1024, 1024}, true, &K::drawSessionsIcon, &K::drawSessionsIconWithFrame, &K::imageOfSessionsIcon},
    DrawingEntry{"StatsIcon", {1024, 1024}, true, &K::drawStatsIcon, &K::drawStatsIconWithFrame, &K::imageOfStatsIcon},
    DrawingEntry{"VuvuzodoIcon", {246, 246}, true, &K::drawVuvuzodoIcon, &K::drawVuvuzodoIconWithFrame, &K::imageOfVuvuzodoIcon},
    DrawingEntry{"KorvMenuDark", {2692, 834}, true, &K::drawKorvMenuDark, &K::drawKorvMenuDarkWithFrame, &K::imageOfKorvMenuDark},
    DrawingEntry{"KissDark", {2692, 834}, true, &K::drawKissDark, &K::drawKissDarkWithFrame, &K::imageOfKissDark},
    DrawingEntry{"KorvFeatures01Dark", {2692, 834}, true, &K::drawKorvFeatures01Dark, &K::drawKorvFeatures01DarkWithFrame, &K::imageOfKorvFeatures01Dark},
    DrawingEntry{"KorvFeatures02Dark", {2692, 834}, true, &K::drawKorvFeatures02Dark, &K::drawKorvFeatures02DarkWithFrame, &K::imageOfKorvFeatures02Dark},
    DrawingEntry{"KorvMenuLight", {2692, 834}, true, &K::drawKorvMenuLight, &K::drawKorvMenuLightWithFrame, &K::imageOfKorvMenuLight},
    DrawingEntry{"KissLight", {2692, 834}, true, &K::drawKissLight, &K::drawKissLightWithFrame, &K::imageOfKissLight},
    DrawingEntry{"KorvFeatures01Light", {2692, 834}, true, &K::drawKorvFeatures01Light, &K::drawKorvFeatures01LightWithFrame, &K::imageOfKorvFeatures01Light},
    DrawingEntry{"KorvFeatures02Light", {2692, 834}, true, &K::drawKorvFeatures02Light, &K::drawKorvFeatures02LightWithFrame, &K::imageOfKorvFeatures02Light},
};

// The number of leading rows that form the menu-bar set; with 25, menuBarDrawings ends at
// Words_On. It must not exceed the table's length, which span::first requires, and it must change
// with any row inserted or removed before that point.
constexpr std::size_t kMenuBarCount = 25;

}  // namespace

// A view over the static array, in table order, with no copy; it stays valid for the whole run.
std::span<const DrawingEntry> drawingCatalogue() { return kCatalogue; }

// The same view cut to its first kMenuBarCount rows. Menu-bar drawings are chosen only by
// position, and no row carries a mark saying it belongs there.
std::span<const DrawingEntry> menuBarDrawings() { return std::span(kCatalogue).first(kMenuBarCount); }

// Scans rows in table order and returns the first whose stem equals the argument exactly, case
// included: findDrawing("Kettle_off") finds its row, while findDrawing("Kettle_Off") returns
// nullptr. A miss gives nullptr, which the caller must check before use. A hit points into the
// static array, so the pointer stays valid for the whole run. Each call costs up to one comparison
// per row.
const DrawingEntry* findDrawing(std::string_view stem) {
    auto it = std::find_if(kCatalogue.begin(), kCatalogue.end(),
                           [stem](const DrawingEntry& e) { return e.stem == stem; });
    return it == kCatalogue.end() ? nullptr : &*it;
}

}  // namespace drawing
