#include "app/cli.h"

int main(int argc, char** argv) {
  return sp::runCommandLine(argc, argv);
}
