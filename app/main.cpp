/*
 * Sets the floating-point environment before anything else, then creates the main window and runs
 * its loop.
 */
#include "app/main_window.h"
#include "platform/forms.h"
#include "platform/fp_env.h"
#include "platform/locale_settings.h"

int main() {
  SetFloatingPointEnvironment();
  Application->Initialize();
  ReadLocaleSettings();
  Application->CreateForm(GLForm);
  Application->Run();
  return 0;
}
