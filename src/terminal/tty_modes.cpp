/*
 * Builds two sets of terminal modes as modified copies, leaving the user's settings untouched for
 * restoring later.
 */
#include "terminal/tty_modes.hpp"

namespace quorvantel::terminal {

termios RawModes(const termios& user_modes) {
  termios raw = user_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // CSIZE masks the whole character-size field, so it is cleared before CS8 is put in.
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

termios ScreenOnlyModes(const termios& user_modes) {
  termios modes = user_modes;
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  return modes;
}

}  // namespace quorvantel::terminal
