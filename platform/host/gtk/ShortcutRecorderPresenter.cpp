// A shortcut recorder as a button showing the recorded keys: a click starts
// recording, the next key pressed with a modifier takes the recorder's user
// path, Escape stops recording.

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/host/gtk/KeyModifiers.h"
#include "platform/ui/Event.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/ShortcutText.h"

namespace platform::host::gtk {

namespace {

class ShortcutRecorderPresenter : public ViewPresenter {
public:
    ShortcutRecorderPresenter(const Ref<ui::ShortcutRecorder>& recorder, PresenterContext& context)
        : ViewPresenter(recorder, gtk_toggle_button_new_with_label(""), context), recorder_(*recorder) {
        g_signal_connect(widget(), "toggled", G_CALLBACK(+[](GtkToggleButton*, gpointer self) {
                             auto* presenter = static_cast<ShortcutRecorderPresenter*>(self);
                             if (!presenter->context_.syncing) {
                                 presenter->context_.requestSync();
                             }
                         }),
                         this);
        g_signal_connect(widget(), "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer self) {
                             return static_cast<ShortcutRecorderPresenter*>(self)->pressed(*key);
                         }),
                         this);
    }

private:
    bool recording() const { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget())) != FALSE; }

    gboolean pressed(const GdkEventKey& key) {
        if (!recording()) {
            return FALSE;
        }
        const uint64_t modifiers = modifierFlagsOf(key.state);
        const gunichar character = gdk_keyval_to_unicode(gdk_keyval_to_lower(key.keyval));
        if (key.keyval == GDK_KEY_Escape || character == 0 || modifiers == 0) {
            if (key.keyval == GDK_KEY_Escape) {
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget()), FALSE);
            }
            return TRUE;
        }
        gchar utf8[8] = {};
        g_unichar_to_utf8(character, utf8);
        const ui::Shortcut shortcut = ui::Shortcut::forKey(utf8, modifiers);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget()), FALSE);
        context_.act([&] { context_.input.recordShortcut(recorder_, shortcut); });
        return TRUE;
    }

    void syncFromOtherObjects() override {
        const auto shortcut = recorder_.shortcut();
        const std::string label = recording() ? "…" : shortcut ? ui::shortcutText(*shortcut) : "—";
        if (label != gtk_button_get_label(GTK_BUTTON(widget()))) {
            gtk_button_set_label(GTK_BUTTON(widget()), label.c_str());
        }
    }

    ui::ShortcutRecorder& recorder_;
};

}  // namespace

std::unique_ptr<ViewPresenter> makeShortcutRecorderPresenter(const Ref<ui::ShortcutRecorder>& recorder,
                                                             PresenterContext& context) {
    return std::make_unique<ShortcutRecorderPresenter>(recorder, context);
}

}  // namespace platform::host::gtk
