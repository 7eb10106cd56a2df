#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/Observable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"

namespace platform {

// How a setting's value is kept in the store. Yes/no values are kept as the
// whole numbers 0 and 1, the form the preference files have always held.
template <class T>
struct SettingStorage;

template <>
struct SettingStorage<bool> {
    static bool read(const UserDefaults& store, std::string_view key) { return store.boolForKey(key); }
    static void write(UserDefaults& store, std::string_view key, bool value) { store.setInteger(key, value ? 1 : 0); }
};

template <>
struct SettingStorage<std::int64_t> {
    static std::int64_t read(const UserDefaults& store, std::string_view key) { return store.integerForKey(key); }
    static void write(UserDefaults& store, std::string_view key, std::int64_t value) { store.setInteger(key, value); }
};

template <>
struct SettingStorage<double> {
    static double read(const UserDefaults& store, std::string_view key) { return store.doubleForKey(key); }
    static void write(UserDefaults& store, std::string_view key, double value) { store.setDouble(key, value); }
};

template <>
struct SettingStorage<std::string> {
    static std::string read(const UserDefaults& store, std::string_view key) { return store.stringForKey(key); }
    static void write(UserDefaults& store, std::string_view key, std::string value) {
        store.setString(key, std::move(value));
    }
};

template <>
struct SettingStorage<Value> {
    static Value read(const UserDefaults& store, std::string_view key) { return store.object(key); }
    static void write(UserDefaults& store, std::string_view key, Value value) { store.setObject(key, std::move(value)); }
};

// One stored preference as a value the program reads and watches: the key's
// stored value, else its registered default. It follows the store, whoever
// changes it (a control bound to it, a script, a reset, a reload), and tells
// its observers only when the value it reads really changed. The store must
// outlive the setting. Main thread only.
template <class T>
class Setting {
public:
    using Observer = typename Observable<T>::Observer;

    Setting(UserDefaults& store, std::string_view key) : store_(store), key_(key) {
        value_.set(SettingStorage<T>::read(store_, key_));
        storeObserver_ = store_.addChangeObserver([this](std::string_view changed) {
            // An empty key is a reload: every key may have changed.
            if (changed.empty() || changed == key_) {
                follow();
            }
        });
    }
    ~Setting() { store_.removeChangeObserver(storeObserver_); }

    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    const std::string& key() const { return key_; }
    const T& get() const { return value_.get(); }

    // Stores the value when it differs from what the setting reads, so that
    // showing a stored value in a control never writes it back.
    // Nothing is stored once the store refuses settings.
    void set(T value) {
        if (value != value_.get() && !store_.refusesSettings()) {
            SettingStorage<T>::write(store_, key_, std::move(value));
        }
    }
    // The key reads as its registered default again.
    void reset() {
        if (!store_.refusesSettings()) {
            store_.removeObject(key_);
        }
    }

    uint64_t observe(Observer observer) { return value_.observe(std::move(observer)); }
    bool unobserve(uint64_t id) { return value_.unobserve(id); }

private:
    void follow() {
        T now = SettingStorage<T>::read(store_, key_);
        if (now != value_.get()) {
            value_.set(std::move(now));
        }
    }

    UserDefaults& store_;
    std::string key_;
    Observable<T> value_;
    uint64_t storeObserver_ = 0;
};

}  // namespace platform
