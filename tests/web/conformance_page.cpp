// The window framework's conformance suite in a page: the module runs the case the page's query
// names (?case=...) on the page's backend, and says in the page (window.conformance) what the
// form saw; tests/web/conformance_page_test does from outside what the case needs and judges
// it. The page's loop is the browser's, so nothing here waits: the loop runs once main returns.
#include <emscripten.h>

#include <stdexcept>
#include <string>

#include "platform/forms.h"
#include "tests/platform/conformance/conformance.h"

namespace {

EM_JS(char*, conformanceCase, (), {
  const name = new URLSearchParams(location.search).get("case") || "";
  const size = lengthBytesUTF8(name) + 1;
  const text = _malloc(size);
  stringToUTF8(name, text, size);
  return text;
});

EM_JS(void, conformanceReport, (int idleCalls, const char* typed, int destroyed, int hiddenAtDestroy), {
  window.conformance = {
    idleCalls : idleCalls,
    typed : UTF8ToString(typed),
    destroyed : destroyed,
    hiddenAtDestroy : !!hiddenAtDestroy,
  };
});

// Whether the form's window, the page's canvas, is there and hidden.
EM_JS(int, conformanceCanvasHidden, (), {
  const canvas = document.querySelector("#quendrel");
  return canvas && canvas.style.visibility === "hidden" ? 1 : 0;
});

std::string caseName;
int idleCalls = 0;
std::string typed;
int destroyed = 0;
bool hiddenAtDestroy = false;

void Report() { conformanceReport(idleCalls, typed.c_str(), destroyed, hiddenAtDestroy); }

class RecordingForm : public TForm {
 public:
  RecordingForm() : TForm({212, 151, 648, 514, "Conformance"}) {
    OnKeyPress = [this](TObject*, char& key) {
      typed += key;
      Report();
      if (key == 27) Close();
    };
    OnDestroy = [](TObject*) {
      ++destroyed;
      hiddenAtDestroy = conformanceCanvasHidden() != 0;
      Report();
    };
  }
};

RecordingForm* form = nullptr;

// The idle turn of each case; the test presses the keys the key roads need.
void Idle(TObject*, bool& done) {
  done = false;
  ++idleCalls;
  Report();
  if (caseName == "FormClose" && idleCalls == 1) form->Close();
  if (caseName == "OtherKeys" && typed.size() >= std::size(conformance::kOtherKeys)) Application->Terminate();
  if (caseName == "ErrorFromIdle") {
    if (idleCalls == 1) throw std::runtime_error("idle went wrong");
    Application->Terminate();
  }
}

}  // namespace

int main() {
  char* name = conformanceCase();
  caseName = name;
  free(name);
  Application->Initialize();
  Application->CreateForm(form);
  Application->OnIdle = Idle;
  Report();
  Application->Run();
  return 0;
}
