// web_main.cpp -- the web page's program: the suite on the web backend, its home kept
// in the browser's storage.
#include <emscripten.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "app/suite.h"
#include "files/savefile.h"
#include "formats/listing.h"
#include "formats/safewrite.h"
#include "shell/screen/web.h"

// For the page's upload: 1 when the suite takes `size` bytes as its own file `suiteFile`
// (a name of the six in lower case) when it next starts, else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int tilka_suite_takes(const char* suiteFile, const char* bytes, int size) {
  return tilka::files::SuiteTakes(suiteFile, std::string_view(bytes, std::size_t(size))) ? 1 : 0;
}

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
