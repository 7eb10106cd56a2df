#pragma once

#include <string>

#include "platform/foundation/Object.h"

namespace platform::ui {

// A column of a table: an identifier, the header's text, a width.
class TableColumn : public Object {
public:
    explicit TableColumn(std::string identifier, std::string headerTitle = {})
        : identifier_(std::move(identifier)), header_(std::move(headerTitle)) {}

    const std::string& identifier() const { return identifier_; }
    const std::string& headerTitle() const { return header_; }
    void setHeaderTitle(std::string title) { header_ = std::move(title); }
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }

private:
    std::string identifier_;
    std::string header_;
    double width_ = 100.0;
    bool editable_ = true;
    bool hidden_ = false;
};

}  // namespace platform::ui
