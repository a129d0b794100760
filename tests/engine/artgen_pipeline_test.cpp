// artgen, the asset pack generator, run as the build runs it: it draws what the recipes say
// (picture space y down, rotations clockwise about their origin), remakes only the outputs
// whose recipe entry or source file changed, removes outputs no source makes any more, and
// names the file, output and op of every error while still making the other outputs.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The status is what pclose returns, a wait status and not a plain exit code, so the tests compare
// it only with 0, which means a normal exit with code 0.
struct ArtgenRun {
  int status = 0;
  std::string output;  // stdout and stderr
};

// Runs artgen as a child process in a directory tree of the test's own: recipes in "recipes", the
// hand-written tree in "hand", stamps in "stamps" and outputs in "root". GoogleTest builds a new
// fixture for each test, so nothing carries over between tests, while several runs inside one test
// share the tree. The incremental tests depend on that: each run finds the outputs and stamps the
// one before it left.
class ArtgenTest : public ::testing::Test {
 protected:
  std::string root() const { return dir.file("root"); }
  std::string recipe(const std::string& name) const { return dir.file("recipes/" + name); }

  void writeRecipe(const std::string& name, const std::string& json) {
    stagetest::writeFile(recipe(name), json);
  }

  // Runs artgen over the recipe files given, copying the tree "hand" when it exists.
  ArtgenRun run(const std::vector<std::string>& recipes) {
    // The stamps lie beside the root and not inside it, so a test can delete an output and leave
    // its stamp, or clear both separately.
    std::string command = std::string(ARTGEN_EXE) + " --out " + root() + " --stamps " +
                          dir.file("stamps") + " --copy " + dir.file("hand");
    for (const auto& r : recipes) command += " " + recipe(r);
    // popen reads only the child's standard output; error messages reach the result because they
    // are redirected into it.
    command += " 2>&1";
    ArtgenRun result;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    // Reads until end of file before pclose waits for the child; a child with more to print than
    // the pipe holds would otherwise block. The count from fread is passed to append because the
    // buffer has no terminating zero.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
      result.output.append(buffer, n);
    result.status = pclose(pipe);
    return result;
  }

  // Premultiplied ARGB of one pixel of an output picture, as 0xAARRGGBB.
  unsigned pixel(const std::string& name, int x, int y) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png((root() + "/" + name).c_str());
    // An EXPECT and not an ASSERT, since ASSERT can't be used in a function that returns a value.
    // An unreadable picture therefore fails the test and still yields 0, the value of a
    // transparent pixel.
    EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS) << name;
    unsigned value = 0;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      // The stride is in bytes and may include padding, so the row is found with byte arithmetic
      // and only then read as 32-bit pixels.
      const unsigned char* row =
          cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
      value = reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    cairo_surface_destroy(surface);
    return value;
  }

  stagetest::TempDir dir;
};

// Equal up to one unit a channel (rounding of half opacities).
bool near(unsigned a, unsigned b) {
  for (int shift = 0; shift < 32; shift += 8) {
    // Both channels are made signed before subtracting: 0x7f against 0x80 gives -1 and passes,
    // where an unsigned difference would wrap to a huge number.
    int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
    if (d < -1 || d > 1) return false;
  }
  return true;
}

// Makes three outputs, two pictures and a sound, which is where the totals of 3 in the tests come
// from. "#ff0000" occurs once, in the entry of a.png, so replacing it changes that entry alone.
const char* kTwoPictures = R"({
  "pictures": [
    { "name": "a.png", "size": [4, 4], "ops": [{ "op": "rect", "w": 4, "h": 4, "fill": "#ff0000" }] },
    { "name": "sub/b.png", "size": [4, 4], "ops": [{ "op": "circle", "cx": 2, "cy": 2, "r": 2 }] }
  ],
  "sounds": [
    { "name": "s.mp3", "layers": [{ "type": "tone", "freq": "A4", "duration": 0.05 }] }
  ]
})";

// One story in four runs, each starting from what the last one left: make everything, change
// nothing, edit one entry, drop two entries.
TEST_F(ArtgenTest, RemakesOnlyWhatChangedAndRemovesWhatNoRecipeMakes) {
  writeRecipe("one.json", kTwoPictures);
  ArtgenRun first = run({"one.json"});
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("3 written, 0 copied, 0 up to date"), std::string::npos)
      << first.output;

  ArtgenRun again = run({"one.json"});
  EXPECT_NE(again.output.find("0 written, 0 copied, 3 up to date"), std::string::npos)
      << again.output;

  std::string changed = kTwoPictures;
  // The 7 is the length of "#ff0000". The whole recipe file is rewritten, yet only a.png may be
  // redrawn, so the check for changes has to work by entry and not by file.
  changed.replace(changed.find("#ff0000"), 7, "#00ff00");
  writeRecipe("one.json", changed);
  ArtgenRun edited = run({"one.json"});
  EXPECT_NE(edited.output.find("draw a.png"), std::string::npos) << edited.output;
  EXPECT_NE(edited.output.find("1 written, 0 copied, 2 up to date"), std::string::npos)
      << edited.output;
  EXPECT_EQ(pixel("a.png", 1, 1), 0xff00ff00u);

  // The entry of a.png is the same as in the edited recipe, so it counts as up to date; b.png and
  // the sound have lost their source and make up the 2 removed.
  writeRecipe("one.json", R"({ "pictures": [
      { "name": "a.png", "size": [4, 4], "ops": [{ "op": "rect", "w": 4, "h": 4, "fill": "#00ff00" }] } ] })");
  ArtgenRun shrunk = run({"one.json"});
  EXPECT_NE(shrunk.output.find("1 up to date, 2 removed"), std::string::npos) << shrunk.output;
  EXPECT_FALSE(fs::exists(root() + "/sub/b.png"));
  EXPECT_FALSE(fs::exists(root() + "/s.mp3"));
}

TEST_F(ArtgenTest, RemakesAnOutputDeletedFromTheRoot) {
  writeRecipe("one.json", kTwoPictures);
  ASSERT_EQ(run({"one.json"}).status, 0);
  // The recipe and the stamps stay as they were, so only a check that the output itself exists can
  // cause the redraw.
  fs::remove(root() + "/sub/b.png");
  ArtgenRun again = run({"one.json"});
  EXPECT_NE(again.output.find("1 written, 0 copied, 2 up to date"), std::string::npos)
      << again.output;
  EXPECT_TRUE(fs::exists(root() + "/sub/b.png"));
}

TEST_F(ArtgenTest, CopiesTheHandWrittenTreeWhenItsFilesChange) {
  stagetest::writeFile(dir.file("hand/scenes/x.csb"), "{}");
  stagetest::writeFile(dir.file("hand/top.plist"), "{ }");
  // No recipe is passed, so the hand-written tree is the only source and the counts cover its two
  // files. Paths below "hand" are kept below the root.
  ArtgenRun first = run({});
  EXPECT_NE(first.output.find("0 written, 2 copied"), std::string::npos) << first.output;
  EXPECT_EQ(stagetest::readFile(root() + "/scenes/x.csb"), "{}");

  stagetest::writeFile(dir.file("hand/scenes/x.csb"), "{ \"root\": {} }");
  ArtgenRun second = run({});
  EXPECT_NE(second.output.find("copy scenes/x.csb"), std::string::npos) << second.output;
  EXPECT_NE(second.output.find("0 written, 1 copied, 1 up to date"), std::string::npos)
      << second.output;
  EXPECT_EQ(stagetest::readFile(root() + "/scenes/x.csb"), "{ \"root\": {} }");
}

TEST_F(ArtgenTest, RefusesTwoSourcesForOneOutput) {
  writeRecipe("one.json", kTwoPictures);
  stagetest::writeFile(dir.file("hand/a.png"), "not drawn");
  ArtgenRun result = run({"one.json"});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.output.find("\"a.png\" is made by both"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("one.json"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("hand/a.png"), std::string::npos) << result.output;
}

// Each bad entry fails with a message naming what is wrong; the good entry beside it is made.
TEST_F(ArtgenTest, NamesEveryErrorAndStillMakesTheRest) {
  struct Case {
    const char* entry;
    const char* message;
  };
  const Case cases[] = {
      {R"({ "name": "p.png", "size": [4, 4], "ops": [{ "op": "rect", "w": 4, "h": 4, "colour": "#fff" }] })",
       "op 0 (rect): rect: unknown member \"colour\""},
      {R"({ "name": "p.png", "size": [4, 4], "ops": [{ "op": "blob" }] })", "unknown op \"blob\""},
      {R"({ "name": "p.png", "size": [4, 4], "ops": [{ "op": "circle", "cx": 1, "cy": 1, "r": 1, "fill": "#12345" }] })",
       "colour \"#12345\""},
      {R"({ "name": "p.png", "size": [4, 4], "ops": [{ "op": "circle", "cx": "1 +", "cy": 1, "r": 1 }] })",
       "expression \"1 +\""},
      {R"({ "name": "p.png", "size": [4, 4], "ops": [{ "op": "circle", "cx": "q * 2", "cy": 1, "r": 1 }] })",
       "unknown variable 'q'"},
      {R"({ "name": "p.png", "size": [4, 4], "ops": [{ "op": "use", "def": "nothing" }] })",
       "unknown def \"nothing\""},
      {R"({ "name": "p.png", "size": [4, 4], "ops": [{ "op": "path", "d": "M 0 0 A 1 1 0 0 0 2 2" }] })",
       "unknown command 'A'"},
      {R"({ "name": "p.png", "size": [40, 20], "ops": [{ "op": "text", "text": "Unicornland", "x": 20, "y": 15, "maxWidth": 20 }] })",
       "\"Unicornland\" does not fit its maxWidth"},
      {R"({ "name": "p.mp3", "layers": [{ "type": "notes", "notes": "C4 H4" }] })",
       "bad note name \"H4\""},
      {R"({ "name": "p.mp3", "layers": [{ "type": "tone", "freq": 440 }] })",
       "member \"duration\" missing"},
  };
  for (const Case& c : cases) {
    std::string entry = c.entry;
    // The output's extension decides which array of the recipe the bad entry goes into, and which
    // file name the checks below expect.
    bool sound = entry.find(".mp3") != std::string::npos;
    std::string good =
        R"({ "name": "good.png", "size": [2, 2], "ops": [{ "op": "rect", "w": 2, "h": 2 }] })";
    writeRecipe("bad.json", std::string("{ \"pictures\": [") + good + (sound ? "" : ", " + entry) +
                                "], \"sounds\": [" + (sound ? entry : "") + "] }");
    // Outputs and stamps of the previous row are cleared, otherwise a good.png left from that row
    // would satisfy the check below without this run having made it.
    fs::remove_all(root());
    fs::remove_all(dir.file("stamps"));
    ArtgenRun result = run({"bad.json"});
    EXPECT_NE(result.status, 0) << c.entry;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.entry << "\n" << result.output;
    EXPECT_NE(result.output.find(sound ? "\"p.mp3\"" : "\"p.png\""), std::string::npos)
        << result.output;
    EXPECT_TRUE(fs::exists(root() + "/good.png")) << c.entry;
    EXPECT_FALSE(fs::exists(root() + (sound ? "/p.mp3" : "/p.png"))) << c.entry;
  }
}

// Where the ops land: one 8 x 8 picture per row, probed at one pixel.
TEST_F(ArtgenTest, DrawsInPictureSpaceWithClockwiseRotationsAboutTheOrigin) {
  struct Case {
    const char* ops;
    int x, y;
    unsigned argb;
  };
  // Expected colours are premultiplied: white at opacity 0.5 is 0x80 in all four channels. In the
  // quarter turn, (4, 1) in the top band lies 3 above the centre and lands 3 to its right, at (7,
  // 4). The repeat draws only for odd i, so x = 4 (i = 2) is empty and x = 6 (i = 3) is red. The
  // gradient at the middle of pixel 7 is 7.5 / 8 of 255, about 239 or 0xef.
  const Case cases[] = {
      {"[{ \"op\": \"rect\", \"w\": 4, \"h\": 2, \"fill\": \"#ff0000\" }]", 1, 0, 0xffff0000u},
      {"[{ \"op\": \"rect\", \"w\": 4, \"h\": 2, \"fill\": \"#ff0000\" }]", 1, 7, 0x00000000u},
      // A quarter turn clockwise about the centre takes the top band to the right side.
      {"[{ \"op\": \"rect\", \"w\": 8, \"h\": 2, \"fill\": \"#ff0000\", \"rotate\": 90, "
       "\"origin\": [4, 4] }]",
       7, 4, 0xffff0000u},
      {"[{ \"op\": \"rect\", \"w\": 8, \"h\": 2, \"fill\": \"#ff0000\", \"rotate\": 90, "
       "\"origin\": [4, 4] }]",
       0, 4, 0x00000000u},
      {"[{ \"op\": \"group\", \"translate\": [4, 4], \"ops\": [{ \"op\": \"rect\", \"w\": 2, "
       "\"h\": 2, \"fill\": \"#0000ff\" }] }]",
       5, 5, 0xff0000ffu},
      {"[{ \"op\": \"rect\", \"w\": 8, \"h\": 8, \"fill\": \"#ffffff\", \"opacity\": 0.5 }]", 3, 3,
       0x80808080u},
      {"[{ \"op\": \"rect\", \"w\": 8, \"h\": 8, \"fill\": \"#00ff0080\" }]", 3, 3, 0x80008000u},
      {"[{ \"op\": \"repeat\", \"count\": 4, \"ops\": [{ \"op\": \"rect\", \"x\": \"i * 2\", "
       "\"w\": "
       "1, \"h\": 8, \"fill\": \"#ff0000\", \"if\": \"i % 2\" }] }]",
       4, 3, 0x00000000u},
      {"[{ \"op\": \"repeat\", \"count\": 4, \"ops\": [{ \"op\": \"rect\", \"x\": \"i * 2\", "
       "\"w\": "
       "1, \"h\": 8, \"fill\": \"#ff0000\", \"if\": \"i % 2\" }] }]",
       6, 3, 0xffff0000u},
      {"[{ \"op\": \"use\", \"def\": \"dot\", \"vars\": { \"c\": \"#00ff00\", \"at\": 6 } }]", 6, 6,
       0xff00ff00u},
      {"[{ \"op\": \"rect\", \"w\": 8, \"h\": 8, \"fill\": { \"linear\": [0, 0, 8, 0], \"stops\": "
       "[[0, \"#000000\"], [1, \"#ffffff\"]] } }]",
       7, 0, 0xffefefefu},
  };
  for (const Case& c : cases) {
    // The def "dot" is in every row's recipe, though one row uses it; that row's vars supply "at"
    // to the expressions and "c" to the "$c" fill.
    writeRecipe("draw.json", std::string(R"({ "defs": { "dot": [{ "op": "circle", "cx": "at", )") +
                                 R"("cy": "at", "r": 1.5, "fill": "$c" }] }, "pictures": [ )" +
                                 R"({ "name": "p.png", "size": [8, 8], "ops": )" + c.ops + " }] }");
    ArtgenRun result = run({"draw.json"});
    ASSERT_EQ(result.status, 0) << c.ops << "\n" << result.output;
    EXPECT_PRED2(near, pixel("p.png", c.x, c.y), c.argb) << c.ops << " at " << c.x << "," << c.y;
  }
}

// A label with a maxWidth stays inside it: shrunk, or on two lines when shrinking is not enough.
TEST_F(ArtgenTest, TextFitsItsMaxWidth) {
  for (const char* size : {"24", "40"}) {
    writeRecipe("text.json",
                std::string(R"({ "pictures": [ { "name": "t.png", "size": [200, 100],)") +
                    R"( "ops": [{ "op": "text", "text": "Bunny Garden", "x": 100, )" +
                    R"("y": 50, "valign": "middle", "size": )" + size +
                    R"(, "maxWidth": 140, "fill": "#000000" }] } ] })");
    ASSERT_EQ(run({"text.json"}).status, 0) << size;
    int inked = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (pixel("t.png", x, y) == 0) continue;
        ++inked;
        // Centred on x = 100, a width of 140 spans 30 to 170; one more pixel on each side is
        // allowed for soft edges.
        EXPECT_TRUE(x >= 29 && x <= 171) << "size " << size << ": ink at " << x << "," << y;
      }
    }
    // Without this an empty picture would pass, as the loop checks only pixels that have ink.
    EXPECT_GT(inked, 200) << size;
  }
}

// The frame range includes both ends, so files 1 to 4 exist and 0 and 5 do not. The phase t is 0
// at frame 1 and 0.5 at frame 3, which fits (n - 1) / 4: it doesn't reach 1 on the last frame.
TEST_F(ArtgenTest, ExpandsSequencesWithTheFrameNumberAndPhase) {
  writeRecipe("seq.json", R"({ "pictures": [
      { "name": "f/%d.png", "frames": [1, 4], "size": [8, 1],
        "ops": [{ "op": "rect", "w": "n * 2", "h": 1, "fill": "#ffffff", "opacity": "1 - t" }] } ] })");
  ArtgenRun result = run({"seq.json"});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_FALSE(fs::exists(root() + "/f/0.png"));
  EXPECT_FALSE(fs::exists(root() + "/f/5.png"));
  EXPECT_EQ(pixel("f/1.png", 1, 0), 0xffffffffu);           // t = 0
  EXPECT_EQ(pixel("f/1.png", 2, 0), 0u);                    // width 2
  EXPECT_PRED2(near, pixel("f/3.png", 5, 0), 0x80808080u);  // t = 0.5, width 6
  EXPECT_EQ(pixel("f/3.png", 6, 0), 0u);
}

}  // namespace
