// palettes.h -- the palette family: the suite's three forms, GIMP and JASC palettes, hex
// lists and PNG swatches.
#pragma once

#include <string>

#include "formats/palettebytes.h"
#include "tools/convert/convert.h"

namespace tilka::convert {

// Reads 256 colours from a palette of any kind (Palette reads the suite's three forms,
// colours the file does not set keep `base`); fewer colours in the other kinds leave the
// rest black, with a note.
formats::PaletteColours ReadPalette(const std::string& name, const std::string& bytes, Kind from,
                                    const formats::PaletteColours& base, Result& result);
void WritePalette(const formats::PaletteColours& colours, const std::string& outName, Kind to,
                  Result& result);

}  // namespace tilka::convert
