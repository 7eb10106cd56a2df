// The welcome window's five pages shown in turn, as a person reading it does:
// page one at launch, then Next four times; each shown page's illustration is
// drawn into its image view at 1x, the way the window first displays it.
// Target: the whole tour under 100 ms.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/LaunchedController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/CairoContext.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/WelcomeWindow.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

namespace {

using platform::graphics::Rect;

// The picture scaled to fit the view, centred, at one pixel per point.
void drawShownPicture(const platform::ui::ImageView& view) {
    const auto& image = view.image();
    if (!image) {
        return;
    }
    const Rect frame = view.frame();
    const double fit = std::min(frame.width / image->size().width, frame.height / image->size().height);
    const double width = image->size().width * fit;
    const double height = image->size().height * fit;
    platform::graphics::CairoContext ctx(static_cast<int>(frame.width), static_cast<int>(frame.height), 1.0);
    image->drawInRect(ctx, {(frame.width - width) / 2, (frame.height - height) / 2, width, height});
    benchmark::DoNotOptimize(ctx.bitmap());
}

void BM_WelcomePagesInTurn(benchmark::State& state) {
    LaunchedController controller;
    ControllerParts& app = controller.parts();
    controller.sim->defaults->setInteger("Show Welcome Window", 1);
    const platform::ui::ImageView* pictures[] = {app.welcome().menuBarPicture.get(), nullptr,
                                                 app.welcome().featuresPicture.get(),
                                                 app.welcome().moreFeaturesPicture.get(), app.welcome().thankYouPicture.get()};
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& page : app.welcome().pageOrder) {
            page->removeFromSuperview();
        }
        state.ResumeTiming();
        app.windows().showWelcomeWindowAtLaunch();
        for (int page = 0; page < 5; ++page) {
            if (page > 0) {
                app.windows().updateWelcomeWindow(app.welcome().next.get());
            }
            if (pictures[page] != nullptr) {
                drawShownPicture(*pictures[page]);
            }
        }
    }
}

BENCHMARK(BM_WelcomePagesInTurn)->Unit(benchmark::kMillisecond);

}  // namespace
