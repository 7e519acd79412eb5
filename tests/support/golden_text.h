// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/cp437.h"

// The screen's texts as the examples' pinned text snapshots hold them
// (docs/examples/NAME.txt, one row a line). Tests that expect a text of the
// screen take it from there, so that the texts are pinned in one place and
// tests/update_golden.sh remakes every copy of them. Needs
// LOKATRIX_EXAMPLES_DIR, the folder docs/examples.

namespace lokatrix {

// The rows of docs/examples/NAME.txt in code page 437, one byte a cell, row 1
// first. Throws when the file cannot be read, so that no test goes on
// without its expected texts.
inline std::vector<std::string> GoldenRows(const std::string& name) {
  const std::string path = std::string(LOKATRIX_EXAMPLES_DIR) + "/" + name + ".txt";
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> rows;
  for (std::string line; std::getline(file, line);) rows.push_back(Cp437FromUtf8(line));
  return rows;
}

// `count` cells of row `row` from column `column` (both from 1) of
// docs/examples/NAME.txt, in code page 437 as the screen holds them; empty
// when the snapshot has no such row.
inline std::string GoldenCells(const std::string& name, int row, int column, int count) {
  const std::vector<std::string> rows = GoldenRows(name);
  if (row < 1 || static_cast<std::size_t>(row) > rows.size()) return {};
  return rows[row - 1].substr(column - 1, count);
}

}  // namespace lokatrix
