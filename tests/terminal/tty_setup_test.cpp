// The character set the terminal back end takes from the locale's name.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "terminal/tty_terminal.hpp"

namespace quorvantel::terminal {
namespace {

TEST(LocaleName, SaysUtf8OnlyInItsCodeset) {
  const struct {
    const char* name;
    bool utf8;
  } cases[] = {
      {"en_US.UTF-8", true},
      {"C.utf8", true},
      {"de_DE.utf-8@euro", true},
      {"tr_TR.Utf_8", true},
      {"C.UTF-8@x", true},
      {"en_US", false},
      {"C", false},
      {"POSIX", false},
      {"en_US.ISO-8859-1", false},
      {"en_US.UTF-16", false},
      {"UTF-8", false},
      {"fr_FR@euro.UTF-8", false},
      {"en_US.", false},
      {"", false},
      {"en_US.UTF-8x", false},
  };
  for (const auto& locale : cases) {
    EXPECT_EQ(LocaleNameSaysUtf8(locale.name), locale.utf8) << locale.name;
  }
}

// Sets the locale variables for one test and puts them back after it.
class LocaleVariables {
 public:
  LocaleVariables() {
    for (int i = 0; i < 3; ++i) {
      if (const char* value = getenv(kNames[i])) saved_[i] = value;
    }
  }
  ~LocaleVariables() {
    for (int i = 0; i < 3; ++i) {
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }
  void Set(const char* all, const char* ctype, const char* lang) {
    const char* values[3] = {all, ctype, lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr) {
        setenv(kNames[i], values[i], 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }

 private:
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::optional<std::string> saved_[3];
};

// LC_ALL, LC_CTYPE and LANG in that order, the first that is set and not
// empty; a name that says UTF-8 needs no installed locale, another is asked.
TEST(LocaleName, TheSetupTakesTheFirstVariableThatIsSet) {
  const struct {
    const char* all;
    const char* ctype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {"xx_XX.UTF-8", "C", "C", true},  // not installed, but it says UTF-8
      {"", "xx_XX.UTF-8", "C", true},   // an empty LC_ALL counts as unset
      {nullptr, "C", "xx_XX.UTF-8", false},
      {nullptr, nullptr, "xx_XX.utf8", true},
      {"POSIX", "xx_XX.UTF-8", nullptr, false},
      {nullptr, nullptr, nullptr, false},
      {"xx_XX.ISO-8859-1", nullptr, nullptr, false},  // not installed: not UTF-8
  };
  LocaleVariables variables;
  for (const auto& locale : cases) {
    variables.Set(locale.all, locale.ctype, locale.lang);
    EXPECT_EQ(SetupFromEnvironment().utf8, locale.utf8)
        << (locale.all ? locale.all : "-") << " " << (locale.ctype ? locale.ctype : "-") << " "
        << (locale.lang ? locale.lang : "-");
  }
}

}  // namespace
}  // namespace quorvantel::terminal
