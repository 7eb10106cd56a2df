#include "platform/host/gtk/MenuPresenter.h"

#include "platform/ui/Application.h"
#include "platform/ui/MenuTracking.h"

namespace platform::host::gtk {

namespace {
constexpr const char* kItemKey = "korv-menu-item";
}  // namespace

MenuPresenter::MenuPresenter(Ref<ui::Menu> menu, PresenterContext& context, GtkWidget* anchor)
    : menu_(std::move(menu)), context_(context), gtkMenu_(gtk_menu_new()) {
    g_object_ref_sink(gtkMenu_);
    for (const auto& item : menu_->items()) {
        if (item->isHidden()) continue;
        GtkWidget* shown = item->isSeparatorItem() ? gtk_separator_menu_item_new()
                                                   : gtk_menu_item_new_with_label(item->title().c_str());
        gtk_widget_set_sensitive(shown, item->isEnabled() ? TRUE : FALSE);
        g_object_set_data(G_OBJECT(shown), kItemKey, item.get());
        g_signal_connect(shown, "activate", G_CALLBACK(+[](GtkMenuItem* activated, gpointer self) {
                             static_cast<MenuPresenter*>(self)->chosen(GTK_WIDGET(activated));
                         }),
                         this);
        gtk_menu_shell_append(GTK_MENU_SHELL(gtkMenu_), shown);
        gtk_widget_show(shown);
    }
    g_signal_connect(gtkMenu_, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer self) {
                         static_cast<MenuPresenter*>(self)->dismissed();
                     }),
                     this);
    gtk_menu_popup_at_widget(GTK_MENU(gtkMenu_), anchor, GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
}

MenuPresenter::~MenuPresenter() {
    if (closeSource_ != 0) g_source_remove(closeSource_);
    g_signal_handlers_disconnect_by_data(gtkMenu_, this);
    GList* children = gtk_container_get_children(GTK_CONTAINER(gtkMenu_));
    for (GList* child = children; child != nullptr; child = child->next) {
        g_signal_handlers_disconnect_by_data(child->data, this);
    }
    g_list_free(children);
    gtk_widget_destroy(gtkMenu_);
    g_object_unref(gtkMenu_);
}

void MenuPresenter::chosen(GtkWidget* shownItem) {
    const auto* item = static_cast<const ui::MenuItem*>(g_object_get_data(G_OBJECT(shownItem), kItemKey));
    for (const auto& candidate : menu_->items()) {
        if (candidate.get() == item) {
            const Ref<ui::MenuItem> kept = candidate;
            context_.act([&] { context_.input.chooseMenuItem(kept); });
            return;
        }
    }
}

// The menu goes before its item is activated: the close waits for the choice.
void MenuPresenter::dismissed() {
    if (closeSource_ != 0) return;
    closeSource_ = g_idle_add(
        +[](gpointer self) -> gboolean {
            auto* presenter = static_cast<MenuPresenter*>(self);
            presenter->closeSource_ = 0;
            if (presenter->context_.application.menuTracking().openMenu() == presenter->menu_) {
                presenter->context_.act([presenter] { presenter->context_.input.closeMenu(); });
            }
            return G_SOURCE_REMOVE;
        },
        this);
}

}  // namespace platform::host::gtk
