// The program dbinit (schema/DbInit.h).

#include "schema/DbInit.h"

int main(int argc, char** argv) { return GDbInitMain(argc, argv); }
