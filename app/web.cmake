# web.cmake -- the web page (an Emscripten build, included by the top CMakeLists.txt):
# the suite's levels on the web backend, built into site/ as index.html, tilka.js,
# tilka.wasm and tilka.data (the suite's files, put into the home on a first visit).
set(WEB_PAGE ${CMAKE_SOURCE_DIR}/shell/screen/web)
add_library(tilka_web OBJECT shell/screen/web_backend.cpp)
tilka_view(tilka_web formats shell/screen)
add_executable(tilka-web app/web_main.cpp)
target_include_directories(tilka-web PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tilka-web PRIVATE tilka_web tilka_app)
set_target_properties(tilka-web PROPERTIES OUTPUT_NAME tilka SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
# The suite's waits yield to the browser through Asyncify; the home is kept in IndexedDB by page.js.
target_link_options(tilka-web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=131072 -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web
  -sFORCE_FILESYSTEM
  --pre-js ${WEB_PAGE}/page.js
  --preload-file ${SUITE_DIR}@/seed --exclude-file *.stamp)
set_property(TARGET tilka-web APPEND PROPERTY LINK_DEPENDS ${WEB_PAGE}/page.js ${SUITE_DIR}/.stamp)
add_custom_command(TARGET tilka-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE}/index.html ${CMAKE_BINARY_DIR}/site/index.html)
