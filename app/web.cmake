# web.cmake -- the web page: the suite on the web backend, built with Emscripten into
# site/ (index.html, tilka.js, tilka.wasm, tilka.data). The suite's files and the
# generated sources come from a native build of the same tree (TILKA_HOST_BUILD), whose
# data-file generator cannot run as WebAssembly.
set(TILKA_HOST_BUILD "" CACHE PATH "A native build of this tree (for suite/ and generated/)")
if(NOT EXISTS "${TILKA_HOST_BUILD}/suite/.stamp" OR NOT EXISTS "${TILKA_HOST_BUILD}/generated/charset.cpp")
  message(FATAL_ERROR "TILKA_HOST_BUILD must name a native build of this tree (with suite/ and generated/)")
endif()
set(GENERATED_DIR ${TILKA_HOST_BUILD}/generated)

add_compile_options(-Wall -Wextra -Wpedantic -fexceptions)
add_link_options(-fexceptions)

# The formats and the suite, as in the native build, but for the PNG code (the
# converter's, not the suite's).
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS
  shell/*.cpp font/*.cpp files/*.cpp browser/*.cpp draw/*.cpp map/*.cpp codeadd/*.cpp)
list(REMOVE_ITEM WEB_SOURCES ${CMAKE_SOURCE_DIR}/files/pngbytes.cpp)
add_executable(tilka-web ${WEB_SOURCES} shell/screen/screen.cpp shell/screen/web_backend.cpp
  app/suite_tools.cpp app/web_main.cpp ${GENERATED_DIR}/charset.cpp ${GENERATED_DIR}/suite_palette.cpp)
target_include_directories(tilka-web PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(tilka-web PROPERTIES OUTPUT_NAME tilka SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
set(WEB_PAGE ${CMAKE_SOURCE_DIR}/shell/screen/web)
target_link_options(tilka-web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=131072 -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web
  -sFORCE_FILESYSTEM -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS
  --pre-js ${WEB_PAGE}/page.js
  --preload-file ${TILKA_HOST_BUILD}/suite@/seed --exclude-file *.stamp)
set_property(TARGET tilka-web APPEND PROPERTY LINK_DEPENDS ${WEB_PAGE}/page.js ${TILKA_HOST_BUILD}/suite/.stamp)
add_custom_command(TARGET tilka-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE}/index.html ${CMAKE_BINARY_DIR}/site/index.html)
