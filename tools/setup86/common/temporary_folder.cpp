#include "common/temporary_folder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// The folders in a form the signal handler can use as it is: rm's arguments, made in advance,
// so that the handler only forks, runs rm and waits (calls that are safe in a handler).
constexpr int MaxFolders = 64;
constexpr size_t MaxPath = 4096;
char folders[MaxFolders][MaxPath];
volatile sig_atomic_t used[MaxFolders];

void RemoveAndEnd(int signal) {
    char rm[] = "rm";
    char options[] = "-rf";
    char end[] = "--";
    char* arguments[MaxFolders + 4] = {rm, options, end};
    int count = 3;
    for (int i = 0; i < MaxFolders; ++i) {
        if (used[i]) {
            arguments[count++] = folders[i];
        }
    }
    arguments[count] = nullptr;
    if (count > 3) {
        const pid_t child = fork();
        if (child == 0) {
            execvp("rm", arguments);
            _exit(127);
        }
        if (child > 0) {
            int status = 0;
            waitpid(child, &status, 0);
        }
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void HandleSignals() {
    static bool handled = false;
    if (handled) {
        return;
    }
    handled = true;
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

TemporaryFolder::TemporaryFolder(const char* name, const fs::path& in)
    : slot_(-1), keep_(std::getenv("SETUP86_KEEP") != nullptr) {
    std::string pattern = (in / ("setup86-" + std::string(name) + "-XXXXXX")).string();
    if (pattern.size() >= MaxPath || mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder in " + in.string());
    }
    path_ = pattern;
    if (keep_) {
        return;
    }
    HandleSignals();
    for (int i = 0; i < MaxFolders; ++i) {
        if (!used[i]) {
            std::memcpy(folders[i], pattern.c_str(), pattern.size() + 1);
            used[i] = 1;
            slot_ = i;
            break;
        }
    }
}

TemporaryFolder::~TemporaryFolder() {
    if (keep_) {
        return;
    }
    if (slot_ >= 0) {
        used[slot_] = 0;
    }
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}
