#pragma once
// A pseudo-terminal pair of a given size: the master side is the user's
// terminal, the slave side the one a program under test runs on. Once the
// program has its own copy of the slave side, the test gives its copy up:
// the master side can then see the end of everything written on the slave
// side (a read fails with EIO when every holder of it is gone).

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "support/stty_settings.hpp"

namespace quorvantel::testing {

class PseudoTerminal {
 public:
  // Neither side is passed on to programs started later: each child takes
  // only the side it is given as its standard streams.
  PseudoTerminal(int rows, int columns) {
    const winsize size = Size(rows, columns);
    char name[128] = {};
    if (::openpty(&master_, &slave_, name, nullptr, &size) != 0) {
      master_ = slave_ = -1;
      return;
    }
    slave_name_ = name;
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  }
  ~PseudoTerminal() {
    CloseMaster();
    if (slave_ >= 0) ::close(slave_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool opened() const { return master_ >= 0; }
  int master() const { return master_; }
  int slave() const { return slave_; }
  const std::string& slave_name() const { return slave_name_; }

  // The user's side goes away: a hang-up for whoever is on the terminal.
  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  // This process no longer holds the slave side; slave() is -1 from now on.
  void CloseSlave() {
    if (slave_ >= 0) ::close(slave_);
    slave_ = -1;
  }

  // The kernel tells the terminal's foreground process group (SIGWINCH).
  void Resize(int rows, int columns) const {
    const winsize size = Size(rows, columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }

  // The terminal's modes, as `stty -g` prints them. Read through the master
  // side, which shows the slave side's modes, so that they can be read
  // whoever holds the slave side.
  std::string Settings() const { return SttySettings(master_); }

 private:
  static winsize Size(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    return size;
  }

  int master_ = -1;
  int slave_ = -1;
  std::string slave_name_;
};

}  // namespace quorvantel::testing
