#include "app/main_window.h"
#include "platform/forms.h"
#include "platform/fp_env.h"
#include "platform/locale_settings.h"
#include "platform/standard_streams.h"

int main() {
  OpenStandardStreams();
  SetFloatingPointEnvironment();
  ReadLocaleSettings();
  Application->Initialize();
  Application->CreateForm(GLForm);
  Application->Run();
  return 0;
}
