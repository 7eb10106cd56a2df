#pragma once

#include <memory>

namespace platform {

// Shared ownership for interface objects and records held by several owners.
// An empty Ref stands for "not set up"; callers guard instead of crashing.
template <typename T>
using Ref = std::shared_ptr<T>;

// Base of everything that can be a sender or a notification's object:
// identity is the address, compared with the controller's outlets.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
};

}  // namespace platform
