/*
 * Starts a probe program with chosen argument vectors and compares what it prints with the
 * arguments joined by single blanks. Each row of the case table goes through ProbeCommandLine,
 * which spawns the probe with its standard output on a pipe, reads to the end and then collects
 * the exit status. A run that goes wrong comes back as a text in angle brackets, so it shows up as
 * a mismatch in the same comparison.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the probe with exactly `arguments` (the first is its argv[0]) and
// returns what it printed: its command line.
std::string ProbeCommandLine(const std::vector<std::string>& arguments) {
  // The entries point into the strings of `arguments`, which must stay unchanged until the spawn;
  // the null at the end terminates the list.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) return "<no pipe>";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, COMMAND_LINE_PROBE, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before the loop below: while it is open, read() never reports
  // the end of the output.
  close(out[1]);
  std::string printed;
  char buffer[4096];
  for (ssize_t got; spawned == 0 && (got = read(out[0], buffer, sizeof buffer)) > 0;)
    printed.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  if (spawned != 0) return "<not started>";
  int status = 0;
  // Waiting comes after reading, because a child blocked on a full pipe would never exit.
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<failed>";
  return printed;
}

struct CommandLineCase {
  const char* what;
  std::vector<std::string> argv;
  std::string expected;
};

TEST(ProcessCommandLine, JoinsTheArgumentsAsTheCallerWroteThem) {
  const std::vector<CommandLineCase> cases = {
      {"program path only", {"probe"}, "probe"},
      {"program path as written, not resolved", {"../somewhere/Report", "Report[a.rpt]"},
       "../somewhere/Report Report[a.rpt]"},
      {"blanks inside an argument stay, nothing is quoted", {"probe", "Report[my report.rpt]", "Output[toWindow]"},
       "probe Report[my report.rpt] Output[toWindow]"},
      {"an empty argument keeps its blank", {"probe", "", "where[x]"}, "probe  where[x]"},
      {"an empty last argument keeps its blank", {"probe", ""}, "probe "},
      {"quotes, backslashes and high bytes as they are", {"probe", "\"User[a\\b]\"", "\xE4\xFC\x80"},
       "probe \"User[a\\b]\" \xE4\xFC\x80"},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProbeCommandLine(c.argv), c.expected);
  }
}

}  // namespace
