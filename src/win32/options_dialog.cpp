#include "win32/options_dialog.h"

#include <cmath>

#include "win32/exception_boundary.h"
#include "win32/resource.h"

namespace hidaway::win32 {

namespace {

constexpr int kMinTime = 1, kMaxTime = 10000, kSmallStep = 500, kLargeStep = 1000;

struct Place {
  int left, top, width, height;
};
constexpr int kWidth = 3150, kHeight = 1755;
constexpr Place kChkAuto{90, 120, 3045, 240};
constexpr Place kRTime{75, 525, 1725, 255};
constexpr Place kTimeScroll{75, 825, 2940, 195};
constexpr Place kCmdOk{45, 1365, 1120, 345};
constexpr Place kCmdCancel{1980, 1365, 1120, 350};

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

}  // namespace

OptionsDialogView::OptionsDialogView(HINSTANCE instance, const Screen& screen)
    : instance_(instance), screen_(screen) {
  WNDCLASSEXA cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = WindowProc;
  cls.hInstance = instance;
  cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = kOptionsClass;
  RegisterClassExA(&cls);  // fails harmlessly when a second view registers it again
  icon_ = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_NOTGOT), IMAGE_ICON, 0, 0,
                                        LR_DEFAULTSIZE | LR_SHARED));
}

OptionsDialogView::~OptionsDialogView() { Destroy(); }

HWND OptionsDialogView::AddControl(const char* cls, const char* text, DWORD style, int id,
                                   int left, int top, int width, int height) {
  HWND control = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, Px(left), Py(top),
                                 Px(width), Py(height), window_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_,
                                 nullptr);
  if (control)
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
  return control;
}

void OptionsDialogView::Create(const OptionsModel& model, OptionsEvents& events) {
  Destroy();
  events_ = &events;
  // The sizes are the client area's; the frame and caption come on top.
  RECT outer{0, 0, Px(kWidth), Py(kHeight)};
  AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
  window_ = CreateWindowExA(kExStyle, kOptionsClass, "Options", kStyle, 0, 0,
                            outer.right - outer.left, outer.bottom - outer.top, modal_.Owner(), nullptr,
                            instance_, this);
  if (window_ == nullptr) return;
  if (icon_) {
    SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  }
  // Tab order follows creation order; the label comes right before the scroll bar.
  auto at = [&](const char* cls, const char* text, DWORD style, int id, const Place& p) {
    return AddControl(cls, text, style, id, p.left, p.top, p.width, p.height);
  };
  at("BUTTON", "&Auto Load Hidaway on Startup", BS_AUTOCHECKBOX | WS_TABSTOP, kIdChkAuto,
     kChkAuto);
  at("STATIC", "", SS_LEFT, kIdRTime, kRTime);
  HWND scroll = at("SCROLLBAR", "", SBS_HORZ | WS_TABSTOP, kIdTimeScroll, kTimeScroll);
  at("BUTTON", "&Ok", BS_PUSHBUTTON | WS_TABSTOP, kIdCmdOk, kCmdOk);
  at("BUTTON", "Cance&l", BS_PUSHBUTTON | WS_TABSTOP, kIdCmdCancel, kCmdCancel);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE;
  info.nMin = kMinTime;
  info.nMax = kMaxTime;
  SetScrollInfo(scroll, SB_CTL, &info, FALSE);
  focus_.Forget();
  Render(model);
}

void OptionsDialogView::Render(const OptionsModel& model) {
  if (window_ == nullptr) return;
  CheckDlgButton(window_, kIdChkAuto, model.chkAuto ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextA(window_, kIdRTime, model.rTime.c_str());
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = model.timeScroll;
  SetScrollInfo(GetDlgItem(window_, kIdTimeScroll), SB_CTL, &info, TRUE);
}

void OptionsDialogView::ShowModal() {
  if (window_ == nullptr) return;
  modal_.Dialogs().Run(window_, [this](MSG& msg) {
    // The label's access key acts on release, and only with Alt alone: the mnemonic itself
    // would also answer Alt+Shift+T.
    if (msg.message == WM_SYSCHAR && (msg.wParam == 't' || msg.wParam == 'T')) return true;
    // No button is the default: Enter presses the push button that has the focus, and does
    // nothing elsewhere.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
      HWND focus = GetFocus();
      if (IsPushButton(focus) && IsChild(window_, focus))
        SendMessageA(window_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                     reinterpret_cast<LPARAM>(focus));
      return true;
    }
    if ((msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) && events_)
      events_->Form_KeyUp(static_cast<int>(msg.wParam), KeyDown(VK_SHIFT), KeyDown(VK_CONTROL),
                          KeyDown(VK_MENU));
    return false;
  });
}

void OptionsDialogView::Hide() {
  // Released before the dialog goes, so that activation returns to the window below.
  modal_.Dialogs().Release(window_);
  if (window_) ShowWindow(window_, SW_HIDE);
}

void OptionsDialogView::Destroy() {
  if (window_ == nullptr) return;
  modal_.Dialogs().Release(window_);
  HWND window = window_;
  window_ = nullptr;
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

void OptionsDialogView::FocusTimeScroll() {
  if (window_) focus_.Focus(window_, GetDlgItem(window_, kIdTimeScroll));
}

int OptionsDialogView::WidthTwips() const { return twips_.Width(window_); }

int OptionsDialogView::HeightTwips() const { return twips_.Height(window_); }

void OptionsDialogView::MoveTwips(int left, int top) { twips_.Move(window_, left, top); }

LRESULT CALLBACK OptionsDialogView::WindowProc(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  auto* view = ViewOfWindow<OptionsDialogView>(window, message, lParam);
  if (view == nullptr || view->window_ != window || view->events_ == nullptr)
    return DefWindowProcA(window, message, wParam, lParam);
  return Guarded([&] { return view->Handle(message, wParam, lParam); });
}

void OptionsDialogView::Scrolled(int code, int thumb) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  GetScrollInfo(GetDlgItem(window_, kIdTimeScroll), SB_CTL, &info);
  int value = info.nPos;
  switch (code) {
    case SB_LINELEFT: value -= kSmallStep; break;
    case SB_LINERIGHT: value += kSmallStep; break;
    case SB_PAGELEFT: value -= kLargeStep; break;
    case SB_PAGERIGHT: value += kLargeStep; break;
    case SB_LEFT: value = kMinTime; break;
    case SB_RIGHT: value = kMaxTime; break;
    case SB_THUMBPOSITION: value = thumb; break;
    default: return;  // tracking and the end of a scroll change nothing
  }
  value = value < kMinTime ? kMinTime : value > kMaxTime ? kMaxTime : value;
  if (value != info.nPos) events_->TimeScroll_Change(value);
}

LRESULT OptionsDialogView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kIdChkAuto:
          if (HIWORD(wParam) == BN_CLICKED)
            events_->chkAuto_Click(IsDlgButtonChecked(window_, kIdChkAuto) == BST_CHECKED);
          return 0;
        case kIdCmdOk: events_->cmdOk_Click(); return 0;
        case kIdCmdCancel: events_->cmdCancel_Click(); return 0;
        default: return 0;
      }
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == GetDlgItem(window_, kIdTimeScroll))
        Scrolled(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NEXTDLGCTL:
      NextDialogControl(window_, wParam, lParam);
      return 0;
    case WM_ACTIVATE:
      focus_.Activated(window_, wParam);
      return 0;
    case WM_SETFOCUS:
      focus_.WindowFocused(window_);
      return 0;
    case WM_CLOSE:
      events_->Form_QueryUnload();
      return 0;
    default: return DefWindowProcA(window_, message, wParam, lParam);
  }
}

}  // namespace hidaway::win32
