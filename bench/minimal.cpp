// The yardstick: a C++ program that starts and ends.
#include <cstdio>

int main() {
  std::puts("ok");
  return 0;
}
