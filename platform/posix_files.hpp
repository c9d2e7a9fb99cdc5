#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace sudoku {

// File names as the program compares them: ASCII letters without regard to case.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// Files in one directory (the current one for the program, a temporary one in tests).
class PosixFiles : public Files {
 public:
  explicit PosixFiles(std::string directory = ".");
  ~PosixFiles() override;
  PosixFiles(const PosixFiles&) = delete;
  PosixFiles& operator=(const PosixFiles&) = delete;

  std::string read(std::string_view name) override;
  bool exists(std::string_view name) override;
  void readInto(std::string_view name, std::string& content) override;
  void replace(std::string_view name, std::string_view content, Durability durability) override;
  void append(std::string_view name, std::string_view content) override;
  void removeIgnoringCase(std::string_view name) override;
  // A file read through one descriptor, a piece at a time.
  std::unique_ptr<FileReader> openReader(std::string_view name) override;
  // The pieces go to the temporary file of a kept replace, which a rename puts in the file's
  // place at the commit. No kept replace of the same file may come while the writer is open.
  std::unique_ptr<FileWriter> openWriter(std::string_view name) override;
  // Deletes the spare temporary file that kept replaces write over.
  void flush() override;
  // The same, but false instead of a FatalError when there is no such file.
  bool removeAnyIgnoringCase(std::string_view name);

  void checkReplaceable(std::string_view name) override;
  void checkNotALink(std::string_view name) override;
  void checkFolder(std::string_view folder) override;
  std::size_t longestName() const override;
  std::optional<std::string> moveAside(std::string_view name, std::string_view folder) override;
  MovedAside movedAside() const override { return moved_; }

  // Removes temporary files that a killed run left behind.
  void removeStaleTemporaries();

  // The name of the temporary file that a kept replace of `name` writes first.
  static std::string temporaryName(std::string_view name);

  // What tells a file's content from any other it may have had: device, inode, size and the
  // times of the last change to its data and to the file.
  struct Signature {
    dev_t device;
    ino_t inode;
    off_t size;
    time_t modifiedSeconds;
    long modifiedNanoseconds;
    time_t changedSeconds;
    long changedNanoseconds;
    bool operator==(const Signature&) const = default;
  };

 private:
  // Which file a name shows: a name may come to show another file at any moment.
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
  };

  // What a kept replace needs to know of the file it takes the place of.
  struct Target {
    bool exists = false;
    bool holdsContent = false;  // exactly the content to be written
    mode_t mode = 0;            // its permission bits
    // Out of its place, a file this process may write over: a regular file that this process
    // put there itself and that no other name shows.
    bool spareable = false;
    Identity identity;
  };

  std::string pathOf(std::string_view name) const;
  void replaceKept(std::string_view name, std::string_view content);
  void replaceInPlace(std::string_view name, std::string_view content);
  // Opens the spare, or a fresh temporary file, for writing; `mode` gets its permission bits.
  int openTemporary(std::string_view name, std::string& path, mode_t& mode);
  void moveOver(const std::string& temporary, const std::string& target, std::string_view name,
                bool exchange);
  Target inspect(std::string_view name, std::string_view content);
  // `info` from lstat: a link is described as the link it is, never as its target.
  Target describe(std::string_view name, const struct stat& info) const;
  // Remembers the file that a replace has just put in place under the name.
  void placed(std::string_view name, const std::string& path);
  // Drops the spare, and with it what the exit signals would remove.
  void dropSpare();
  std::string moveLinkAside(std::string_view name, std::string_view folder,
                            const struct stat& info);
  void recordMove(std::string_view name, std::string_view folder, const std::string& aside);
  // True when the file's content is shown under another name too, in a folder of moved files.
  bool sharedAside(std::string_view name) const;

  // Files whose content was last read or written whole here, with their signature then: the
  // program reads its settings at every phase and rewrites them unchanged at many.
  struct KnownFile {
    std::string name;
    std::string content;
    Signature signature;
  };
  // The file's entry while its signature is still the one remembered; `info` gets its status.
  KnownFile* knownAsIs(std::string_view name, struct stat& info);
  void remember(std::string_view name, std::string_view content, const Signature& signature);
  // True when the file was known.
  bool forget(std::string_view name);

  std::string directory_;
  std::string spare_;          // path of the spare temporary file, if there is one
  mode_t spareMode_ = 0;       // its permission bits
  Identity spareIdentity_;     // the file it must still be when it is written over
  mode_t createdMode_ = 0666;  // the bits a file made here gets, learnt at the first one made
  uid_t self_ = ::geteuid();   // asked once: every replace compares a file's owner with it
  std::string compared_;       // read buffer of inspect()
  std::vector<KnownFile> known_;
  // The files that the last few kept replaces put in place, by name: only such a file may become
  // the spare. The settings and tallies are replaced again and again; a per-puzzle file once.
  static constexpr std::size_t kPlacedKept = 8;
  std::vector<std::pair<std::string, Identity>> placed_;
  // Files moved aside whose old name still shows them, until it is replaced.
  std::vector<std::string> shownAside_;
  MovedAside moved_;
};

// Removes the temporary file that a kept replace may have standing: safe in a signal handler,
// for the exit signals, which end the program at once.
void removeTemporaryOnSignal();

}  // namespace sudoku
