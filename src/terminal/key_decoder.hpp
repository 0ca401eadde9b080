#pragma once
// Turns the bytes a terminal sends for keystrokes into the PC keyboard's key
// events. The decoder is a pure function of the bytes it is given: the caller
// keeps the input buffer, feeds it from the front, and drops the bytes that
// each answer accounts for.
//
// Known sequences come from one table (xterm CSI and SS3 with modifier
// parameters, VT220 CSI n ~, rxvt CSI n ~ / $ / ^ / @ and lower-case arrows,
// the Linux console's CSI [ A to E), to which the terminal's own terminfo key
// strings can be added. Anything else that looks like an escape sequence is
// swallowed whole so that it never types into a field.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/terminal.hpp"

namespace quorvantel::terminal {

using console::KeyEvent;

// The longest escape sequence the decoder waits for; longer ones are junk.
inline constexpr std::size_t kMaxKeySequence = 32;

struct DecodedKey {
  enum class Status : std::uint8_t {
    kKey,        // `key` is the event for the first `length` bytes
    kNeedMore,   // the bytes so far may begin a longer sequence: wait
    kSwallowed,  // the first `length` bytes are no key and are dropped
  };
  Status status = Status::kNeedMore;
  std::size_t length = 0;
  KeyEvent key{};
  friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

// One entry of the sequence table: the bytes and the key they stand for.
using KeySequence = std::pair<std::string, KeyEvent>;

// An escape sequence dropped for being longer than any key (the decoder
// stops waiting after kMaxKeySequence bytes) may go on in the bytes that
// arrive next. Those still belong to it and are dropped as well, so that no
// part of it is ever typed into a field.
enum class OverlongSequence : std::uint8_t {
  kNone,
  kControl,        // ESC [ or ESC O: parameter and intermediate bytes, then a final byte
  kSystemCommand,  // ESC ]: up to BEL, or ESC and a backslash
};

// What the decoder has just dropped at the front of `bytes`: an over-long
// sequence that has not ended yet, or kNone.
OverlongSequence UnfinishedOverlong(std::string_view bytes, const DecodedKey& decoded);

struct OverlongRest {
  std::size_t length = 0;  // bytes at the front that still belong to the sequence
  bool ended = false;      // the sequence ends within them (or just before the next byte)
};

// How much of `bytes` continues an unfinished over-long sequence.
OverlongRest RestOfOverlong(OverlongSequence sequence, std::string_view bytes);

class KeyDecoder {
 public:
  // `utf8`: bytes from 128 up are UTF-8 of Unicode characters (otherwise they
  // are ISO 8859-1). `extra`: more sequences, e.g. from the terminfo entry;
  // an extra entry never replaces a built-in one.
  explicit KeyDecoder(bool utf8 = true, const std::vector<KeySequence>& extra = {});

  // Decodes the front of `bytes` (which must not be empty). With
  // `no_more_coming` (the input has been quiet for the Esc delay) nothing is
  // answered with kNeedMore: a lone ESC is the Esc key and an unfinished
  // sequence is swallowed.
  DecodedKey Decode(std::string_view bytes, bool no_more_coming) const;

  // The built-in table, for tests and for the terminfo merge.
  static const std::vector<KeySequence>& BuiltinSequences();

 private:
  DecodedKey DecodeEscape(std::string_view bytes, bool no_more_coming) const;
  DecodedKey DecodeMultibyte(std::string_view bytes, bool no_more_coming) const;
  const std::vector<KeySequence>& Table() const;

  bool utf8_;
  std::vector<KeySequence> extra_;  // the escape sequences among `extra`
  // The built-in table with the extra entries, sorted by bytes; made at the
  // first escape sequence.
  mutable std::vector<KeySequence> table_;
  mutable bool table_made_ = false;
};

}  // namespace quorvantel::terminal
