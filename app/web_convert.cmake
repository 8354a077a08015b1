# web_convert.cmake -- tilka-convert for the web page (included by the top CMakeLists.txt
# in an Emscripten build): the same converter as a module of its own, site/tilka-convert.js
# and .wasm, which the page fetches only when its Convert panel is first opened. Its
# libraries (zlib, libpng, expat, zstd) are Debian's sources built with Emscripten by
# tools/web/deps.sh into TILKA_WEB_DEPS.
set(TILKA_WEB_DEPS "" CACHE PATH "The converter's libraries built for the web (tools/web/deps.sh)")
# The page's panels' scripts beside index.html, which is copied here too so that a change
# to it alone reaches the site.
set(WEB_PANELS index.html convert.js zip.js folder.js)
set(web_panel_files)
foreach(script ${WEB_PANELS})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/${script}
    COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE}/${script} ${CMAKE_BINARY_DIR}/site/${script}
    DEPENDS ${WEB_PAGE}/${script})
  list(APPEND web_panel_files ${CMAKE_BINARY_DIR}/site/${script})
endforeach()
# Debian's JSZip (node-jszip) as one script for the browser, bundled by Debian's esbuild.
find_program(ESBUILD_BIN esbuild REQUIRED)
set(JSZIP_SOURCE /usr/share/nodejs/jszip/lib/index.js)
if(NOT EXISTS ${JSZIP_SOURCE})
  message(FATAL_ERROR "the web page needs Debian's node-jszip")
endif()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/jszip.js
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${ESBUILD_BIN} ${JSZIP_SOURCE} --bundle --minify
    --format=iife --global-name=JSZip --platform=browser --external:stream --log-level=warning
    --outfile=${CMAKE_BINARY_DIR}/site/jszip.js
  DEPENDS ${JSZIP_SOURCE})
list(APPEND web_panel_files ${CMAKE_BINARY_DIR}/site/jszip.js)
add_custom_target(web_panels ALL DEPENDS ${web_panel_files})
if(NOT TILKA_WEB_DEPS)
  return()
endif()
foreach(lib z png16 expat zstd)
  add_library(web_dep_${lib} STATIC IMPORTED)
  set_target_properties(web_dep_${lib} PROPERTIES IMPORTED_LOCATION ${TILKA_WEB_DEPS}/lib/lib${lib}.a
    INTERFACE_INCLUDE_DIRECTORIES ${TILKA_WEB_DEPS}/include)
endforeach()
add_library(tilka_png STATIC formats/pngbytes.cpp)
tilka_view(tilka_png formats)
target_link_libraries(tilka_png PUBLIC tilka_formats web_dep_png16 web_dep_z)
file(GLOB CONVERT_SOURCES CONFIGURE_DEPENDS tools/convert/*.cpp)
add_library(tilka_convert STATIC ${CONVERT_SOURCES})
tilka_view(tilka_convert formats tools/convert)
target_include_directories(tilka_convert INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(tilka_convert PUBLIC tilka_formats tilka_png web_dep_expat web_dep_z web_dep_zstd)
# Tiled's JSON files are read with Debian's header-only nlohmann-json: its headers alone,
# linked into a folder of their own, so that no other system header reaches the web build.
find_path(NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT NLOHMANN_JSON_DIR)
  message(FATAL_ERROR "the page's converter needs Debian's nlohmann-json3-dev")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${NLOHMANN_JSON_DIR}/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann SYMBOLIC)
target_include_directories(tilka_convert SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/json-include)
add_executable(tilka-convert-web app/convert_web_main.cpp)
target_link_libraries(tilka-convert-web PRIVATE tilka_convert)
set_target_properties(tilka-convert-web PROPERTIES OUTPUT_NAME tilka-convert SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
# A fresh instance for each conversion, its main called by the page with the arguments;
# the page's home is mounted into it (PROXYFS).
target_link_options(tilka-convert-web PRIVATE
  -sMODULARIZE -sEXPORT_NAME=createTilkaConvert -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=callMain,FS -sFORCE_FILESYSTEM -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web
  -lproxyfs.js -Oz)
target_compile_options(tilka_convert PRIVATE -Oz)
target_compile_options(tilka_png PRIVATE -Oz)
