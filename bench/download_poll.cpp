// A download session measures its file once a second: stat(), the progress
// attribute and the growth rule together should stay under 20 µs.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/LaunchedController.h"
#include "features/downloads/DownloadMeasure.h"
#include "features/downloads/DownloadSession.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/host/files/HostDownloadFiles.h"
#include "platform/sim/SimDownloadFiles.h"
#include "app/ControllerParts.h"
#include "app/DownloadControl.h"

namespace {

// Times one poll: measureDownload reads a real 1 MiB file through the host file access, and the
// result is applied to the running session.
void BM_DownloadPoll(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "korv-bench-XXXXXX").string();
    // mkdtemp fills in folder's buffer in place, so after this folder names the created directory.
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = folder + "/download.part";
    // Writes 1 << 20 = 1,048,576 bytes; the temporary stream is closed at the end of the
    // statement.
    std::ofstream(path) << std::string(1 << 20, 'x');

    LaunchedController launched;
    ControllerParts& app = launched.parts();
    launched.sim->defaults->setInteger("Download Timeout", 1'000'000'000);
    launched.sim->system().downloadFiles->setFile(path, {2048, 1 << 20});
    app.downloadControl().startDownloadSession(path);
    const platform::host::HostDownloadFiles files;
    for (auto _ : state) {
        DownloadPoll poll = measureDownload(files, path);
        // Each poll is given the session's current generation before apply.
        poll.generation = app.downloadSession().pollGeneration();
        app.downloadSession().apply(poll);
        benchmark::DoNotOptimize(app.downloadSession().pollsWithoutGrowth());
    }
    // Read after the loop: 1 if the session is still active after all the polls.
    state.counters["session running"] = app.korvSession->isActive() ? 1 : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DownloadPoll);

}  // namespace
