/*
 * Grabs shortcuts as passive key grabs on the X root window through XCB. open connects to the
 * default display, finds the root of its screen, and reads which key codes carry which symbols and
 * which modifier bit Num Lock sets, then hands the connection's descriptor to the run loop.
 * listen, and any keyboard mapping change, lead to grabWanted, which replaces every grab and posts
 * the refusals. readEvents drains the queue and posts a task for each press that matches a grab;
 * reports reach the callbacks through a weak pointer.
 */
#include "platform/host/hotkeys/X11Hotkeys.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/hotkeys/ShortcutKeys.h"
#include "platform/ui/Event.h"

namespace platform::host {

namespace {

// Only these four modifier bits tell shortcuts apart; Lock and Num Lock's bit are masked out of
// presses.
constexpr std::uint16_t kShortcutModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
constexpr std::uint32_t kNumLockSymbol = 0xff7f;

std::uint16_t xModifiersOf(std::uint64_t flags) {
    std::uint16_t mask = 0;
    if (flags & ui::ModifierFlag::Shift) mask |= XCB_MOD_MASK_SHIFT;
    if (flags & ui::ModifierFlag::Control) mask |= XCB_MOD_MASK_CONTROL;
    // Option maps to Mod1 and Command to Mod4, matching the trigger names ALT and LOGO.
    if (flags & ui::ModifierFlag::Option) mask |= XCB_MOD_MASK_1;
    if (flags & ui::ModifierFlag::Command) mask |= XCB_MOD_MASK_4;
    return mask;
}

}  // namespace

std::unique_ptr<X11Hotkeys> X11Hotkeys::open(RunLoop& loop, Log& log, ui::ShortcutReports reports) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection) xcb_disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<X11Hotkeys> hotkeys(new X11Hotkeys(connection, loop, log, std::move(reports)));
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Advances to the screen the display name chose; a number past the screen list gives no
    // object.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    // Returning here destroys the object, whose destructor closes the connection.
    if (screens.rem <= 0) return nullptr;
    hotkeys->root_ = screens.data->root;
    hotkeys->readKeyboard();
    X11Hotkeys* raw = hotkeys.get();
    // The callback holds a raw pointer; the destructor removes this watch before disconnecting.
    hotkeys->watch_ = loop.watch(xcb_get_file_descriptor(connection), POLLIN, [raw](short) { raw->readEvents(); });
    hotkeys->readEvents();  // what came while the keyboard was read would not wake the loop
    return hotkeys;
}

X11Hotkeys::X11Hotkeys(xcb_connection_t* connection, RunLoop& loop, Log& log, ui::ShortcutReports reports)
    : connection_(connection),
      loop_(loop),
      log_(log),
      reports_(std::make_shared<ui::ShortcutReports>(std::move(reports))) {}

X11Hotkeys::~X11Hotkeys() {
    loop_.unwatch(watch_);
    xcb_disconnect(connection_);
}

void X11Hotkeys::listen(const std::vector<ui::Shortcut>& shortcuts) {
    wanted_ = shortcuts;
    // After a lost connection the shortcuts are only stored; nothing is sent.
    if (xcb_connection_has_error(connection_)) return;
    grabWanted();
    readEvents();  // the grabs' replies may have brought events along
}

void X11Hotkeys::readKeyboard() {
    keyCodes_.clear();
    numLock_ = 0;
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // Every key code the server has: codes 8 to 255 make 248 keys.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr);
    if (!mapping) return;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perKey = mapping->keysyms_per_keycode;
    // The unshifted symbol of a key wins over a shifted one elsewhere.
    for (int column = 0; column < perKey; ++column) {
        for (int key = 0; key < count; ++key) {
            // The reply is key-major, perKey symbols per key; walking column by column, with
            // emplace keeping the first entry, puts column 0 of every key first. Example: a symbol
            // unshifted on one key and shifted on another maps to the first key.
            const xcb_keysym_t symbol = symbols[key * perKey + column];
            if (symbol) keyCodes_.emplace(symbol, static_cast<std::uint8_t>(setup->min_keycode + key));
        }
    }
    std::free(mapping);

    const auto numLock = keyCodes_.find(kNumLockSymbol);
    xcb_get_modifier_mapping_reply_t* modifiers =
        xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr);
    if (!modifiers) return;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers);
    // The modifier map has eight rows (Shift, Lock, Control, Mod1 to Mod5) of
    // keycodes_per_modifier codes; the row holding Num Lock's key gives its bit, so row 4 gives
    // 0x10. Without a Num Lock symbol numLock_ stays 0.
    for (int modifier = 0; modifier < 8 && numLock != keyCodes_.end(); ++modifier) {
        for (int i = 0; i < modifiers->keycodes_per_modifier; ++i) {
            if (codes[modifier * modifiers->keycodes_per_modifier + i] == numLock->second) {
                numLock_ = static_cast<std::uint16_t>(1u << modifier);
            }
        }
    }
    std::free(modifiers);
}

std::optional<X11Hotkeys::Grab> X11Hotkeys::grabOf(const ui::Shortcut& shortcut) const {
    const auto symbol = keySymbolOf(shortcut.keyCode);
    if (!symbol) return std::nullopt;
    const auto code = keyCodes_.find(symbol->symbol);
    if (code == keyCodes_.end()) return std::nullopt;
    return Grab{code->second, xModifiersOf(shortcut.modifierFlags)};
}

void X11Hotkeys::grabWanted() {
    // Every earlier grab on the root, with any modifiers, is dropped first, so removed shortcuts
    // and old key codes from before a mapping change are released.
    xcb_ungrab_key(connection_, XCB_GRAB_ANY, root_, XCB_MOD_MASK_ANY);
    grabbed_.clear();
    // Each shortcut is grabbed once per lock state: with and without Caps Lock, and with and
    // without Num Lock where it has a bit. Example: Control+K with Num Lock on Mod2 grabs Control,
    // Control+Lock, Control+Mod2 and Control+Lock+Mod2.
    const std::vector<std::uint16_t> lockVariants =
        numLock_ ? std::vector<std::uint16_t>{0, XCB_MOD_MASK_LOCK, numLock_,
                                              static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock_)}
                 : std::vector<std::uint16_t>{0, XCB_MOD_MASK_LOCK};
    std::vector<ui::RefusedShortcut> refused;
    for (const ui::Shortcut& shortcut : wanted_) {
        const auto grab = grabOf(shortcut);
        if (!grab) {
            log_.write("The shortcut " + describeShortcut(shortcut) + " has no key on this keyboard, it does nothing");
            refused.push_back({shortcut, ui::ShortcutRefusal::NoKey});
            continue;
        }
        std::vector<xcb_void_cookie_t> cookies;
        for (const std::uint16_t variant : lockVariants) {
            // All variants are sent before any is checked, so their replies are waited for
            // together.
            cookies.push_back(xcb_grab_key_checked(connection_, 1, root_, static_cast<std::uint16_t>(grab->second | variant),
                                                   grab->first, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
        bool taken = false;
        for (const xcb_void_cookie_t cookie : cookies) {
            // Any error on any variant marks the shortcut as taken; each error is freed.
            if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
                taken = true;
                std::free(error);
            }
        }
        // The variants of some lock keys may still be ours: the shortcut is
        // refused all the same, as it fails while those keys are set so.
        if (taken) {
            log_.write("The shortcut " + describeShortcut(shortcut) + " is held by another program, it may do nothing here");
            refused.push_back({shortcut, ui::ShortcutRefusal::HeldElsewhere});
        }
        // Kept even when taken, so the variants that did succeed still report presses.
        grabbed_.emplace(*grab, shortcut);
    }
    // Sends what no check has sent, such as the ungrab when no shortcut is wanted.
    xcb_flush(connection_);
    // The refused list is posted after every round, even when empty.
    loop_.post([reports = std::weak_ptr<ui::ShortcutReports>(reports_), refused = std::move(refused)] {
        if (auto alive = reports.lock(); alive && alive->refused) alive->refused(refused);
    });
}

void X11Hotkeys::readEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit marks an event sent by another client and is dropped before comparing types.
        const auto type = event->response_type & ~0x80;
        if (type == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
            const auto previous = released_.find(press->detail);
            const bool repeat = previous != released_.end() && previous->second == press->time;
            // Lock bits are masked out so the press matches a Grab stored without them: Control+K
            // with Caps Lock on has state Control|Lock and finds Control.
            const auto modifiers = static_cast<std::uint16_t>(press->state & kShortcutModifiers);
            const auto found = grabbed_.find(Grab{press->detail, modifiers});
            if (!repeat && found != grabbed_.end()) {
                loop_.post([reports = std::weak_ptr<ui::ShortcutReports>(reports_), shortcut = found->second] {
                    if (auto alive = reports.lock(); alive && alive->pressed) alive->pressed(shortcut);
                });
            }
        } else if (type == XCB_KEY_RELEASE) {
            const auto* release = reinterpret_cast<const xcb_key_release_event_t*>(event);
            // Only the latest release time per key code is kept.
            released_[release->detail] = release->time;
        } else if (type == XCB_MAPPING_NOTIFY) {
            // The server tells every client of mapping changes; the symbols and Num Lock's bit are
            // read again and every grab is redone, with a fresh refusal report.
            readKeyboard();
            grabWanted();
        }
        std::free(event);
    }
    // watch_ is zero before open registers the watch and after a loss, so the loss is logged once.
    if (watch_ != 0 && xcb_connection_has_error(connection_)) {
        log_.write("The connection to the X display was lost, the hotkeys do nothing from now on");
        loop_.unwatch(watch_);  // a lost connection stays readable
        watch_ = 0;
    }
}

}  // namespace platform::host
