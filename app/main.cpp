// Program entry of the editor.
#include <cstdio>
#include <cstring>

#include "app/version.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--version") == 0) {
      printf("%s\n", QMProductVersionText());
      return 0;
    }
    if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
      printf("usage: qumara [--version] [files...]\n");
      return 0;
    }
  }
  fprintf(stderr,
          "%s: the editor's windows are not built yet; this version answers only "
          "--version and --help.\n",
          QMProductVersionText());
  return 1;
}
