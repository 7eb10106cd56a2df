// The features' console rows go to the debug console while debug mode is on.

#include <string>

#include "app/ControllerParts.h"
#include "app/DebugTrace.h"
#include "app/FeatureLinks.h"
#include "features/FeatureTrace.h"

namespace {

class ConsoleTracer final : public FeatureTracer {
public:
    explicit ConsoleTracer(ControllerParts& app) : app_(app) {}

    void trace(const char* operation, bool entering) override {
        if (app_.trace().debug()) {
            app_.trace().updateConsole("App",
                                       entering ? std::string("START: ") + operation : std::string(operation) + " end");
        }
    }

private:
    ControllerParts& app_;
};

}  // namespace

std::unique_ptr<FeatureTracer> makeConsoleTracer(ControllerParts& app) { return std::make_unique<ConsoleTracer>(app); }
