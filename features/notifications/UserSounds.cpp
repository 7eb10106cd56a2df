// The user's own notification sounds: files in the "Sounds" folder of the
// application-support folder, listed in both sound pop-ups behind a separator
// after the built-in sounds.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "features/notifications/Notifications.h"
#include "platform/Platform.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Workspace.h"

namespace ui = platform::ui;

namespace {
// Items tagged with this are the built-in sounds, which removeStaleItems always keeps whatever
// files the folder holds.
constexpr int64_t kBuiltInSoundsTag = 1;
// Tagging the separator lets updateNotificationSounds find it in either pop-up. That way it is
// appended once and removed once no user sound is left.
constexpr int64_t kUserSoundsSeparatorTag = 99;
// Checked against the lowercased name, so each extension is listed once here. The open panel needs
// both cases.
constexpr std::array<const char*, 5> kSoundExtensions{"wav", "mp3", "aiff", "m4a", "aac"};

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A dot followed by a sound extension anywhere in the name, in any case.
bool isSoundName(const std::string& name) {
    // Lowercasing first lets "Bell.WAV" match ".wav".
    const std::string lower = lowercase(name);
    return std::any_of(kSoundExtensions.begin(), kSoundExtensions.end(), [&lower](const char* extension) {
        // For the extension "mp3" the text searched for is ".mp3".
        return lower.find(platform::format(".%@", {extension})) != std::string::npos;
    });
}

std::filesystem::path soundsFolder(const platform::Platform& platform) {
    // The folder addNewSound copies into, so a copied file is listed on the next update.
    return platform::format("%@/Sounds", {platform.applicationSupportFolder.string()});
}

void appendSeparator(ui::PopUpButton& popUp) {
    auto separator = ui::MenuItem::separator();
    separator->setTag(kUserSoundsSeparatorTag);
    popUp.menu()->addItem(separator);
}

// Every item that is neither built in nor the separator and names no listed file goes.
void removeStaleItems(ui::PopUpButton& popUp, const std::vector<std::string>& names) {
    // The loop runs over the items taken before any removal, so removing one does not disturb the
    // walk.
    const auto items = popUp.menu()->items();
    for (const auto& item : items) {
        // User items carry the file name as their title (see the addItem below), so a file gone
        // from the folder takes its item with it.
        const bool kept = item->tag() == kBuiltInSoundsTag || item->tag() == kUserSoundsSeparatorTag ||
                          std::find(names.begin(), names.end(), item->title()) != names.end();
        if (!kept) {
            popUp.menu()->removeItem(item.get());
        }
    }
}
}  // namespace

void Notifications::updateNotificationSounds() {
    FeatureTrace trace(tracer_, "updateNotificationSounds");
    const auto& start = controls.startSound;
    const auto& end = controls.endSound;
    // Both pop-ups are changed together, so nothing is done unless both exist.
    if (!start || !end) {
        return;
    }
    std::vector<std::string> names = platform::files::list(soundsFolder(platform_));
    // A file without a sound extension gets no menu item.
    std::erase_if(names, [](const std::string& name) { return !isSoundName(name); });
    ui::PopUpButton* popUps[] = {start.get(), end.get()};

    if (!names.empty()) {
        // Only the end pop-up is asked. Both pop-ups get or lose the separator together, so its
        // answer stands for the start pop-up too.
        if (!end->menu()->itemWithTag(kUserSoundsSeparatorTag)) {
            for (ui::PopUpButton* popUp : popUps) {
                appendSeparator(*popUp);
            }
        }
        for (const auto& name : names) {
            for (ui::PopUpButton* popUp : popUps) {
                // A title already present is skipped, so calling this again adds only newly found
                // files.
                if (!popUp->menu()->itemWithTitle(name)) {
                    popUp->menu()->addItem(ui::MenuItem::make(name));
                }
            }
        }
    } else if (end->menu()->itemWithTag(kUserSoundsSeparatorTag)) {
        for (ui::PopUpButton* popUp : popUps) {
            if (const auto separator = popUp->menu()->itemWithTag(kUserSoundsSeparatorTag)) {
                popUp->menu()->removeItem(separator.get());
            }
        }
    }
    // This runs after the additions, so with names empty every user item is removed.
    for (ui::PopUpButton* popUp : popUps) {
        removeStaleItems(*popUp, names);
    }
    // The items moved: each pop-up shows its chosen position again.
    start->selectItemAtIndex(startSound.get());
    // The stored values are positions, so they point at whatever item now sits at that index.
    end->selectItemAtIndex(endSound.get());
}

void Notifications::soundAddRemoveAction(platform::Object* sender) {
    const auto* control = dynamic_cast<const ui::SegmentedControl*>(sender);
    if (control == nullptr) {
        return;
    }
    // Segment 0 adds a sound; any other segment opens the folder instead.
    if (control->selectedSegment() == 0) {
        addNewSound();
        return;
    }
    // Sounds are removed by hand, in the folder that holds the Sounds folder.
    if (!platform_.application->workspace().openFile(platform_.applicationSupportFolder.string())) {
        // A failure is only logged; the person sees nothing.
        platform_.log->write("The sounds folder could not be opened");
    }
}

void Notifications::addNewSound() {
    // The session is brought forward first so the modal panel is not opened behind other windows.
    session_.bringToFront();
    auto panel = std::make_shared<ui::OpenPanel>(*platform_.application);
    panel->setTitle(platform_.strings->localized("dialog_sound_title"));
    panel->setAllowedFileTypes({"wav", "WAV", "mp3", "MP3", "aiff", "AIFF", "m4a", "M4A", "aac", "AAC"});
    panel->setAllowedFileTypesName(platform_.strings->localized("dialog_sound_types"));
    panel->setCanChooseFiles(true);
    panel->setCanChooseDirectories(false);
    panel->setResolvesAliases(true);
    panel->setAllowsMultipleSelection(true);
    panel->setPrompt(platform_.strings->localized("dialog_select_bttn_title"));
    panel->setMessage(platform_.strings->localized("dialog_sound_select"));
    panel->setCanCreateDirectories(false);
    // With HOME unset, the panel is given an empty directory.
    const char* home = std::getenv("HOME");
    panel->setDirectory(home != nullptr ? home : "");

    // Any response other than OK is logged as a cancel and copies nothing.
    if (panel->runModal() != ui::PanelResponse::OK) {
        platform_.log->write("User cancelled adding a new sound");
        return;
    }
    // Each chosen file is copied on its own, so one failure does not stop the others.
    for (const auto& chosen : panel->urls()) {
        const std::filesystem::path source(chosen);
        const std::filesystem::path target = platform::format(
            "%@/Sounds/%@", {platform_.applicationSupportFolder.string(), source.filename().string()});
        // A file of that name already there is kept: the copy fails.
        if (platform::files::copy(source, target, false)) {
            platform_.log->write("Successfully copied new sound file(s)");
        } else {
            platform_.log->write("Sound file(s) copy failed");
            // The message comes once per failed file, so two clashing names give two messages.
            session_.showMessage(platform_.strings->localized("error_generic_went_wrong_title"),
                                 platform_.strings->localized("error_generic_went_wrong_body"));
        }
    }
}
