/*
 * Runs the game and returns RunGame's result as the exit code.
 */
#include "core/entry.h"

int main() { return RunGame(); }
