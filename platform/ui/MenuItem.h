#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Action.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Event.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Menu;

// An entry of a menu: a titled item with an action, a separator, an item
// opening a submenu, or an item showing a custom view.
class MenuItem : public Object, public ChangeCount {
public:
    MenuItem() = default;
    explicit MenuItem(std::string title, Action action = {}, std::string keyEquivalent = {});
    ~MenuItem() override;

    static Ref<MenuItem> make(std::string title, Action action = {}, std::string keyEquivalent = {});
    static Ref<MenuItem> separator();

    bool isSeparatorItem() const { return separator_; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title) {
        assignPlainAndAnnounce(title_, attributedTitle_, std::move(title));
    }
    // Setting a styled title sets the plain title to its text.
    const std::optional<AttributedString>& attributedTitle() const { return attributedTitle_; }
    void setAttributedTitle(std::optional<AttributedString> title) {
        if (title) {
            title_ = title->string();
        }
        assignAndAnnounce(attributedTitle_, std::move(title));
    }

    int64_t tag() const { return tag_; }
    void setTag(int64_t tag) { tag_ = tag; }
    // -1 mixed, 0 off, 1 on (a tick beside the title).
    int state() const { return state_; }
    void setState(int state) { assignAndAnnounce(state_, state < 0 ? -1 : state > 0 ? 1 : 0); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { assignAndAnnounce(enabled_, enabled); }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { assignAndAnnounce(hidden_, hidden); }

    // The key that chooses the item while its menu is open ("x"), with the
    // modifier keys it needs (Command unless told otherwise).
    const std::string& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(std::string key) { assignAndAnnounce(keyEquivalent_, std::move(key)); }
    uint64_t keyEquivalentModifierMask() const { return keyModifiers_; }
    void setKeyEquivalentModifierMask(uint64_t mask) { assignAndAnnounce(keyModifiers_, mask); }

    const Ref<graphics::Image>& image() const { return image_; }
    void setImage(Ref<graphics::Image> image) { assignAndAnnounce(image_, std::move(image)); }

    const Ref<Menu>& submenu() const { return submenu_; }
    void setSubmenu(Ref<Menu> submenu);
    bool hasSubmenu() const { return submenu_ != nullptr; }

    // A custom view shown in place of the title.
    const Ref<View>& view() const { return view_; }
    void setView(Ref<View> view) { assignAndAnnounce(view_, std::move(view)); }

    // Where a panel lays submenus out inside the menu itself, an opened one
    // gets only the height the menu's other rows leave: there the top-level
    // items that share a fold title are shown together as one submenu under
    // that title, at the place of the first, so the menu stays short enough
    // for its submenus. Empty: the item is shown where it is.
    const std::string& foldTitle() const { return foldTitle_; }
    void setFoldTitle(std::string title) { assignAndAnnounce(foldTitle_, std::move(title)); }

    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }
    void setAction(Action::Handler handler, std::string name = {}) {
        action_ = Action(std::move(handler), std::move(name));
    }

    const Value& representedObject() const { return represented_; }
    void setRepresentedObject(Value value) { represented_ = std::move(value); }

    // The menu holding the item; nullptr while in none.
    Menu* menu() const { return menu_; }

private:
    friend class Menu;

    bool separator_ = false;
    std::string title_;
    std::optional<AttributedString> attributedTitle_;
    int64_t tag_ = 0;
    int state_ = 0;
    bool enabled_ = true;
    bool hidden_ = false;
    std::string keyEquivalent_;
    uint64_t keyModifiers_ = ModifierFlag::Command;
    Ref<graphics::Image> image_;
    Ref<Menu> submenu_;
    Ref<View> view_;
    std::string foldTitle_;
    Action action_;
    Value represented_;
    Menu* menu_ = nullptr;
};

}  // namespace platform::ui
