// SPDX-License-Identifier: GPL-2.0-or-later
// `cmake --install` of this build into a scratch prefix: the programs, the
// menu entry and metainfo (which must validate), the icon theme's pictures
// (the icon as drawn, at each size) and the compressed manual pages.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/icon_picture.h"
#include "tests/support/rgba_png.h"
#include "tests/support/script_files.h"

namespace lokatrix {
namespace {

namespace fs = std::filesystem;

// Installs the build once for the whole suite, then lets each test inspect the resulting tree. The
// fixture keeps the scratch directory and the install's exit status in statics, and the tests
// reach the files through Prefix(). What is found there is compared with fixed lists, with the
// source tree's examples, with the icon code's own output, or judged by outside tools. Those tools
// run through RunCommand, which gives the shell's exit status, or -1 if it did not exit normally,
// so a comparison with 0 covers both kinds of failure.
int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The install runs once, before the first test, because repeating it for each test would only cost
// time. Its status is checked in SetUp instead, where a fatal failure skips the test body: after a
// failed install each test shows the install log rather than a puzzling missing file.
class InstallTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new ScratchDirectory("install");
    // The single quotes keep paths with spaces in one piece. Both output streams go to the log
    // that SetUp prints on failure.
    installed_ = RunCommand("'" LOKATRIX_CMAKE "' --install '" LOKATRIX_BUILD_DIR "' --prefix '" +
                            Prefix().string() + "' >'" + (scratch_->path / "install.log").string() +
                            "' 2>&1");
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  // Dereferences scratch_, so it may be called only between SetUpTestSuite and TearDownTestSuite.
  static fs::path Prefix() { return scratch_->path / "usr"; }
  void SetUp() override { ASSERT_EQ(installed_, 0) << ReadFile(scratch_->path / "install.log"); }

  static ScratchDirectory* scratch_;
  static int installed_;
};

ScratchDirectory* InstallTest::scratch_ = nullptr;
// Starts as a failure, so that nothing passes as installed before the command has really returned
// 0.
int InstallTest::installed_ = -1;

bool IsExecutable(const fs::path& path) {
  struct stat status {};
  // Tests the execute bit for others, not for the owner: mode 0755 passes, while 0700 fails
  // although its owner could run it.
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         (status.st_mode & S_IXOTH) != 0;
}

// The examples in the source tree's docs/examples/ with this extension.
std::vector<std::string> Examples(const std::string& extension) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(LOKATRIX_EXAMPLES_DIR)) {
    if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order; sorting makes the runs repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// Every file, and no other: a file left out of the list is as wrong as one
// missing.
TEST_F(InstallTest, InstallsExactlyTheseFiles) {
  std::vector<std::string> expected = {
      "bin/lokatrix",
      "bin/lokatrix-script",
      "bin/lokatrix-sheet",
      "share/applications/lokatrix.desktop",
      "share/doc/lokatrix/changelog.gz",
      "share/doc/lokatrix/copyright",
      "share/icons/hicolor/scalable/apps/lokatrix.svg",
      "share/locale/hu/LC_MESSAGES/lokatrix.mo",
      "share/man/hu/man1/lokatrix-script.1.gz",
      "share/man/hu/man1/lokatrix-sheet.1.gz",
      "share/man/hu/man1/lokatrix.1.gz",
      "share/man/man1/lokatrix-script.1.gz",
      "share/man/man1/lokatrix-sheet.1.gz",
      "share/man/man1/lokatrix.1.gz",
      std::string("share/metainfo/") + LOKATRIX_APP_ID + ".metainfo.xml",
  };
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    expected.push_back("share/icons/hicolor/" + name + "/apps/lokatrix.png");
  }
  for (const char* extension : {".keys", ".exercises"}) {
    for (const std::string& example : Examples(extension)) {
      expected.push_back("share/doc/lokatrix/examples/" + example);
    }
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> installed;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Prefix())) {
    if (!entry.is_directory()) installed.push_back(fs::relative(entry.path(), Prefix()).string());
  }
  std::sort(installed.begin(), installed.end());
  EXPECT_EQ(installed, expected);
}

TEST_F(InstallTest, PutsBothProgramsInBin) {
  EXPECT_TRUE(IsExecutable(Prefix() / "bin/lokatrix"));
  EXPECT_TRUE(IsExecutable(Prefix() / "bin/lokatrix-script"));
  // The installed player plays a script by itself.
  const fs::path shot = scratch_->path / "shot.png";
  // The script arrives on standard input, which the final "-" selects: it types 3 and Enter, then
  // takes a snapshot.
  EXPECT_EQ(RunCommand("echo '3{Enter}{shot " + shot.string() + "}' | '" +
                       (Prefix() / "bin/lokatrix-script").string() + "' -"),
            0);
  // Reading the picture back proves that the snapshot was written, which the exit status alone
  // would not.
  EXPECT_EQ(ReadPng(shot).width, 640u);
}

// The installed catalogue is the programs' Hungarian. (Where an installed
// program looks for it is the configured prefix, not this scratch one: the
// Debian package check runs the packaged program without TEXTDOMAINDIR.)
TEST_F(InstallTest, InstallsTheHungarianMessages) {
  const fs::path said = scratch_->path / "said.txt";
  const std::string command =
      "env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE=hu TEXTDOMAINDIR='" +
      (Prefix() / "share/locale").string() + "' '" + (Prefix() / "bin/lokatrix-sheet").string() +
      "' --bogus 2>'" + said.string() + "'";
  EXPECT_EQ(RunCommand(command), 2);
  EXPECT_EQ(ReadFile(said),
            "lokatrix-sheet: ismeretlen kapcsoló: --bogus (lásd: lokatrix-sheet --help)\n");
}

// An installed example, played where a teacher plays it, writes its
// snapshots there: the same files the examples in the source tree show.
TEST_F(InstallTest, ExamplesPlayInAnyFolder) {
  const std::vector<std::string> examples = Examples(".keys");
  ASSERT_GE(examples.size(), 3u);
  for (const std::string& example : examples) {
    SCOPED_TRACE(example);
    const ScratchDirectory folder("example");
    const fs::path installed = Prefix() / "share/doc/lokatrix/examples" / example;
    const std::string script = ReadFile(installed);
    EXPECT_EQ(script.find("docs/"), std::string::npos) << script;
    const ScriptRun run = RunScript(folder.path, script);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path)) {
      const std::string name = entry.path().filename().string();
      written.push_back(name);
      EXPECT_TRUE(ReadFile(entry.path()) == ReadFile(fs::path(LOKATRIX_EXAMPLES_DIR) / name))
          << name << " differs from docs/examples/" << name;
    }
    EXPECT_FALSE(written.empty());
  }
}

TEST_F(InstallTest, MenuEntryAndMetainfoValidate) {
  const fs::path entry = Prefix() / "share/applications/lokatrix.desktop";
  const fs::path metainfo = Prefix() / "share/metainfo" / LOKATRIX_APP_ID ".metainfo.xml";
  ASSERT_TRUE(fs::exists(entry));
  ASSERT_TRUE(fs::exists(metainfo));
  EXPECT_EQ(RunCommand("desktop-file-validate '" + entry.string() + "'"), 0);
  EXPECT_EQ(RunCommand("appstreamcli validate --no-net '" + metainfo.string() + "' >/dev/null"), 0);
  const std::string text = ReadFile(entry);
  EXPECT_NE(text.find("\nExec=lokatrix\n"), std::string::npos);
  EXPECT_NE(text.find("\nIcon=lokatrix\n"), std::string::npos);
  EXPECT_NE(text.find("\nCategories=Education;Science;Math;\n"), std::string::npos);
  // X11 names the window's class after the program.
  EXPECT_NE(text.find("\nStartupWMClass=lokatrix\n"), std::string::npos);
  // The second action starts in full screen, for a projector, the third
  // with the spatial view beside the screen (the window tests run their
  // commands).
  EXPECT_NE(text.find("\nActions=full-screen;view;\n"), std::string::npos);
  EXPECT_NE(text.find("\n[Desktop Action full-screen]\n"), std::string::npos);
  EXPECT_NE(text.find("\nExec=lokatrix --full-screen\n"), std::string::npos);
  EXPECT_NE(text.find("\n[Desktop Action view]\n"), std::string::npos);
  EXPECT_NE(text.find("\nName[hu]=T\u00e9rbeli n\u00e9zet\n"), std::string::npos);
  EXPECT_NE(text.find("\nExec=lokatrix --view\n"), std::string::npos);
  EXPECT_NE(ReadFile(metainfo).find("<caption>"), std::string::npos);
}

// The number of times text holds what.
std::size_t CountOf(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  // The search resumes one character after each match, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// Every text a menu or a software centre shows has its Hungarian form too,
// so a line added in English alone fails here.
TEST_F(InstallTest, MenuEntryAndMetainfoAreInHungarianToo) {
  const std::string entry = ReadFile(Prefix() / "share/applications/lokatrix.desktop");
  for (const std::string key : {"Name", "GenericName", "Comment", "Keywords"}) {
    SCOPED_TRACE(key);
    // The leading newline keeps "Name=" from matching inside "GenericName=", and the equals sign
    // keeps out "Name[hu]=".
    const std::size_t english = CountOf(entry, "\n" + key + "=");
    // Name is needed at least twice: once for the entry and once for its full-screen action.
    EXPECT_GE(english, key == "Name" ? 2u : 1u);
    EXPECT_EQ(CountOf(entry, "\n" + key + "[hu]="), english);
  }
  EXPECT_NE(entry.find("\nComment[hu]=Egy térbeli pont helyének meghatározása"), std::string::npos);
  EXPECT_NE(entry.find("\nName[hu]=Teljes képernyő, kivetítőhöz\n"), std::string::npos);
  const std::string metainfo =
      ReadFile(Prefix() / "share/metainfo" / LOKATRIX_APP_ID ".metainfo.xml");
  for (const std::string element : {"name", "summary", "p", "caption"}) {
    SCOPED_TRACE(element);
    // The closing bracket right after the name leaves out elements with a language attribute, so
    // only the English ones count. Three plain <p> elements then require three Hungarian ones; the
    // counts are compared, not the pairing.
    const std::size_t english = CountOf(metainfo, "<" + element + ">");
    EXPECT_GE(english, 1u);
    EXPECT_EQ(CountOf(metainfo, "<" + element + " xml:lang=\"hu\">"), english);
  }
  // Keywords need only a minimum, as the two languages may differ in how many they have.
  EXPECT_GE(CountOf(metainfo, "<keyword xml:lang=\"hu\">"), 3u);
}

// Each size holds the icon as the window draws it, pixel for pixel.
TEST_F(InstallTest, IconsAreTheDrawnIconAtEachSize) {
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const RgbaPng png = ReadRgbaPng(Prefix() / "share/icons/hicolor" / name / "apps/lokatrix.png");
    ASSERT_EQ(png.width, static_cast<png_uint_32>(size));
    ASSERT_EQ(png.height, static_cast<png_uint_32>(size));
    EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_RGB_ALPHA);
    const std::vector<IconPixel> drawn = DrawIcon(size);
    // Four bytes a pixel: size 16 has 256 pixels and so 1024 bytes. The check must stop the test
    // on a mismatch, because memcmp reads that many bytes from both sides. It also relies on
    // IconPixel being laid out as red, green, blue, alpha.
    ASSERT_EQ(png.rgba.size(), drawn.size() * 4);
    EXPECT_EQ(std::memcmp(png.rgba.data(), drawn.data(), png.rgba.size()), 0);
  }
  EXPECT_EQ(ReadFile(Prefix() / "share/icons/hicolor/scalable/apps/lokatrix.svg"), IconSvg());
}

TEST_F(InstallTest, ManualPagesAreCompressed) {
  for (const char* page :
       {"man1/lokatrix.1.gz", "man1/lokatrix-script.1.gz", "man1/lokatrix-sheet.1.gz",
        "hu/man1/lokatrix.1.gz", "hu/man1/lokatrix-script.1.gz", "hu/man1/lokatrix-sheet.1.gz"}) {
    const fs::path path = Prefix() / "share/man" / page;
    ASSERT_TRUE(fs::exists(path)) << page;
    EXPECT_EQ(RunCommand("gzip -t '" + path.string() + "'"), 0) << page;
  }
  const fs::path script_page = Prefix() / "share/man/man1/lokatrix-script.1.gz";
  EXPECT_EQ(RunCommand("gzip -dc '" + script_page.string() +
                       "' | grep -q '^.SH THE KEY-SCRIPT LANGUAGE'"),
            0);
  EXPECT_EQ(RunCommand("gzip -dc '" + script_page.string() + "' | grep -q 'shot '"), 0);
}

// What `man -L hu` shows from the installed tree, formatted as a reader sees
// it: the Hungarian page, its accents intact, with the version filled in.
std::string ManualAsShown(const fs::path& prefix, const std::string& language,
                          const std::string& page) {
  const std::string command = "MANPATH='" + (prefix / "share/man").string() +
                              "' MANWIDTH=80 LC_ALL=C.UTF-8 man -L " + language + " -P cat " +
                              page + " 2>&1";
  std::string shown;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      shown.append(buffer, read);
    }
    ::pclose(pipe);
  }
  return shown;
}

TEST_F(InstallTest, ManShowsTheHungarianPages) {
  const std::string program = ManualAsShown(Prefix(), "hu", "lokatrix");
  EXPECT_NE(program.find("LEÍRÁS"), std::string::npos) << program;
  EXPECT_NE(program.find("„Hibás adatok”"), std::string::npos) << program;
  EXPECT_NE(program.find("Lokatrix " LOKATRIX_VERSION), std::string::npos) << program;
  // The English heading must be absent, since man can fall back to the untranslated page when it
  // finds no Hungarian one.
  EXPECT_EQ(program.find("DESCRIPTION"), std::string::npos) << program;
  const std::string player = ManualAsShown(Prefix(), "hu", "lokatrix-script");
  EXPECT_NE(player.find("A BILLENTYŰSZKRIPT NYELVE"), std::string::npos) << player;
  const std::string sheet = ManualAsShown(Prefix(), "hu", "lokatrix-sheet");
  EXPECT_NE(sheet.find("A FELADATLISTA"), std::string::npos) << sheet;
  EXPECT_NE(ManualAsShown(Prefix(), "en", "lokatrix").find("DESCRIPTION"), std::string::npos);
}

TEST_F(InstallTest, DocumentsCopyrightAndChangelog) {
  const fs::path doc = Prefix() / "share/doc/lokatrix";
  EXPECT_NE(ReadFile(doc / "copyright").find("License: GPL-2+"), std::string::npos);
  // Only the first line is examined, so an older entry further down cannot stand in for the
  // current version. The parentheses are literal in grep's basic syntax.
  EXPECT_EQ(RunCommand("gzip -dc '" + (doc / "changelog.gz").string() + "' | head -n 1 | grep -q " +
                       "'^lokatrix (" LOKATRIX_VERSION ") '"),
            0);
}

}  // namespace
}  // namespace lokatrix
