// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix-script SCRIPT: plays a key script against the program headless
// and writes the snapshots it asks for.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/cycle.h"
#include "platform/headless/script_player.h"
#include "platform/headless/snapshot_options.h"

namespace {

constexpr char kUsage[] =
    "usage: lokatrix-script [--scale=N] [--print] SCRIPT   (SCRIPT a file, or - for standard "
    "input)\n";

void PrintHelp() {
  std::cout << kUsage << "\nPlays the keys of SCRIPT into Lokatrix without a window.\n\n"
            << lokatrix::kKeyScriptHelp << lokatrix::kSnapshotOptionsHelp
            << "\nExample: 3{Enter}4{Enter}{shot bc.png}{text bc.txt}\n"
            << "\nExit status: 0 when the script has been played, 1 when a snapshot\n"
            << "cannot be written, 2 when the script is wrong or cannot be read.\n";
}

bool ReadScript(const std::string& name, std::string& text) {
  std::ostringstream content;
  if (name == "-") {
    content << std::cin.rdbuf();
  } else {
    std::ifstream file(name, std::ios::binary);
    if (!file) return false;
    content << file.rdbuf();
  }
  text = content.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lokatrix;
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintHelp();
    return 0;
  }
  SnapshotOptions snapshot_options;
  std::string option_error;
  const int first = TakeSnapshotOptions(argc, argv, snapshot_options, option_error);
  if (!option_error.empty()) {
    std::cerr << "lokatrix-script: " << option_error << "\n";
    return 2;
  }
  if (argc - first != 1) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string name = argv[first];
  std::string text;
  if (!ReadScript(name, text)) {
    std::cerr << "lokatrix-script: cannot read " << name << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  KeyScript script = ParseKeyScript(text);
  if (script.error) {
    std::cerr << "lokatrix-script: " << (name == "-" ? "<stdin>" : name) << ":"
              << script.error->line << ":" << script.error->column << ": " << script.error->message
              << "\n";
    return 2;
  }
  ScriptPlayer player(std::move(script));
  player.snapshot_options = snapshot_options;
  Screen screen;
  screen.back_end = &player;
  try {
    RunProgram(screen);
  } catch (const SnapshotFailed& failure) {
    std::cerr << "lokatrix-script: " << failure.message << "\n";
    return 1;
  }
  if (player.ended_by_escape && player.StepsLeft() > 0) {
    std::cerr << "lokatrix-script: the program ended by Esc with " << player.StepsLeft()
              << " step(s) of the script left unplayed\n";
  }
  return 0;
}
