#pragma once

#include "drawing/Resizing.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

// Every picture of the application, drawn by code. For a drawing S:
//  - drawS(ctx) paints it at its design size, its design origin at the
//    context's current origin (design canvas (0, 0, W, H), y up);
//  - drawSWithFrame(ctx, frame, resizing), for the resizable drawings, paints
//    it fitted into the frame (fitRectForResizing); drawS of a resizable
//    drawing calls it with the frame (0, 0, W, H) and IconResizingFit;
//  - imageOfS() answers the drawing's image of W x H points, made on the
//    first request and the identical object on every later one, for the life
//    of the process (main thread only).
// The list of all drawings with their sizes is drawing/DrawingCatalogue.h.
class StatusIconKit {
public:
    using Context = platform::graphics::Context;
    using Rect = platform::graphics::Rect;
    using ImageRef = platform::Ref<platform::graphics::Image>;

    StatusIconKit() = delete;

    // Menu-bar pictures, off and on (drawing/menubar/).

    // PillOff_status: 15 x 15.
    static void drawPillOff_status(Context& ctx);
    static ImageRef imageOfPillOff_status();

    // PillOn_status: 15 x 15.
    static void drawPillOn_status(Context& ctx);
    static ImageRef imageOfPillOn_status();

    // PillEmptyOff_status: 15 x 15.
    static void drawPillEmptyOff_status(Context& ctx);
    static ImageRef imageOfPillEmptyOff_status();

    // MoleculeOff_status: 31 x 15.
    static void drawMoleculeOff_status(Context& ctx);
    static ImageRef imageOfMoleculeOff_status();

    // EyeOff_status: 20 x 15.
    static void drawEyeOff_status(Context& ctx);
    static ImageRef imageOfEyeOff_status();

    // EyeOn_status: 20 x 15.
    static void drawEyeOn_status(Context& ctx);
    static ImageRef imageOfEyeOn_status();

    // OwlOn_status: 19 x 15.
    static void drawOwlOn_status(Context& ctx);
    static ImageRef imageOfOwlOn_status();

    // OwlOff_status: 19 x 15.
    static void drawOwlOff_status(Context& ctx);
    static ImageRef imageOfOwlOff_status();

    // TavrinOff_status: 15 x 15.
    static void drawTavrinOff_status(Context& ctx);
    static ImageRef imageOfTavrinOff_status();

    // TavrinOn_status: 15 x 15.
    static void drawTavrinOn_status(Context& ctx);
    static ImageRef imageOfTavrinOn_status();

    // Kettle_off: 22 x 15.
    static void drawKettle_off(Context& ctx);
    static ImageRef imageOfKettle_off();

    // Kettle_on: 22 x 15.
    static void drawKettle_on(Context& ctx);
    static ImageRef imageOfKettle_on();

    // MoleculeOn_status: 31 x 15.
    static void drawMoleculeOn_status(Context& ctx);
    static ImageRef imageOfMoleculeOn_status();

    // SunMoonOff_status: 15 x 15, resizable.
    static void drawSunMoonOff_status(Context& ctx);
    static void drawSunMoonOff_statusWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfSunMoonOff_status();

    // SunMoonOn_status: 15 x 15, resizable.
    static void drawSunMoonOn_status(Context& ctx);
    static void drawSunMoonOn_statusWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfSunMoonOn_status();

    // Coffee001_On: 23 x 15, resizable.
    static void drawCoffee001_On(Context& ctx);
    static void drawCoffee001_OnWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfCoffee001_On();

    // Coffee001_Off: 23 x 15, resizable.
    static void drawCoffee001_Off(Context& ctx);
    static void drawCoffee001_OffWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfCoffee001_Off();

    // Coffee002_On: 19 x 15, resizable.
    static void drawCoffee002_On(Context& ctx);
    static void drawCoffee002_OnWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfCoffee002_On();

    // Coffee002_Off: 19 x 15, resizable.
    static void drawCoffee002_Off(Context& ctx);
    static void drawCoffee002_OffWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfCoffee002_Off();

    // CoffeePotOn_status: 18 x 15, resizable.
    static void drawCoffeePotOn_status(Context& ctx);
    static void drawCoffeePotOn_statusWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfCoffeePotOn_status();

    // CoffeePotOff_status: 18 x 15, resizable.
    static void drawCoffeePotOff_status(Context& ctx);
    static void drawCoffeePotOff_statusWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfCoffeePotOff_status();

    // Emoji_Off_Dark: 15 x 15, resizable.
    static void drawEmoji_Off_Dark(Context& ctx);
    static void drawEmoji_Off_DarkWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfEmoji_Off_Dark();

    // Emoji_On_Dark: 15 x 15, resizable.
    static void drawEmoji_On_Dark(Context& ctx);
    static void drawEmoji_On_DarkWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfEmoji_On_Dark();

    // Words_Off: 15 x 15, resizable.
    static void drawWords_Off(Context& ctx);
    static void drawWords_OffWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfWords_Off();

    // Words_On: 15 x 15, resizable.
    static void drawWords_On(Context& ctx);
    static void drawWords_OnWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfWords_On();

    // Interface pictures (drawing/pictures/).

    // Molecule: 600 x 300.
    static void drawMolecule(Context& ctx);
    static ImageRef imageOfMolecule();

    // Finder: 40 x 38, resizable.
    static void drawFinder(Context& ctx);
    static void drawFinderWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfFinder();

    // CloseButton: 456 x 456, resizable.
    static void drawCloseButton(Context& ctx);
    static void drawCloseButtonWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfCloseButton();

    // DuplicateIcon: 100 x 100, resizable.
    static void drawDuplicateIcon(Context& ctx);
    static void drawDuplicateIconWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfDuplicateIcon();

    // BuyMeCoffee: 4167 x 1087, resizable.
    static void drawBuyMeCoffee(Context& ctx);
    static void drawBuyMeCoffeeWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfBuyMeCoffee();

    // Drawings nothing in the application shows (drawing/unshown/).

    // SystemMenuBar: 699 x 30.
    static void drawSystemMenuBar(Context& ctx);
    static ImageRef imageOfSystemMenuBar();

    // Welcome05Header2: 1024 x 1024, resizable.
    static void drawWelcome05Header2(Context& ctx);
    static void drawWelcome05Header2WithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfWelcome05Header2();

    // PowerOutletIcon: 1024 x 1024, resizable.
    static void drawPowerOutletIcon(Context& ctx);
    static void drawPowerOutletIconWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfPowerOutletIcon();

    // HeartAlone: 1024 x 1024, resizable.
    static void drawHeartAlone(Context& ctx);
    static void drawHeartAloneWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfHeartAlone();

    // RightArrow: 300 x 300, resizable.
    static void drawRightArrow(Context& ctx);
    static void drawRightArrowWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfRightArrow();

    // DownArrow: 12 x 12, resizable.
    static void drawDownArrow(Context& ctx);
    static void drawDownArrowWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfDownArrow();

    // UpArrow: 12 x 12, resizable.
    static void drawUpArrow(Context& ctx);
    static void drawUpArrowWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfUpArrow();

    // DefaultDuration: 51 x 51, resizable.
    static void drawDefaultDuration(Context& ctx);
    static void drawDefaultDurationWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfDefaultDuration();

    // HeartPill: 1100 x 1100, resizable.
    static void drawHeartPill(Context& ctx);
    static void drawHeartPillWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfHeartPill();

    // AnimatePill: 100 x 100.
    static void drawAnimatePill(Context& ctx);
    static ImageRef imageOfAnimatePill();

    // AnimateMoon: 100 x 100, resizable.
    static void drawAnimateMoon(Context& ctx);
    static void drawAnimateMoonWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfAnimateMoon();

    // AnimateEye: 133 x 100.
    static void drawAnimateEye(Context& ctx);
    static ImageRef imageOfAnimateEye();

    // AnimateSun: 100 x 100, resizable.
    static void drawAnimateSun(Context& ctx);
    static void drawAnimateSunWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfAnimateSun();

    // AnimateOwl: 133 x 100.
    static void drawAnimateOwl(Context& ctx);
    static ImageRef imageOfAnimateOwl();

    // AnimateCoffee: 133 x 100, resizable.
    static void drawAnimateCoffee(Context& ctx);
    static void drawAnimateCoffeeWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfAnimateCoffee();

    // AnimateEmoji: 100 x 100, resizable.
    static void drawAnimateEmoji(Context& ctx);
    static void drawAnimateEmojiWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfAnimateEmoji();

    // AnimateTea: 130 x 100.
    static void drawAnimateTea(Context& ctx);
    static ImageRef imageOfAnimateTea();

    // AnimateTriangle: 100 x 100, resizable.
    static void drawAnimateTriangle(Context& ctx);
    static void drawAnimateTriangleWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfAnimateTriangle();

    // AnimateSquare: 100 x 100, resizable.
    static void drawAnimateSquare(Context& ctx);
    static void drawAnimateSquareWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfAnimateSquare();

    // AnimateCircle: 100 x 100, resizable.
    static void drawAnimateCircle(Context& ctx);
    static void drawAnimateCircleWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfAnimateCircle();

    // WavesOverlay01: 600 x 500, resizable.
    static void drawWavesOverlay01(Context& ctx);
    static void drawWavesOverlay01WithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfWavesOverlay01();

    // WavesOverlay02: 600 x 500, resizable.
    static void drawWavesOverlay02(Context& ctx);
    static void drawWavesOverlay02WithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfWavesOverlay02();

    // QuestionmarkCanvas: 92 x 92, resizable.
    static void drawQuestionmarkCanvas(Context& ctx);
    static void drawQuestionmarkCanvasWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfQuestionmarkCanvas();

    // QuestionMark02: 366 x 366, resizable.
    static void drawQuestionMark02(Context& ctx);
    static void drawQuestionMark02WithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfQuestionMark02();

    // NonTriggerIcon: 212 x 212, resizable.
    static void drawNonTriggerIcon(Context& ctx);
    static void drawNonTriggerIconWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfNonTriggerIcon();

    // Preferences toolbar icons.

    // GeneralIcon: 246 x 246, resizable.
    static void drawGeneralIcon(Context& ctx);
    static void drawGeneralIconWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfGeneralIcon();

    // TriggersIcon: 246 x 246, resizable.
    static void drawTriggersIcon(Context& ctx);
    static void drawTriggersIconWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfTriggersIcon();

    // HotkeysIcon: 246 x 246, resizable.
    static void drawHotkeysIcon(Context& ctx);
    static void drawHotkeysIconWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfHotkeysIcon();

    // AppearanceIcon: 246 x 246, resizable.
    static void drawAppearanceIcon(Context& ctx);
    static void drawAppearanceIconWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfAppearanceIcon();

    // NotificationsIcon: 246 x 246, resizable.
    static void drawNotificationsIcon(Context& ctx);
    static void drawNotificationsIconWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfNotificationsIcon();

    // RizorAvudeIcon: 1024 x 1024, resizable.
    static void drawRizorAvudeIcon(Context& ctx);
    static void drawRizorAvudeIconWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfRizorAvudeIcon();

    // SessionsIcon: 1024 x 1024, resizable.
    static void drawSessionsIcon(Context& ctx);
    static void drawSessionsIconWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfSessionsIcon();

    // StatsIcon: 1024 x 1024, resizable.
    static void drawStatsIcon(Context& ctx);
    static void drawStatsIconWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfStatsIcon();

    // VuvuzodoIcon: 246 x 246, resizable.
    static void drawVuvuzodoIcon(Context& ctx);
    static void drawVuvuzodoIconWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfVuvuzodoIcon();

    // Welcome window illustrations, dark and light appearance.

    // KorvMenuDark: 2692 x 834, resizable.
    static void drawKorvMenuDark(Context& ctx);
    static void drawKorvMenuDarkWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfKorvMenuDark();

    // KissDark: 2692 x 834, resizable.
    static void drawKissDark(Context& ctx);
    static void drawKissDarkWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfKissDark();

    // KorvFeatures01Dark: 2692 x 834, resizable.
    static void drawKorvFeatures01Dark(Context& ctx);
    static void drawKorvFeatures01DarkWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfKorvFeatures01Dark();

    // KorvFeatures02Dark: 2692 x 834, resizable.
    static void drawKorvFeatures02Dark(Context& ctx);
    static void drawKorvFeatures02DarkWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfKorvFeatures02Dark();

    // KorvMenuLight: 2692 x 834, resizable.
    static void drawKorvMenuLight(Context& ctx);
    static void drawKorvMenuLightWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfKorvMenuLight();

    // KissLight: 2692 x 834, resizable.
    static void drawKissLight(Context& ctx);
    static void drawKissLightWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfKissLight();

    // KorvFeatures01Light: 2692 x 834, resizable.
    static void drawKorvFeatures01Light(Context& ctx);
    static void drawKorvFeatures01LightWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfKorvFeatures01Light();

    // KorvFeatures02Light: 2692 x 834, resizable.
    static void drawKorvFeatures02Light(Context& ctx);
    static void drawKorvFeatures02LightWithFrame(Context& ctx, Rect frame, IconResizing resizing);
    static ImageRef imageOfKorvFeatures02Light();

};
