/*
 * Holds one toolbar item's identifier, label, image, tag, enabled state and action. Label, image
 * and enabled changes are announced through assignAndAnnounce; tag and action are set silently.
 * Only Toolbar, as a friend, writes the toolbar_ back pointer, keeping it in step with the
 * toolbar's item list.
 */
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Action.h"
#include "platform/ui/Changes.h"

namespace platform::ui {

class Toolbar;

// An item of a window's toolbar, known by its identifier.
class ToolbarItem : public Object, public ChangeCount {
public:
    // The identifier is fixed here; Toolbar::itemWithIdentifier finds items by it.
    explicit ToolbarItem(std::string identifier) : identifier_(std::move(identifier)) {}

    const std::string& itemIdentifier() const { return identifier_; }
    const std::string& label() const { return label_; }
    void setLabel(std::string label) { assignAndAnnounce(label_, std::move(label)); }
    const Ref<graphics::Image>& image() const { return image_; }
    void setImage(Ref<graphics::Image> image) { assignAndAnnounce(image_, std::move(image)); }
    int64_t tag() const { return tag_; }
    // Not announced, unlike label, image and enabled.
    void setTag(int64_t tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { assignAndAnnounce(enabled_, enabled); }
    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }
    void setAction(Action::Handler handler, std::string name = {}) {
        action_ = Action(std::move(handler), std::move(name));
    }

    // Null while the item is in no toolbar.
    Toolbar* toolbar() const { return toolbar_; }

private:
    friend class Toolbar;

    std::string identifier_;
    std::string label_;
    Ref<graphics::Image> image_;
    int64_t tag_ = 0;
    bool enabled_ = true;
    Action action_;
    // Not owning: cleared by Toolbar on removal and in its destructor.
    Toolbar* toolbar_ = nullptr;
};

}  // namespace platform::ui
