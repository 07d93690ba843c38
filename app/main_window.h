// The main window: its fields, its creation, destruction and key handlers.
#pragma once

#include <cstdint>
#include <string>

#include "physics/physics_api.h"
#include "platform/forms.h"
#include "platform/system_api.h"
#include "timing/hi_res_timer.h"

class TGLForm : public TForm {
 public:
  TGLForm();

  HGLRC RC = nullptr;
  HDC DC = nullptr;
  uint32_t FontBase = 0;
  uint32_t StartTick = 0;   // tick count when the current frame-rate interval began
  int32_t FrameCount = 0;   // passes in the current interval
  float FPS = 0.0f;         // rate over the last closed interval

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormKeyPress(TObject* Sender, char& Key);
  // The window is on a screen of another DPI now: the readout's glyphs are made again at it.
  void FormDpiChanged(TObject* Sender);
  // One frame pass: draw, present, wait for the timer, step the world, count the frame.
  void ApplicationEventsIdle(TObject* Sender, bool& Done);

  // The text overlay: 256 glyph lists from FontBase on, one per 8-bit character code.
  void BuildFont(const char* faceName);
  // Draws text with its baseline starting at raster position (x, y).
  void PrintText(int32_t x, int32_t y, const std::string& text);
  // The frame-rate readout in the top-left corner.
  void RenderText();
};

extern TGLForm* GLForm;
extern PhysicsWorld* NewtonWorld;
extern THiResTimer* Timer;
