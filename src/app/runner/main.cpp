#include <cstdio>

int main() {
  std::fprintf(stderr, "diner-revival: the game is not built yet\n");
  return 0;
}
