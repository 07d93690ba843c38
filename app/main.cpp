#include "app/main_window.h"
#include "platform/fp_env.h"
#include "platform/forms.h"

int main() {
  SetFloatingPointEnvironment();
  Application->Initialize();
  Application->CreateForm(GLForm);
  Application->Run();
  return 0;
}
