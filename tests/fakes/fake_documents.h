#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/documents.h"

namespace hidaway::fakes {

// The shell's way of opening documents: records each request and answers with `result`.
class FakeDocuments : public Documents {
 public:
  struct Request {
    std::string verb, file, directory;
    ShowCommand show;
  };
  int Open(const std::string& verb, const std::string& file, const std::string& directory,
           ShowCommand show) override {
    requests.push_back({verb, file, directory, show});
    if (onOpen) onOpen(file);
    return result;
  }

  std::vector<Request> requests;
  int result = 42;  // above 32: opened
  // Runs inside every request, as the program that opens the document would start.
  std::function<void(const std::string&)> onOpen;
};

}  // namespace hidaway::fakes
