// suite_tools.cpp -- which routine of which editor stands behind each entry point.
#include "app/suite_tools.h"

#include "codeadd/addcode.h"
#include "codeadd/wallpaper.h"
#include "draw/editor.h"
#include "draw/paleditor.h"
#include "draw/tileeditor.h"
#include "draw/tilefiles.h"
#include "font/fonteditor.h"
#include "map/mapeditor.h"

namespace tilka::app {

// Builds a new table on every call and returns it by value. Single entry points are plain
// assignments, while the two reset lists are appended to, so the start-value list holds font, draw
// and map in that order.
shell::ToolTable SuiteTools() {
  shell::ToolTable t;
  t.fontEditor = font::FontEditor;
  t.resetStartValues.push_back(font::ResetFontStartValues);
  t.fontLoaded = font::ShowLoadedFont;
  t.tileEditor = draw::TileEditor;
  t.resetStartValues.push_back(draw::ResetStartValues);
  t.loadTile = draw::LoadTile;
  t.saveTile = draw::SaveTile;
  t.resetProgramStart.push_back(draw::ResetProgramValues);
  // The flag is read at each call, not when the table is built, so outside a visit the readout
  // does nothing.
  t.colourReadout = [] {
    if (draw::Visiting) draw::ShowColorValues(1);
  };
  t.addCode = codeadd::AddCode;
  t.resetProgramStart.push_back(codeadd::ResetWallMark);
  t.mapEditor = map::MapEditor;
  t.resetStartValues.push_back(map::ResetMapStartValues);
  t.mapLoaded = map::ShowLoadedMap;
  return t;
}

// Replaces the whole table, so a second call cannot double the entries in the reset lists.
void InstallSuiteTools() { shell::Tools = SuiteTools(); }

}  // namespace tilka::app
