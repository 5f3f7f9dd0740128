#pragma once
#include <string>

namespace hidaway {

// The program's own executable file.
class ProgramFile {
 public:
  virtual ~ProgramFile() = default;
  // Its full path, with the file name and extension, in the ANSI code page.
  virtual std::string Path() const = 0;
};

}  // namespace hidaway
