// suite_tools.cpp -- which routine of which editor stands behind each entry point.
#include "app/suite_tools.h"

#include "font/fonteditor.h"

namespace tilka::app {

shell::ToolTable SuiteTools() {
  shell::ToolTable t;
  t.fontEditor = font::FontEditor;
  t.resetStartValues.push_back(font::ResetFontStartValues);
  t.fontLoaded = font::ShowLoadedFont;
  return t;
}

void InstallSuiteTools() { shell::Tools = SuiteTools(); }

}  // namespace tilka::app
