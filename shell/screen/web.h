// web.h -- what the web page's program asks of the web backend beyond the seam: the
// suite's home in the browser's storage and the page after the suite has ended.
#pragma once

#include <filesystem>

namespace tilka::screen::web {

// Mounts the home, /tilka, on the browser's storage, puts back any suite file missing
// there (all of them on the first visit) and makes it the current directory. When the
// browser refuses its storage the home still holds the suite's files for this visit.
void OpenHome();

// Keeps every file of the home in the browser's storage now. False when the storage is
// full or refused; the home's files are then back as they were last kept.
bool KeepFiles();

// Brings a directory of the home that mirrors a folder of the disk up to date with the
// disk before it is listed; nothing for any other directory.
void RefreshFolder(const std::filesystem::path& dir);

// The suite has ended with this status: the page says so and offers to start again.
void ShowEnded(int status);

}  // namespace tilka::screen::web
