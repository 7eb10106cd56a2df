// A stack view as a box: its arranged views in order with its spacing, a
// hidden one taking no room.

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/ui/StackView.h"

namespace platform::host::gtk {

namespace {

// The box's orientation is read once, in the constructor; spacing and child order are kept up in
// syncContent and place.
class StackViewPresenter : public ViewPresenter {
public:
    StackViewPresenter(const Ref<ui::StackView>& stack, PresenterContext& context)
        : ViewPresenter(stack,
                        gtk_box_new(stack->orientation() == ui::StackOrientation::Vertical ? GTK_ORIENTATION_VERTICAL
                                                                                           : GTK_ORIENTATION_HORIZONTAL,
                                    0),
                        context),
          stack_(*stack) {}

private:
    // Spacing is truncated to whole pixels: 7.9 gives 7.
    void syncContent() override { gtk_box_set_spacing(GTK_BOX(widget()), static_cast<int>(stack_.spacing())); }

    // Only the arranged subviews are this box's children, not every subview of the stack.
    std::vector<Ref<ui::View>> shownSubviews() const override { return stack_.arrangedSubviews(); }

    // A newly added child is packed at the end, neither expanding nor filling. Then, added or not,
    // it is moved to its index among the arranged subviews if the box shows it elsewhere: with
    // arranged [a, b, c] and b added after a and c, b packs at 2 and is moved to 1.
    void place(ViewPresenter& child, bool added) override {
        if (added) {
            gtk_box_pack_start(GTK_BOX(widget()), child.widget(), FALSE, FALSE, 0);
        }
        const auto& arranged = stack_.arrangedSubviews();
        // A child missing from the arranged list gets the list's size as its index.
        const int position = static_cast<int>(std::find(arranged.begin(), arranged.end(), child.view()) - arranged.begin());
        int shownPosition = -1;
        gtk_container_child_get(GTK_CONTAINER(widget()), child.widget(), "position", &shownPosition, nullptr);
        if (position != shownPosition) {
            gtk_box_reorder_child(GTK_BOX(widget()), child.widget(), position);
        }
    }

    ui::StackView& stack_;
};

}  // namespace

std::unique_ptr<ViewPresenter> makeStackViewPresenter(const Ref<ui::StackView>& stack, PresenterContext& context) {
    return std::make_unique<StackViewPresenter>(stack, context);
}

}  // namespace platform::host::gtk
