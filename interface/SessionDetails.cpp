// The session-details item at the top of the status menu, with the tagged
// separator below it.

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"

namespace {
// The tags by which the details item and its separator are found again on each rebuild.
constexpr int64_t kSessionDetailsTag = -98;
constexpr int64_t kTaggedSeparatorTag = -999;
}  // namespace

void AppDelegate::addCurrentSessionDetails() {
    DebugScope scope(*this, "addCurrentSessionDetails", DebugExit::EndPrefix);
    if (!statusMenu) {
        return;
    }
    // Both items are removed first, so repeated calls leave at most one pair. The separator is
    // removed only when it sits at index 0.
    if (const auto details = statusMenu->itemWithTag(kSessionDetailsTag)) {
        statusMenu->removeItem(details.get());
    }
    if (const auto first = statusMenu->itemAtIndex(0); first && first->tag() == kTaggedSeparatorTag) {
        statusMenu->removeItem(first.get());
    }
    // The pair is inserted at the top, details at index 0 and separator at 1, only while the
    // appearance checkbox is ticked. Unticked, the menu keeps neither.
    if (isTicked(pAppr_ShowSessDetails) && !statusMenu->itemWithTag(kSessionDetailsTag)) {
        statusMenu->insertItem(createSessionDetailsMenuItem(), 0);
        statusMenu->insertItem(createTaggedSeparatorItem(), 1);
    }
}

platform::Ref<platform::ui::MenuItem> AppDelegate::createTaggedSeparatorItem() {
    debugCalled("createTaggedSeparatorItem");
    auto separator = platform::ui::MenuItem::separator();
    // The tag lets addCurrentSessionDetails recognise this separator at the top and remove it.
    separator->setTag(kTaggedSeparatorTag);
    return separator;
}
