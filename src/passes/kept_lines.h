// What pass 1 keeps, in source order, of the lines that a pass 2 writing
// no listing must handle again: where each stands, the label it defined,
// and the text of an ORG or END line or of a statement to finish. With
// them such a pass reads no source again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tevron {

class KeptLines {
 public:
  // The file a line comes from: its name for messages, and where it was
  // found, to read the whole line again.
  struct File {
    std::string name;
    std::string path;
    std::size_t includeLine = 0;  // for an included file, the main source's INCLUDE line
  };

  // A line's file as its reader names it: compared with the last one kept,
  // and copied only when the file changes.
  struct FileNames {
    std::string_view name;
    std::string_view path;
    std::size_t includeLine = 0;
  };

  // What pass 2 does with a kept line.
  enum class Handling : std::uint8_t {
    kLabelOnly,  // checks the label's address; there is no text
    kLine,       // scans and handles the text, an ORG or END line as read
    kStatement,  // settles the open field of a statement that is not final
  };

 private:
  // Pass 1 records fewer statements than the code memory has bytes, and
  // fewer labels than a table holds: sixteen bytes a line, where a program
  // at the limits keeps some 10 000. The file is not in it: files_ says
  // from which record on each file's lines come.
  struct Record {
    std::size_t lineNumber;
    std::uint32_t statementsBefore;
    std::uint16_t label;
    Handling handling;
  };
  static_assert(sizeof(Record) <= 16);

 public:
  struct Line {
    std::size_t statementsBefore;  // statements pass 1 recorded before the line's own
    std::size_t label;             // the label entry the line defined, counted from 1; 0 for none
    const File* file;
    std::size_t lineNumber;
    // Up to 255 characters: the line, or the statement as scanned, for a
    // message when its file can no longer be read. kReadBehind bytes
    // behind it may be read.
    std::string_view text;
    Handling handling = Handling::kLabelOnly;
  };

  void Keep(const Line& line, const FileNames& file);

  // The kept lines one by one, from the first.
  class Cursor {
   public:
    explicit Cursor(const KeptLines& lines);
    // False after the last line.
    bool Next(Line& line);

   private:
    // The record from which on the next file's lines come; none past the last.
    std::size_t NextFileStart() const;

    const KeptLines& lines_;
    // Walked in step: an iterator steps through a deque more cheaply than
    // an index finds its place.
    std::deque<Record>::const_iterator next_;
    std::size_t record_ = 0;
    std::size_t file_ = 0;
    std::size_t nextFileStart_;
    std::size_t block_ = 0;
    std::size_t at_ = 0;
  };

 private:
  // Texts are stored in blocks that never move, each one a length byte and
  // the characters.
  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t used;
  };


  char* Room(std::size_t size);
  void AddBlock();

  std::deque<Record> records_;
  std::vector<Block> blocks_;
  std::vector<File> files_;  // a file again each time the lines' file changes
  std::vector<std::size_t> fileStarts_;  // the first record of each of files_
};

// Inline where pass 2 takes each kept line.
inline bool KeptLines::Cursor::Next(Line& line) {
  if (next_ == lines_.records_.end()) return false;
  // A file whose lines were all kept before the next one's has none left.
  while (record_ == nextFileStart_) {
    ++file_;
    nextFileStart_ = NextFileStart();
  }
  const Record& record = *next_;
  ++next_;
  ++record_;
  line.statementsBefore = record.statementsBefore;
  line.label = record.label;
  line.file = &lines_.files_[file_];
  line.lineNumber = record.lineNumber;
  line.text = {};
  line.handling = record.handling;
  if (record.handling == Handling::kLabelOnly) return true;
  if (at_ == lines_.blocks_[block_].used) {
    ++block_;
    at_ = 0;
  }
  const char* text = lines_.blocks_[block_].bytes.get() + at_;
  auto size = static_cast<unsigned char>(text[0]);
  at_ += 1 + size;
  line.text = {text + 1, size};
  return true;
}

}  // namespace tevron
