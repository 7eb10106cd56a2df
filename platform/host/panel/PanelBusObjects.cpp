#include "platform/host/panel/PanelBusObjects.h"

#include <unistd.h>

#include <atomic>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/panel/PanelHost.h"
#include "platform/host/panel/WatcherRegistration.h"

namespace platform::host::panel {

// What the bus handlers and the main loop's hand-overs share; alive
// turns false when the objects go, so a late request is refused.
struct PanelBusObjects::Shared {
    Shared(dbus::BusConnections& bus, PanelHandler handler, WatcherHandler watcherFound)
        : bus(bus), handler(std::move(handler)), watcherFound(std::move(watcherFound)), registration(bus) {}
    dbus::BusConnections& bus;
    PanelHandler handler;
    WatcherHandler watcherFound;
    bool alive = true;
    std::weak_ptr<Shared> self;
    std::string name;
    WatcherRegistration registration;
    // The item is registered once it first shows something: a panel that
    // reads it at its registration alone then reads what it shows.
    bool shown = false;
    // The panels that have read the menu's layout since the item last
    // registered (a few at most are noted).
    std::set<std::string> layoutReaders;
    PanelItemState item;
    MenuLayout menu;
    uint32_t revision = 1;
    sd_bus_slot* itemSlot = nullptr;
    sd_bus_slot* menuSlot = nullptr;
};

namespace {

using Shared = PanelBusObjects::Shared;
using Kind = PanelRequest::Kind;
constexpr const char* kUnknownEntry = "org.freedesktop.DBus.Error.InvalidArgs";

// --- Writing values --------------------------------------------------------------------------

int appendPixmaps(sd_bus_message* m, const std::vector<PanelPixmap>& pixmaps) {
    int r = sd_bus_message_open_container(m, 'a', "(iiay)");
    for (const auto& pixmap : pixmaps) {
        if (r >= 0) r = sd_bus_message_open_container(m, 'r', "iiay");
        if (r >= 0) r = sd_bus_message_append(m, "ii", pixmap.width, pixmap.height);
        if (r >= 0) r = sd_bus_message_append_array(m, 'y', pixmap.argb.data(), pixmap.argb.size());
        if (r >= 0) r = sd_bus_message_close_container(m);
    }
    return r < 0 ? r : sd_bus_message_close_container(m);
}

int appendValue(sd_bus_message* m, const MenuProperty& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return sd_bus_message_append(m, "v", "s", text->c_str());
    if (const auto* number = std::get_if<int32_t>(&value)) return sd_bus_message_append(m, "v", "i", *number);
    if (const auto* flag = std::get_if<bool>(&value)) return sd_bus_message_append(m, "v", "b", static_cast<int>(*flag));
    const auto& combos = std::get<std::vector<std::vector<std::string>>>(value);
    int r = sd_bus_message_open_container(m, 'v', "aas");
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "as");
    for (const auto& combo : combos) {
        if (r >= 0) r = sd_bus_message_open_container(m, 'a', "s");
        for (const auto& key : combo) {
            if (r >= 0) r = sd_bus_message_append(m, "s", key.c_str());
        }
        if (r >= 0) r = sd_bus_message_close_container(m);
    }
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r < 0 ? r : sd_bus_message_close_container(m);
}

// What a message built from a client's question may still take. A question
// can name one entry any number of times; a daemon given a message larger
// than it carries (64 MiB in one array, 128 MiB in all, less where it is set
// so) ends the connection. Far more than any menu needs.
class AnswerBudget {
public:
    static constexpr std::size_t kMostBytes = 8u << 20;
    // What one part may take at most besides its text: padding to its
    // alignment, a length, a signature, a terminating NUL.
    static constexpr std::size_t kPart = 16;

    // Takes the bytes; false (and nothing more taken) once they do not fit.
    bool take(std::size_t bytes) {
        if (bytes > left_) {
            left_ = 0;
            return false;
        }
        left_ -= bytes;
        return true;
    }

private:
    std::size_t left_ = kMostBytes;
};
// What a handler answers when its answer would not fit in its budget.
constexpr int kAnswerTooLarge = -E2BIG;

std::size_t boundOf(const MenuProperty& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return AnswerBudget::kPart + text->size();
    const auto* combos = std::get_if<std::vector<std::vector<std::string>>>(&value);
    if (combos == nullptr) return AnswerBudget::kPart;
    std::size_t bytes = AnswerBudget::kPart;
    for (const auto& combo : *combos) {
        bytes += AnswerBudget::kPart;
        for (const auto& key : combo) bytes += AnswerBudget::kPart + key.size();
    }
    return bytes;
}

// An entry's properties as a{sv}; only the named ones when names are given.
int appendProperties(sd_bus_message* m, const MenuProperties& properties, const std::set<std::string>& names,
                     AnswerBudget& budget) {
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    for (const auto& [name, value] : properties) {
        if (!names.empty() && !names.contains(name)) continue;
        if (r >= 0 && !budget.take(2 * AnswerBudget::kPart + name.size() + boundOf(value))) r = kAnswerTooLarge;
        if (r >= 0) r = sd_bus_message_open_container(m, 'e', "sv");
        if (r >= 0) r = sd_bus_message_append(m, "s", name.c_str());
        if (r >= 0) r = appendValue(m, value);
        if (r >= 0) r = sd_bus_message_close_container(m);
    }
    return r < 0 ? r : sd_bus_message_close_container(m);
}

// (ia{sv}av): the entry, and its children down to the depth (-1: all).
int appendEntry(sd_bus_message* m, const MenuLayout& layout, int32_t id, int depth,
                const std::set<std::string>& names, AnswerBudget& budget) {
    const MenuEntry& entry = layout.entries.at(id);
    int r = budget.take(4 * AnswerBudget::kPart) ? sd_bus_message_open_container(m, 'r', "ia{sv}av") : kAnswerTooLarge;
    if (r >= 0) r = sd_bus_message_append(m, "i", id);
    if (r >= 0) r = appendProperties(m, entry.properties, names, budget);
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "v");
    if (depth != 0) {
        for (const int32_t child : entry.children) {
            if (r >= 0) r = sd_bus_message_open_container(m, 'v', "(ia{sv}av)");
            if (r >= 0) r = appendEntry(m, layout, child, depth < 0 ? -1 : depth - 1, names, budget);
            if (r >= 0) r = sd_bus_message_close_container(m);
        }
    }
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r < 0 ? r : sd_bus_message_close_container(m);
}

std::optional<std::set<std::string>> readStrings(sd_bus_message* m) {
    char** strings = nullptr;
    if (sd_bus_message_read_strv(m, &strings) < 0) return std::nullopt;
    std::set<std::string> read;
    for (char** s = strings; s != nullptr && *s != nullptr; ++s) {
        read.emplace(*s);
        free(*s);
    }
    free(strings);
    return read;
}

std::optional<std::vector<int32_t>> readIds(sd_bus_message* m) {
    const void* data = nullptr;
    size_t size = 0;
    if (sd_bus_message_read_array(m, 'i', &data, &size) < 0) return std::nullopt;
    const auto* ids = static_cast<const int32_t*>(data);
    return std::vector<int32_t>(ids, ids + size / sizeof(int32_t));
}

// --- Hand-over to the main thread ----------------------------------------------------------------

using Replier = int (*)(sd_bus_message* call, const PanelAnswer& answer);

int replyEmpty(sd_bus_message* call, const PanelAnswer& answer) {
    if (!answer.error.empty()) {
        return sd_bus_reply_method_errorf(call, answer.error.c_str(), "%s", answer.message.c_str());
    }
    return sd_bus_reply_method_return(call, "");
}

int replyBool(sd_bus_message* call, const PanelAnswer& answer) {
    if (!answer.error.empty()) return replyEmpty(call, answer);
    return sd_bus_reply_method_return(call, "b", static_cast<int>(answer.value));
}

// A method call waiting for the main thread's answer: answered, or dropped
// when no answer comes; after the objects left the bus, where it is.
class PendingCall {
public:
    PendingCall(const std::shared_ptr<Shared>& owner, sd_bus_message* call, Replier replier)
        : owner_(owner), call_(call != nullptr ? sd_bus_message_ref(call) : nullptr), replier_(replier) {}
    ~PendingCall() { send({}, false); }
    PendingCall(const PendingCall&) = delete;
    PendingCall& operator=(const PendingCall&) = delete;

    void answer(const PanelAnswer& answer) { send(answer, true); }

private:
    void send(const PanelAnswer& answer, bool reply) {
        const auto owner = owner_.lock();
        // Once the objects have left the bus, the bus connections may be gone too.
        if (!call_ || !owner || !owner->alive) return;
        auto call = std::make_shared<dbus::Message>(std::move(call_));
        // Answered at once: the answer to a click on Quit leaves before the
        // program does.
        owner->bus.run(dbus::BusKind::Session, [call, replier = replier_, answer, reply](sd_bus*) {
            if (reply && replier != nullptr) replier(call->get(), answer);
        });
    }

    std::weak_ptr<Shared> owner_;
    dbus::Message call_;
    Replier replier_;
};

// Hands the request to the main thread. With a call to answer, the answer
// goes back on the bus once the main thread has acted.
void handOver(Shared& shared, PanelRequest request, sd_bus_message* call, Replier replier) {
    auto owner = shared.self.lock();
    auto pending = std::make_shared<PendingCall>(owner, call, replier);
    shared.bus.mainLoop().post([owner, request = std::move(request), pending]() {
        if (owner->alive) owner->handler(request, [pending](const PanelAnswer& answer) { pending->answer(answer); });
    });
}

// Hands requests that need no answer to the main thread, in one task: a call
// that names many entries costs one pass of the main loop, not one per entry.
void handOver(Shared& shared, std::vector<PanelRequest> requests) {
    if (requests.empty()) return;
    auto owner = shared.self.lock();
    shared.bus.mainLoop().post([owner, requests = std::move(requests)]() {
        for (const PanelRequest& request : requests) {
            if (owner->alive) owner->handler(request, [](const PanelAnswer&) {});
        }
    });
}

// Answers a list of entry ids (ai), or (aiai) with another list before it.
int replyIds(sd_bus_message* call, const std::vector<int32_t>* first, const std::vector<int32_t>& ids) {
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(call, &reply);
    const dbus::Message held(reply);
    for (const auto* list : {first, &ids}) {
        if (list != nullptr && r >= 0) r = sd_bus_message_append_array(reply, 'i', list->data(), list->size() * sizeof(int32_t));
    }
    return r < 0 ? r : sd_bus_send(nullptr, reply, nullptr);
}

Shared& sharedOf(void* userdata) { return *static_cast<Shared*>(userdata); }

// Registers the item with the watcher. A panel reads a registered item anew:
// its next reading of the layout is a first one again.
void registerItem(Shared& shared) {
    shared.layoutReaders.clear();
    shared.registration.start(shared.name);
}

// Tells the main thread when a panel first reads the layout: a request to
// show the menu that comes with that reading readies the menu, it opens
// nothing.
void noteLayoutReader(Shared& shared, sd_bus_message* call) {
    constexpr std::size_t kMostReaders = 16;
    const char* sender = sd_bus_message_get_sender(call);
    if (sender == nullptr || shared.layoutReaders.size() >= kMostReaders ||
        !shared.layoutReaders.emplace(sender).second) {
        return;
    }
    PanelRequest request;
    request.kind = Kind::LayoutRead;
    request.sender = sender;
    handOver(shared, {std::move(request)});
}

std::string senderOf(sd_bus_message* call) {
    const char* sender = sd_bus_message_get_sender(call);
    return sender != nullptr ? sender : "";
}

// Clicks and menu events act as the user would: only this user's programs may send them.
int refuseOtherUsers(sd_bus_message* call, sd_bus_error* error) {
    if (dbus::callerIsThisUser(call)) return 0;
    return sd_bus_error_set(error, SD_BUS_ERROR_ACCESS_DENIED, "Only the user running Korvane may click its item");
}

// --- The status item -----------------------------------------------------------------------------

int itemProperty(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void* userdata,
                 sd_bus_error*) {
    const Shared& shared = sharedOf(userdata);
    const std::string_view name = property;
    if (name == "IconPixmap") return appendPixmaps(reply, shared.item.icon);
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") return appendPixmaps(reply, {});
    if (name == "ToolTip") {
        int r = sd_bus_message_open_container(reply, 'r', "sa(iiay)ss");
        if (r >= 0) r = sd_bus_message_append(reply, "s", "");
        if (r >= 0) r = appendPixmaps(reply, {});
        if (r >= 0) r = sd_bus_message_append(reply, "ss", "Korvane", shared.item.tooltip.c_str());
        return r < 0 ? r : sd_bus_message_close_container(reply);
    }
    if (name == "WindowId") return sd_bus_message_append(reply, "i", 0);
    if (name == "ItemIsMenu") return sd_bus_message_append(reply, "b", static_cast<int>(shared.item.itemIsMenu));
    if (name == "Menu") return sd_bus_message_append(reply, "o", PanelBusObjects::kMenuPath);
    if (name == "XAyatanaOrderingIndex") return sd_bus_message_append(reply, "u", 0u);
    const char* text = "";
    if (name == "Category") text = "ApplicationStatus";
    if (name == "Id") text = "korvane";
    if (name == "Title") text = "Korvane";
    if (name == "Status") text = "Active";
    if (name == "XAyatanaLabel" || name == "XAyatanaLabelGuide") text = shared.item.label.c_str();
    // Panels that read every property fail on one that is missing.
    if (name == "IconAccessibleDesc" || name == "AttentionAccessibleDesc") text = "Korvane";
    return sd_bus_message_append(reply, "s", text);
}

template <Kind kind>
int click(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    if (const int refused = refuseOtherUsers(call, error)) return refused;
    PanelRequest request;
    request.kind = kind;
    if (sd_bus_message_read(call, "ii", &request.x, &request.y) < 0) {
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "A click takes two coordinates");
    }
    handOver(sharedOf(userdata), request, call, replyEmpty);
    return 1;
}

int scroll(sd_bus_message* call, void*, sd_bus_error*) { return sd_bus_reply_method_return(call, ""); }

const sd_bus_vtable kItemVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Category", "s", itemProperty, 0, 0),
    SD_BUS_PROPERTY("Id", "s", itemProperty, 0, 0),
    SD_BUS_PROPERTY("Title", "s", itemProperty, 0, 0),
    SD_BUS_PROPERTY("Status", "s", itemProperty, 0, 0),
    SD_BUS_PROPERTY("WindowId", "i", itemProperty, 0, 0),
    SD_BUS_PROPERTY("IconName", "s", itemProperty, 0, 0),
    SD_BUS_PROPERTY("IconPixmap", "a(iiay)", itemProperty, 0, 0),
    SD_BUS_PROPERTY("OverlayIconName", "s", itemProperty, 0, 0),
    SD_BUS_PROPERTY("OverlayIconPixmap", "a(iiay)", itemProperty, 0, 0),
    SD_BUS_PROPERTY("AttentionIconName", "s", itemProperty, 0, 0),
    SD_BUS_PROPERTY("AttentionIconPixmap", "a(iiay)", itemProperty, 0, 0),
    SD_BUS_PROPERTY("AttentionMovieName", "s", itemProperty, 0, 0),
    SD_BUS_PROPERTY("IconAccessibleDesc", "s", itemProperty, 0, 0),
    SD_BUS_PROPERTY("AttentionAccessibleDesc", "s", itemProperty, 0, 0),
    SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", itemProperty, 0, 0),
    SD_BUS_PROPERTY("ItemIsMenu", "b", itemProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("Menu", "o", itemProperty, 0, 0),
    SD_BUS_PROPERTY("XAyatanaLabel", "s", itemProperty, 0, 0),
    SD_BUS_PROPERTY("XAyatanaLabelGuide", "s", itemProperty, 0, 0),
    SD_BUS_PROPERTY("XAyatanaOrderingIndex", "u", itemProperty, 0, 0),
    SD_BUS_METHOD("Activate", "ii", "", click<Kind::Activate>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SecondaryActivate", "ii", "", click<Kind::SecondaryActivate>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ContextMenu", "ii", "", click<Kind::ContextMenu>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Scroll", "is", "", scroll, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("NewTitle", "", 0),
    SD_BUS_SIGNAL("NewIcon", "", 0),
    SD_BUS_SIGNAL("NewAttentionIcon", "", 0),
    SD_BUS_SIGNAL("NewOverlayIcon", "", 0),
    SD_BUS_SIGNAL("NewToolTip", "", 0),
    SD_BUS_SIGNAL("NewStatus", "s", 0),
    SD_BUS_SIGNAL("XAyatanaNewLabel", "ss", 0),
    SD_BUS_VTABLE_END,
};

// --- The menu ------------------------------------------------------------------------------------

int menuProperty(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void*,
                 sd_bus_error*) {
    const std::string_view name = property;
    if (name == "Version") return sd_bus_message_append(reply, "u", 3u);
    if (name == "IconThemePath") return sd_bus_message_append(reply, "as", 0);
    return sd_bus_message_append(reply, "s", name == "TextDirection" ? "ltr" : "normal");
}

// Sends the answer built (r: how its building went); one too large for the
// bus is refused instead, which a client can be told and the bus carries.
int sendAnswer(const Shared& shared, sd_bus_message* reply, int r, sd_bus_error* error) {
    if (r == kAnswerTooLarge) {
        shared.bus.log().writeOnce("panel.answerTooLarge",
                                   "A client asked Korvane's menu for more than one message can carry: refused");
        return sd_bus_error_set(error, SD_BUS_ERROR_LIMITS_EXCEEDED, "The answer would be larger than a message may be");
    }
    return r < 0 ? r : sd_bus_send(nullptr, reply, nullptr);
}

int getLayout(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    Shared& shared = sharedOf(userdata);
    int32_t parent = 0, depth = -1;
    std::optional<std::set<std::string>> names;
    if (sd_bus_message_read(call, "ii", &parent, &depth) < 0 || !(names = readStrings(call))) {
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "GetLayout takes (i, i, as)");
    }
    if (!shared.menu.entries.contains(parent)) return sd_bus_error_set(error, kUnknownEntry, "No such menu entry");
    noteLayoutReader(shared, call);
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(call, &reply);
    const dbus::Message held(reply);
    AnswerBudget budget;
    if (r >= 0) r = sd_bus_message_append(reply, "u", shared.revision);
    if (r >= 0) r = appendEntry(reply, shared.menu, parent, depth, *names, budget);
    return sendAnswer(shared, reply, r, error);
}

int getGroupProperties(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    const Shared& shared = sharedOf(userdata);
    auto ids = readIds(call);
    const auto names = ids ? readStrings(call) : std::nullopt;
    if (!ids || !names) return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "GetGroupProperties takes (ai, as)");
    if (ids->empty()) {
        for (const auto& entry : shared.menu.entries) ids->push_back(entry.first);
    }
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(call, &reply);
    const dbus::Message held(reply);
    AnswerBudget budget;
    if (r >= 0) r = sd_bus_message_open_container(reply, 'a', "(ia{sv})");
    for (const int32_t id : *ids) {
        const auto entry = shared.menu.entries.find(id);
        if (entry == shared.menu.entries.end()) continue;
        if (r >= 0 && !budget.take(3 * AnswerBudget::kPart)) r = kAnswerTooLarge;
        if (r >= 0) r = sd_bus_message_open_container(reply, 'r', "ia{sv}");
        if (r >= 0) r = sd_bus_message_append(reply, "i", id);
        if (r >= 0) r = appendProperties(reply, entry->second.properties, *names, budget);
        if (r >= 0) r = sd_bus_message_close_container(reply);
        if (r < 0) break;
    }
    if (r >= 0) r = sd_bus_message_close_container(reply);
    return sendAnswer(shared, reply, r, error);
}

int getProperty(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    const Shared& shared = sharedOf(userdata);
    int32_t id = 0;
    const char* name = nullptr;
    if (sd_bus_message_read(call, "is", &id, &name) < 0) {
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "GetProperty takes (i, s)");
    }
    const auto entry = shared.menu.entries.find(id);
    if (entry == shared.menu.entries.end() || !entry->second.properties.contains(name)) {
        return sd_bus_error_set(error, kUnknownEntry, "No such menu entry or property");
    }
    const auto value = entry->second.properties.find(name);
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(call, &reply);
    const dbus::Message held(reply);
    if (r >= 0) r = appendValue(reply, value->second);
    return r < 0 ? r : sd_bus_send(nullptr, reply, nullptr);
}

// One event of (isvu); false when it cannot be read.
bool readEvent(sd_bus_message* call, PanelRequest& request) {
    const char* event = nullptr;
    uint32_t timestamp = 0;
    if (sd_bus_message_read(call, "is", &request.id, &event) < 0 || sd_bus_message_skip(call, "v") < 0 ||
        sd_bus_message_read(call, "u", &timestamp) < 0) {
        return false;
    }
    request.kind = Kind::MenuEvent;
    request.event = event;
    return true;
}

// The events the item acts on; others (a vendor's own) change nothing and
// are not handed to the main thread.
bool actedOn(const std::string& event) {
    return event == "clicked" || event == "hovered" || event == "opened" || event == "closed";
}

// Events need no answer of the main thread: the panel goes on at once.
int event(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    Shared& shared = sharedOf(userdata);
    if (const int refused = refuseOtherUsers(call, error)) return refused;
    PanelRequest request;
    if (!readEvent(call, request)) return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "Event takes (i, s, v, u)");
    if (!shared.menu.entries.contains(request.id)) return sd_bus_error_set(error, kUnknownEntry, "No such menu entry");
    if (actedOn(request.event)) handOver(shared, {std::move(request)});
    return sd_bus_reply_method_return(call, "");
}

// The ids a call names that are no entry of the menu, each once and in the
// order first named: the answer is never larger than the question.
class UnknownIds {
public:
    explicit UnknownIds(const MenuLayout& menu) : menu_(menu) {}
    // Whether the id is an entry of the menu; the others are kept.
    bool known(int32_t id) {
        if (menu_.entries.contains(id)) return true;
        if (seen_.insert(id).second) ids.push_back(id);
        return false;
    }
    std::vector<int32_t> ids;

private:
    const MenuLayout& menu_;
    std::unordered_set<int32_t> seen_;
};

int eventGroup(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    Shared& shared = sharedOf(userdata);
    if (const int refused = refuseOtherUsers(call, error)) return refused;
    if (sd_bus_message_enter_container(call, 'a', "(isvu)") < 0) {
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "EventGroup takes a(isvu)");
    }
    UnknownIds unknown(shared.menu);
    // The same event of an entry twice in one call acts once.
    std::set<std::pair<int32_t, std::string>> acted;
    std::vector<PanelRequest> requests;
    for (;;) {
        const int entered = sd_bus_message_enter_container(call, 'r', "isvu");
        if (entered == 0) break;
        PanelRequest request;
        if (entered < 0 || !readEvent(call, request) || sd_bus_message_exit_container(call) < 0) {
            return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "EventGroup takes a(isvu)");
        }
        if (unknown.known(request.id) && actedOn(request.event) && acted.emplace(request.id, request.event).second) {
            requests.push_back(std::move(request));
        }
    }
    handOver(shared, std::move(requests));
    return replyIds(call, nullptr, unknown.ids);
}

// The main thread opens the menu (or says the submenu opens) and answers
// whether the layout changed as it did.
int aboutToShow(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    Shared& shared = sharedOf(userdata);
    if (const int refused = refuseOtherUsers(call, error)) return refused;
    PanelRequest request;
    request.kind = Kind::AboutToShow;
    request.sender = senderOf(call);
    if (sd_bus_message_read(call, "i", &request.id) < 0) {
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "AboutToShow takes (i)");
    }
    if (!shared.menu.entries.contains(request.id)) return sd_bus_error_set(error, kUnknownEntry, "No such menu entry");
    handOver(shared, request, call, replyBool);
    return 1;
}

int aboutToShowGroup(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    Shared& shared = sharedOf(userdata);
    if (const int refused = refuseOtherUsers(call, error)) return refused;
    const auto asked = readIds(call);
    if (!asked) return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "AboutToShowGroup takes (ai)");
    UnknownIds unknown(shared.menu);
    std::set<int32_t> shown;
    std::vector<PanelRequest> requests;
    for (const int32_t id : *asked) {
        if (!unknown.known(id) || !shown.insert(id).second) continue;
        PanelRequest request;
        request.kind = Kind::AboutToShow;
        request.id = id;
        request.sender = senderOf(call);
        requests.push_back(std::move(request));
    }
    handOver(shared, std::move(requests));
    // Changes reach the panel as LayoutUpdated once the main thread has acted.
    const std::vector<int32_t> noUpdates;
    return replyIds(call, &noUpdates, unknown.ids);
}

const sd_bus_vtable kMenuVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Version", "u", menuProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("TextDirection", "s", menuProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", menuProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconThemePath", "as", menuProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", getLayout, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})", getGroupProperties, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetProperty", "is", "v", getProperty, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Event", "isvu", "", event, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("EventGroup", "a(isvu)", "ai", eventGroup, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AboutToShow", "i", "b", aboutToShow, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AboutToShowGroup", "ai", "aiai", aboutToShowGroup, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
    SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
    SD_BUS_SIGNAL("ItemActivationRequested", "iu", 0),
    SD_BUS_VTABLE_END,
};

// --- Signals and the watcher -----------------------------------------------------------------------

void sendPropertiesUpdated(sd_bus* bus, const MenuLayoutChange& change) {
    sd_bus_message* signal = nullptr;
    if (sd_bus_message_new_signal(bus, &signal, PanelBusObjects::kMenuPath, PanelBusObjects::kMenuInterface,
                                  "ItemsPropertiesUpdated") < 0) {
        return;
    }
    const dbus::Message held(signal);
    AnswerBudget budget;
    int r = sd_bus_message_open_container(signal, 'a', "(ia{sv})");
    for (const auto& [id, properties] : change.properties) {
        if (r >= 0) r = sd_bus_message_open_container(signal, 'r', "ia{sv}");
        if (r >= 0) r = sd_bus_message_append(signal, "i", id);
        if (r >= 0) r = appendProperties(signal, properties, {}, budget);
        if (r >= 0) r = sd_bus_message_close_container(signal);
    }
    if (r >= 0) r = sd_bus_message_close_container(signal);
    if (r >= 0) r = sd_bus_message_open_container(signal, 'a', "(ias)");
    for (const auto& [id, names] : change.removed) {
        if (r >= 0) r = sd_bus_message_open_container(signal, 'r', "ias");
        if (r >= 0) r = sd_bus_message_append(signal, "i", id);
        if (r >= 0) r = sd_bus_message_open_container(signal, 'a', "s");
        for (const auto& name : names) {
            if (r >= 0) r = sd_bus_message_append(signal, "s", name.c_str());
        }
        if (r >= 0) r = sd_bus_message_close_container(signal);
        if (r >= 0) r = sd_bus_message_close_container(signal);
    }
    if (r >= 0) r = sd_bus_message_close_container(signal);
    if (r >= 0) sd_bus_send(bus, signal, nullptr);
}

// The program the watcher runs in tells which panel shows the item.
void askWatcherProgram(const std::shared_ptr<Shared>& shared) {
    if (!shared->watcherFound) return;
    shared->bus.send<std::string>(
        dbus::BusKind::Session,
        {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetConnectionUnixProcessID",
         [](sd_bus_message* call) { return sd_bus_message_append(call, "s", PanelBusObjects::kWatcher); }},
        [](const dbus::Reply& reply) {
            uint32_t pid = 0;
            if (!reply || sd_bus_message_read(reply.message.get(), "u", &pid) < 0) return std::string();
            return programOfProcess(static_cast<pid_t>(pid));
        },
        [weak = std::weak_ptr<Shared>(shared)](std::string program) {
            const auto shared = weak.lock();
            if (shared && shared->alive) shared->watcherFound(program);
        });
}

// Each name the item takes is new: a panel that reads the item only when it
// registers reads it again under a name it has not seen.
std::string newItemName() {
    static std::atomic<int> made = 0;
    return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++made);
}

// Panels that read whether the item is its menu only when it registers see
// a change of it once the item leaves under its old name and registers under
// a new one.
void takeNewName(sd_bus* connection, Shared& shared) {
    std::string name = newItemName();
    if (sd_bus_request_name(connection, name.c_str(), 0) < 0) {
        shared.bus.log().write("Korvane's icon could not take a new name on the session bus: the panel may show "
                               "the old click setting until Korvane starts again");
        return;
    }
    sd_bus_release_name(connection, shared.name.c_str());
    shared.name = std::move(name);
    registerItem(shared);
}

// Puts the item, its menu and its name on the session bus's connection now,
// in place of what an earlier connection held; false when it cannot.
bool exportObjects(Shared& shared) {
    shared.itemSlot = sd_bus_slot_unref(shared.itemSlot);
    shared.menuSlot = sd_bus_slot_unref(shared.menuSlot);
    const auto exported = shared.bus.call<bool>(dbus::BusKind::Session, [&shared](sd_bus* connection) -> std::optional<bool> {
        if (sd_bus_add_object_vtable(connection, &shared.itemSlot, PanelBusObjects::kItemPath,
                                     PanelBusObjects::kItemInterface, kItemVtable, &shared) < 0 ||
            sd_bus_add_object_vtable(connection, &shared.menuSlot, PanelBusObjects::kMenuPath,
                                     PanelBusObjects::kMenuInterface, kMenuVtable, &shared) < 0 ||
            sd_bus_request_name(connection, shared.name.c_str(), 0) < 0) {
            shared.itemSlot = sd_bus_slot_unref(shared.itemSlot);
            shared.menuSlot = sd_bus_slot_unref(shared.menuSlot);
            return false;
        }
        return true;
    });
    return exported && *exported;
}

}  // namespace

std::unique_ptr<PanelBusObjects> PanelBusObjects::make(dbus::BusConnections& bus, PanelHandler handler,
                                                       WatcherHandler watcherFound) {
    if (!bus.connected(dbus::BusKind::Session)) {
        bus.log().writeOnce("panel.bus", "No session bus: Korvane's icon cannot be shown in the panel");
        return nullptr;
    }
    auto shared = std::make_shared<Shared>(bus, std::move(handler), std::move(watcherFound));
    shared->self = shared;
    shared->name = newItemName();
    shared->menu.entries[0] = {};
    if (!exportObjects(*shared)) {
        bus.log().writeOnce("panel.bus", "The status item cannot be put on the session bus: it is not in the panel");
        return nullptr;
    }
    // A panel that starts (or starts again) later hears of the item then;
    // only the watcher's own name is followed, so other clients coming and
    // going on the bus cost nothing.
    std::weak_ptr<Shared> weak = shared;
    bus.watchNameOwner(dbus::BusKind::Session, kWatcher, [weak](sd_bus_message* signal) {
        const char *name = nullptr, *before = nullptr, *after = nullptr;
        const auto shared = weak.lock();
        if (sd_bus_message_read(signal, "sss", &name, &before, &after) < 0 || *after == '\0' || !shared ||
            !shared->alive) {
            return;
        }
        if (shared->shown) registerItem(*shared);
        askWatcherProgram(shared);
    });
    // A panel that comes to a running watcher may have missed the item.
    bus.subscribe(dbus::BusKind::Session, kWatcher, "", kWatcher, "StatusNotifierHostRegistered",
                  [weak](sd_bus_message*) {
                      const auto shared = weak.lock();
                      if (shared && shared->alive && shared->shown) registerItem(*shared);
                  });
    askWatcherProgram(shared);
    auto objects = std::unique_ptr<PanelBusObjects>(new PanelBusObjects(bus, std::move(shared)));
    // The item's objects and name went with the connection the bus dropped:
    // they are put on the new one under a new name, which the panel is told.
    objects->reconnected_ = bus.whenConnectedAgain(dbus::BusKind::Session, [weak] {
        const auto shared = weak.lock();
        if (!shared || !shared->alive) return;
        shared->name = newItemName();
        if (!exportObjects(*shared)) {
            shared->bus.log().write("The status item cannot be put on the session bus again: it is not in the panel");
            return;
        }
        if (shared->shown) registerItem(*shared);
        askWatcherProgram(shared);
    });
    return objects;
}

PanelBusObjects::PanelBusObjects(dbus::BusConnections& bus, std::shared_ptr<Shared> shared)
    : bus_(bus), shared_(std::move(shared)) {}

const std::string& PanelBusObjects::busName() const { return shared_->name; }

PanelBusObjects::~PanelBusObjects() {
    reconnected_.reset();
    shared_->alive = false;
    shared_->registration.stop();
    bus_.run(dbus::BusKind::Session,
             [&name = shared_->name](sd_bus* connection) { sd_bus_release_name(connection, name.c_str()); });
    // Also after the bus went away: the objects' slots hold the closed connection.
    shared_->itemSlot = sd_bus_slot_unref(shared_->itemSlot);
    shared_->menuSlot = sd_bus_slot_unref(shared_->menuSlot);
}

// What the item and its menu show is taken at once, so that a connection made
// again after the bus dropped ours answers with it even when the signals of
// the changes meanwhile went nowhere.
void PanelBusObjects::showItem(const PanelItemState& state) {
    Shared& shared = *shared_;
    const bool icon = shared.item.icon != state.icon;
    const bool label = shared.item.label != state.label;
    const bool tooltip = shared.item.tooltip != state.tooltip;
    const bool itemIsMenu = shared.item.itemIsMenu != state.itemIsMenu;
    const bool first = !std::exchange(shared.shown, true);
    shared.item = state;
    bus_.post(dbus::BusKind::Session, [shared = shared_, icon, label, tooltip, itemIsMenu, first](sd_bus* connection) {
        const std::string& text = shared->item.label;
        if (icon) sd_bus_emit_signal(connection, kItemPath, kItemInterface, "NewIcon", "");
        if (label) sd_bus_emit_signal(connection, kItemPath, kItemInterface, "XAyatanaNewLabel", "ss", text.c_str(), text.c_str());
        if (tooltip) sd_bus_emit_signal(connection, kItemPath, kItemInterface, "NewToolTip", "");
        if (itemIsMenu) sd_bus_emit_properties_changed(connection, kItemPath, kItemInterface, "ItemIsMenu", nullptr);
        if (!shared->alive) return;
        if (first) {
            registerItem(*shared);
        } else if (itemIsMenu) {
            takeNewName(connection, *shared);
        }
    });
}

void PanelBusObjects::showMenu(const MenuLayout& layout, const MenuLayoutChange& change) {
    if (!change.structure) {
        showEntries(change);
        return;
    }
    shared_->menu = layout;
    ++shared_->revision;
    bus_.post(dbus::BusKind::Session, [shared = shared_, revision = shared_->revision, change](sd_bus* connection) {
        sd_bus_emit_signal(connection, kMenuPath, kMenuInterface, "LayoutUpdated", "ui", revision, 0);
        // A panel may read the new layout with only a few of its properties
        // and keep the rest it knew: the entries that stayed and changed are
        // told as well.
        if (!change.properties.empty() || !change.removed.empty()) sendPropertiesUpdated(connection, change);
    });
}

void PanelBusObjects::showEntries(const MenuLayoutChange& change) {
    if (change.empty()) return;
    for (const auto& [id, properties] : change.properties) {
        auto& shown = shared_->menu.entries[id].properties;
        for (const auto& [name, value] : properties) shown[name] = value;
    }
    for (const auto& [id, names] : change.removed) {
        for (const auto& name : names) shared_->menu.entries[id].properties.erase(name);
    }
    bus_.post(dbus::BusKind::Session, [change](sd_bus* connection) { sendPropertiesUpdated(connection, change); });
}

}  // namespace platform::host::panel
