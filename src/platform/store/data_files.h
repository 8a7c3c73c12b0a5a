#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sp {

// Files of the player's data folder (progress, consent, the analytics outbox) belong to the
// player alone: the folders the game creates for them are private (0700, whatever the umask),
// and a data file that is a symbolic link is refused rather than followed.

// Creates `dir` and any missing parents, each new one with mode 0700. False with `error` set
// when a folder cannot be made.
bool makePrivateFolders(const std::filesystem::path& dir, std::string& error);

// The whole file, or nullopt: with `error` empty when there is no such file, set when it is a
// symbolic link or cannot be read.
std::optional<std::string> readDataFile(const std::filesystem::path& file, std::string& error);

// Writes (or appends) `text`, creating the file with mode 0600; false with `error` set when the
// file is a symbolic link or the write fails.
bool writeDataFile(const std::filesystem::path& file, std::string_view text, bool append,
                   std::string& error);

// Appends lines to a file of lines through one open descriptor: a line end first when the file's
// last line was cut off, so `lines` start a line of their own. Missing folders are made (0700)
// and the file is created with mode 0600; false with `error` set when it is a symbolic link or
// the write fails.
bool appendDataLines(const std::filesystem::path& file, std::string_view lines, std::string& error);

}  // namespace sp
