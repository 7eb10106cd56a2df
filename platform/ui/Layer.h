#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Animation.h"

namespace platform::ui {

// The backing of a layer-backed view: the animations added to it, by key.
// Adding under a key already in use replaces that animation.
class Layer {
public:
    void addAnimation(Animation animation, std::string key) { animations_[std::move(key)] = std::move(animation); }
    const Animation* animationForKey(const std::string& key) const {
        const auto found = animations_.find(key);
        return found == animations_.end() ? nullptr : &found->second;
    }
    std::vector<std::string> animationKeys() const {
        std::vector<std::string> keys;
        for (const auto& [key, animation] : animations_) {
            keys.push_back(key);
        }
        return keys;
    }
    void removeAnimationForKey(const std::string& key) { animations_.erase(key); }
    void removeAllAnimations() { animations_.clear(); }

private:
    std::map<std::string, Animation> animations_;
};

}  // namespace platform::ui
