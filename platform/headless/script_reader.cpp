// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/script_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/messages/shown_text.h"
#include "platform/messages/standard_streams.h"
#include "platform/messages/translation.h"

namespace lokatrix {

namespace {

// Runs a script through the step parser twice: first from its descriptor, piece by piece, while
// AppendToCopy keeps the same bytes, then from that copy as the player asks for steps. A copy's
// descriptor tells where its bytes are: below zero they are in memory, otherwise in the file.
// Failures of the first reading come back as text in ScriptCheck; those of the second are thrown
// as ScriptUnreadable, from inside the function the player calls.
constexpr std::size_t kPieceSize = 64 * 1024;

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, since open() fails on an empty path.
  return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

// An unnamed file in the temporary folder, gone when it is closed.
int OpenUnnamedFile(const std::string& folder) {
  const int file = open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  // Only these three errors lead to the fallback; any other, such as a missing folder, goes back
  // with errno set for NoCopy.
  if (file >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return file;
  // Where the file system has no unnamed files: a named one, unlinked at once.
  std::string name = folder + "/lokatrix-script-XXXXXX";
  const int named = mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) unlink(name.c_str());
  return named;
}

// Why no copy could be kept in the folder, after a failed call.
std::string NoCopy(const std::string& folder) {
  // Taken first, since the calls below may change errno.
  const std::string reason = std::strerror(errno);
  return Formatted(Tr("cannot keep a copy in %s: %s"), ShownText(folder, kShownPathLength).c_str(),
                   reason.c_str());
}

// Reads as much as fits; 0 at the end, -1 with errno on failure.
ssize_t ReadSome(int input, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = read(input, buffer, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// Where the second reading stands in a copy.
struct CopyReading {
  const ScriptCopy* copy;
  ScriptParser parser;
  std::string_view piece;
  std::vector<char> buffer;
  std::uint64_t offset = 0;
  bool memory_taken = false;
};

// The next piece of the copy; false at its end.
bool NextPiece(CopyReading& reading) {
  const ScriptCopy& copy = *reading.copy;
  if (copy.file < 0) {
    // A copy in memory is handed out whole, as one piece, once.
    if (reading.memory_taken) return false;
    reading.memory_taken = true;
    reading.piece = copy.memory;
    return true;
  }
  if (reading.offset == copy.file_size) return false;
  for (;;) {
    // Writing left the file position at the end; pread takes its own offset, so nothing has to be
    // rewound.
    const ssize_t got = pread(copy.file, reading.buffer.data(), reading.buffer.size(),
                              static_cast<off_t>(reading.offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw ScriptUnreadable{std::strerror(errno)};
    if (got == 0) throw ScriptUnreadable{Tr("its copy ended early")};
    reading.offset += static_cast<std::uint64_t>(got);
    reading.piece = std::string_view(reading.buffer.data(), static_cast<std::size_t>(got));
    return true;
  }
}

}  // namespace

ScriptCopy::~ScriptCopy() {
  if (file >= 0) close(file);
}

std::string AppendToCopy(ScriptCopy& copy, std::string_view bytes) {
  // Sixteen full pieces of 65,536 bytes make exactly 1,048,576 and stay in memory; one byte more
  // moves everything to the file, and later bytes follow it there.
  if (copy.file < 0 && copy.memory.size() + bytes.size() <= kLongestCopyInMemory) {
    copy.memory.append(bytes);
    return {};
  }
  const std::string folder = TemporaryFolder();
  if (copy.file < 0) {
    copy.file = OpenUnnamedFile(folder);
    if (copy.file < 0 || !WriteWhole(copy.file, copy.memory)) return NoCopy(folder);
    copy.file_size = copy.memory.size();
    // The swap frees the storage, which clear() would keep.
    std::string().swap(copy.memory);
  }
  if (!WriteWhole(copy.file, bytes)) return NoCopy(folder);
  copy.file_size += bytes.size();
  return {};
}

ScriptCheck ReadAndCheckScript(int input, ScriptCopy& copy) {
  ScriptCheck check;
  ScriptParser parser;
  std::vector<char> buffer(kPieceSize);
  for (;;) {
    const ssize_t got = ReadSome(input, buffer.data(), buffer.size());
    if (got < 0) {
      check.read_error = std::strerror(errno);
      return check;
    }
    if (got == 0) break;
    const std::string_view piece(buffer.data(), static_cast<std::size_t>(got));
    check.read_error = AppendToCopy(copy, piece);
    if (!check.read_error.empty()) return check;
    // The steps are dropped here, as only errors matter. A step cut off by the end of a piece goes
    // on in the next, because the parser outlives the loop.
    for (std::string_view rest = piece; ParseStep(parser, rest);) {
    }
    if (parser.error) break;  // the first error is the one reported
  }
  FinishScript(parser);
  check.error = parser.error;
  return check;
}

ScriptCheck ReadAndCheckScript(const std::string& name, ScriptCopy& copy) {
  if (name == "-") return ReadAndCheckScript(STDIN_FILENO, copy);
  const int input = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (input < 0) return {std::strerror(errno), std::nullopt};
  ScriptCheck check = ReadAndCheckScript(input, copy);
  close(input);
  return check;
}

// The copy is held by pointer and must outlive the returned function. Duplicates of that function
// share one reading, so each goes on where the last call stopped.
NextStep StepsOfCopy(const ScriptCopy& copy) {
  auto reading = std::make_shared<CopyReading>();
  reading->copy = &copy;
  reading->buffer.resize(kPieceSize);
  return [reading]() -> const ScriptStep* {
    for (;;) {
      if (ParseStep(reading->parser, reading->piece)) return &reading->parser.step;
      // ParseStep returns false both for an error and for a used-up piece, so the error is ruled
      // out before more bytes are fetched.
      if (reading->parser.error) throw ScriptUnreadable{Tr("its copy changed while it was played")};
      if (!NextPiece(*reading)) return nullptr;
    }
  };
}

}  // namespace lokatrix
