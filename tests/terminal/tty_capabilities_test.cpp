/*
 * Looks up terminal types by name and checks the sequences and flags that come back. The first
 * test reads the system's own terminfo entries, so its results depend on the installed database;
 * the second compiles an entry of its own and points TERMINFO at it for a single lookup.
 */
#include "terminal/tty_capabilities.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace quorvantel::terminal {
namespace {

// The entries come from the system's terminfo database at run time, whichever
// way the terminfo library is linked; these are the common terminal types.
TEST(LookUpCapabilities, CommonTerminalTypesFromTheSystemDatabase) {
  const TerminalCapabilities xterm = LookUpCapabilities("xterm-256color", -1);
  EXPECT_EQ(xterm.enter_alternate_screen, "\x1b[?1049h\x1b[22;0;0t");
  EXPECT_TRUE(xterm.colours);
  EXPECT_FALSE(xterm.linux_console);
  EXPECT_FALSE(xterm.keys.empty());

  const TerminalCapabilities linux_console = LookUpCapabilities("linux", -1);
  EXPECT_TRUE(linux_console.linux_console);
  EXPECT_TRUE(linux_console.colours);
  EXPECT_TRUE(linux_console.enter_alternate_screen.empty());

  const TerminalCapabilities vt100 = LookUpCapabilities("vt100", -1);
  EXPECT_FALSE(vt100.colours);
  EXPECT_FALSE(vt100.keys.empty());

  const TerminalCapabilities dumb = LookUpCapabilities("dumb", -1);
  EXPECT_FALSE(dumb.colours);
  EXPECT_TRUE(dumb.enter_alternate_screen.empty());
  EXPECT_FALSE(dumb.erase_characters);

  // No entry: xterm's sequences.
  EXPECT_EQ(LookUpCapabilities("no-such-terminal-type", -1).enter_alternate_screen,
            XtermCapabilities().enter_alternate_screen);
}

// An entry of a TERMINFO directory, compiled with tic, is found there.
TEST(LookUpCapabilities, AnEntryOfTheTerminfoDirectory) {
  // The process number keeps test runs at the same time out of each other's directory.
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("qv_terminfo_" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  const std::filesystem::path source = directory / "entry.src";
  // The stream is a temporary, closed at the end of this statement, so the whole entry is on disk
  // before tic reads it. The doubled backslashes leave \E in the file, which tic turns into the
  // escape byte.
  std::ofstream(source) << "qvtest|a terminal type of the tests,\n"
                           "\tcolors#16, setaf=\\E[3%p1%dm, setab=\\E[4%p1%dm,\n"
                           "\tsmcup=\\E[?47h, rmcup=\\E[?47l,\n";
  const std::string command =
      "tic -o '" + directory.string() + "' '" + source.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) {
    // Removed here as well, because the skip returns from the test before the clean-up further
    // down.
    std::filesystem::remove_all(directory);
    GTEST_SKIP() << "tic is not installed";
  }
  ::setenv("TERMINFO", directory.c_str(), 1);
  // The lookup has to run while TERMINFO is set. The checks come after the directory is gone, so
  // they see only what the lookup took in.
  const TerminalCapabilities caps = LookUpCapabilities("qvtest", -1);
  ::unsetenv("TERMINFO");
  std::filesystem::remove_all(directory);
  // Mode 47 instead of xterm's 1049 shows that the entry itself was read and not the sequences
  // used for an unknown type.
  EXPECT_EQ(caps.enter_alternate_screen, "\x1b[?47h");
  EXPECT_EQ(caps.leave_alternate_screen, "\x1b[?47l");
  EXPECT_TRUE(caps.colours);
}

}  // namespace
}  // namespace quorvantel::terminal
