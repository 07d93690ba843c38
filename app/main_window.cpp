#include "app/main_window.h"

#include "physics/scene.h"
#include "platform/gl_api.h"
#include "platform/gl_loader.h"
#include "platform/random.h"
#include "platform/system_api.h"
#include "render/gl_context.h"
#include "render/text_overlay.h"

TGLForm* GLForm = nullptr;
PhysicsWorld* NewtonWorld = nullptr;
THiResTimer* Timer = nullptr;

namespace {
const WindowSettings kMainWindowSettings{212, 151, 648, 514, "Quendrel"};
constexpr char kEscape = 27;
constexpr const char* kReadoutFace = "MS Sans Serif";
}  // namespace

TGLForm::TGLForm() : TForm(kMainWindowSettings) {
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
  OnKeyPress = [this](TObject* sender, char& key) { FormKeyPress(sender, key); };
  OnDpiChanged = [this](TObject* sender) { FormDpiChanged(sender); };
}

void TGLForm::FormCreate(TObject*) {
  LoadGLLibraries(kOpenGLLibraryName, kGLULibraryName);
  Randomize();
  DC = GetDC(Handle());
  RC = CreateMainWindowContext(DC);
  ActivateGLContext(DC, RC);
  SetFixedRenderState();
  BuildFont(kReadoutFace);
  Application->OnIdle = [this](TObject* sender, bool& done) { ApplicationEventsIdle(sender, done); };
  StartTick = GetTickCount();
  NewtonWorld = NewtonCreate(nullptr, nullptr);
  Timer = new THiResTimer();
  BuildScene(NewtonWorld);
}

// Creation may have stopped at any step: release only what was made.
void TGLForm::FormDestroy(TObject*) {
  if (NewtonWorld != nullptr) NewtonDestroy(NewtonWorld);
  NewtonWorld = nullptr;
  delete Timer;
  Timer = nullptr;
  if (RC != nullptr) {
    DeactivateGLContext();
    gl.wglDeleteContext(RC);
    RC = nullptr;
  }
  if (DC != nullptr) ReleaseDC(Handle(), DC);
  DC = nullptr;
  ChangeDisplaySettingsA(nullptr, 0);
}

void TGLForm::FormKeyPress(TObject*, char& Key) {
  if (Key == kEscape) Close();
}

// The readout keeps its size on the new screen, sharp: the same lists, glyphs of the new DPI.
// Without lists (creation stopped before them) there is nothing to make again.
void TGLForm::FormDpiChanged(TObject*) {
  if (FontBase != 0) FillGlyphLists(DC, FontBase, kReadoutFace, Dpi());
}

void TGLForm::BuildFont(const char* faceName) { FontBase = BuildGlyphLists(DC, faceName, Dpi()); }

void TGLForm::PrintText(int32_t x, int32_t y, const std::string& text) { DrawTextAt(FontBase, x, y, text); }

void TGLForm::RenderText() { DrawFrameRate(FontBase, FPS); }
