#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "platform/host/gtk/OutsideDestroy.h"
#include "platform/host/gtk/PresenterContext.h"
#include "platform/host/gtk/ViewPresenter.h"
#include "platform/ui/Alert.h"

namespace platform::host::gtk {

// An alert as a GTK message dialog while Korvane's own modal run (or the
// sheet) waits: its buttons, the suppression checkbox and the accessory
// view. A click on a button, Return or Escape takes the alert's user path;
// the dialog goes when the alert is no longer up.
class AlertPresenter {
public:
    AlertPresenter(Ref<ui::Alert> alert, PresenterContext& context, GtkWindow* parent);
    ~AlertPresenter();
    AlertPresenter(const AlertPresenter&) = delete;
    AlertPresenter& operator=(const AlertPresenter&) = delete;

    const Ref<ui::Alert>& alert() const { return alert_; }
    GtkWindow* dialog() const { return GTK_WINDOW(dialog_); }
    // Destroyed from outside: to be replaced while the alert is up.
    bool lost() const { return destroyWatch_.lost(); }
    void sync();
    // A sheet or popover shown since the dialog came took the toolkit's grab
    // (each is modal) and would keep the person's clicks: the dialog goes
    // over the sheet (or the window it asks over), modal, and takes them back.
    void takeBackFrom(GtkWindow* parent);

private:
    void showInTaskbarWithoutParent();
    void responded(int response);
    gboolean keyPressed(const GdkEventKey& key);

    Ref<ui::Alert> alert_;
    PresenterContext& context_;
    GtkWidget* dialog_;
    OutsideDestroy destroyWatch_;
    GtkWidget* suppression_ = nullptr;
    std::unique_ptr<ViewPresenter> accessory_;
};

}  // namespace platform::host::gtk
