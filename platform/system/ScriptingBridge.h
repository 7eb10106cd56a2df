#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform::system {

// A command another program sent: its exact name and, when it gave one, its
// record of texts ("no record" is not the same as an empty one).
struct ScriptCommand {
    std::string name;
    std::optional<std::map<std::string, std::string>> options;
};

// A command's answer: a boolean or a signed 32-bit integer, or the message of
// the error the command raised.
struct ScriptAnswer {
    ScriptAnswer() = default;
    ScriptAnswer(bool flag) : value(flag) {}          // NOLINT: an answer is its value
    ScriptAnswer(int32_t number) : value(number) {}  // NOLINT

    static ScriptAnswer failure(std::string message) {
        ScriptAnswer answer;
        answer.error = std::move(message);
        return answer;
    }

    std::variant<bool, int32_t> value = true;
    std::optional<std::string> error;
};

// Where the host's scripting channel hands a command to the application, on
// the main thread. The application installs its performer at launch; until
// then (and after it has gone) every command answers true and does nothing.
class ScriptingBridge {
public:
    using Performer = std::function<ScriptAnswer(const ScriptCommand&)>;

    void setPerformer(Performer performer) { performer_ = std::move(performer); }
    bool hasPerformer() const { return static_cast<bool>(performer_); }

    ScriptAnswer perform(const ScriptCommand& command) const {
        return performer_ ? performer_(command) : ScriptAnswer{};
    }

private:
    Performer performer_;
};

}  // namespace platform::system
