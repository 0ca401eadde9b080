#include "terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc_keys.hpp"

namespace quorvantel::terminal {

using console::KeyEvent;
namespace {

namespace pc = console::pc_keys;
using Status = DecodedKey::Status;

KeyEvent Ch(std::uint8_t c) { return KeyEvent::Character(c); }
KeyEvent Ext(std::uint8_t s) { return KeyEvent::Extended(s); }

// Decodes all of `bytes` as one read followed by silence.
std::vector<KeyEvent> DecodeAll(const KeyDecoder& decoder, std::string_view bytes) {
  std::vector<KeyEvent> keys;
  while (!bytes.empty()) {
    const DecodedKey d = decoder.Decode(bytes, /*no_more_coming=*/true);
    EXPECT_NE(d.status, Status::kNeedMore);
    EXPECT_GT(d.length, 0u);
    if (d.status == Status::kKey) keys.push_back(d.key);
    bytes.remove_prefix(std::min(d.length, bytes.size()));
  }
  return keys;
}

struct Case {
  const char* name;
  std::string bytes;
  KeyEvent key;
};

class OneKey : public ::testing::TestWithParam<Case> {};

TEST_P(OneKey, DecodesToTheKeyAndTakesEveryByte) {
  const KeyDecoder decoder;
  const Case& c = GetParam();
  // A complete sequence needs no waiting for more bytes.
  const DecodedKey d = decoder.Decode(c.bytes, /*no_more_coming=*/false);
  EXPECT_EQ(d.status, Status::kKey) << c.name;
  EXPECT_EQ(d.length, c.bytes.size()) << c.name;
  EXPECT_EQ(d.key, c.key) << c.name;
}

const std::string E = "\x1b";

INSTANTIATE_TEST_SUITE_P(
    Dialects, OneKey,
    ::testing::Values(
        // single bytes
        Case{"letter", "a", Ch('a')}, Case{"enter", "\r", Ch(pc::kEnter)},
        Case{"ctrl-j", "\n", Ch(pc::kCtrlJ)}, Case{"del is backspace", "\x7f", Ch(pc::kBackspace)},
        Case{"ctrl-h", "\x08", Ch(pc::kBackspace)}, Case{"ctrl-c", "\x03", Ch(pc::kCtrlC)},
        Case{"ctrl-z", "\x1a", Ch(26)}, Case{"ctrl-s", "\x13", Ch(19)},
        Case{"ctrl-q", "\x11", Ch(17)}, Case{"tab", "\t", Ch(pc::kTab)},
        Case{"ctrl-2", std::string(1, '\0'), Ext(pc::kCtrl2)},
        // UTF-8 characters that code page 437 has
        Case{"e acute", "\xc3\xa9", Ch(130)}, Case{"pound", "\xc2\xa3", Ch(156)},
        Case{"box line", "\xe2\x95\x90", Ch(205)}, Case{"nbsp", "\xc2\xa0", Ch(255)},
        // xterm normal and application cursor keys
        Case{"up", E + "[A", Ext(pc::kUp)}, Case{"down", E + "[B", Ext(pc::kDown)},
        Case{"right", E + "[C", Ext(pc::kRight)}, Case{"left", E + "[D", Ext(pc::kLeft)},
        Case{"home", E + "[H", Ext(pc::kHome)}, Case{"end", E + "[F", Ext(pc::kEnd)},
        Case{"ss3 up", E + "OA", Ext(pc::kUp)}, Case{"ss3 home", E + "OH", Ext(pc::kHome)},
        Case{"ss3 end", E + "OF", Ext(pc::kEnd)},
        // xterm modifiers
        Case{"ctrl-left", E + "[1;5D", Ext(pc::kCtrlLeft)},
        Case{"ctrl-right", E + "[1;5C", Ext(pc::kCtrlRight)},
        Case{"ctrl-home", E + "[1;5H", Ext(pc::kCtrlHome)},
        Case{"ctrl-end", E + "[1;5F", Ext(pc::kCtrlEnd)},
        Case{"shift-left is left", E + "[1;2D", Ext(pc::kLeft)},
        Case{"ctrl-pgup", E + "[5;5~", Ext(pc::kCtrlPgUp)},
        Case{"ctrl-pgdn", E + "[6;5~", Ext(pc::kCtrlPgDn)},
        // VT220 editing keys
        Case{"ins", E + "[2~", Ext(pc::kIns)}, Case{"del", E + "[3~", Ext(pc::kDel)},
        Case{"pgup", E + "[5~", Ext(pc::kPgUp)}, Case{"pgdn", E + "[6~", Ext(pc::kPgDn)},
        Case{"vt home", E + "[1~", Ext(pc::kHome)}, Case{"vt end", E + "[4~", Ext(pc::kEnd)},
        // function keys
        Case{"f1", E + "OP", Ext(pc::kF1)}, Case{"f4", E + "OS", Ext(pc::FunctionKey(4).plain)},
        Case{"f5", E + "[15~", Ext(pc::FunctionKey(5).plain)},
        Case{"f10", E + "[21~", Ext(pc::kF10)}, Case{"f11", E + "[23~", Ext(pc::kF11)},
        Case{"f12", E + "[24~", Ext(pc::kF12)}, Case{"shift-f1", E + "[1;2P", Ext(pc::kShiftF1)},
        Case{"ctrl-f1", E + "[1;5P", Ext(pc::kCtrlF1)},
        Case{"alt-f1", E + "[1;3P", Ext(pc::kAltF1)},
        Case{"shift-f5", E + "[15;2~", Ext(pc::FunctionKey(5).shift)},
        Case{"ctrl-f10", E + "[21;5~", Ext(pc::FunctionKey(10).ctrl)},
        Case{"alt-f10", E + "[21;3~", Ext(pc::FunctionKey(10).alt)},
        Case{"shift-f11", E + "[23;2~", Ext(pc::kShiftF11)},
        Case{"shift-f12", E + "[24;2~", Ext(pc::FunctionKey(12).shift)},
        Case{"ctrl-f11", E + "[23;5~", Ext(pc::kCtrlF11)},
        Case{"ctrl-f12", E + "[24;5~", Ext(pc::FunctionKey(12).ctrl)},
        Case{"alt-f11", E + "[23;3~", Ext(pc::kAltF11)},
        Case{"alt-f12", E + "[24;3~", Ext(pc::FunctionKey(12).alt)},
        Case{"alt wins over ctrl", E + "[1;7P", Ext(pc::kAltF1)},
        // xterm's Meta (modifier bit 3) is read as Alt, alone and with the others
        Case{"meta-f1", E + "[1;9P", Ext(pc::kAltF1)},
        Case{"meta-shift-f1", E + "[1;10P", Ext(pc::kAltF1)},
        Case{"meta-ctrl-f5", E + "[15;13~", Ext(pc::FunctionKey(5).alt)},
        Case{"meta-f12", E + "[24;9~", Ext(pc::FunctionKey(12).alt)},
        Case{"shift-f3 as f13", E + "[25~", Ext(pc::FunctionKey(3).shift)},
        Case{"shift-f10 as f20", E + "[34~", Ext(pc::FunctionKey(10).shift)},
        // rxvt
        Case{"rxvt home", E + "[7~", Ext(pc::kHome)}, Case{"rxvt end", E + "[8~", Ext(pc::kEnd)},
        Case{"rxvt f1", E + "[11~", Ext(pc::kF1)},
        Case{"rxvt f4", E + "[14~", Ext(pc::FunctionKey(4).plain)},
        Case{"rxvt ctrl-f1", E + "[11^", Ext(pc::kCtrlF1)},
        Case{"rxvt shift-f11", E + "[23$", Ext(pc::kShiftF11)},
        Case{"rxvt ctrl-home", E + "[7^", Ext(pc::kCtrlHome)},
        Case{"rxvt ctrl-pgup", E + "[5^", Ext(pc::kCtrlPgUp)},
        Case{"rxvt ctrl-shift-end", E + "[8@", Ext(pc::kCtrlEnd)},
        Case{"rxvt ctrl-left", E + "Od", Ext(pc::kCtrlLeft)},
        Case{"rxvt shift-right", E + "[c", Ext(pc::kRight)},
        // Linux console
        Case{"linux f1", E + "[[A", Ext(pc::kF1)},
        Case{"linux f5", E + "[[E", Ext(pc::FunctionKey(5).plain)},
        // Shift-Tab and Alt keys
        Case{"shift-tab", E + "[Z", Ext(pc::kShiftTab)}, Case{"alt-q", E + "q", Ext(pc::kAltQ)},
        Case{"alt-p", E + "p", Ext(pc::AltKey('p'))}, Case{"alt-a", E + "a", Ext(pc::kAltA)},
        Case{"alt-l", E + "l", Ext(pc::AltKey('l'))}, Case{"alt-z", E + "z", Ext(pc::kAltZ)},
        Case{"alt-m", E + "m", Ext(pc::AltKey('m'))}, Case{"alt-shift-a", E + "A", Ext(pc::kAltA)},
        Case{"alt-1", E + "1", Ext(pc::kAlt1)}, Case{"alt-0", E + "0", Ext(pc::AltKey('0'))},
        Case{"alt-minus", E + "-", Ext(pc::AltKey('-'))},
        Case{"alt-equals", E + "=", Ext(pc::AltKey('='))}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name;
      for (const char* c = info.param.name; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(KeyDecoder, EscapeAloneWaitsThenIsTheEscKey) {
  const KeyDecoder decoder;
  EXPECT_EQ(decoder.Decode(E, false).status, Status::kNeedMore);
  EXPECT_EQ(decoder.Decode(E, true), (DecodedKey{Status::kKey, 1, Ch(pc::kEsc)}));
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWaitsForTheRest) {
  const KeyDecoder decoder;
  for (const std::string& prefix :
       {E + "[", E + "[1", E + "[1;", E + "[1;5", E + "[2", E + "[[", E + "O"}) {
    EXPECT_EQ(decoder.Decode(prefix, false).status, Status::kNeedMore) << prefix.substr(1);
  }
  EXPECT_EQ(decoder.Decode(E + "[1;5D", false).key, Ext(pc::kCtrlLeft));
  // A UTF-8 character split in two.
  EXPECT_EQ(decoder.Decode("\xc3", false).status, Status::kNeedMore);
}

TEST(KeyDecoder, EscEscIsTwoEscKeys) {
  const KeyDecoder decoder;
  EXPECT_EQ(DecodeAll(decoder, E + E), (std::vector<KeyEvent>{Ch(pc::kEsc), Ch(pc::kEsc)}));
  // Esc, then a cursor key typed right after it.
  EXPECT_EQ(DecodeAll(decoder, E + E + "[A"), (std::vector<KeyEvent>{Ch(pc::kEsc), Ext(pc::kUp)}));
}

TEST(KeyDecoder, UnknownAndOverlongSequencesAreSwallowedWhole) {
  const KeyDecoder decoder;
  struct Junk {
    std::string bytes;
    std::vector<KeyEvent> keys;
  };
  const std::vector<Junk> cases = {
      {E + "[99~x", {Ch('x')}},         // an unknown CSI n ~ key
      {E + "[1;5A" + "1", {Ch('1')}},   // Ctrl-Up: no PC code the program sees
      {E + "[1;3D" + "2", {Ch('2')}},   // Alt-Left
      {E + "[1;9D" + "3", {Ch('3')}},   // Meta-Left is Alt-Left, not Left
      {E + "[1;13C" + "4", {Ch('4')}},  // Meta-Ctrl-Right: Alt wins, no Ctrl-Right
      {E + "[2;9~" + "5", {Ch('5')}},   // Meta-Ins
      {E + "[[x" + "6", {Ch('6')}},     // the Linux console's CSI [ with an unknown letter
      {E + "[["
           "\r",
       {Ch(pc::kEnter)}},                   // ... but a control byte is a key of its own
      {E + "[200~hi", {Ch('h'), Ch('i')}},  // a paste bracket
      {E + "[?1;2c" + "z", {Ch('z')}},      // a device attributes answer
      {E + "]0;title\x07"
           "k",
       {Ch('k')}},                           // ESC ] is no key; BEL cuts it short
      {E + "!", {}},                         // Alt with a key the PC has no code for
      {E + "[" + std::string(40, '1'), {}},  // over-long, never finished
      {E + "[1;5", {}},                      // unfinished when the input goes quiet
      {E + "O", {}},
      {"\xe2\x82\xac"
       "a",
       {Ch('a')}},       // the euro sign: not in code page 437
      {"\xc2\xb2", {}},  // code 253 is never delivered
      {"\x80\xff"
       "b",
       {Ch('b')}},  // bytes that are not UTF-8
      {"\xc1\x81"
       "c",
       {Ch('c')}},  // an over-long A: C0 and C1 never lead a character
      {"\xc0\xb1"
       "\xc0\x80",
       {}},  // an over-long 1, an over-long NUL
      {E + "[1"
           "\r",
       {Ch(pc::kEnter)}},  // a control byte ends a broken sequence
  };
  for (const Junk& c : cases) {
    EXPECT_EQ(DecodeAll(decoder, c.bytes), c.keys) << c.bytes.substr(1);
  }
}

TEST(KeyDecoder, OverlongSequenceIsDroppedWithoutWaiting) {
  const KeyDecoder decoder;
  const std::string bytes = E + "[" + std::string(kMaxKeySequence, '1');
  const DecodedKey d = decoder.Decode(bytes, false);
  EXPECT_EQ(d.status, Status::kSwallowed);
  EXPECT_EQ(d.length, bytes.size());
}

// An over-long sequence that goes on in a later read: the decoder drops its
// first part, and the rest up to its end is dropped too, never typed.
TEST(KeyDecoder, TheRestOfAnOverlongSequenceIsDroppedToo) {
  const KeyDecoder decoder;
  const struct {
    std::string first_read;
    std::string next_read;
    std::size_t rest;  // bytes of the next read that still belong to it
    bool ended;
  } cases[] = {
      {E + "[" + std::string(40, '1'),
       "2;3m"
       "7",
       4, true},                                          // ends with its final byte
      {E + "[" + std::string(40, '1'), "222", 3, false},  // not ended yet
      {E + "[" + std::string(40, '1'), "\r", 0, true},    // a control byte is a key of its own
      {E + "]0;" + std::string(40, 't'),
       "tle\x07"
       "k",
       4, true},
      {E + "]0;" + std::string(40, 't'),
       "x" + E +
           "\\"
           "k",
       3, true},
  };
  for (const auto& c : cases) {
    const DecodedKey first = decoder.Decode(c.first_read, false);
    ASSERT_EQ(first.status, Status::kSwallowed) << c.first_read.substr(1, 3);
    const OverlongSequence sequence = UnfinishedOverlong(c.first_read, first);
    ASSERT_NE(sequence, OverlongSequence::kNone) << c.first_read.substr(1, 3);
    const OverlongRest rest = RestOfOverlong(sequence, c.next_read);
    EXPECT_EQ(rest.length, c.rest) << c.next_read;
    EXPECT_EQ(rest.ended, c.ended) << c.next_read;
  }
  // Finished or ordinary sequences leave nothing to drop later.
  for (const std::string& bytes : {E + "[" + std::string(40, '1') + "m", E + "[A", E + "[99~"}) {
    EXPECT_EQ(UnfinishedOverlong(bytes, decoder.Decode(bytes, false)), OverlongSequence::kNone)
        << bytes.substr(1);
  }
}

TEST(KeyDecoder, LatinOneLocaleReadsBytesAsCharacters) {
  const KeyDecoder decoder(/*utf8=*/false);
  EXPECT_EQ(DecodeAll(decoder, "\xe9\xa3"), (std::vector<KeyEvent>{Ch(130), Ch(156)}));
}

TEST(KeyDecoder, TerminfoKeysAreAddedButNeverReplaceBuiltIns) {
  const KeyDecoder decoder(
      true, {{E + "[Q~", Ext(pc::kF1)}, {E + "[A", Ext(pc::kDown)}, {"x", Ext(pc::kF1)}});
  EXPECT_EQ(decoder.Decode(E + "[Q~", false).key, Ext(pc::kF1));
  EXPECT_EQ(decoder.Decode(E + "[A", false).key, Ext(pc::kUp));
  EXPECT_EQ(decoder.Decode("x", false).key, Ch('x'));
}

TEST(KeyDecoder, EveryBuiltInSequenceDecodesToItsOwnKey) {
  const KeyDecoder decoder;
  for (const KeySequence& entry : KeyDecoder::BuiltinSequences()) {
    const DecodedKey d = decoder.Decode(entry.first, false);
    EXPECT_EQ(d, (DecodedKey{Status::kKey, entry.first.size(), entry.second}))
        << entry.first.substr(1);
    EXPECT_EQ(entry.second.kind, KeyEvent::Kind::kExtended);
  }
}

}  // namespace
}  // namespace quorvantel::terminal
