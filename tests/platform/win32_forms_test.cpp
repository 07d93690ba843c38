// The window framework on Windows, in the process: a form's window at the screen's DPI, and
// what it does when the system moves it to a screen of another DPI. It needs a display, which
// the Windows build's own tests run without: tests/app/wine_window_test runs it under Wine on
// its X server, once at 96 DPI and once at 144.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/system_api.h"

namespace {

class Win32Form : public testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    form_ = new TForm({212, 151, 648, 514, "Forms test"});
    window_ = form_->Handle();
    ASSERT_NE(window_, nullptr) << "no window: error " << GetLastError();
  }
  void TearDown() override {
    delete form_;
    platformStop();
  }

  RECT Outer() const {
    RECT outer{};
    GetWindowRect(window_, &outer);
    return outer;
  }

  TForm* form_ = nullptr;
  HWND window_ = nullptr;
};

// The DPI is the screen's as the system states it, and the stored place and size are taken at it.
TEST_F(Win32Form, TakesItsStoredPlaceAndSizeAtTheScreensDpi) {
  const HDC screen = GetDC(nullptr);
  const int32_t dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(form_->Dpi(), dpi);
  const RECT outer = Outer();
  EXPECT_EQ(outer.left, ScaledToDpi(212, dpi));
  EXPECT_EQ(outer.top, ScaledToDpi(151, dpi));
  EXPECT_EQ(outer.right - outer.left, ScaledToDpi(648, dpi));
  EXPECT_EQ(outer.bottom - outer.top, ScaledToDpi(514, dpi));
}

TEST_F(Win32Form, OnAScreenOfAnotherDpiTakesThePlaceAndSizeTheSystemSuggests) {
  RECT suggested{300, 200, 300 + 810, 200 + 643};  // 125 %
  SendMessageA(window_, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
  const RECT outer = Outer();
  EXPECT_EQ(outer.left, suggested.left);
  EXPECT_EQ(outer.top, suggested.top);
  EXPECT_EQ(outer.right, suggested.right);
  EXPECT_EQ(outer.bottom, suggested.bottom);
}

}  // namespace
