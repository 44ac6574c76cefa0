/*
 * Parses the arguments, installs the quit signals and lets RunProgram decide the exit code; bad
 * arguments end with 2 and a help request with 0 before anything is started.
 */
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program/Program.h"
#include "app/program/ProgramOptions.h"

namespace {

extern "C" void OnQuitSignal(int) { app::RequestQuitFromSignal(); }

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    // With an empty mask, only the signal being handled is held back while the handler runs.
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseProgramOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "timber-tumble: %s\n%s", error.c_str(), app::ProgramUsage());
        return 2;
    }
    if (options->showHelp) {
        std::fputs(app::ProgramUsage(), stdout);
        return 0;
    }
    InstallQuitSignals();
    return app::RunProgram(*options);
}
