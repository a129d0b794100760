// The child's pictures against what a disk and a device do to them, on the real `stablestyle`
// binary taking snapshots in the dress-up scene:
//
//   fault                               what must hold afterwards
//   a full disk (a 1 MiB tmpfs)         the capture reports failure once a picture cannot be
//                                       written whole; every picture on disk decodes; a shot
//                                       that cannot be written ends the run with 2 and leaves
//                                       the earlier shot as it was; no temporary file left
//   kill -9 during the snapshots        every picture on disk decodes; what the kills left
//                                       unfinished goes at the next launch
//   a huge album number                 the new pictures are the newest the album shows; the
//                                       old one is kept
//   two programs on one directory       no snapshot lost (24 of 24, numbered 1 to 24)
//   an album folder linked elsewhere    nothing outside the data directory touched; the
//                                       captures still work
//
// "Decodes" is libpng's verdict (SDL2_image), as a 960 x 640 picture.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sdl/sdl_image_decoder.h"
#include "support/album_pictures.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A run of the program, started and not yet waited for.
class Program {
 public:
  // Starts the program headless at the dress-up scene on `data` with `script`.
  Program(const std::string& data, const std::string& script, const std::string& shots,
          const std::string& stderrFile) {
    const std::vector<std::string> args = {
        STABLESTYLE_BINARY, "--headless", "--scene", "dressup", "--seed", "7",        "--assets",
        STAGE_ASSET_ROOT,   "--data",     data,      "--shots", shots,    "--script", script};
    pid_ = fork();
    if (pid_ != 0) return;
    const int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The exit status, or -1 for a run ended by a signal.
  int wait() {
    int raw = 0;
    waitpid(pid_, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  void kill() { ::kill(pid_, SIGKILL); }

 private:
  pid_t pid_ = -1;
};

// The script of `count` snapshots, each closed with the cross.
std::string snapshots(int count) {
  std::string script = "wait 2.5\ntap @BigBannerland/cross\nwait 4.7\n";
  for (int i = 0; i < count; ++i) {
    script += "tap @cameraButton\nwait 3.7\ntap @snapShot/frame/cross\nwait 1\n";
  }
  return script;
}

bool isPartial(const fs::path& p) {
  const std::string name = p.filename().string();
  return name.find(".part") != std::string::npos;
}

class PictureFaults : public ::testing::Test {
 protected:
  std::string script(const std::string& text) {
    const std::string path = dir.file("script" + std::to_string(++scripts_) + ".txt");
    stagetest::writeFile(path, text);
    return path;
  }
  // Runs `text` on `data` to its end; the exit status.
  int run(const std::string& data, const std::string& text) {
    return Program(data, script(text), shots(), stderrFile()).wait();
  }
  std::string shots() const { return dir.file("shots"); }
  std::string stderrFile() const { return dir.file("stderr.txt"); }

  // The pictures of `data` (the capture and the album's) that do not decode as 960 x 640.
  std::vector<std::string> broken(const std::string& data) {
    std::vector<std::string> paths;
    if (fs::exists(data + "/GalleryImageName.png")) paths.push_back(data + "/GalleryImageName.png");
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data + "/album", ec)) {
      if (e.path().extension() == ".png") paths.push_back(e.path().string());
    }
    std::vector<std::string> out;
    for (const std::string& p : paths) {
      const std::optional<stage::Image> image = decoder.decode(p);
      if (!image || image->width != 960 || image->height != 640) out.push_back(p);
    }
    return out;
  }
  // The temporary files under `data`.
  std::vector<std::string> partials(const std::string& data) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(data)) {
      if (isPartial(e.path())) out.push_back(e.path().string());
    }
    return out;
  }
  std::vector<std::string> album(const std::string& data) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data + "/album", ec)) {
      if (!isPartial(e.path())) names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  stagetest::TempDir dir;
  stage::sdl::SdlImageDecoder decoder;

 private:
  int scripts_ = 0;
};

std::vector<std::string> numberedUpTo(int last) {
  std::vector<std::string> names;
  for (int n = 1; n <= last; ++n) names.push_back("snapshot" + std::to_string(n) + ".png");
  std::sort(names.begin(), names.end());
  return names;
}

// A tmpfs of `size` mounted on a new folder, unmounted with the object.
class SmallDisk {
 public:
  SmallDisk(const std::string& at, const char* size) : at_(at) {
    fs::create_directories(at);
    const std::string command =
        std::string("mount -t tmpfs -o size=") + size + " tmpfs '" + at + "' 2>/dev/null";
    mounted_ = std::system(command.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) std::system(("umount -l '" + at_ + "'").c_str());
  }
  bool mounted() const { return mounted_; }

 private:
  std::string at_;
  bool mounted_ = false;
};

// Fills the rest of the disk at `folder` with one file.
void fill(const std::string& folder) {
  std::ofstream out(folder + "/filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
  }
}

TEST_F(PictureFaults, AFullDiskFailsTheCaptureAndTheShotAndCutsNoPicture) {
  SmallDisk disk(dir.file("disk"), "1m");
  if (!disk.mounted()) {
    GTEST_SKIP() << "a tmpfs cannot be mounted here (mounting needs root): the full-disk row "
                    "is not run";
  }
  const std::string data = dir.file("disk/data");
  const std::string shotFolder = dir.file("disk/shots");
  ASSERT_EQ(Program(data, script("wait 3\nshot a.png\n"), shotFolder, stderrFile()).wait(), 0);
  const std::string firstShot = stagetest::readFile(shotFolder + "/a.png");
  ASSERT_FALSE(firstShot.empty());

  // A few snapshots fit: the later ones fail, the game goes on.
  ASSERT_EQ(run(data, snapshots(14)), 0) << stagetest::readFile(stderrFile());
  EXPECT_EQ(broken(data), std::vector<std::string>{});
  EXPECT_EQ(partials(dir.file("disk")), std::vector<std::string>{});
  const std::string err = stagetest::readFile(stderrFile());
  EXPECT_NE(err.find("renderer: cannot write a frame"), std::string::npos) << err;
  EXPECT_LT(album(data).size(), 14u);
  EXPECT_GT(album(data).size(), 0u);

  fill(dir.file("disk"));
  EXPECT_EQ(Program(data, script("wait 3\nshot a.png\n"), shotFolder, stderrFile()).wait(), 2);
  EXPECT_NE(stagetest::readFile(stderrFile()).find("cannot write " + shotFolder + "/a.png"),
            std::string::npos)
      << stagetest::readFile(stderrFile());
  EXPECT_EQ(stagetest::readFile(shotFolder + "/a.png"), firstShot);
  EXPECT_EQ(partials(dir.file("disk")), std::vector<std::string>{});
}

TEST_F(PictureFaults, AKillDuringTheSnapshotsCutsNoPicture) {
  const std::string data = dir.file("data");
  const std::string capture = data + "/GalleryImageName.png";
  const std::string many = script(snapshots(60));
  std::mt19937 random(40);
  int leftUnfinished = 0;
  for (int kill = 0; kill < 20; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    // Each kill comes 0 to 400 ms into the snapshots, whatever the program's speed (the first
    // capture of the run marks their start).
    fs::remove(capture);
    Program program(data, many, shots(), stderrFile());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(capture) && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(random)));
    program.kill();
    program.wait();
    ASSERT_TRUE(fs::exists(capture)) << "the snapshots had started";
    ASSERT_EQ(broken(data), std::vector<std::string>{});
    leftUnfinished += static_cast<int>(partials(data).size());
  }
  std::printf("temporary files found after the 20 kills: %d\n", leftUnfinished);

  // What the kills left unfinished, a minute later, goes at the next launch.
  for (const std::string& p : partials(data)) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(61));
  }
  ASSERT_EQ(run(data, "wait 0.5\n"), 0);
  EXPECT_EQ(partials(data), std::vector<std::string>{});
  EXPECT_EQ(broken(data), std::vector<std::string>{});
}

TEST_F(PictureFaults, AHugeAlbumNumberLosesNoNewPicture) {
  const std::string data = dir.file("data");
  fs::create_directories(data + "/album");
  ASSERT_EQ(run(data, snapshots(1)), 0);
  fs::rename(data + "/album/snapshot1.png", data + "/album/snapshot9223372036854775807.png");
  const std::string old = stagetest::readFile(data + "/album/snapshot9223372036854775807.png");
  ASSERT_EQ(run(data, snapshots(3)), 0);
  EXPECT_EQ(album(data), numberedUpTo(4));
  EXPECT_TRUE(stagetest::readFile(data + "/album/snapshot1.png") == old) << "the old picture kept";
  EXPECT_EQ(broken(data), std::vector<std::string>{});
}

TEST_F(PictureFaults, TwoProgramsOnOneDirectoryLoseNoSnapshot) {
  const std::string data = dir.file("data");
  fs::create_directories(data);
  const std::string twelve = script(snapshots(12));
  Program first(data, twelve, shots(), dir.file("stderr-first.txt"));
  Program second(data, twelve, shots(), dir.file("stderr-second.txt"));
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(second.wait(), 0);
  EXPECT_EQ(album(data), numberedUpTo(24));
  EXPECT_EQ(broken(data), std::vector<std::string>{});
  EXPECT_EQ(partials(data), std::vector<std::string>{});
}

TEST_F(PictureFaults, ALinkedAlbumFolderTouchesNothingOutside) {
  const std::string data = dir.file("data");
  stagetest::TempDir outside;
  for (int i = 1; i <= 30; ++i) {
    fs::copy_file(stagetest::kPicture37x23, outside.file("snapshot" + std::to_string(i) + ".png"));
  }
  std::map<std::string, std::string> before;
  for (const auto& e : fs::directory_iterator(outside.path())) {
    before[e.path().filename().string()] = stagetest::readFile(e.path().string());
  }
  fs::create_directories(data);
  fs::create_directory_symlink(outside.path(), data + "/album");
  ASSERT_EQ(run(data, snapshots(3)), 0);
  std::map<std::string, std::string> after;
  for (const auto& e : fs::directory_iterator(outside.path())) {
    after[e.path().filename().string()] = stagetest::readFile(e.path().string());
  }
  EXPECT_TRUE(after == before) << "the folder outside the data directory is as it was";
  EXPECT_TRUE(fs::exists(data + "/GalleryImageName.png"));
  const std::optional<stage::Image> capture = decoder.decode(data + "/GalleryImageName.png");
  EXPECT_TRUE(capture.has_value());
  EXPECT_NE(stagetest::readFile(stderrFile()).find("is not a folder of the data directory"),
            std::string::npos);
}

}  // namespace
