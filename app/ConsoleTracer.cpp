// The features' console rows go to the debug console while debug mode is on.

#include <string>

#include "app/AppDelegate.h"
#include "app/FeatureLinks.h"
#include "features/FeatureTrace.h"

namespace {

class ConsoleTracer final : public FeatureTracer {
public:
    explicit ConsoleTracer(AppDelegate& app) : app_(app) {}

    void trace(const char* operation, bool entering) override {
        if (app_.debug()) {
            app_.updateConsole("App", entering ? std::string("START: ") + operation : std::string(operation) + " end");
        }
    }

private:
    AppDelegate& app_;
};

}  // namespace

std::unique_ptr<FeatureTracer> makeConsoleTracer(AppDelegate& app) { return std::make_unique<ConsoleTracer>(app); }
