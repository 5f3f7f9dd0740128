#pragma once
// Path texts as the icon browser handles them: Windows paths with "\" (or "/") between folders,
// a drive ("C:") or a share ("\\server\share") at the root. Pure text work, no file system.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hidaway {

// Splits a path at its last "\" or ":" and returns both parts as one text: the folder part (up
// to and including that character; the whole text when there is none), "|", then the file part
// (the rest; empty when there is none). "|" cannot occur in a file name, so the first "|" of the
// result separates the parts. "C:\WINDOWS\moricons.dll" gives "C:\WINDOWS\|moricons.dll",
// "D:tool.exe" gives "D:|tool.exe", "tool.exe" gives "tool.exe|".
std::string SplitFolderFile(std::string_view path);

// The file `name` in `folder`: a "\" goes between them unless the folder already ends in one.
std::string JoinFolderFile(std::string_view folder, std::string_view name);

// The drive letter a text begins with, upper-cased, when it begins with a letter and ":".
std::optional<char> DriveLetterOf(std::string_view path);

// A folder path in its plain form: "/" made "\", "." and empty steps dropped, ".." taking one
// step back (never above the root), no "\" at the end except right after a drive ("C:\").
// The root is "X:\" for a drive and "\\server\share\" for a share.
std::string PlainFolder(std::string_view path);

// The folder a typed text names, seen from the folder `shown`: a full path stands for itself,
// "\x" is x at the root of the shown folder's drive, "C:" and "C:x" start at drive C's current
// folder (as `driveFolder` tells it; nothing when the drive has none), and anything else
// continues from the shown folder. The result is plain; nothing when it cannot be told.
std::optional<std::string> ResolveFolder(
    std::string_view shown, std::string_view typed,
    const std::function<std::optional<std::string>(char drive)>& driveFolder);

// The root of a plain folder path ("C:\", "\\server\share\"); empty when it has none.
std::string RootOf(std::string_view plainFolder);

// The steps of a plain folder path below its root: "C:\A\B" gives {"A", "B"}.
std::vector<std::string> StepsOf(std::string_view plainFolder);

// The folder one level up; the root itself stays where it is.
std::string ParentOf(std::string_view plainFolder);

}  // namespace hidaway
