#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"

namespace platform::ui {

// How a segmented control keeps its selection: one segment at a time, any
// number of segments, or momentarily (a segment is selected only while its
// action runs, like a row of push buttons).
enum class SegmentSwitchTracking { SelectOne, SelectAny, Momentary };

// A row of segments, each with a label, an image, a tag and an enabled flag.
class SegmentedControl : public Control {
public:
    explicit SegmentedControl(size_t segmentCount = 0,
                              SegmentSwitchTracking tracking = SegmentSwitchTracking::SelectOne);

    size_t segmentCount() const { return segments_.size(); }
    // Extra segments start empty and enabled; selections past the end go.
    void setSegmentCount(size_t count);
    SegmentSwitchTracking trackingMode() const { return tracking_; }
    void setTrackingMode(SegmentSwitchTracking tracking) { tracking_ = tracking; }

    // Reads out of range give an empty label, no image, tag 0, disabled;
    // writes out of range do nothing and answer false.
    std::string labelForSegment(size_t segment) const;
    bool setLabel(std::string label, size_t segment);
    Ref<graphics::Image> imageForSegment(size_t segment) const;
    bool setImage(Ref<graphics::Image> image, size_t segment);
    int64_t tagForSegment(size_t segment) const;
    bool setTag(int64_t tag, size_t segment);
    bool isEnabledForSegment(size_t segment) const;
    bool setEnabled(bool enabled, size_t segment);
    using Control::setEnabled;

    // The selected segment (the lowest one when several are), -1 when none.
    int64_t selectedSegment() const;
    // -1 clears the selection; false (unchanged) out of range.
    bool setSelectedSegment(int64_t segment);
    bool isSelectedForSegment(size_t segment) const;
    bool setSelected(bool selected, size_t segment);

    int64_t integerValue() const override { return selectedSegment(); }
    void setIntegerValue(int64_t value) override { setSelectedSegment(value); }

    // The user clicks a segment: false when the control or the segment is
    // disabled or out of range. Otherwise the selection follows the tracking
    // mode and the action is sent (a momentary control shows the segment as
    // selected while the action runs, and nothing after).
    bool clickSegment(size_t segment);

private:
    struct Segment {
        std::string label;
        Ref<graphics::Image> image;
        int64_t tag = 0;
        bool enabled = true;
        bool selected = false;
    };

    std::vector<Segment> segments_;
    SegmentSwitchTracking tracking_;
};

}  // namespace platform::ui
