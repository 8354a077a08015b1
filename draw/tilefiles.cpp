// tilefiles.cpp -- loading and saving tiles in the editor.
#include "draw/tilefiles.h"

#include <filesystem>
#include <optional>
#include <string>

#include "browser/browser.h"
#include "draw/editor.h"
#include "draw/sheet.h"
#include "draw/sizes.h"
#include "draw/status.h"
#include "files/filecommand.h"
#include "files/savefile.h"
#include "files/tilesize.h"
#include "formats/fileread.h"
#include "formats/tilefile.h"
#include "shell/entry.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"

namespace tilka::draw {

namespace {

using files::Sizex;
using files::Sizey;
using formats::TileError;
using formats::TileImage;

// What a tile file holds, read and checked before anything on the screen changes.
struct Loaded {
  TileError error = TileError::None;
  TileImage tile;                       // every form but the sheet
  std::optional<formats::Sheet> sheet;  // a sheet
};

Loaded Refused(TileError error) { return Loaded{.error = error, .tile = {}, .sheet = {}}; }
Loaded Taken(TileImage tile) {
  return Loaded{.error = TileError::None, .tile = std::move(tile), .sheet = {}};
}

// `more`: the file holds bytes beyond those read, which only the binary forms may.
Loaded ReadTileBytes(const std::string& bytes, bool more) {
  using formats::TileForm;
  const TileForm form = formats::DetectTileForm(bytes);
  if (more && form != TileForm::Picture && form != TileForm::Sheet) return Refused(TileError::TooLong);
  switch (form) {
    case TileForm::Picture: {
      auto r = formats::ReadPictureTile(bytes);
      if (r.error != TileError::None) return Refused(r.error);
      const auto size = formats::MeasurePictureTile(r.words);
      // A block measured 0 high cannot be shown; the editor takes at most 60 a side.
      if (size.height < 1) return Refused(TileError::BadSize);
      if (size.width > formats::kTileMaxSide || size.height > formats::kTileMaxSide)
        return Refused(TileError::TooBig);
      return Taken(formats::TileOfBlock(r.words, size.width, size.height, shell::kBlank));
    }
    case TileForm::NumberDump: {
      auto r = formats::ReadNumberDump(bytes);
      if (r.error != TileError::None) return Refused(r.error);
      return Taken(formats::TileOfBlock(r.words, r.width, r.height, shell::kBlank));
    }
    case TileForm::Sheet: {
      auto r = formats::ReadSheet(bytes);
      if (r.error != TileError::None) return Refused(r.error);
      return Loaded{.error = TileError::None, .tile = {}, .sheet = std::move(r.sheet)};
    }
    case TileForm::PixelText: {
      auto r = formats::ReadPixelText(bytes);
      if (r.error != TileError::None) return Refused(r.error);
      return Taken(std::move(r.image));
    }
  }
  return Refused(TileError::NotPicture);
}

// The tile at actual size in the preview, from an image at its top-left.
void PutTile(const TileImage& tile) {
  Sizex = static_cast<std::int16_t>(tile.width);
  Sizey = static_cast<std::int16_t>(tile.height);
  DrawGrid();
  PutPreview(formats::ImageToBlock(tile));
}

TileImage PreviewImage() {
  TileImage t{.width = Sizex, .height = Sizey, .pixels = {}};
  t.pixels.reserve(std::size_t(Sizex) * std::size_t(Sizey));
  for (int j = 1; j <= Sizey; ++j)
    for (int i = 1; i <= Sizex; ++i)
      t.pixels.push_back(static_cast<std::uint8_t>(screen::GetPixel(PreviewX + i, 13 + j)));
  return t;
}

// The browser with the tile mask, then the status line for the directory it leaves.
void ChooseTileFile() {
  std::string mask = browser::TileMask;
  browser::FileBrowser(mask);
  screen::MouseHide();
  DrawStatusLine(CurrentDirectory());
  shell::ScreenStash(browser::kDialogLeft, browser::kDialogTop, 0, 0, "put");
}

// The status line, and the name the tile's mask is made from.
void ShowNewPath() {
  TileFileName = std::filesystem::path(shell::ChosenFile).filename().string();
  StatusPath = PathInCurrentDirectory(shell::ChosenFile);
  DrawStatusLine(StatusPath);
}

}  // namespace

bool LoadTileFile(const std::string& fileName) {
  shell::LastError = "BadFile";
  const formats::FileRead file = formats::ReadFilePrefix(fileName, formats::kTileFileLimit);
  const Loaded loaded = file.error == formats::ReadError::None ? ReadTileBytes(file.bytes, file.more)
                                                               : Refused(TileError::EndsEarly);
  if (loaded.error != TileError::None) {
    shell::LastError = formats::TileErrorCode(loaded.error);
    shell::ShowError();
    return false;
  }
  screen::MouseHide();
  screen::FillBox(4, 13, 215, 154, shell::kBlank);
  if (loaded.sheet)
    LoadSheetImages(*loaded.sheet);
  else
    PutTile(loaded.tile);
  RefreshGrid();
  screen::MouseHide();
  CapturePreview(WorkBlock);
  CapturePreview(UndoBlock);
  DrawWidthLabel();
  DrawHeightLabel();
  screen::MouseShow();
  screen::MouseShow();
  return true;
}

bool WriteTileFile(const std::string& fileName) {
  shell::LastError = "BadFile";
  CapturePreview(WorkBlock);
  if (files::SaveFile(fileName, files::Saved::Picture, formats::FormatTileFile(PreviewImage()))) return true;
  shell::ShowError();
  return false;
}

void LoadTile() {
  shell::LastError = "NoFile";
  ChooseTileFile();
  SheetMode = 0;
  if (files::Cancelled(true)) return;
  if (!files::ChosenFileReadable()) return;
  if (LoadTileFile(shell::ChosenFile)) ShowNewPath();
}

void SaveTile() {
  ChooseTileFile();
  if (shell::ChosenFile == "Esc") return;
  if (!WriteTileFile(shell::ChosenFile)) {
    // The old file stays, and so does the status line's name.
    DrawStatusLine(StatusPath);
    return;
  }
  screen::MouseShow();
  ShowNewPath();
}

}  // namespace tilka::draw
