// web_main.cpp -- the web page's program: the suite on the web backend, its home kept
// in the browser's storage.
#include <sys/stat.h>

#include "app/suite.h"
#include "formats/listing.h"
#include "formats/safewrite.h"
#include "shell/screen/web.h"

int main() {
  // The page's C library starts with a mask that takes every permission from a new file.
  ::umask(022);
  tilka::screen::web::OpenHome();
  // A save is kept in the browser's storage before it counts as done.
  tilka::formats::KeepWrittenFiles = &tilka::screen::web::KeepFiles;
  // A folder of the disk opened into the home is read again before it is listed.
  tilka::formats::BeforeScanning = &tilka::screen::web::RefreshFolder;
  const int status = tilka::app::RunSuite();
  tilka::screen::web::ShowEnded(status);
  return status;
}
