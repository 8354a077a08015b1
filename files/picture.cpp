// picture.cpp -- loading and saving picture-save files.
#include "files/picture.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

#include "files/savefile.h"
#include "formats/fileread.h"
#include "shell/messages.h"

namespace tilka::files {

namespace {

// The data bytes a target needs from the file: all n of them, or as many as fit; only
// those are read, so a longer file costs nothing more. Empty (after the error box) when
// the file is missing or not a regular file, lacks the mark or ends too early.
std::optional<std::string> ReadData(const std::string& fileName, std::size_t targetBytes) {
  const formats::FileRead file = formats::ReadFilePrefix(fileName, formats::kPictureHeader + targetBytes);
  const auto data =
      file.error == formats::ReadError::None ? formats::PictureData(file.bytes, targetBytes) : std::nullopt;
  if (!data) {
    shell::ShowError();
    return std::nullopt;
  }
  return std::string(*data);
}

}  // namespace

bool PictureLoad(const std::string& fileName, screen::WordArray& target) {
  auto data = ReadData(fileName, target.size() * 2);
  if (!data) return false;
  for (std::size_t i = 0; i < data->size(); ++i)
    screen::SetArrayByte(target, i, static_cast<std::uint8_t>((*data)[i]));
  return true;
}

bool PictureLoadDisplay(const std::string& fileName) {
  auto& display = screen::Display();
  auto data = ReadData(fileName, display.size());
  if (!data) return false;
  std::copy(data->begin(), data->end(), display.begin());
  screen::DisplayChanged();
  return true;
}

bool PictureSave(const std::string& fileName, const screen::WordArray& source, std::size_t n) {
  n = std::min(n, formats::kPictureMaxData);
  std::string data(n, '\0');
  for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<char>(screen::ArrayByte(source, i));
  if (!SaveFile(fileName, Saved::Picture, formats::PictureFileBytes(data))) {
    shell::ShowError();
    return false;
  }
  return true;
}

}  // namespace tilka::files
