// The declarations every preference is registered, checked and saved from,
// and a declared checkbox's choice reaching the file with no save asked.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/DeclaredSettings.h"
#include "features/notifications/Notifications.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "tests/app/AppFixture.h"

using platform::Value;

namespace {

// Two owners declaring one key would fight over its default and its kind.
TEST(DeclaredSettings, EachKeyIsDeclaredByOneOwnerOnly) {
    std::set<std::string> keys;
    for (const SettingDeclaration* declared : declaredSettings()) {
        EXPECT_TRUE(keys.emplace(declared->key).second) << declared->key;
    }
}

class DeclaredCheckbox : public AppFixture {
protected:
    Value onDisk(std::string_view key) const { return platform::UserDefaults(defaults().path(), *sim().log).object(key); }
};

TEST_F(DeclaredCheckbox, ItsChoiceReachesTheFileAtOnceUnlessSavingIsBlocked) {
    const auto& box = app().notifications().controls.onAutoEnd;
    EXPECT_EQ(box->title(), sim().strings->localized("pref_notif_auto_end"));
    ASSERT_TRUE(user().click(*box));
    EXPECT_FALSE(app().notifications().onAutoEnd.get());
    EXPECT_EQ(onDisk("Enable Session Auto End Notifications"), Value(0));

    // Blocked, a change made by the program stays off the file too.
    app().preferences().blockPreferencesSaving();
    defaults().setString("Last Selected App", "Text Editor");
    EXPECT_TRUE(onDisk("Last Selected App").isNull());
}

}  // namespace
