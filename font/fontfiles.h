// fontfiles.h -- the font editor's file commands.
#pragma once

#include <string>

namespace tilka::font {

// files::FileCommand with the font editor's bodies: "LF" (EditFont from a file, "A"
// shown) and "SF" (EditFont over the first 732 bytes of a file), each followed by the
// status strip with the file's name.
void FileCommand(const std::string& command);

}  // namespace tilka::font
