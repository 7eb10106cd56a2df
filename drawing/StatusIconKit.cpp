/*
 * Supplies an image accessor for every drawing and a design-size draw operation for each resizable
 * one. Each imageOf accessor keeps a function-local static slot and passes it, with the drawing's
 * catalogue stem, to cachedImage. The first call fills the slot, and later calls return that same
 * image. If a stem does not match a catalogue entry, the slot stays empty, each call repeats the
 * lookup, and the accessor keeps returning an empty reference. Each design-size operation calls
 * its WithFrame form with a frame at the origin and IconResizingFit. When that frame equals the
 * design canvas the form scales with, the drawing paints at scale 1.
 */
#include "drawing/StatusIconKit.h"

#include "drawing/ImageCache.h"

// The image operations of every drawing, and the design-size operation of
// every resizable drawing, which draws its resizable form into its own
// canvas. The artwork itself lives in drawing/menubar/, drawing/pictures/,
// drawing/unshown/, drawing/prefs_icons/ and drawing/welcome/.

using platform::graphics::Rect;

StatusIconKit::ImageRef StatusIconKit::imageOfPillOff_status() {
    // The static's construction is serialised by the language, but the test and assignment in
    // cachedImage are not guarded. Only the first filling decides the image.
    static ImageRef slot;
    // The stem is the key for the catalogue lookup, so it has to stay spelled exactly as the
    // catalogue entry's stem.
    return drawing::cachedImage(slot, "PillOff_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfPillOn_status() {
    static ImageRef slot;
    // On and Off have separate accessors with separate slots, so each state's image is built once,
    // independently of the other.
    return drawing::cachedImage(slot, "PillOn_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfPillEmptyOff_status() {
    static ImageRef slot;
    // The slot starts as an empty ImageRef. cachedImage tests that emptiness to decide whether to
    // build the image.
    return drawing::cachedImage(slot, "PillEmptyOff_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfMoleculeOff_status() {
    static ImageRef slot;
    // The image's size is the catalogue entry's size, not anything stated here.
    return drawing::cachedImage(slot, "MoleculeOff_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfEyeOff_status() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "EyeOff_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfEyeOn_status() {
    static ImageRef slot;
    // Every call after the first returns the identical image object, so callers can compare images
    // by identity.
    return drawing::cachedImage(slot, "EyeOn_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfOwlOn_status() {
    static ImageRef slot;
    // OwlOn is declared before OwlOff here. Accessor order has no effect, since each one looks its
    // stem up independently.
    return drawing::cachedImage(slot, "OwlOn_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfOwlOff_status() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "OwlOff_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfTavrinOff_status() {
    static ImageRef slot;
    // The cache is filled lazily, so building the image costs nothing until the accessor is first
    // called.
    return drawing::cachedImage(slot, "TavrinOff_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfTavrinOn_status() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "TavrinOn_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfKettle_off() {
    static ImageRef slot;
    // This stem uses a lower-case "_off" suffix, unlike the "Off_status" stems above. It must be
    // copied as spelled and not normalised.
    return drawing::cachedImage(slot, "Kettle_off");
}

StatusIconKit::ImageRef StatusIconKit::imageOfKettle_on() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "Kettle_on");
}

StatusIconKit::ImageRef StatusIconKit::imageOfMoleculeOn_status() {
    static ImageRef slot;
    // MoleculeOn sits apart from MoleculeOff, after the kettle pair. The stem lookup, not the
    // position in this file, finds its entry.
    return drawing::cachedImage(slot, "MoleculeOn_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfSunMoonOff_status() {
    static ImageRef slot;
    // SunMoonOff is also one of the resizable drawings below. Its image still goes through the
    // catalogue entry's draw operation at the entry's size.
    return drawing::cachedImage(slot, "SunMoonOff_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfSunMoonOn_status() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "SunMoonOn_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfCoffee001_On() {
    static ImageRef slot;
    // The coffee cup designs are 23 and 19 points wide at a height of 15, so their images are
    // wider than the square 15-point pictures.
    return drawing::cachedImage(slot, "Coffee001_On");
}

StatusIconKit::ImageRef StatusIconKit::imageOfCoffee001_Off() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "Coffee001_Off");
}

StatusIconKit::ImageRef StatusIconKit::imageOfCoffee002_On() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "Coffee002_On");
}

StatusIconKit::ImageRef StatusIconKit::imageOfCoffee002_Off() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "Coffee002_Off");
}

StatusIconKit::ImageRef StatusIconKit::imageOfCoffeePotOn_status() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "CoffeePotOn_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfCoffeePotOff_status() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "CoffeePotOff_status");
}

StatusIconKit::ImageRef StatusIconKit::imageOfEmoji_Off_Dark() {
    static ImageRef slot;
    // The Emoji stems carry a Dark suffix and have no Light counterpart among these accessors.
    return drawing::cachedImage(slot, "Emoji_Off_Dark");
}

StatusIconKit::ImageRef StatusIconKit::imageOfEmoji_On_Dark() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "Emoji_On_Dark");
}

StatusIconKit::ImageRef StatusIconKit::imageOfWords_Off() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "Words_Off");
}

StatusIconKit::ImageRef StatusIconKit::imageOfWords_On() {
    static ImageRef slot;
    // Words_On is the twenty-fifth accessor in this file and the last of the menu-bar run, which
    // starts at PillOff_status.
    return drawing::cachedImage(slot, "Words_On");
}

StatusIconKit::ImageRef StatusIconKit::imageOfMolecule() {
    static ImageRef slot;
    // Molecule is a separate stem from MoleculeOff_status and MoleculeOn_status, with a slot of
    // its own.
    return drawing::cachedImage(slot, "Molecule");
}

StatusIconKit::ImageRef StatusIconKit::imageOfFinder() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "Finder");
}

StatusIconKit::ImageRef StatusIconKit::imageOfCloseButton() {
    static ImageRef slot;
    // CloseButton's design canvas is 456 points square, and the image is built at the catalogue
    // size rather than a menu-bar size.
    return drawing::cachedImage(slot, "CloseButton");
}

StatusIconKit::ImageRef StatusIconKit::imageOfDuplicateIcon() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "DuplicateIcon");
}

StatusIconKit::ImageRef StatusIconKit::imageOfBuyMeCoffee() {
    static ImageRef slot;
    // BuyMeCoffee's design form below uses a 4167×1087 canvas, and the image is not scaled down.
    return drawing::cachedImage(slot, "BuyMeCoffee");
}

StatusIconKit::ImageRef StatusIconKit::imageOfSystemMenuBar() {
    static ImageRef slot;
    // SystemMenuBar has no design-size operation in this file.
    return drawing::cachedImage(slot, "SystemMenuBar");
}

StatusIconKit::ImageRef StatusIconKit::imageOfWelcome05Header2() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "Welcome05Header2");
}

StatusIconKit::ImageRef StatusIconKit::imageOfPowerOutletIcon() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "PowerOutletIcon");
}

StatusIconKit::ImageRef StatusIconKit::imageOfHeartAlone() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "HeartAlone");
}

StatusIconKit::ImageRef StatusIconKit::imageOfRightArrow() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "RightArrow");
}

StatusIconKit::ImageRef StatusIconKit::imageOfDownArrow() {
    static ImageRef slot;
    // DownArrow and UpArrow share a 12-point square canvas, while RightArrow's canvas is 300
    // points square.
    return drawing::cachedImage(slot, "DownArrow");
}

StatusIconKit::ImageRef StatusIconKit::imageOfUpArrow() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "UpArrow");
}

StatusIconKit::ImageRef StatusIconKit::imageOfDefaultDuration() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "DefaultDuration");
}

StatusIconKit::ImageRef StatusIconKit::imageOfHeartPill() {
    static ImageRef slot;
    // HeartPill's canvas is 1100 points square, larger than HeartAlone's 1024.
    return drawing::cachedImage(slot, "HeartPill");
}

StatusIconKit::ImageRef StatusIconKit::imageOfAnimatePill() {
    static ImageRef slot;
    // AnimatePill, AnimateEye, AnimateOwl and AnimateTea have image accessors but no design-size
    // operation in this file. The other Animate drawings have both.
    return drawing::cachedImage(slot, "AnimatePill");
}

StatusIconKit::ImageRef StatusIconKit::imageOfAnimateMoon() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "AnimateMoon");
}

StatusIconKit::ImageRef StatusIconKit::imageOfAnimateEye() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "AnimateEye");
}

StatusIconKit::ImageRef StatusIconKit::imageOfAnimateSun() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "AnimateSun");
}

StatusIconKit::ImageRef StatusIconKit::imageOfAnimateOwl() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "AnimateOwl");
}

StatusIconKit::ImageRef StatusIconKit::imageOfAnimateCoffee() {
    static ImageRef slot;
    // AnimateCoffee's canvas is 133×100, the only one of the Animate canvases below that is not
    // square.
    return drawing::cachedImage(slot, "AnimateCoffee");
}

StatusIconKit::ImageRef StatusIconKit::imageOfAnimateEmoji() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "AnimateEmoji");
}

StatusIconKit::ImageRef StatusIconKit::imageOfAnimateTea() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "AnimateTea");
}

StatusIconKit::ImageRef StatusIconKit::imageOfAnimateTriangle() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "AnimateTriangle");
}

StatusIconKit::ImageRef StatusIconKit::imageOfAnimateSquare() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "AnimateSquare");
}

StatusIconKit::ImageRef StatusIconKit::imageOfAnimateCircle() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "AnimateCircle");
}

StatusIconKit::ImageRef StatusIconKit::imageOfWavesOverlay01() {
    static ImageRef slot;
    // The two wave overlays share a 600×500 canvas, each with its own slot and stem.
    return drawing::cachedImage(slot, "WavesOverlay01");
}

StatusIconKit::ImageRef StatusIconKit::imageOfWavesOverlay02() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "WavesOverlay02");
}

StatusIconKit::ImageRef StatusIconKit::imageOfQuestionmarkCanvas() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "QuestionmarkCanvas");
}

StatusIconKit::ImageRef StatusIconKit::imageOfQuestionMark02() {
    static ImageRef slot;
    // QuestionMark02 and QuestionmarkCanvas differ in case and wording. Each stem must match its
    // own entry exactly.
    return drawing::cachedImage(slot, "QuestionMark02");
}

StatusIconKit::ImageRef StatusIconKit::imageOfNonTriggerIcon() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "NonTriggerIcon");
}

StatusIconKit::ImageRef StatusIconKit::imageOfGeneralIcon() {
    static ImageRef slot;
    // The toolbar icon accessors begin here. Each is built the same way as the pictures above.
    return drawing::cachedImage(slot, "GeneralIcon");
}

StatusIconKit::ImageRef StatusIconKit::imageOfTriggersIcon() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "TriggersIcon");
}

StatusIconKit::ImageRef StatusIconKit::imageOfHotkeysIcon() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "HotkeysIcon");
}

StatusIconKit::ImageRef StatusIconKit::imageOfAppearanceIcon() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "AppearanceIcon");
}

StatusIconKit::ImageRef StatusIconKit::imageOfNotificationsIcon() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "NotificationsIcon");
}

StatusIconKit::ImageRef StatusIconKit::imageOfRizorAvudeIcon() {
    static ImageRef slot;
    // RizorAvudeIcon, SessionsIcon and StatsIcon use a 1024-point canvas. The other toolbar icons
    // below use 246.
    return drawing::cachedImage(slot, "RizorAvudeIcon");
}

StatusIconKit::ImageRef StatusIconKit::imageOfSessionsIcon() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "SessionsIcon");
}

StatusIconKit::ImageRef StatusIconKit::imageOfStatsIcon() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "StatsIcon");
}

StatusIconKit::ImageRef StatusIconKit::imageOfVuvuzodoIcon() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "VuvuzodoIcon");
}

StatusIconKit::ImageRef StatusIconKit::imageOfKorvMenuDark() {
    static ImageRef slot;
    // The welcome pictures come in Dark and Light stems, with a separate slot for each.
    return drawing::cachedImage(slot, "KorvMenuDark");
}

StatusIconKit::ImageRef StatusIconKit::imageOfKissDark() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "KissDark");
}

StatusIconKit::ImageRef StatusIconKit::imageOfKorvFeatures01Dark() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "KorvFeatures01Dark");
}

StatusIconKit::ImageRef StatusIconKit::imageOfKorvFeatures02Dark() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "KorvFeatures02Dark");
}

StatusIconKit::ImageRef StatusIconKit::imageOfKorvMenuLight() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "KorvMenuLight");
}

StatusIconKit::ImageRef StatusIconKit::imageOfKissLight() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "KissLight");
}

StatusIconKit::ImageRef StatusIconKit::imageOfKorvFeatures01Light() {
    static ImageRef slot;
    return drawing::cachedImage(slot, "KorvFeatures01Light");
}

StatusIconKit::ImageRef StatusIconKit::imageOfKorvFeatures02Light() {
    static ImageRef slot;
    // KorvFeatures02Light is the last accessor. Counting from PillOff_status, this file defines
    // seventy-two, one per stem.
    return drawing::cachedImage(slot, "KorvFeatures02Light");
}

// Design-size forms of the resizable drawings.

void StatusIconKit::drawSunMoonOff_status(Context& ctx) {
    // Take a 15×15 frame. If it equals the form's design canvas, fitRectForResizing returns it
    // unchanged, and both scales and shadowScale are 1. IconResizingFit only matters when the two
    // sizes differ.
    drawSunMoonOff_statusWithFrame(ctx, Rect{0, 0, 15, 15}, IconResizingFit);
}

void StatusIconKit::drawSunMoonOn_status(Context& ctx) {
    drawSunMoonOn_statusWithFrame(ctx, Rect{0, 0, 15, 15}, IconResizingFit);
}

void StatusIconKit::drawCoffee001_On(Context& ctx) {
    // With a 46×30 frame instead, Fit would scale the 23×15 canvas by 2 on both axes, doubling
    // shadow offsets and blur as well.
    drawCoffee001_OnWithFrame(ctx, Rect{0, 0, 23, 15}, IconResizingFit);
}

void StatusIconKit::drawCoffee001_Off(Context& ctx) {
    drawCoffee001_OffWithFrame(ctx, Rect{0, 0, 23, 15}, IconResizingFit);
}

void StatusIconKit::drawCoffee002_On(Context& ctx) {
    drawCoffee002_OnWithFrame(ctx, Rect{0, 0, 19, 15}, IconResizingFit);
}

void StatusIconKit::drawCoffee002_Off(Context& ctx) {
    drawCoffee002_OffWithFrame(ctx, Rect{0, 0, 19, 15}, IconResizingFit);
}

void StatusIconKit::drawCoffeePotOn_status(Context& ctx) {
    drawCoffeePotOn_statusWithFrame(ctx, Rect{0, 0, 18, 15}, IconResizingFit);
}

void StatusIconKit::drawCoffeePotOff_status(Context& ctx) {
    drawCoffeePotOff_statusWithFrame(ctx, Rect{0, 0, 18, 15}, IconResizingFit);
}

void StatusIconKit::drawEmoji_Off_Dark(Context& ctx) {
    drawEmoji_Off_DarkWithFrame(ctx, Rect{0, 0, 15, 15}, IconResizingFit);
}

void StatusIconKit::drawEmoji_On_Dark(Context& ctx) {
    drawEmoji_On_DarkWithFrame(ctx, Rect{0, 0, 15, 15}, IconResizingFit);
}

void StatusIconKit::drawWords_Off(Context& ctx) {
    drawWords_OffWithFrame(ctx, Rect{0, 0, 15, 15}, IconResizingFit);
}

void StatusIconKit::drawWords_On(Context& ctx) {
    drawWords_OnWithFrame(ctx, Rect{0, 0, 15, 15}, IconResizingFit);
}

void StatusIconKit::drawFinder(Context& ctx) {
    drawFinderWithFrame(ctx, Rect{0, 0, 40, 38}, IconResizingFit);
}

void StatusIconKit::drawCloseButton(Context& ctx) {
    // The frame matches CloseButton's 456-point canvas, so no scaling applies.
    drawCloseButtonWithFrame(ctx, Rect{0, 0, 456, 456}, IconResizingFit);
}

void StatusIconKit::drawDuplicateIcon(Context& ctx) {
    drawDuplicateIconWithFrame(ctx, Rect{0, 0, 100, 100}, IconResizingFit);
}

void StatusIconKit::drawBuyMeCoffee(Context& ctx) {
    // Doubling either side of this 4167×1087 frame under Fit would double only the smaller ratio's
    // axis pair. For example, 8334×1087 gives scale 1 and a centred drawing.
    drawBuyMeCoffeeWithFrame(ctx, Rect{0, 0, 4167, 1087}, IconResizingFit);
}

void StatusIconKit::drawWelcome05Header2(Context& ctx) {
    drawWelcome05Header2WithFrame(ctx, Rect{0, 0, 1024, 1024}, IconResizingFit);
}

void StatusIconKit::drawPowerOutletIcon(Context& ctx) {
    drawPowerOutletIconWithFrame(ctx, Rect{0, 0, 1024, 1024}, IconResizingFit);
}

void StatusIconKit::drawHeartAlone(Context& ctx) {
    drawHeartAloneWithFrame(ctx, Rect{0, 0, 1024, 1024}, IconResizingFit);
}

void StatusIconKit::drawRightArrow(Context& ctx) {
    drawRightArrowWithFrame(ctx, Rect{0, 0, 300, 300}, IconResizingFit);
}

void StatusIconKit::drawDownArrow(Context& ctx) {
    // DownArrow and UpArrow are drawn at 12 points square.
    drawDownArrowWithFrame(ctx, Rect{0, 0, 12, 12}, IconResizingFit);
}

void StatusIconKit::drawUpArrow(Context& ctx) {
    drawUpArrowWithFrame(ctx, Rect{0, 0, 12, 12}, IconResizingFit);
}

void StatusIconKit::drawDefaultDuration(Context& ctx) {
    drawDefaultDurationWithFrame(ctx, Rect{0, 0, 51, 51}, IconResizingFit);
}

void StatusIconKit::drawHeartPill(Context& ctx) {
    drawHeartPillWithFrame(ctx, Rect{0, 0, 1100, 1100}, IconResizingFit);
}

void StatusIconKit::drawAnimateMoon(Context& ctx) {
    drawAnimateMoonWithFrame(ctx, Rect{0, 0, 100, 100}, IconResizingFit);
}

void StatusIconKit::drawAnimateSun(Context& ctx) {
    drawAnimateSunWithFrame(ctx, Rect{0, 0, 100, 100}, IconResizingFit);
}

void StatusIconKit::drawAnimateCoffee(Context& ctx) {
    // At 133×100, a square frame under Fit would scale by width and centre the drawing vertically.
    drawAnimateCoffeeWithFrame(ctx, Rect{0, 0, 133, 100}, IconResizingFit);
}

void StatusIconKit::drawAnimateEmoji(Context& ctx) {
    drawAnimateEmojiWithFrame(ctx, Rect{0, 0, 100, 100}, IconResizingFit);
}

void StatusIconKit::drawAnimateTriangle(Context& ctx) {
    drawAnimateTriangleWithFrame(ctx, Rect{0, 0, 100, 100}, IconResizingFit);
}

void StatusIconKit::drawAnimateSquare(Context& ctx) {
    drawAnimateSquareWithFrame(ctx, Rect{0, 0, 100, 100}, IconResizingFit);
}

void StatusIconKit::drawAnimateCircle(Context& ctx) {
    drawAnimateCircleWithFrame(ctx, Rect{0, 0, 100, 100}, IconResizingFit);
}

void StatusIconKit::drawWavesOverlay01(Context& ctx) {
    // The waves are drawn at their 600×500 canvas.
    drawWavesOverlay01WithFrame(ctx, Rect{0, 0, 600, 500}, IconResizingFit);
}

void StatusIconKit::drawWavesOverlay02(Context& ctx) {
    drawWavesOverlay02WithFrame(ctx, Rect{0, 0, 600, 500}, IconResizingFit);
}

void StatusIconKit::drawQuestionmarkCanvas(Context& ctx) {
    drawQuestionmarkCanvasWithFrame(ctx, Rect{0, 0, 92, 92}, IconResizingFit);
}

void StatusIconKit::drawQuestionMark02(Context& ctx) {
    drawQuestionMark02WithFrame(ctx, Rect{0, 0, 366, 366}, IconResizingFit);
}

void StatusIconKit::drawNonTriggerIcon(Context& ctx) {
    drawNonTriggerIconWithFrame(ctx, Rect{0, 0, 212, 212}, IconResizingFit);
}

void StatusIconKit::drawGeneralIcon(Context& ctx) {
    // The toolbar icons are drawn on 246-point frames, except RizorAvude, Sessions and Stats,
    // which use 1024.
    drawGeneralIconWithFrame(ctx, Rect{0, 0, 246, 246}, IconResizingFit);
}

void StatusIconKit::drawTriggersIcon(Context& ctx) {
    drawTriggersIconWithFrame(ctx, Rect{0, 0, 246, 246}, IconResizingFit);
}

void StatusIconKit::drawHotkeysIcon(Context& ctx) {
    drawHotkeysIconWithFrame(ctx, Rect{0, 0, 246, 246}, IconResizingFit);
}

void StatusIconKit::drawAppearanceIcon(Context& ctx) {
    drawAppearanceIconWithFrame(ctx, Rect{0, 0, 246, 246}, IconResizingFit);
}

void StatusIconKit::drawNotificationsIcon(Context& ctx) {
    drawNotificationsIconWithFrame(ctx, Rect{0, 0, 246, 246}, IconResizingFit);
}

void StatusIconKit::drawRizorAvudeIcon(Context& ctx) {
    drawRizorAvudeIconWithFrame(ctx, Rect{0, 0, 1024, 1024}, IconResizingFit);
}

void StatusIconKit::drawSessionsIcon(Context& ctx) {
    drawSessionsIconWithFrame(ctx, Rect{0, 0, 1024, 1024}, IconResizingFit);
}

void StatusIconKit::drawStatsIcon(Context& ctx) {
    drawStatsIconWithFrame(ctx, Rect{0, 0, 1024, 1024}, IconResizingFit);
}

void StatusIconKit::drawVuvuzodoIcon(Context& ctx) {
    drawVuvuzodoIconWithFrame(ctx, Rect{0, 0, 246, 246}, IconResizingFit);
}

void StatusIconKit::drawKorvMenuDark(Context& ctx) {
    // All eight welcome pictures pass the same 2692×834 frame.
    drawKorvMenuDarkWithFrame(ctx, Rect{0, 0, 2692, 834}, IconResizingFit);
}

void StatusIconKit::drawKissDark(Context& ctx) {
    drawKissDarkWithFrame(ctx, Rect{0, 0, 2692, 834}, IconResizingFit);
}

void StatusIconKit::drawKorvFeatures01Dark(Context& ctx) {
    drawKorvFeatures01DarkWithFrame(ctx, Rect{0, 0, 2692, 834}, IconResizingFit);
}

void StatusIconKit::drawKorvFeatures02Dark(Context& ctx) {
    drawKorvFeatures02DarkWithFrame(ctx, Rect{0, 0, 2692, 834}, IconResizingFit);
}

void StatusIconKit::drawKorvMenuLight(Context& ctx) {
    drawKorvMenuLightWithFrame(ctx, Rect{0, 0, 2692, 834}, IconResizingFit);
}

void StatusIconKit::drawKissLight(Context& ctx) {
    drawKissLightWithFrame(ctx, Rect{0, 0, 2692, 834}, IconResizingFit);
}

void StatusIconKit::drawKorvFeatures01Light(Context& ctx) {
    drawKorvFeatures01LightWithFrame(ctx, Rect{0, 0, 2692, 834}, IconResizingFit);
}

void StatusIconKit::drawKorvFeatures02Light(Context& ctx) {
    // The last design-size operation. Like all the others, it pairs a frame at the origin with
    // IconResizingFit.
    drawKorvFeatures02LightWithFrame(ctx, Rect{0, 0, 2692, 834}, IconResizingFit);
}
