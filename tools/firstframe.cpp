// firstframe.cpp -- the least an SDL2 program does to show a picture: a window of the
// given size, centred, filled in red (again when it is exposed), through the window
// surface without a GL context behind it (as tilka shows its picture). The yardstick
// for tilka's start-up (tilka-latency startup); it runs until it is ended.
//
//   tilka-firstframe WIDTH HEIGHT
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tilka-firstframe WIDTH HEIGHT\n");
    return 2;
  }
  SDL_SetMainReady();
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::atoi(argv[1]), std::atoi(argv[2]), 0);
  if (!window) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 40, 40));
  SDL_UpdateWindowSurface(window);
  for (SDL_Event e; SDL_WaitEvent(&e);) {
    if (e.type == SDL_QUIT) break;
    // A picture put before the window was on the screen is lost: shown again.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
      SDL_UpdateWindowSurface(window);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
