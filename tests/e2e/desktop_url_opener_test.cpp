// The desktop URL opener: which address a browser is given for each kind of link (one table),
// the opener started detached with the address as its one argument, what happens when it is
// not there, and headless runs that only record.

#include "desktop_url_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "stage/log.h"
#include "support/temp_dir.h"

namespace stablestyle::desktop {
namespace {

// Checks the path from a game link to the desktop's browser in three layers. The table drives
// `browserAddressFor` alone, with no process started. The fixture then runs `DesktopUrlOpener`
// against a script standing in for xdg-open, comparing both the log lines and what the script
// wrote to a file. The opener's second argument separates a window run, which launches, from a
// headless one, which only logs. The last test empties the search path of openers to see the
// failure reach both the error text and the log.
struct AddressCase {
  const char* url;
  const char* address;  // null: refused
};

TEST(BrowserAddress, EachKindOfLink) {
  // Web links pass through unchanged, whatever the case of their scheme. From a market link only
  // the id survives: `id=com.example.puppy_spa2&referrer=banner` keeps the part before `&`. An id
  // that is empty or holds `;` or `/` is refused, and so is a web link with a space or newline.
  const AddressCase cases[] = {
      {"https://www.lumbrook.com/apps?id=1", "https://www.lumbrook.com/apps?id=1"},
      {"http://example.com", "http://example.com"},
      {"HTTPS://EXAMPLE.COM/", "HTTPS://EXAMPLE.COM/"},
      {"market://details?id=com.lumbrook.stablestyle",
       "https://play.google.com/store/apps/details?id=com.lumbrook.stablestyle"},
      {"market://details?id=com.example.puppy_spa2&referrer=banner",
       "https://play.google.com/store/apps/details?id=com.example.puppy_spa2"},
      {"market://details?id=", nullptr},
      {"market://details?id=com.example;rm", nullptr},
      {"market://details?id=com.example/../x", nullptr},
      {"market://search?q=pony", nullptr},
      {"market://details?ID=com.example", nullptr},
      {"https://", nullptr},
      {"https://example.com/a b", nullptr},
      {"https://example.com/\n--new-window", nullptr},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"mailto:someone@example.com", nullptr},
      {"", nullptr},
  };
  for (const AddressCase& c : cases) {
    const auto got = browserAddressFor(c.url);
    if (c.address == nullptr) {
      // The message is evaluated only when the expectation fails, so `*got` is never read from an
      // empty result.
      EXPECT_FALSE(got) << c.url << " gave " << *got;
    } else {
      // Must be an ASSERT: it leaves the test before the next line dereferences an empty result.
      ASSERT_TRUE(got) << c.url;
      EXPECT_EQ(*got, c.address);
    }
  }
}

struct LogLines : stage::LogSink {
  void write(stage::LogLevel level, const std::string& text) override {
    lines.push_back(std::string(stage::logLevelName(level)) + " " + text);
  }
  std::vector<std::string> lines;
};

// A stand-in opener that appends its arguments to a file, on PATH for this process.
class StandInOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    // printf repeats its format for each argument, so one argument gives `address|` and two would
    // give `a|b|`; the bar shows how the arguments were split.
    stagetest::writeFile(
        dir.file("bin/xdg-open"),
        "#!/bin/sh\nprintf '%s|' \"$@\" >> '" + opened() + "'\necho >> '" + opened() + "'\n");
    std::filesystem::permissions(dir.file("bin/xdg-open"), std::filesystem::perms::owner_all);
    setenv("PATH", (dir.file("bin") + ":" + path).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", path.c_str(), 1); }
  std::string opened() const { return dir.file("opened.txt"); }
  // What the stand-in wrote, once it has (it runs detached).
  std::string waitForOpened() const {
    // Polls for about two seconds at most; an empty result then fails the caller's comparison.
    for (int i = 0; i < 100; ++i) {
      const std::string got = stagetest::readFile(opened());
      if (!got.empty()) return got;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }

  // Copied before SetUp changes the variable, and null is replaced because a std::string cannot be
  // built from it.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  stagetest::TempDir dir;
  LogLines log;
};

TEST_F(StandInOpener, AWindowRunHandsTheWebAddressToTheDesktopOpener) {
  DesktopUrlOpener opener(log, true);
  EXPECT_TRUE(opener.open("market://details?id=com.example.puppyspa"));
  EXPECT_EQ(waitForOpened(),
            "https://play.google.com/store/apps/details?id=com.example.puppyspa|\n");
  EXPECT_EQ(log.lines, std::vector<std::string>{
                           "info open url: "
                           "https://play.google.com/store/apps/details?id=com.example.puppyspa"});
}

TEST_F(StandInOpener, AnAddressWithoutAWebPageIsRefusedAndNothingStarts) {
  DesktopUrlOpener opener(log, true);
  EXPECT_FALSE(opener.open("mailto:someone@example.com"));
  EXPECT_EQ(log.lines, std::vector<std::string>{"warning open url: no desktop handler for "
                                                "mailto:someone@example.com"});
  // The opener is detached, so a wrongly started one needs time to write before the empty file
  // proves anything.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(stagetest::readFile(opened()), "");
}

TEST_F(StandInOpener, AHeadlessRunOnlyRecords) {
  DesktopUrlOpener opener(log, false);
  // Recording counts as success, so the caller sees the same result as in a window run.
  EXPECT_TRUE(opener.open("https://example.com/"));
  EXPECT_EQ(log.lines, std::vector<std::string>{
                           "info open url (not launched headless): https://example.com/"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(stagetest::readFile(opened()), "");
}

TEST(DesktopOpener, AnOpenerThatIsNotThereIsAFailureThatSaysWhy) {
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", "/nonexistent", 1);
  std::string error;
  EXPECT_FALSE(startDetached("xdg-open", "https://example.com/", error));
  EXPECT_EQ(error, "No such file or directory");
  LogLines log;
  DesktopUrlOpener opener(log, true);
  EXPECT_FALSE(opener.open("https://example.com/"));
  EXPECT_EQ(log.lines, std::vector<std::string>{"warning open url: cannot start xdg-open (No such "
                                                "file or directory) for https://example.com/"});
  // The checks above are EXPECTs, so a failure still reaches this line and later tests in the
  // process get their PATH back.
  setenv("PATH", path.c_str(), 1);
}

}  // namespace
}  // namespace stablestyle::desktop
