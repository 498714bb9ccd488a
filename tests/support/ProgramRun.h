// Runs the built game binary as a child process for the tests that need a whole launch: its exit
// code, what it printed and the events it logged, read back as lines.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ff::test {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct ProgramExit {
  int code = -1;
  std::string out, err;
  std::vector<std::string> events;
};

// args[0] is the binary. Standard output goes to outFile (nowhere when empty), standard error to
// errFile; the events are read from the file the arguments named. With uid (root only) the child runs
// as that user.
inline ProgramExit RunProgram(std::vector<std::string> args, const std::filesystem::path& outFile,
                              const std::filesystem::path& errFile, const std::filesystem::path& events,
                              uid_t uid = 0) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = outFile.empty() ? ::open("/dev/null", O_WRONLY)
                                    : ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    if (uid != 0 && (::setgid(uid) != 0 || ::setuid(uid) != 0)) ::_exit(125);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ProgramExit e;
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
    ADD_FAILURE() << "could not run " << args[0] << ": " << std::strerror(errno);
    return e;
  }
  e.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (!outFile.empty()) e.out = ReadFile(outFile);
  e.err = ReadFile(errFile);
  e.events = Lines(ReadFile(events));
  return e;
}

}  // namespace ff::test
