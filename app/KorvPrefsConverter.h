#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "app/ControllerParts.h"

class ControllerParts;

namespace platform {
class Calendar;
class UserDefaults;
}  // namespace platform

// Carries the preferences of the previous major version (marked by the key
// "Enable Verbose Logging") over to this one: asks the user whether to
// convert, reset, back up first or quit, rewrites the stored keys and rebuilds
// the trigger and drive lists in the current record forms, then relaunches.
//
// Runs in place of the normal launch; the controller is only created, never
// set up. Hold the converter in a Ref: its pending question, backup panel and
// delayed re-ask keep it alive.
class KorvPrefsConverter : public platform::Object {
public:
    // The name of the volume holding a path; nullopt when it cannot be read.
    using VolumeNameReader = std::function<std::optional<std::string>(const std::string& path)>;

    explicit KorvPrefsConverter(ControllerParts& controller);

    // --- app/MigrationOffer.cpp: the question and what follows each answer -----
    void askToConvertKorv3Prefs();
    // The backup save panel has closed with the response.
    void prefsBackupPanelCompletion(int64_t response, const std::string& chosenPath);
    void relaunchAfterDelay(double delay);
    // Where the backup copies from: the user's preferences file.
    std::string preferencesFilePath() const;

    // --- app/MigrationConversion.cpp: the conversion of the stored keys ----------
    void convertKorv3Prefs();

    // --- app/MigrationRecords.cpp: one record or value at a time ---------------
    // "hh:mm a" text to "HH:mm"; nullopt when the text does not parse.
    std::optional<std::string> convertKorv3TriggerDate(std::string_view text) const;
    std::optional<std::string> convertKorv3VolumeName(const std::string& path) const;
    void setVolumeNameReader(VolumeNameReader reader) { volumeNameReader_ = std::move(reader); }
    // A previous trigger record in the current form. A record already in the
    // current form (it has "Name") comes back unchanged; one without "#" gives
    // nullopt (there is nothing to name it by).
    std::optional<platform::Value> convertTriggerRecord(const platform::Value& previous) const;
    // A previous drive record in the current form; a current one comes back
    // unchanged. A volume name that cannot be read gives the last component
    // of the path as the name, so the drive is kept.
    platform::Value convertDriveRecord(const platform::Value& previous, bool keepAliveAlways) const;

    // The previous duration pop-up position in the current pop-up; nullopt for
    // a position the table has no entry for (it stays as it is).
    static std::optional<int64_t> convertDurationPosition(int64_t previous);

private:
    ControllerParts& controller_;
    VolumeNameReader volumeNameReader_;
};
