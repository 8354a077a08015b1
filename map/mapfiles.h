// mapfiles.h -- the map editor's file commands.
#pragma once

#include <string>

namespace tilka::map {

// files::FileCommand with the map editor's bodies: "LM" (the map from a file, the view
// redrawn; a file that cannot be read whole leaves the map as it was) and "SM" (the map
// to a file), each followed by the status strip with the file's name and the map size.
void FileCommand(const std::string& command);

}  // namespace tilka::map
