/*
 * Stores one record per segment and handles selection according to the tracking mode. Per-segment
 * setters answer false for an index past the end. setTag assigns directly, so it announces
 * nothing, while the other setters go through assignAndAnnounce. selectedSegment scans for the
 * lowest selected flag, setSelectedSegment rewrites every flag so at most one stays set, and
 * clickSegment combines these with sendAction.
 */
#include "platform/ui/SegmentedControl.h"

namespace platform::ui {

SegmentedControl::SegmentedControl(size_t segmentCount, SegmentSwitchTracking tracking)
    : segments_(segmentCount), tracking_(tracking) {}

void SegmentedControl::setSegmentCount(size_t count) {
    // An unchanged count returns without announcing. Shrinking drops the segments past the new end
    // along with their selection, and growing appends default segments.
    if (count == segments_.size()) return;
    segments_.resize(count);
    announceChange();
}

std::string SegmentedControl::labelForSegment(size_t segment) const {
    return segment < segments_.size() ? segments_[segment].label : std::string();
}

bool SegmentedControl::setLabel(std::string label, size_t segment) {
    if (segment >= segments_.size()) {
        return false;
    }
    assignAndAnnounce(segments_[segment].label, std::move(label));
    return true;
}

Ref<graphics::Image> SegmentedControl::imageForSegment(size_t segment) const {
    return segment < segments_.size() ? segments_[segment].image : nullptr;
}

bool SegmentedControl::setImage(Ref<graphics::Image> image, size_t segment) {
    if (segment >= segments_.size()) {
        return false;
    }
    assignAndAnnounce(segments_[segment].image, std::move(image));
    return true;
}

int64_t SegmentedControl::tagForSegment(size_t segment) const {
    return segment < segments_.size() ? segments_[segment].tag : 0;
}

bool SegmentedControl::setTag(int64_t tag, size_t segment) {
    if (segment >= segments_.size()) {
        return false;
    }
    segments_[segment].tag = tag;
    return true;
}

bool SegmentedControl::isEnabledForSegment(size_t segment) const {
    return segment < segments_.size() && segments_[segment].enabled;
}

bool SegmentedControl::setEnabled(bool enabled, size_t segment) {
    if (segment >= segments_.size()) {
        return false;
    }
    assignAndAnnounce(segments_[segment].enabled, enabled);
    return true;
}

int64_t SegmentedControl::selectedSegment() const {
    for (size_t i = 0; i < segments_.size(); ++i) {
        if (segments_[i].selected) {
            return static_cast<int64_t>(i);
        }
    }
    // Also -1 for a control with no segments.
    return -1;
}

bool SegmentedControl::setSelectedSegment(int64_t segment) {
    // The accepted range is -1 through count-1: with 3 segments, 3 or -2 answer false and nothing
    // changes.
    if (segment < -1 || segment >= static_cast<int64_t>(segments_.size())) {
        return false;
    }
    for (size_t i = 0; i < segments_.size(); ++i) {
        assignAndAnnounce(segments_[i].selected, static_cast<int64_t>(i) == segment);
    }
    return true;
}

bool SegmentedControl::isSelectedForSegment(size_t segment) const {
    return segment < segments_.size() && segments_[segment].selected;
}

bool SegmentedControl::setSelected(bool selected, size_t segment) {
    if (segment >= segments_.size()) {
        return false;
    }
    // Outside SelectAny, selecting one segment deselects the others. Deselecting writes the flag
    // directly even in SelectOne, which can leave nothing selected.
    if (selected && tracking_ != SegmentSwitchTracking::SelectAny) {
        setSelectedSegment(static_cast<int64_t>(segment));
    } else {
        assignAndAnnounce(segments_[segment].selected, selected);
    }
    return true;
}

bool SegmentedControl::clickSegment(size_t segment) {
    // isEnabledForSegment is false past the end, so the indexing below stays in bounds.
    if (!isEnabled() || !isEnabledForSegment(segment)) {
        return false;
    }
    if (tracking_ == SegmentSwitchTracking::SelectAny) {
        assignAndAnnounce(segments_[segment].selected, !segments_[segment].selected);
    } else {
        setSelectedSegment(static_cast<int64_t>(segment));
    }
    sendAction();
    // The momentary selection is cleared only after the action has run, so during the action
    // selectedSegment is the clicked one.
    if (tracking_ == SegmentSwitchTracking::Momentary) {
        setSelectedSegment(-1);
    }
    return true;
}

}  // namespace platform::ui
