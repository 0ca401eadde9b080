// The key codes are those of the PC keyboard: the answer prompt echoes an
// extended key's scan code as a character, so the numbers are part of what
// the user sees. Everything else names them through the one table; this is
// where the numbers themselves are held to the keyboard's.

#include "console/pc_keys.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>


namespace quorvantel::console {
namespace {

namespace pc = pc_keys;

struct Code {
  const char* name;
  std::uint8_t code;
  int keyboard;  // the number the PC keyboard reports
};

// Every named scan code, in one list, with the keyboard's number.
const std::vector<Code> kScanCodes = {
    {"Ctrl-2", pc::kCtrl2, 3},        {"Shift-Tab", pc::kShiftTab, 15},  {"Alt-Q", pc::kAltQ, 16},
    {"Alt-A", pc::kAltA, 30},         {"Alt-Z", pc::kAltZ, 44},          {"F1", pc::kF1, 59},
    {"F10", pc::kF10, 68},            {"Home", pc::kHome, 71},           {"Up", pc::kUp, 72},
    {"PgUp", pc::kPgUp, 73},          {"Left", pc::kLeft, 75},           {"Right", pc::kRight, 77},
    {"End", pc::kEnd, 79},            {"Down", pc::kDown, 80},           {"PgDn", pc::kPgDn, 81},
    {"Ins", pc::kIns, 82},            {"Del", pc::kDel, 83},             {"Shift-F1", pc::kShiftF1, 84},
    {"Ctrl-F1", pc::kCtrlF1, 94},     {"Alt-F1", pc::kAltF1, 104},       {"Ctrl-Left", pc::kCtrlLeft, 115},
    {"Ctrl-Right", pc::kCtrlRight, 116}, {"Ctrl-End", pc::kCtrlEnd, 117}, {"Ctrl-PgDn", pc::kCtrlPgDn, 118},
    {"Ctrl-Home", pc::kCtrlHome, 119}, {"Alt-1", pc::kAlt1, 120},        {"Ctrl-PgUp", pc::kCtrlPgUp, 132},
    {"F11", pc::kF11, 133},           {"F12", pc::kF12, 134},            {"Shift-F11", pc::kShiftF11, 135},
    {"Ctrl-F11", pc::kCtrlF11, 137},  {"Alt-F11", pc::kAltF11, 139},
};

const std::vector<Code> kCharacterCodes = {
    {"Ctrl-B", pc::kCtrlB, 2},       {"Ctrl-C", pc::kCtrlC, 3},           {"Ctrl-E", pc::kCtrlE, 5},
    {"Ctrl-F", pc::kCtrlF, 6},       {"Ctrl-G", pc::kCtrlG, 7},           {"Backspace", pc::kBackspace, 8},
    {"Tab", pc::kTab, 9},            {"Ctrl-J", pc::kCtrlJ, 10},          {"Ctrl-K", pc::kCtrlK, 11},
    {"Ctrl-L", pc::kCtrlL, 12},      {"Enter", pc::kEnter, 13},           {"Ctrl-N", pc::kCtrlN, 14},
    {"Ctrl-R", pc::kCtrlR, 18},      {"Ctrl-T", pc::kCtrlT, 20},          {"Ctrl-U", pc::kCtrlU, 21},
    {"Esc", pc::kEsc, 27},           {"Ctrl-\\", pc::kCtrlBackslash, 28}, {"Ctrl-]", pc::kCtrlBracket, 29},
};

TEST(PcKeys, NamedCodesAreTheKeyboardsAndNoTwoScanCodesShareOne) {
  std::set<int> seen;
  for (const Code& c : kScanCodes) {
    EXPECT_EQ(c.code, c.keyboard) << c.name;
    EXPECT_TRUE(seen.insert(c.code).second) << c.name << " shares its code";
  }
  for (const Code& c : kCharacterCodes) EXPECT_EQ(c.code, c.keyboard) << c.name;
  // A control key's code is its letter's place in the alphabet.
  EXPECT_EQ(pc::kCtrlU, 'U' - 'A' + 1);
  EXPECT_EQ(pc::kNeverDelivered, 253);
}

TEST(PcKeys, FunctionKeysWithAndWithoutModifiers) {
  struct Case {
    int n;
    pc::FunctionKeyCodes codes;
  };
  const Case cases[] = {
      {1, {59, 84, 94, 104}},   {2, {60, 85, 95, 105}},     {5, {63, 88, 98, 108}},
      {10, {68, 93, 103, 113}}, {11, {133, 135, 137, 139}}, {12, {134, 136, 138, 140}},
  };
  for (const Case& c : cases) {
    const pc::FunctionKeyCodes codes = pc::FunctionKey(c.n);
    EXPECT_EQ(codes.plain, c.codes.plain) << "F" << c.n;
    EXPECT_EQ(codes.shift, c.codes.shift) << "Shift-F" << c.n;
    EXPECT_EQ(codes.ctrl, c.codes.ctrl) << "Ctrl-F" << c.n;
    EXPECT_EQ(codes.alt, c.codes.alt) << "Alt-F" << c.n;
  }
}

TEST(PcKeys, AltWithLettersDigitsMinusAndEquals) {
  const std::string keys = "qpalzmQA10-=";
  const std::vector<int> codes = {16, 25, 30, 38, 44, 50, 16, 30, 120, 129, 130, 131};
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(pc::AltKey(keys[i]), codes[i]) << keys[i];
  for (const char none : {'!', ' ', '[', ';', '/', '`'}) EXPECT_EQ(pc::AltKey(none), 0) << none;
}

}  // namespace
}  // namespace quorvantel::console
