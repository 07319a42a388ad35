#include "common/host_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {

// A temporary file, already unlinked, that a child writes into and we read back.
int UnlinkedFile() {
    std::string path = (std::filesystem::temp_directory_path() / "setup86-XXXXXX").string();
    const int file = mkstemp(path.data());
    if (file < 0) {
        throw std::runtime_error("cannot make a temporary file");
    }
    unlink(path.c_str());
    return file;
}

std::string ReadBack(int file) {
    std::string text;
    char buffer[512];
    lseek(file, 0, SEEK_SET);
    for (ssize_t got; (got = read(file, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(got));
    }
    close(file);
    return text;
}

}  // namespace

std::string RunHostProgram(const std::vector<std::string>& arguments, const std::string& package) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const int errors = UnlinkedFile();
    int output = -1;
    try {
        output = UnlinkedFile();
    } catch (...) {
        close(errors);
        throw;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errors, 2);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    pid_t child = 0;
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        close(errors);
        close(output);
        throw std::runtime_error(arguments[0] + " cannot be started (" + std::strerror(started) +
                                 "): install the Debian package " + package);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::string message = ReadBack(errors);
    std::string printed = ReadBack(output);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // One line: what was run, how it ended, and the program's own lines joined.
        while (!message.empty() && message.back() == '\n') {
            message.pop_back();
        }
        for (size_t at; (at = message.find('\n')) != std::string::npos;) {
            message.replace(at, 1, "; ");
        }
        std::string command;
        for (const std::string& argument : arguments) {
            command += (command.empty() ? "" : " ") + argument;
        }
        const std::string ending =
            WIFSIGNALED(status)
                ? std::string("was ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                      strsignal(WTERMSIG(status)) + ")"
                : "failed with exit code " + std::to_string(WEXITSTATUS(status));
        throw std::runtime_error(command + " " + ending +
                                 (message.empty() ? " and said nothing" : ": " + message));
    }
    return printed;
}
