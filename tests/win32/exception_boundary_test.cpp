// The exception boundary in a real window procedure, called by the window system.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "win32/exception_boundary.h"

namespace hidaway::win32 {
namespace {

constexpr UINT kThrowStd = WM_APP + 1, kThrowOther = WM_APP + 2, kFine = WM_APP + 3;

LRESULT CALLBACK ThrowingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message < kThrowStd || message > kFine) return DefWindowProcA(window, message, wParam, lParam);
  return Guarded(
      [&]() -> LRESULT {
        if (message == kThrowStd) throw std::out_of_range("slot 7");
        if (message == kThrowOther) throw 42;
        return 5;
      },
      -1);
}

TEST(ExceptionBoundary, AnExceptionInAWindowProcedureIsReportedAndGoesNoFurther) {
  std::vector<std::string> reported;
  SetFailureHandler([&](const std::string& what) { reported.push_back(what); });
  WNDCLASSA cls{};
  cls.lpfnWndProc = ThrowingProc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.lpszClassName = "HidawayBoundaryTest";
  RegisterClassA(&cls);
  HWND window = CreateWindowExA(0, cls.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                nullptr, cls.hInstance, nullptr);
  ASSERT_NE(window, nullptr);

  EXPECT_EQ(SendMessageA(window, kThrowStd, 0, 0), -1);
  EXPECT_EQ(SendMessageA(window, kFine, 0, 0), 5);
  // Through the message loop, as a timer or a menu command arrives.
  PostMessageA(window, kThrowOther, 0, 0);
  MSG msg;
  while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(reported, (std::vector<std::string>{"slot 7", ""}));

  // A handler that throws in its turn is not the end either.
  SetFailureHandler([](const std::string&) { throw std::runtime_error("worse"); });
  EXPECT_EQ(SendMessageA(window, kThrowStd, 0, 0), -1);
  SetFailureHandler(nullptr);
  EXPECT_EQ(SendMessageA(window, kThrowStd, 0, 0), -1);
  DestroyWindow(window);
}

}  // namespace
}  // namespace hidaway::win32
