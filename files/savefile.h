// savefile.h -- every save of the suite: written beside its target and renamed over it,
// and never a file over one of the suite's own files in its home that the suite would
// not take there when it next starts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "formats/safewrite.h"

namespace tilka::files {

// The suite's own file (its name in lower case, such as "tilka.pal") that a save under
// `fileName` would replace: the target after following links, when it lies in the home
// and its name is one of the six in any case of its letters. Nothing for any other name.
std::optional<std::string> SuiteFileAt(const std::string& fileName);
// The same for a target already found: its name, in the home's own directory.
std::optional<std::string> SuiteFileOf(const formats::WriteTarget& target);

// What a save writes.
enum class Saved { Palette, Font, Picture, Map, Settings, Source };

// True when `bytes`, a file of that kind, may be saved under `fileName`: anything for any
// other file; over a suite file only its own kind that the suite accepts there at start
// (a palette over "tilka.pal", a font over "tilka.qbf", a 15 x 15 picture over
// "bgtile.til", a picture of the palette bar's size over "palbar.til", a valid settings
// line over "MapMaker.inf"; nothing over "tilka.gfx").
bool MayReplace(const std::string& fileName, Saved kind, std::string_view bytes);

// True when the suite takes `bytes` as its own file `suiteFile` (one of the six names in
// lower case) when it next starts: what a save of that file's kind may put there, and for
// "tilka.gfx" a picture-save file that holds the button pictures' rows. False for any
// other name.
bool SuiteTakes(const std::string& suiteFile, std::string_view bytes);

// Writes the file when MayReplace allows it. False, with the target as it was, when it is
// refused or cannot be written; the caller shows the box. A write that fails for want of
// room (a full disk, or storage that refuses the file) sets LastError to "DiskFull", so
// the box says so, unless the fatal "LostFile" is in force.
bool SaveFile(const std::string& fileName, Saved kind, std::string_view bytes);
// The same for bytes made piece by piece; `head`, the bytes that come first, decides
// whether a suite file may be replaced by them. `fill` is handed the file found, which
// it reads old bytes from, and the sink of the new file.
using SaveFill = std::function<bool(const formats::WriteTarget& file, const formats::ByteSink& put)>;
bool SaveFile(const std::string& fileName, Saved kind, std::string_view head, const SaveFill& fill);

}  // namespace tilka::files
