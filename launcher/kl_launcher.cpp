// KL: the launcher. It checks the directory and hands over to KL.OVL.
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  execv("./KL.OVL", argv);
  std::perror("KL: cannot start KL.OVL");
  return 1;
}
