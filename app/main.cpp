#include "app/Version.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::printf("tessary %s\n", app::kVersion);
    return 0;
}
