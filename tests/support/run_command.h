#pragma once

#include <string>

namespace testsupport {

// What a shell command printed (standard output and error together) and its exit code, -1 when
// it could not be run or did not exit.
struct CommandRun {
  int code = -1;
  std::string output;
};
CommandRun RunCommand(const std::string& command);

}  // namespace testsupport
