#pragma once

// The warnings and criticals GTK, GDK and GLib print while it lives (a
// widget used after it was destroyed, a failed assertion in the toolkit):
// a person sees none of them, but each is a fault the program caused.

#include <glib.h>

#include <array>
#include <string>
#include <vector>

class ToolkitComplaints {
public:
    ToolkitComplaints() {
        for (size_t i = 0; i < kDomains.size(); ++i) {
            handlers_[i] = g_log_set_handler(kDomains[i], static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                                             &ToolkitComplaints::heard, this);
        }
    }
    ~ToolkitComplaints() {
        for (size_t i = 0; i < kDomains.size(); ++i) g_log_remove_handler(kDomains[i], handlers_[i]);
    }
    ToolkitComplaints(const ToolkitComplaints&) = delete;
    ToolkitComplaints& operator=(const ToolkitComplaints&) = delete;

    // Each complaint as "Domain: message", in the order heard.
    const std::vector<std::string>& heard() const { return heard_; }

private:
    static constexpr std::array<const char*, 4> kDomains{"Gtk", "Gdk", "GLib-GObject", "GLib"};

    static void heard(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer self) {
        static_cast<ToolkitComplaints*>(self)->heard_.push_back(std::string(domain != nullptr ? domain : "") + ": " +
                                                                (message != nullptr ? message : ""));
    }

    std::array<guint, kDomains.size()> handlers_{};
    std::vector<std::string> heard_;
};
