#pragma once

#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/ui/Alert.h"

class ControllerParts;

// The preference controls and the store: loading, saving, the controls that follow
// others, the reset of every preference, and the stored trigger and drive lists. Main thread only.
class PreferenceStore {
public:
    explicit PreferenceStore(ControllerParts& app) : app_(app) {}

    // --- app/PreferencesLoad.cpp: the controls take the stored values ---------
    void loadPrefsFromDefaults(platform::Object* sender);
    // Stored values of another kind than their key's registered default are
    // logged and removed, so every reader sees the default instead.
    void dropStoredValuesOfWrongKind();

    // --- app/PreferencesSave.cpp: the controls go back to the store ------------
    void savePreferences(platform::Object* sender);
    void blockPreferencesSaving();
    // Once the launch is done, any change of the store reaches the file at once
    // while saving is allowed: a choice is kept when it is made.
    void writePreferencesAfterChanges();

    // --- app/DependentControls.cpp: controls that follow other controls --------
    void reactToPrefsChange(platform::Object* sender);

    // --- app/PreferencesReset.cpp: reset of every stored preference -------------
    void askToResetAllPrefs(platform::Object* sender);
    void resetPrefsSheetCompletion(int64_t response);

    // --- app/Relaunch.cpp: starting the program anew ----------------------
    void relaunchAfterDelay(double delay);

    // --- app/ListStore.cpp: the stored trigger and Rizor Avude lists ------------
    // Launch: the stored lists become the content of their array controllers.
    // A stored value that is not a list is logged and stays in the store until
    // the list has rows of its own again (see saveTableData).
    void loadRizorAvudeList();
    // Stores both lists whole; an edit in either table runs its follow-ups.
    void saveTableData(platform::Object* sender);
    // The minus segment of an editable table: removes the selected row of the
    // list the sender belongs to, then stores both lists.
    void removeObjectFromTable(platform::Object* sender);

    // --- Preferences: saving ----------------------------------------------------
    bool allowPrefsSave = false;  // NO until the launch allows it; a reset blocks it for the run
    bool preferencesWriting = false;  // the store is being written to its file
    platform::Ref<platform::ui::Alert> resetPrefsAlert;  // the reset question while it is up

private:
    ControllerParts& app_;
};
