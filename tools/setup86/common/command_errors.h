// How a command tells its user what went wrong: operations throw, and main, which knows the
// command it runs, prints each message once after "setup86 COMMAND: ".
#pragma once

#include <stdexcept>
#include <string>

// A failure that ends the command with an exit code of its own; any other std::exception ends
// it with ExitUsage.
class CommandFailure : public std::runtime_error {
  public:
    CommandFailure(int exitCode, const std::string& message)
        : std::runtime_error(message), exitCode_(exitCode) {}
    int ExitCode() const { return exitCode_; }

  private:
    int exitCode_;
};

// The command that runs ("setup86 run"), named by main before it runs it.
void NameCommand(const std::string& name);
// One line on standard error, after the command's name: a failure, or what the user should
// know of a command that goes on.
void Notice(const std::string& message);
